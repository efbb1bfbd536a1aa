/*
 * Drives BarState, the bar's pointer state machine, through presses, moves, releases, double
 * presses, right-button events, leave, capture loss and resize. After each call it checks the
 * Reaction returned (events, capture and slide-timer requests, repaint rects) and the element and
 * look the bar then reports. Click sends a press then a release at one point, Collect joins the
 * events of several reactions in call order, and FinishSliding ticks until a folder slide ends.
 * Most tests start from NewBar, which opens on the first folder at 300 by 485 with the service
 * content, so its points match the geometry worked out in HitTestTest and LayoutTest.
 */
#include "servicebar/core/BarState.h"
#include "servicebar/core/Content.h"
#include "tests/unit/servicebar/StandardBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace servicebar::core {
namespace {

using namespace testing;

// Events are kept in the order the reactions are listed, so comparisons also check event order.
std::vector<BarEvent> Collect(std::initializer_list<Reaction> reactions) {
    std::vector<BarEvent> events;
    for (const Reaction& r : reactions) events.insert(events.end(), r.events.begin(), r.events.end());
    return events;
}

std::vector<BarEvent> Click(BarState& bar, Point p) {
    Reaction press = bar.Press(p);
    Reaction release = bar.Release(p);
    return Collect({press, release});
}

// The guard caps the loop at 100 ticks, so a slide that never ends fails the assert instead of
// hanging. A fatal failure here returns only from this helper, not from the calling test.
void FinishSliding(BarState& bar) {
    for (int guard = 0; bar.Slide() && guard < 100; ++guard) bar.SlideTick();
    ASSERT_FALSE(bar.Slide());
}

// A reaction that asks for a full repaint counts as repainting any rect.
bool Repaints(const Reaction& r, const Rect& rect) {
    return r.repaintAll || std::find(r.repaint.begin(), r.repaint.end(), rect) != r.repaint.end();
}

constexpr BarEvent ItemClick(int32_t folder, int32_t item) { return BarEvent{BarEventKind::ItemClicked, folder, item}; }

// Counts only ItemClicked, so double-click and right-click events are left out.
int CountItemClicks(const std::vector<BarEvent>& events) {
    return static_cast<int>(std::count_if(events.begin(), events.end(),
                                          [](const BarEvent& e) { return e.kind == BarEventKind::ItemClicked; }));
}

// SelectedItem -1 means nothing is selected yet.
TEST(BarState, StartsWithTheFirstFolderOpenAndNothingSelected) {
    const BarState bar = NewBar();
    EXPECT_EQ(bar.OpenFolder(), 0);
    EXPECT_EQ(bar.SelectedItem(), -1);
    EXPECT_EQ(bar.FirstItem(), 0);
    EXPECT_EQ(bar.Hot(), kNothing);
    EXPECT_EQ(bar.Pressed(), kNothing);
    EXPECT_FALSE(bar.Slide());
    EXPECT_EQ(bar.LookOfItem(0), ItemLook::Normal);
    EXPECT_EQ(bar.LookOfItem(1), ItemLook::Normal);
}

// A setting of 0..5 opens that folder; 6 is past the sixth folder and clamps to 5, and -1 clamps
// to 0. With one folder, or with none at all, the bar opens folder 0.
TEST(BarState, OpensTheFolderItsSettingsNameAndStaysWithinTheContent) {
    const struct {
        int32_t setting;
        int32_t open;
    } cases[] = {{3, 3}, {5, 5}, {6, 5}, {-1, 0}};
    for (const auto& c : cases) {
        BarSettings settings = ServiceSettings();
        settings.openFolderAtStart = c.setting;
        const BarState bar(ServiceContent(), settings, Size{300, 485}, testing::Measurer());
        EXPECT_EQ(bar.OpenFolder(), c.open) << "setting " << c.setting;
    }
    BarSettings third = ServiceSettings();
    third.openFolderAtStart = 3;
    const BarState one({BarFolder{u"a", u"a", {}}}, third, Size{300, 485}, testing::Measurer());
    EXPECT_EQ(one.OpenFolder(), 0);
    const BarState none(BarContent{}, third, Size{300, 485}, testing::Measurer());
    EXPECT_EQ(none.OpenFolder(), 0);
}

// The press takes capture and repaints the label but raises nothing. The event comes only with the
// release on the same item, which also gives capture back.
TEST(BarState, CompletedClickSelectsTheItemAndRaisesTheEventOnce) {
    BarState bar = NewBar();
    const Reaction press = bar.Press(kItem0);
    EXPECT_EQ(press.capture, CaptureRequest::Take);
    EXPECT_TRUE(Repaints(press, kItem0Label));
    EXPECT_TRUE(press.events.empty());
    EXPECT_EQ(bar.LookOfItem(0), ItemLook::Pressed);

    const Reaction release = bar.Release(kItem0);
    EXPECT_EQ(release.capture, CaptureRequest::Release);
    EXPECT_TRUE(Repaints(release, kItem0Label));
    EXPECT_EQ(release.events, std::vector<BarEvent>{ItemClick(0, 0)});
    EXPECT_EQ(bar.SelectedItem(), 0);
    EXPECT_EQ(bar.LookOfItem(0), ItemLook::Selected);
}

TEST(BarState, PressOnTheLabelsFirstPixelCounts) {
    BarState bar = NewBar();
    EXPECT_EQ(Click(bar, kItem0Corner), std::vector<BarEvent>{ItemClick(0, 0)});
}

// Whatever the release lands on, the press ends: capture is given back, the slide timer is
// untouched, nothing is selected and the pressed element clears.
TEST(BarState, PressOnAnItemReleasedElsewhereRaisesNothing) {
    const struct {
        Point release;
        const char* where;
    } cases[] = {
        {kEmpty, "empty item area"}, {kItem1, "another item"},   {kHeader1, "a header"},
        {kOutside, "outside the bar"}, {kBesideItem0, "beside the label"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        BarState bar = NewBar();
        bar.Press(kItem0);
        bar.Move(c.release);
        EXPECT_EQ(bar.LookOfItem(0), ItemLook::Pressed) << "the held item keeps its pressed look";
        const Reaction release = bar.Release(c.release);
        EXPECT_TRUE(release.events.empty());
        EXPECT_EQ(release.capture, CaptureRequest::Release);
        EXPECT_EQ(release.slideTimer, TimerRequest::Keep);
        EXPECT_EQ(bar.SelectedItem(), -1);
        EXPECT_EQ(bar.OpenFolder(), 0);
        EXPECT_EQ(bar.Pressed(), kNothing);
        EXPECT_NE(bar.LookOfItem(0), ItemLook::Pressed);
    }
}

// Leaving and returning before the release still completes the click once, and header 1 gets no
// hover while item 0 is held.
TEST(BarState, MovingBackOntoThePressedItemBeforeReleaseRaisesOnce) {
    BarState bar = NewBar();
    const Reaction press = bar.Press(kItem0);
    const Reaction off = bar.Move(kEmpty);
    const Reaction onHeader = bar.Move(kHeader1);
    const Reaction back = bar.Move(kItem0);
    const Reaction release = bar.Release(kItem0);
    EXPECT_EQ(Collect({press, off, onHeader, back, release}), std::vector<BarEvent>{ItemClick(0, 0)});
    EXPECT_EQ(bar.LookOfHeader(1), HeaderLook::Normal) << "headers do not react while an item is held";
}

// A press on no element takes no capture and records no press, so a later release on an item has
// nothing to complete.
TEST(BarState, PressesThatHitNothingAreIgnored) {
    for (Point p : {kBesideItem0, kBelowLastItem, kEmpty, Point{150, 50}}) {
        BarState bar = NewBar();
        const Reaction press = bar.Press(p);
        EXPECT_EQ(press.capture, CaptureRequest::Keep);
        EXPECT_EQ(bar.Pressed(), kNothing);
        // Even if the release lands on an item, nothing was pressed.
        const Reaction release = bar.Release(kItem0);
        EXPECT_TRUE(release.events.empty());
        EXPECT_EQ(bar.SelectedItem(), -1);
    }
}

// Every completed click raises the event again. Once item 1 is selected and the pointer rests on
// it, item 0 goes back to Normal.
TEST(BarState, EveryCompletedClickRaisesTheEventAgain) {
    BarState bar = NewBar();
    EXPECT_EQ(Click(bar, kItem0), std::vector<BarEvent>{ItemClick(0, 0)});
    EXPECT_EQ(Click(bar, kItem0), std::vector<BarEvent>{ItemClick(0, 0)});
    EXPECT_EQ(Click(bar, kItem1), std::vector<BarEvent>{ItemClick(0, 1)});
    EXPECT_EQ(bar.SelectedItem(), 1);
    EXPECT_EQ(bar.LookOfItem(0), ItemLook::Normal);
}

// The second press arrives as DoublePress and takes no capture. Across all four calls there is
// exactly one ItemClicked, followed by one ItemDoubleClicked.
TEST(BarState, DoubleClickRaisesOneItemClickAndOneDoubleClick) {
    BarState bar = NewBar();
    const Reaction press = bar.Press(kItem0);
    const Reaction release = bar.Release(kItem0);
    const Reaction second = bar.DoublePress(kItem0);
    EXPECT_EQ(second.capture, CaptureRequest::Keep);
    const Reaction secondRelease = bar.Release(kItem0);
    const std::vector<BarEvent> events = Collect({press, release, second, secondRelease});
    EXPECT_EQ(events, (std::vector<BarEvent>{ItemClick(0, 0), BarEvent{BarEventKind::ItemDoubleClicked, 0, 0}}));
    EXPECT_EQ(bar.SelectedItem(), 0);
    EXPECT_EQ(bar.LookOfItem(0), ItemLook::Selected);
}

// DoublePress moves the hot element to the item under it even though no Move reported the pointer
// going there.
TEST(BarState, DoublePressOnAnItemLeavesTheHighlightUnderThePointer) {
    // The pointer rests on header 0, then the second press of a double-click
    // comes over item 0 with no move reported in between.
    BarState bar = NewBar();
    bar.Move(kHeader0);
    bar.DoublePress(kItem0);
    EXPECT_EQ(bar.LookOfHeader(0), HeaderLook::Normal);
    EXPECT_EQ(bar.Hot(), ItemElement(0));
    // After a click there, the clicked label keeps its selected colour.
    Click(bar, kItem0);
    bar.DoublePress(kItem0);
    EXPECT_EQ(bar.LookOfItem(0), ItemLook::Selected);
}

// A double press on a header is handled as a plain press of that header.
TEST(BarState, DoublePressOnAHeaderActsAsAPress) {
    BarState bar = NewBar();
    bar.DoublePress(kHeader1);
    EXPECT_EQ(bar.Pressed(), HeaderElement(1));
}

// After a click, the label keeps its selected look until the pointer truly moves. A repeated move
// to the same point, or a leave followed by a return to that point, counts as no motion. Any other
// point inside the label turns it Hover, and moving off the label leaves it Selected.
TEST(BarState, SelectedLabelStaysYellowUntilThePointerMoves) {
    // The click at kItem0; each row is what comes next, and whether it moves the pointer.
    struct Case {
        const char* name;
        std::vector<Point> moves;
        bool leaveFirst;
        ItemLook look;
    };
    const Case cases[] = {
        // What the platform reports without any motion: a repeated move after
        // the capture is given back, and a leave and a move back to the spot.
        {"move repeated at the same spot", {kItem0, kItem0}, false, ItemLook::Selected},
        {"leave and back to the same spot", {kItem0}, true, ItemLook::Selected},
        {"one pixel right inside the label", {Point{kItem0.x + 1, kItem0.y}}, false, ItemLook::Hover},
        {"two pixels up inside the label", {Point{kItem0.x, kItem0.y - 2}}, false, ItemLook::Hover},
        {"leave and back one pixel off", {Point{kItem0.x - 1, kItem0.y}}, true, ItemLook::Hover},
        {"to the label's corner", {kItem0Corner}, false, ItemLook::Hover},
        {"off the label", {kEmpty}, false, ItemLook::Selected},
        {"off and back to the same spot", {kEmpty, kItem0}, false, ItemLook::Hover},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BarState bar = NewBar();
        Click(bar, kItem0);
        ASSERT_EQ(bar.LookOfItem(0), ItemLook::Selected);
        if (c.leaveFirst) bar.Leave();
        Reaction last;
        for (const Point& p : c.moves) last = bar.Move(p);
        EXPECT_EQ(bar.LookOfItem(0), c.look);
        EXPECT_EQ(bar.SelectedItem(), 0);
        // A change of colour is repainted; no change, no repaint.
        EXPECT_EQ(Repaints(last, kItem0Label), c.look == ItemLook::Hover) << "repaint of the label";
    }
}

// Once the pointer has moved, the click spot no longer counts as still, so returning there keeps
// Hover; only going off the label brings back the selected colour, with a repaint.
TEST(BarState, AMovedPointerKeepsTheClickedLabelBlueUntilItGoesOff) {
    BarState bar = NewBar();
    Click(bar, kItem0);
    bar.Move(Point{kItem0.x + 1, kItem0.y});
    EXPECT_EQ(bar.LookOfItem(0), ItemLook::Hover);
    // Back to the spot of the click: a move like any other now.
    bar.Move(kItem0);
    EXPECT_EQ(bar.LookOfItem(0), ItemLook::Hover);
    const Reaction off = bar.Move(kEmpty);
    EXPECT_EQ(bar.LookOfItem(0), ItemLook::Selected);
    EXPECT_TRUE(Repaints(off, kItem0Label));
}

// ActivateItem selects without the pointer. Item 0 stays under the pointer but is no longer
// selected, so it shows Hover and is repainted.
TEST(BarState, TheLabelClickedBeforeLightsUpOnceAnotherIsSelected) {
    // The pointer rests where it clicked item 0; a screen reader selects item 1.
    BarState bar = NewBar();
    Click(bar, kItem0);
    ASSERT_EQ(bar.LookOfItem(0), ItemLook::Selected);
    const Reaction r = bar.ActivateItem(1);
    EXPECT_EQ(bar.LookOfItem(0), ItemLook::Hover) << "under the pointer and no longer selected";
    EXPECT_EQ(bar.LookOfItem(1), ItemLook::Selected);
    EXPECT_TRUE(Repaints(r, kItem0Label));
}

// A press on empty ground ends the quiet period of the click even though no release follows, so
// the next move onto the label shows Hover.
TEST(BarState, APressElsewhereEndsTheClickedLabelsQuiet) {
    // The press on bare ground takes no capture, so its release may never
    // reach the bar; the pointer has moved all the same.
    BarState bar = NewBar();
    Click(bar, kItem0);
    bar.Press(kEmpty);
    bar.Move(kItem0);
    EXPECT_EQ(bar.LookOfItem(0), ItemLook::Hover);
}

// Repaint lists hold only what changed. A second point inside header 1 repaints nothing, and
// moving to the item repaints the old header then the new label, in that order. A second Leave
// finds nothing hot and repaints nothing.
TEST(BarState, HoverHighlightsOneElementAndRepaintsOnlyWhatChanged) {
    BarState bar = NewBar();
    const Reaction onHeader = bar.Move(kHeader1);
    EXPECT_EQ(bar.Hot(), HeaderElement(1));
    EXPECT_EQ(bar.LookOfHeader(1), HeaderLook::Hover);
    EXPECT_EQ(onHeader.repaint, std::vector<Rect>{kHeader1Rect});

    const Reaction sameHeader = bar.Move(Point{10, 372});
    EXPECT_TRUE(sameHeader.repaint.empty());

    const Reaction onItem = bar.Move(kItem0);
    EXPECT_EQ(bar.Hot(), ItemElement(0));
    EXPECT_EQ(bar.LookOfHeader(1), HeaderLook::Normal);
    EXPECT_EQ(bar.LookOfItem(0), ItemLook::Hover);
    EXPECT_EQ(onItem.repaint, (std::vector<Rect>{kHeader1Rect, kItem0Label}));

    const Reaction left = bar.Leave();
    EXPECT_EQ(bar.Hot(), kNothing);
    EXPECT_EQ(left.repaint, std::vector<Rect>{kItem0Label});
    EXPECT_EQ(bar.LookOfItem(0), ItemLook::Normal);
    EXPECT_TRUE(bar.Leave().repaint.empty());
}

// Pressing a header clears the hot element. The pressed look follows whether the pointer is over
// the held header, and other headers do not hover meanwhile.
TEST(BarState, PressedHeaderLooksPressedOnlyWhileThePointerIsOverIt) {
    BarState bar = NewBar();
    bar.Move(kHeader1);
    const Reaction press = bar.Press(kHeader1);
    EXPECT_EQ(press.capture, CaptureRequest::Take);
    EXPECT_EQ(bar.LookOfHeader(1), HeaderLook::Pressed);
    EXPECT_EQ(bar.Hot(), kNothing);

    const Reaction off = bar.Move(kEmpty);
    EXPECT_EQ(bar.LookOfHeader(1), HeaderLook::Normal);
    EXPECT_TRUE(Repaints(off, kHeader1Rect));
    bar.Move(kHeader2);
    EXPECT_EQ(bar.LookOfHeader(2), HeaderLook::Normal) << "other headers do not react while one is held";
    bar.Move(kHeader1);
    EXPECT_EQ(bar.LookOfHeader(1), HeaderLook::Pressed);
}

// Leave keeps an item press, so a release outside raises nothing, while coming back and releasing
// on the item completes the click.
TEST(BarState, LeaveDuringAPressKeepsThePress) {
    BarState bar = NewBar();
    bar.Press(kItem0);
    bar.Leave();
    EXPECT_EQ(bar.Pressed(), ItemElement(0));
    EXPECT_TRUE(bar.Release(kOutside).events.empty());

    bar.Press(kItem0);
    bar.Leave();
    bar.Move(kItem0);
    EXPECT_EQ(bar.Release(kItem0).events, std::vector<BarEvent>{ItemClick(0, 0)});
}

// For a held header, Leave drops the pressed look and repaints the header.
TEST(BarState, LeaveDuringAHeaderPressDropsThePressedLook) {
    BarState bar = NewBar();
    bar.Press(kHeader1);
    const Reaction left = bar.Leave();
    EXPECT_EQ(bar.LookOfHeader(1), HeaderLook::Normal);
    EXPECT_TRUE(Repaints(left, kHeader1Rect));
}

// Headers after the open folder are stacked against the bottom, so at 478 pixels header 1 moves
// from 370..393 to 363..386. The fixed point at y 392 then falls in header 2 (386..409). The hot
// element is re-tested, and the held header loses its pressed look while staying pressed.
TEST(BarState, AResizeMovesTheHighlightAndPressedLookWithTheElements) {
    // A bar 7 pixels lower pulls header 1 up from under a pointer that stays put.
    const Point onHeader1Bottom{150, kHeader1Rect.bottom - 1};
    BarState hovered = NewBar();
    hovered.Move(onHeader1Bottom);
    ASSERT_EQ(hovered.LookOfHeader(1), HeaderLook::Hover);
    hovered.Resize(Size{300, 478}, testing::Measurer());
    EXPECT_EQ(hovered.Hot(), hovered.HitTest(onHeader1Bottom));
    EXPECT_EQ(hovered.LookOfHeader(1), HeaderLook::Normal);

    BarState pressed = NewBar();
    pressed.Press(onHeader1Bottom);
    ASSERT_EQ(pressed.LookOfHeader(1), HeaderLook::Pressed);
    pressed.Resize(Size{300, 478}, testing::Measurer());
    EXPECT_EQ(pressed.LookOfHeader(1), HeaderLook::Normal);
    EXPECT_EQ(pressed.Pressed(), HeaderElement(1));
}

// Right-button events also report where the pointer is, so they update the pressed and hover looks
// just as moves do.
TEST(BarState, TheRightButtonTellsWhereThePointerIs) {
    // The left button holds header 1 while the right button comes up far off it.
    BarState pressed = NewBar();
    pressed.Press(kHeader1);
    pressed.RightRelease(kOutside);
    EXPECT_EQ(pressed.LookOfHeader(1), HeaderLook::Normal);
    pressed.RightPress(kHeader1);
    EXPECT_EQ(pressed.LookOfHeader(1), HeaderLook::Pressed);

    BarState hovered = NewBar();
    hovered.Move(kHeader1);
    const Reaction away = hovered.RightPress(kEmpty);
    EXPECT_EQ(hovered.LookOfHeader(1), HeaderLook::Normal);
    EXPECT_TRUE(Repaints(away, kHeader1Rect));
}

// CaptureLost clears the press and repaints the label without asking for any capture change. A
// second CaptureLost has nothing to clear and repaints nothing.
TEST(BarState, LostCaptureDropsThePress) {
    BarState bar = NewBar();
    bar.Press(kItem0);
    const Reaction lost = bar.CaptureLost();
    EXPECT_EQ(bar.Pressed(), kNothing);
    EXPECT_TRUE(Repaints(lost, kItem0Label));
    EXPECT_EQ(lost.capture, CaptureRequest::Keep);
    const Reaction release = bar.Release(kItem0);
    EXPECT_TRUE(release.events.empty());
    EXPECT_EQ(bar.SelectedItem(), -1);
    EXPECT_TRUE(bar.CaptureLost().repaint.empty());
}

// Clicking the header of the folder that is already open raises the header event but starts no
// slide, causes no full repaint and keeps the selection.
TEST(BarState, ClickOnTheOpenFoldersHeaderOnlyRaisesTheHeaderEvent) {
    BarState bar = NewBar();
    Click(bar, kItem1);
    bar.Press(kHeader0);
    const Reaction release = bar.Release(kHeader0);
    EXPECT_EQ(release.events, (std::vector<BarEvent>{BarEvent{BarEventKind::FolderHeaderClicked, 0, -1}}));
    EXPECT_EQ(release.slideTimer, TimerRequest::Keep);
    EXPECT_FALSE(release.repaintAll);
    EXPECT_FALSE(bar.Slide());
    EXPECT_EQ(bar.OpenFolder(), 0);
    EXPECT_EQ(bar.SelectedItem(), 1);
}

// The header under the pointer at release decides the event and the slide target, not the header
// that was pressed.
TEST(BarState, HeaderPressOpensTheHeaderUnderThePointerAtRelease) {
    BarState bar = NewBar();
    bar.Press(kHeader1);
    const Reaction release = bar.Release(kHeader2);
    EXPECT_EQ(release.events, (std::vector<BarEvent>{BarEvent{BarEventKind::FolderHeaderClicked, 2, -1}}));
    ASSERT_TRUE(bar.Slide());
    EXPECT_EQ(bar.Slide()->to, 2);
}

// A header press released off every header raises nothing and starts no slide.
TEST(BarState, HeaderPressReleasedOffTheHeadersOpensNothing) {
    for (Point p : {kEmpty, kItem0, kOutside}) {
        BarState bar = NewBar();
        bar.Press(kHeader1);
        const Reaction release = bar.Release(p);
        EXPECT_TRUE(release.events.empty());
        EXPECT_FALSE(bar.Slide());
        EXPECT_EQ(bar.OpenFolder(), 0);
    }
}

// One bar serves all cases in turn. Right clicks raise events for items and headers but not for
// empty ground, never touch capture, and leave the open folder, selection and slide unchanged.
TEST(BarState, RightButtonRaisesOnlyTheUnboundRightClickEvents) {
    BarState bar = NewBar();
    Click(bar, kItem1);
    const struct {
        Point p;
        std::vector<BarEvent> events;
    } cases[] = {
        {kItem0, {BarEvent{BarEventKind::ItemRightClicked, 0, 0}}},
        {kHeader2, {BarEvent{BarEventKind::FolderHeaderRightClicked, 2, -1}}},
        {kEmpty, {}},
    };
    for (const auto& c : cases) {
        const Reaction press = bar.RightPress(c.p);
        const Reaction release = bar.RightRelease(c.p);
        EXPECT_EQ(Collect({press, release}), c.events);
        EXPECT_EQ(press.capture, CaptureRequest::Keep);
        EXPECT_EQ(release.capture, CaptureRequest::Keep);
        EXPECT_EQ(bar.OpenFolder(), 0);
        EXPECT_EQ(bar.SelectedItem(), 1);
        EXPECT_FALSE(bar.Slide());
    }
}

// With folder 0 open, folder 4's header spans y 439..462. After the slide, folder 4's labels lie
// at 159..173, 221..235, 283..297 and 345..359, and each point below falls in one of them. Then y
// 470 hits folder 5's header, and folder 5's first label lies at 182..196.
TEST(BarState, ClickingAnItemOfFolderFourGivesItsIndexes) {
    BarState bar = NewBar();
    Click(bar, Point{150, 450});  // folder 4's header while folder 0 is open
    FinishSliding(bar);
    ASSERT_EQ(bar.OpenFolder(), 4);
    const struct {
        Point p;
        int32_t item;
    } cases[] = {{{150, 160}, 0}, {{150, 230}, 1}, {{150, 290}, 2}, {{150, 350}, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(Click(bar, c.p), std::vector<BarEvent>{ItemClick(4, c.item)});
    }
    Click(bar, Point{150, 470});
    FinishSliding(bar);
    EXPECT_EQ(Click(bar, Point{150, 185}), std::vector<BarEvent>{ItemClick(5, 0)});
}

// The press on item 0 released on item 1 completes nothing, the next press and release on item 1
// gives the one ItemClicked, and the double press with its release gives no second ItemClicked.
TEST(BarState, CountsOneItemClickPerCompletedClickOnly) {
    BarState bar = NewBar();
    std::vector<BarEvent> all;
    auto add = [&all](const Reaction& r) { all.insert(all.end(), r.events.begin(), r.events.end()); };
    add(bar.Press(kItem0));
    add(bar.Move(kItem1));
    add(bar.Release(kItem1));
    add(bar.Press(kItem1));
    add(bar.Release(kItem1));
    add(bar.DoublePress(kItem1));
    add(bar.Release(kItem1));
    EXPECT_EQ(CountItemClicks(all), 1);
}

}  // namespace
}  // namespace servicebar::core
