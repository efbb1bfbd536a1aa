// The service bar of the real program under Wine: real mouse and keyboard
// input in, real screen pixels, cursor images, tooltips and hand-overs out.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "tests/windows/endtoend/RunningVelmora.h"

using namespace harness;
using namespace endtoend;

namespace {

using Lines = std::vector<std::string>;

std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

// A half-open test in the Win32 RECT way: left and top belong to the box, right and bottom do not.
// For a box {10, 20, 50, 40}, (49, 39) is inside and (50, 39) is not.
bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Everything a still picture of the bar must show with `folder` open: the
// header stack, black header labels, the labels in white exactly where the
// table puts them on plain grey, the edge lines, and nothing else.
void ExpectFolderLooksRight(const ScreenImage& bar, int32_t folder) {
    // Every failure below then carries the folder, so a loop over folders shows which one went
    // wrong.
    SCOPED_TRACE("folder " + std::to_string(folder) + " open");
    // An ASSERT in a void helper returns from the helper only, not from the test. The size is
    // checked first because every At and Count below relies on the picture being exactly the bar.
    ASSERT_EQ(bar.Width(), kVisibleBarWidth);
    ASSERT_EQ(bar.Height(), kBarHeight);
    EXPECT_EQ(ShownFolder(bar), folder);

    // Every header in the stack is checked with `folder` open. Each must hold some black, and the
    // black in its rows must be centred across the whole width.
    for (int32_t f = 0; f < kFolderCount; ++f) {
        const RECT header = HeaderRect(folder, f);
        EXPECT_GT(bar.Count(kBlack, header), 0) << "no black label on header " << f;
        // The label sits in the middle of the bar's full 300-pixel width.
        int left = bar.Width(), right = -1;
        for (int y = header.top; y < header.bottom; ++y) {
            for (int x = 0; x < bar.Width(); ++x) {
                if (bar.At(x, y) == kBlack) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        // This is the midpoint of the outermost black columns. Black from 120 to 179 gives (120 +
        // 179 + 1) / 2 = 150. The 2-pixel tolerance allows for odd label widths.
        EXPECT_NEAR((left + right + 1) / 2.0, 150.0, 2.0) << "header " << f << " label not centred";
    }

    const RECT area = ItemArea(folder);
    std::vector<RECT> boxes;
    // Only items of the open folder are collected. Each needs more than 20 white pixels, so a
    // label that is drawn but in another colour fails.
    for (const ItemFacts& item : kItems) {
        if (item.folder != folder) continue;
        boxes.push_back(item.labelBox);
        EXPECT_GT(bar.Count(kWhite, item.labelBox), 20) << "label of item " << item.item << " is not white there";
    }
    // stray counts non-grey pixels outside every box. otherInLabels counts pixels inside a box
    // that are neither grey nor white. edge counts item-area rows whose column 0 has the edge
    // colour.
    int stray = 0, otherInLabels = 0, edge = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        edge += bar.At(0, y) == kEdge ? 1 : 0;
        // Column 0 is left out of the ground scan because it holds the edge line, counted just
        // above.
        for (int x = 1; x < bar.Width(); ++x) {
            // With the last folder open, the bottom row of the bar is its bottom edge line, which
            // is checked on its own below.
            if (folder == kFolderCount - 1 && y == kBarHeight - 1) continue;
            const Rgb c = bar.At(x, y);
            // A pixel counts as a label pixel if any box of the open folder holds it, so
            // overlapping boxes do no harm.
            const bool inLabel = std::any_of(boxes.begin(), boxes.end(), [&](const RECT& b) { return Inside(b, x, y); });
            if (!inLabel && c != kGrey) ++stray;
            if (inLabel && c != kGrey && c != kWhite) ++otherInLabels;
        }
    }
    EXPECT_EQ(stray, 0) << "pixels other than the grey ground outside the labels' boxes";
    EXPECT_EQ(otherInLabels, 0) << "label pixels neither white nor ground";
    // The edge line must cover every row of the item area, so edge must equal the area's height.
    EXPECT_EQ(edge, area.bottom - area.top) << "the left edge of the item area is not a line in (0, 60, 115)";
    if (folder == kFolderCount - 1) {
        // The whole bottom row, all bar.Width() pixels of it, must have the edge colour.
        EXPECT_EQ(bar.Count(kEdge, RECT{0, kBarHeight - 1, bar.Width(), kBarHeight}), bar.Width())
            << "the last folder's item area has no bottom edge line";
    }
    // The tests below use yellow for a clicked label and blue for the one under the pointer. A
    // still picture of a freshly opened folder must show neither colour anywhere in the bar.
    EXPECT_EQ(bar.Count(kYellow), 0);
    EXPECT_EQ(bar.Count(kBlue), 0);
}


// The buffer is zeroed, so a failed or timed-out send yields an empty string. WM_GETTEXT with 256
// copies at most 255 characters plus the terminator.
std::wstring TooltipText(HWND tooltip) {
    wchar_t text[256] = {};
    DWORD_PTR copied = 0;
    // Sent, not read with GetWindowText: the tooltip answers with the tip it shows.
    SendMessageTimeoutW(tooltip, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, &copied);
    // The wstring is built up to the first null in the buffer.
    return text;
}

}  // namespace

TEST(StartState, FolderZeroOpenWithWhiteLabelsOnGreyAndNothingYellow) {
    RunningVelmora velmora;
    ASSERT_TRUE(velmora.Ok());
    ExpectFolderLooksRight(velmora.StillPicture(), 0);
    // The whole window is captured, not only the bar, so yellow anywhere in the window counts.
    const ScreenImage window = ScreenImage::CaptureWindow(velmora.Window());
    EXPECT_EQ(window.Count(kYellow), 0) << "a label is yellow before anything was clicked";
    // CloseWithEscape is expected to return 0, the code the process ends with.
    EXPECT_EQ(velmora.CloseWithEscape(), 0u);
}

// Also leaves a picture of the window with each folder open in the test output.
TEST(Folders, EachFolderShowsItsLabelsWhereTheTableSays) {
    RunningVelmora velmora;
    ASSERT_TRUE(velmora.Ok());
    for (int32_t folder = 0; folder < kFolderCount; ++folder) {
        // Folder 0 is open at the start, so it is checked without opening it first.
        if (folder != velmora.OpenFolder()) {
            ASSERT_TRUE(velmora.Open(folder)) << "folder " << folder << " did not open";
        }
        ExpectFolderLooksRight(velmora.StillPicture(), folder);
        // Files are named by folder number, for example bar-folder-3.png for folder 3.
        ScreenImage::CaptureWindow(velmora.Window()).SavePng(L"bar-folder-" + std::to_wstring(folder) + L".png");
    }
    EXPECT_EQ(velmora.CloseWithEscape(), 0u);
}

TEST(Hover, OneLabelUnderThePointerTurnsBlueAndLosesItWhenThePointerGoes) {
    RunningVelmora velmora;
    ASSERT_TRUE(velmora.Ok());
    const ItemFacts& first = Item(0, 0);
    const ItemFacts& second = Item(0, 1);
    // looks polls for up to 3000 ms. It passes once the label box has more than 20 pixels of the
    // wanted colour and none of the other one: white for blue, blue for white. A half-repainted
    // label does not pass.
    auto looks = [&](const ItemFacts& item, Rgb colour) {
        return WaitUntil(
            [&] {
                const ScreenImage bar = velmora.CaptureBar();
                return bar.Count(colour, item.labelBox) > 20 &&
                       bar.Count(colour == kBlue ? kWhite : kBlue, item.labelBox) == 0;
            },
            3000);
    };

    // ItemPoint gives a point on the label in screen coordinates, ready for MoveMouse.
    const POINT onFirst = velmora.ItemPoint(first);
    MoveMouse(onFirst.x, onFirst.y);
    EXPECT_TRUE(looks(first, kBlue)) << "the label under the pointer did not turn blue";
    EXPECT_TRUE(looks(second, kWhite));

    // Straight onto the other label: the highlight moves with the pointer.
    const POINT onSecond = velmora.ItemPoint(second);
    MoveMouse(onSecond.x, onSecond.y);
    EXPECT_TRUE(looks(second, kBlue));
    EXPECT_TRUE(looks(first, kWhite)) << "the label the pointer left stayed blue";

    // Onto bare ground inside the bar, then off the window.
    const POINT ground = velmora.OnScreen(60, 250);
    MoveMouse(ground.x, ground.y);
    EXPECT_TRUE(looks(second, kWhite)) << "the label stayed blue after the pointer went to bare ground";
    MoveMouse(onFirst.x, onFirst.y);
    EXPECT_TRUE(looks(first, kBlue));
    // Park takes the pointer out of the window, as the failure message below says.
    velmora.Park();
    EXPECT_TRUE(looks(first, kWhite)) << "the label stayed blue after the pointer left the window";
    // After the pointer leaves, not a single blue pixel may remain anywhere in the bar.
    EXPECT_EQ(velmora.CaptureBar().Count(kBlue), 0);
    EXPECT_EQ(velmora.CloseWithEscape(), 0u);
}

// A hand that crosses a label on its way off the bar: by the time the bar
// reads the move over the label, the pointer is gone already (here onto the
// window's strip below the bar, then off the window). The highlight must not
// stay behind.
TEST(Hover, APointerThatCrossesALabelOnItsWayOutLeavesNoHighlight) {
    RunningVelmora velmora;
    ASSERT_TRUE(velmora.Ok());
    const ScreenImage still = velmora.StillPicture();
    // This point is 2 pixels below the bar's bottom edge, in the window's strip under the bar.
    const POINT away = velmora.OnScreen(150, kBarHeight + 2);
    // The pointer crosses two labels and a header, each in turn, from wherever the last crossing
    // left it.
    for (const POINT& on : {velmora.ItemPoint(Item(0, 0)), velmora.HeaderPoint(0, 2), velmora.ItemPoint(Item(0, 1))}) {
        SCOPED_TRACE("crossing " + std::to_string(on.x) + "," + std::to_string(on.y));
        // The two moves go back to back with no wait between them. By the time the bar handles the
        // move onto the spot, the pointer is already away.
        SendMouseNow(0, on.x, on.y);
        SendMouseNow(0, away.x, away.y);
        // An empty result from PictureDifference means the picture after the crossing matches the
        // one taken before.
        EXPECT_EQ(PictureDifference(still, velmora.StillPicture(), "crossed"), "");
    }
    EXPECT_EQ(velmora.CloseWithEscape(), 0u);
}

TEST(ItemClick, TurnsTheLabelYellowAndHandsItsLinkOverOnce) {
    RunningVelmora velmora;
    ASSERT_TRUE(velmora.Ok());
    // "客服旺旺" and "在线反馈" share their links with other items: the link
    // shows the right item was reported all the same.
    for (const auto& [folder, index] : std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {4, 1}, {4, 3}, {5, 0}}) {
        const ItemFacts& item = Item(folder, index);
        SCOPED_TRACE("item (" + std::to_string(folder) + ", " + std::to_string(index) + ")");
        // The listed folders are in increasing order, so a folder is only opened when the next
        // item needs it.
        if (velmora.OpenFolder() != folder) {
            ASSERT_TRUE(velmora.Open(folder));
        }
        bool yellow = false;
        // yellowElsewhere starts at -1 so that, if the lambda never ran, the check that it is 0
        // fails.
        int yellowElsewhere = -1;
        const Lines handed = velmora.HandoversOf(
            [&] {
                velmora.Click(item);
                // The bar is polled until more than 20 yellow pixels show in the clicked label's
                // box, for up to 3000 ms.
                yellow = WaitUntil([&] { return velmora.CaptureBar().Count(kYellow, item.labelBox) > 20; }, 3000);
                const ScreenImage bar = velmora.CaptureBar();
                // This is yellow outside the clicked box: the total count minus the count inside
                // it. It must be 0, so no other label is selected.
                yellowElsewhere = bar.Count(kYellow) - bar.Count(kYellow, item.labelBox);
            },
            BarrierFor(item));
        EXPECT_TRUE(yellow) << "the clicked label did not turn yellow";
        EXPECT_EQ(yellowElsewhere, 0);
        // Exactly one line, equal to the item's link, must be handed over. None, or a second one,
        // fails.
        EXPECT_EQ(handed, Lines{item.link});
    }
    EXPECT_EQ(velmora.CloseWithEscape(), 0u);
}

// After a click the label stays yellow under a pointer that rests, and turns
// blue at its first real move, even by a pixel or two within the label.
TEST(ItemClick, TheClickedLabelTurnsBlueWhenThePointerMovesWithinIt) {
    RunningVelmora velmora;
    ASSERT_TRUE(velmora.Ok());
    const ItemFacts& item = Item(0, 0);
    const POINT on = velmora.ItemPoint(item);
    // Here looks always demands that no white remains in the box, whichever colour is sought.
    // Yellow or blue must have fully replaced the white label.
    auto looks = [&](Rgb colour) {
        return WaitUntil(
            [&] {
                const ScreenImage bar = velmora.CaptureBar();
                return bar.Count(colour, item.labelBox) > 20 && bar.Count(kWhite, item.labelBox) == 0;
            },
            3000);
    };
    // The pointer rests on the label before the click. The only later move within the label is the
    // deliberate one further down.
    MoveMouse(on.x, on.y);
    Click(on.x, on.y);
    EXPECT_TRUE(looks(kYellow)) << "the clicked label is not yellow";
    // At rest: Wine looks at the pointer again on a timer of the hover time,
    // and a tick of it must not take the yellow away.
    Settle(HoverTimeMs() + 100);
    EXPECT_TRUE(looks(kYellow)) << "the label went from yellow with the pointer at rest";
    // The pointer steps 2 pixels to the right, and the test expects this to stay within the same
    // label.
    MoveMouse(on.x + 2, on.y);
    EXPECT_TRUE(looks(kBlue)) << "the label stayed yellow after the pointer moved within it";
    // Once the pointer is out of the window, the selection's yellow must show again in place of
    // the hover's blue.
    velmora.Park();
    EXPECT_TRUE(looks(kYellow)) << "the label is not yellow again once the pointer left it";
    EXPECT_EQ(velmora.CloseWithEscape(), 0u);
}

// The yellow follows the clicks: the label clicked before goes back to white.
TEST(ItemClick, OnlyTheLabelClickedLastIsYellow) {
    RunningVelmora velmora;
    ASSERT_TRUE(velmora.Ok());
    ASSERT_TRUE(velmora.Open(4));
    // The click order 0, 1, 2, 3, 1 comes back to item 1 after it lost the yellow. Re-selecting an
    // earlier label is covered too.
    for (int32_t index : {0, 1, 2, 3, 1}) {
        SCOPED_TRACE("after a click on item (4, " + std::to_string(index) + ")");
        velmora.Click(Item(4, index));
        const ScreenImage bar = velmora.StillPicture();
        // Every item of folder 4 is checked each round. The clicked one must be yellow with no
        // white, and every other one white with no yellow.
        for (int32_t other = 0; other < ItemCount(4); ++other) {
            const RECT& box = Item(4, other).labelBox;
            if (other == index) {
                EXPECT_GT(bar.Count(kYellow, box), 20) << "the clicked label is not yellow";
                EXPECT_EQ(bar.Count(kWhite, box), 0);
            } else {
                EXPECT_EQ(bar.Count(kYellow, box), 0) << "item " << other << " is still yellow";
                EXPECT_GT(bar.Count(kWhite, box), 20);
            }
        }
    }
    EXPECT_EQ(velmora.CloseWithEscape(), 0u);
}

// Both corners of a label's box are still the label.
TEST(ItemClick, TheCornersOfTheLabelBoxCount) {
    RunningVelmora velmora;
    ASSERT_TRUE(velmora.Ok());
    const ItemFacts& item = Item(0, 0);
    // The top-left corner is the box's first pixel. The bottom-right one is (right - 1, bottom -
    // 1), because a RECT's right and bottom are exclusive.
    for (const POINT corner : {POINT{item.labelBox.left, item.labelBox.top},
                               POINT{item.labelBox.right - 1, item.labelBox.bottom - 1}}) {
        SCOPED_TRACE("corner " + std::to_string(corner.x) + ", " + std::to_string(corner.y));
        const POINT p = velmora.OnScreen(corner.x, corner.y);
        // A click on either corner must hand over exactly the link of item (0, 0).
        EXPECT_EQ(velmora.HandoversOf([&] { Click(p.x, p.y); }, Item(0, 1)), Lines{item.link});
    }
    EXPECT_EQ(velmora.CloseWithEscape(), 0u);
}

// Each case is one place where the button comes up after a press on item (0, 0). It also says
// whether the pointer returns first, and how many handovers follow.
struct ReleaseCase {
    const char* name;
    // Where the button comes up, on the screen.
    POINT (*where)(const RunningVelmora& velmora);
    // If true, the pointer goes to `where` with the button held, then back onto the pressed item
    // before the release.
    bool backOntoTheItemFirst;
    // events is 0 or 1. It is the number of handovers expected, and whether the item must end up
    // selected.
    size_t events;
};

TEST(PressOnItem, ReleasedAnywhereElseRaisesNothingAndBackOnTheItemRaisesOnce) {
    // The last case uses the same bare-ground point as the first, but returns to the item before
    // the release.
    const ReleaseCase cases[] = {
        {"bare ground", [](const RunningVelmora& v) { return v.OnScreen(60, 250); }, false, 0},
        {"another item", [](const RunningVelmora& v) { return v.ItemPoint(Item(0, 1)); }, false, 0},
        {"a header", [](const RunningVelmora& v) { return v.HeaderPoint(0, 1); }, false, 0},
        {"outside the window",
         [](const RunningVelmora& v) {
             // GetWindowRect gives the outer window in screen coordinates, so the point lies 60
             // pixels left of the window frame and 200 below its top.
             RECT r{};
             GetWindowRect(v.Window(), &r);
             return POINT{r.left - 60, r.top + 200};
         },
         false, 0},
        {"back on the item", [](const RunningVelmora& v) { return v.OnScreen(60, 250); }, true, 1},
    };
    // One process serves all cases in turn, so a case starts from whatever state the one before it
    // left.
    RunningVelmora velmora;
    ASSERT_TRUE(velmora.Ok());
    const ItemFacts& pressed = Item(0, 0);
    const ItemFacts& other = Item(0, 1);
    for (const ReleaseCase& c : cases) {
        SCOPED_TRACE(std::string("released on ") + c.name);
        // selected starts as true, so a zero-event case whose lambda never ran fails the selected
        // check.
        bool stayedBlue = false, othersQuiet = false, selected = true;
        const Lines handed = velmora.HandoversOf(
            [&] {
                const POINT on = velmora.ItemPoint(pressed);
                MoveMouse(on.x, on.y);
                MouseDown();
                // The release point is computed only after the press, from the running bar.
                const POINT off = c.where(velmora);
                MoveMouse(off.x, off.y);
                // Held, the pressed label keeps its look and nothing else reacts.
                const ScreenImage held = velmora.SteadyPicture();
                stayedBlue = held.Count(kBlue, pressed.labelBox) > 20;
                // Every blue pixel in the bar must lie in the pressed label's box, so no other
                // label or header reacts to the held drag.
                othersQuiet = held.Count(kBlue) == held.Count(kBlue, pressed.labelBox);
                // Only the "back on the item" case returns the pointer before releasing.
                if (c.backOntoTheItemFirst) MoveMouse(on.x, on.y);
                MouseUp();
                const ScreenImage after = velmora.StillPicture();
                // Even one yellow pixel in the box counts as the item being selected.
                selected = after.Count(kYellow, pressed.labelBox) > 0;
                EXPECT_EQ(ShownFolder(after), 0) << "the release opened a folder";
            },
            other);
        EXPECT_TRUE(stayedBlue) << "the pressed label lost its look while the button was held";
        EXPECT_TRUE(othersQuiet) << "something else turned blue while the button was held";
        // The item must end selected exactly when one handover is expected.
        EXPECT_EQ(selected, c.events == 1);
        // Lines(c.events, link) builds c.events copies of the link: an empty list for 0, one line
        // for 1.
        EXPECT_EQ(handed, Lines(c.events, pressed.link));
    }
    EXPECT_EQ(velmora.CloseWithEscape(), 0u);
}

// One click spot for the miss test: which folder must be open, and the point in bar coordinates.
struct Miss {
    const char* name;
    int32_t folder;
    POINT at;  // bar client coordinates
};

// Clicks near labels but outside their boxes: the picture stays as it was
// and nothing is handed over.
TEST(ItemClick, ClicksBesideOrBelowTheLabelsDoNothing) {
    // The points below are placed just beyond these two boxes. right and bottom are already
    // outside, because a RECT excludes them. left - 1 and top - 1 are the nearest points outside
    // on the other two sides.
    const RECT first = Item(0, 0).labelBox;
    const RECT qq = Item(4, 2).labelBox;
    const Miss misses[] = {
        {"just left of the label", 0, {first.left - 1, first.top + 8}},
        {"just right of the label", 0, {first.right, first.top + 8}},
        {"just above the label", 0, {first.left + 24, first.top - 1}},
        {"just below the label", 0, {first.left + 24, first.bottom}},
        {"far out in the label's row", 0, {250, first.top + 8}},
        {"below the last item", 0, {150, Item(0, 1).labelBox.bottom + 10}},
        {"low in the item area", 0, {150, 340}},
        {"beside the short label, where a long one would be", 4, {qq.left - 2, qq.top + 8}},
        {"right of the short label", 4, {qq.right + 1, qq.top + 8}},
        {"below the last item of folder 4", 4, {150, Item(4, 3).labelBox.bottom + 4}},
    };
    RunningVelmora velmora;
    ASSERT_TRUE(velmora.Ok());
    // The cases are grouped by folder, folder 0 first and then folder 4, so at most one folder
    // switch happens.
    for (const Miss& miss : misses) {
        SCOPED_TRACE(miss.name);
        if (velmora.OpenFolder() != miss.folder) {
            ASSERT_TRUE(velmora.Open(miss.folder));
        }
        // change starts as non-empty, so the check fails if the lambda never set it.
        std::string change = "not looked at";
        std::string looks;
        const Lines handed = velmora.HandoversOf(
            [&] {
                // The last case's barrier click left the pointer on the first
                // label. Coming from outside the window, a late X event that puts
                // Wine's pointer back where it was cannot land it on a label.
                velmora.Park();
                const POINT p = velmora.OnScreen(miss.at.x, miss.at.y);
                MoveMouse(p.x, p.y);
                // This picture is taken after the move, so a hover change caused by the move
                // itself is not counted as the click's doing.
                const ScreenImage before = velmora.SteadyPicture();
                ClickNow(p.x, p.y);
                const ScreenImage after = velmora.SteadyPicture();
                change = PictureDifference(before, after, "miss-click");
                // looks records the yellow and blue counts in the folder's first label box before
                // and after the click. It appears only in the failure message.
                const RECT box = Item(miss.folder, 0).labelBox;
                looks = "first label before: " + std::to_string(before.Count(kYellow, box)) + " yellow, " +
                        std::to_string(before.Count(kBlue, box)) + " blue; after: " +
                        std::to_string(after.Count(kYellow, box)) + " yellow, " +
                        std::to_string(after.Count(kBlue, box)) + " blue";
            },
            Item(miss.folder, 0));
        EXPECT_EQ(change, "") << "the click changed the bar (" << looks << ")";
        // The empty list means nothing may be handed over for any miss.
        EXPECT_EQ(handed, Lines{});
    }
    EXPECT_EQ(velmora.CloseWithEscape(), 0u);
}

TEST(RightButton, ShowsNoMenuAndChangesNothing) {
    RunningVelmora velmora;
    ASSERT_TRUE(velmora.Ok());
    // Tooltips are left out, since one may show while the pointer rests. Any other new window
    // after a press or release counts as a menu.
    const std::vector<HWND> windows = velmora.WindowsButTooltips();
    const ScreenImage before = velmora.StillPicture();
    // The right button is tried on a label, two headers and bare ground.
    const POINT targets[] = {velmora.ItemPoint(Item(0, 0)), velmora.HeaderPoint(0, 0), velmora.HeaderPoint(0, 3),
                             velmora.OnScreen(60, 250)};
    const Lines handed = velmora.HandoversOf(
        [&] {
            for (const POINT p : targets) {
                MoveMouse(p.x, p.y);
                // A menu would open while the press or the release is handled,
                // and each returns only once the bar's thread is idle again.
                MouseDown(Button::Right);
                EXPECT_EQ(velmora.WindowsButTooltips(), windows)
                    << "a window came up on the right press at " << p.x << ", " << p.y;
                MouseUp(Button::Right);
                EXPECT_EQ(velmora.WindowsButTooltips(), windows)
                    << "a window came up on the right release at " << p.x << ", " << p.y;
            }
            // After every right press and release, the bar must look exactly as it did before the
            // first one.
            EXPECT_EQ(PictureDifference(before, velmora.StillPicture(), "right-button"), "")
                << "the right button changed the bar";
        },
        Item(0, 1));
    EXPECT_EQ(handed, Lines{});
    EXPECT_EQ(velmora.CloseWithEscape(), 0u);
}

TEST(KeysAndWheel, DoNothingToTheBar) {
    RunningVelmora velmora;
    ASSERT_TRUE(velmora.Ok());
    // A selected item is what a key would most likely open, if keys did anything.
    const ItemFacts& selected = Item(0, 0);
    // Clearing first and then waiting for the click's single handover means this handover is not
    // counted by HandoversOf below.
    ClearHandovers();
    velmora.Click(selected);
    ASSERT_EQ(WaitForHandovers(1), Lines{selected.link});
    // The bar must hold focus, or the keys pressed below would never reach it.
    ASSERT_EQ(FocusOf(velmora.Window()), velmora.Bar());
    const ScreenImage before = velmora.StillPicture();
    ASSERT_GT(before.Count(kYellow, selected.labelBox), 0);

    const Lines handed = velmora.HandoversOf(
        [&] {
            // Keys that could open, move or edit a selection are covered. The letter A is cast
            // because a char literal is not a WORD.
            for (WORD key : std::initializer_list<WORD>{VK_RETURN, VK_SPACE, VK_DOWN, VK_UP, VK_RIGHT, VK_LEFT, VK_HOME, VK_END, VK_NEXT,
                             VK_PRIOR, VK_DELETE, VK_F2, static_cast<WORD>('A')}) {
                PressKey(key);
            }
            for (const POINT p : {velmora.OnScreen(60, 250), velmora.ItemPoint(Item(0, 1)), velmora.HeaderPoint(0, 2)}) {
                // At each spot there are two notches down and three up, one notch up in all.
                for (int delta : {-WHEEL_DELTA, -WHEEL_DELTA, WHEEL_DELTA, WHEEL_DELTA, WHEEL_DELTA}) {
                    Wheel(p.x, p.y, delta);
                }
            }
            EXPECT_EQ(PictureDifference(before, velmora.StillPicture(), "keys-and-wheel"), "")
                << "a key or the wheel changed the bar";
            // Focus must not have moved, for example to another control after an arrow key.
            EXPECT_EQ(FocusOf(velmora.Window()), velmora.Bar());
        },
        Item(0, 1));
    EXPECT_EQ(handed, Lines{});
    EXPECT_EQ(velmora.CloseWithEscape(), 0u);
}

TEST(Headers, ClickOnTheOpenFoldersHeaderChangesNothing) {
    RunningVelmora velmora;
    ASSERT_TRUE(velmora.Ok());
    // Each pair is a folder and the item selected in it before its own header is clicked.
    for (const auto& [folder, index] : std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {4, 2}}) {
        SCOPED_TRACE("folder " + std::to_string(folder));
        if (velmora.OpenFolder() != folder) {
            ASSERT_TRUE(velmora.Open(folder));
        }
        // With an item selected: the click must keep the selection too.
        ClearHandovers();
        velmora.Click(Item(folder, index));
        // Only the count of handovers is checked here, so the click's handover is consumed before
        // the HandoversOf below starts counting.
        ASSERT_EQ(WaitForHandovers(1).size(), 1u);
        const ScreenImage before = velmora.StillPicture();
        ASSERT_GT(before.Count(kYellow, Item(folder, index).labelBox), 0);
        std::string change = "not looked at";
        const Lines handed = velmora.HandoversOf(
            [&] {
                // HeaderPoint(folder, folder) is, with `folder` open, that folder's own header.
                const POINT header = velmora.HeaderPoint(folder, folder);
                Click(header.x, header.y);
                change = PictureDifference(before, velmora.StillPicture(), "open-header-click");
            },
            Item(folder, 0));
        EXPECT_EQ(change, "") << "the click on the open folder's header changed the bar";
        EXPECT_EQ(handed, Lines{});
    }
    EXPECT_EQ(velmora.CloseWithEscape(), 0u);
}

namespace {

// Captures the bar as fast as the screen allows from now until folder
// `folder` shows still, and returns the top of header 1 in every frame.
std::vector<int> WatchSlide(const RunningVelmora& velmora, int32_t folder) {
    std::vector<int> header1Tops;
    // The loop captures with no pause between frames, for up to 5000 ms.
    const ULONGLONG end = GetTickCount64() + 5000;
    while (GetTickCount64() < end) {
        const ScreenImage bar = velmora.CaptureBar();
        const std::vector<int> tops = HeaderTops(bar);
        // -1 is recorded when fewer than two headers are found in a frame. The caller's step check
        // then fails on it.
        header1Tops.push_back(tops.size() > 1 ? tops[1] : -1);
        // The loop stops at the first frame showing the target folder at rest, so the last value
        // is then header 1's resting top.
        if (ShownFolder(bar) == folder) break;
    }
    return header1Tops;
}

}  // namespace

TEST(Headers, OpeningFolderFiveSlidesThroughThirtyPixelSteps) {
    RunningVelmora velmora;
    ASSERT_TRUE(velmora.Ok());
    // from and to are header 1's top with folder 0 open and with folder 5 open. The checks below
    // take to < from, so header 1 moves up during this slide.
    const int from = HeaderRect(0, 1).top;
    const int to = HeaderRect(5, 1).top;
    const POINT header = velmora.HeaderPoint(0, 5);
    MoveMouse(header.x, header.y);
    // The button is pressed and released right away, and watching starts at once, so early frames
    // of the slide are caught.
    MouseDown();
    MouseUp();
    const std::vector<int> tops = WatchSlide(velmora, 5);
    ASSERT_FALSE(tops.empty());
    EXPECT_EQ(tops.back(), to) << "folder 5 did not end up open";

    std::set<int> between;
    for (int top : tops) {
        if (top > to && top < from) between.insert(top);
        // Each frame must show header 1 at the start, at the end, or a whole number of 30-pixel
        // steps above the start. If from were 100, the tops 70 and 40 would pass and 85 would not.
        EXPECT_TRUE(top == to || top == from || (top > to && top < from && (from - top) % 30 == 0))
            << "header 1 seen at " << top << ", not a 30-pixel step from " << from;
    }
    // Reading the tops in reverse order must give an ascending run, so header 1 never moves down
    // between frames.
    EXPECT_TRUE(std::is_sorted(tops.rbegin(), tops.rend())) << "the headers moved back during the slide";
    // At least three distinct in-between positions must be seen on the screen.
    EXPECT_GE(between.size(), 3u) << "the slide was not seen on the screen, only " << between.size()
                                  << " positions in between";
    std::string seen;
    for (int top : between) seen += std::to_string(top) + " ";
    // The in-between positions seen go into the test's recorded properties, in ascending order
    // since a set is used.
    RecordProperty("header1_positions_seen", seen);
    ExpectFolderLooksRight(velmora.StillPicture(), 5);
    EXPECT_EQ(velmora.CloseWithEscape(), 0u);
}

TEST(Headers, AfterOpeningAnotherFolderAndComingBackNoLabelIsYellow) {
    RunningVelmora velmora;
    ASSERT_TRUE(velmora.Ok());
    velmora.Click(Item(0, 0));
    // The item must show yellow before the folder switch, so the final picture tests that the
    // selection is dropped.
    ASSERT_TRUE(WaitUntil([&] { return velmora.CaptureBar().Count(kYellow, Item(0, 0).labelBox) > 0; }, 3000));
    ASSERT_TRUE(velmora.Open(1));
    ASSERT_TRUE(velmora.Open(0));
    // ExpectFolderLooksRight requires zero yellow in the bar, which is the actual check here.
    ExpectFolderLooksRight(velmora.StillPicture(), 0);
    EXPECT_EQ(velmora.CloseWithEscape(), 0u);
}

TEST(Pointer, HandOverHeadersArrowElsewhere) {
    // Reference images of the system hand and arrow are rendered here, to compare with what the
    // bar shows.
    const CursorImage hand = RenderCursor(LoadCursorW(nullptr, IDC_HAND));
    const CursorImage arrow = RenderCursor(LoadCursorW(nullptr, IDC_ARROW));
    ASSERT_FALSE(hand.IsEmpty());
    ASSERT_FALSE(arrow.IsEmpty());
    // If the two references render alike, a match would prove nothing, so the test stops.
    ASSERT_NE(hand, arrow) << "the comparison cannot tell the two pointers apart";

    RunningVelmora velmora;
    ASSERT_TRUE(velmora.Ok());
    struct Spot {
        std::string name;
        POINT at;
        bool overHeader;
    };
    std::vector<Spot> spots;
    // Every header is tried with folder 0 open.
    for (int32_t f = 0; f < kFolderCount; ++f) spots.push_back({"header " + std::to_string(f), velmora.HeaderPoint(0, f), true});
    const RECT header1 = HeaderRect(0, 1);
    // The first and last rows of header 1 must give the hand, and the row just above it the arrow.
    // Together they pin down the header's exact edges.
    spots.push_back({"first row of header 1", velmora.OnScreen(150, header1.top), true});
    spots.push_back({"last row of header 1", velmora.OnScreen(150, header1.bottom - 1), true});
    spots.push_back({"item (0, 0)", velmora.ItemPoint(Item(0, 0)), false});
    spots.push_back({"item (0, 1)", velmora.ItemPoint(Item(0, 1)), false});
    spots.push_back({"just above header 1", velmora.OnScreen(150, header1.top - 1), false});
    spots.push_back({"bare ground", velmora.OnScreen(60, 250), false});
    for (const Spot& spot : spots) {
        SCOPED_TRACE(spot.name);
        MoveMouse(spot.at.x, spot.at.y);
        const CursorImage& expected = spot.overHeader ? hand : arrow;
        CursorImage shown;
        // The probe may be answered before the move has been handled.
        const bool matched = WaitUntil(
            [&] {
                // shown keeps the last answer from the poll, for the failure message below.
                shown = CursorShownBy(velmora.Bar());
                return shown == expected;
            },
            3000);
        // An empty image means the probe never answered. That stops the test, since no comparison
        // would mean anything.
        ASSERT_FALSE(shown.IsEmpty()) << "the cursor probe got no answer";
        EXPECT_TRUE(matched) << (spot.overHeader ? "not the hand" : "not the arrow")
                             << (shown == hand ? " (it is the hand)" : shown == arrow ? " (it is the arrow)" : "");
    }
    EXPECT_EQ(velmora.CloseWithEscape(), 0u);
}

TEST(Tooltip, ShowsTheLabelNearThePointerAfterARestAndGoesWhenThePointerMoves) {
    RunningVelmora velmora;
    ASSERT_TRUE(velmora.Ok());
    struct Spot {
        POINT at;
        std::u16string_view tip;
    };
    const Spot spots[] = {
        {velmora.ItemPoint(Item(0, 0)), Item(0, 0).label},
        {velmora.ItemPoint(Item(0, 1)), Item(0, 1).label},
        {velmora.HeaderPoint(0, 0), kFolderLabels[0]},
        {velmora.HeaderPoint(0, 3), kFolderLabels[3]},
    };
    const POINT ground = velmora.OnScreen(60, 250);
    for (const Spot& spot : spots) {
        const std::wstring expected = Wide(spot.tip);
        SCOPED_TRACE(Narrow(expected));
        // Each spot starts from bare ground, after any tooltip has gone, so the tip checked is a
        // new one.
        MoveMouse(ground.x, ground.y);
        ASSERT_TRUE(WaitUntil([&] { return velmora.ShowingTooltip() == nullptr; }, 3000));
        MoveMouse(spot.at.x, spot.at.y);
        HWND tip = nullptr;
        // Up to 5000 ms is allowed for a tooltip whose text equals the label.
        EXPECT_TRUE(WaitUntil(
            [&] {
                tip = velmora.ShowingTooltip();
                return tip && TooltipText(tip) == expected;
            },
            5000))
            << "no tooltip with the label, shown: " << (tip ? Narrow(TooltipText(tip)) : "none");
        // Without a tip there is nothing to measure, so the spot is skipped after the failure
        // above.
        if (!tip) continue;
        RECT r{};
        GetWindowRect(tip, &r);
        // dx is the horizontal distance from the pointer to the tooltip's rectangle, 0 when the
        // pointer lies within its span. Pointer x 500 and left 520 give dx 20. The larger of dx
        // and dy may be at most 48.
        const int dx = spot.at.x < r.left ? r.left - spot.at.x : spot.at.x > r.right ? spot.at.x - r.right : 0;
        const int dy = spot.at.y < r.top ? r.top - spot.at.y : spot.at.y > r.bottom ? spot.at.y - r.bottom : 0;
        EXPECT_LE(std::max(dx, dy), 48) << "the tooltip is far from the pointer";
        // Something is written on it, once the tip has painted.
        ASSERT_TRUE(WaitForPicture(tip)) << "the tooltip never stood still";
        const ScreenImage shown = ScreenImage::Capture(r);
        // The pixel at (1, 1) is taken as the tip's background. More than 20 pixels must differ
        // from it, so something is drawn on the tip.
        EXPECT_LT(shown.Count(shown.At(1, 1)), shown.Width() * shown.Height() - 20);
        MoveMouse(ground.x, ground.y);
        // Moving away must make the tooltip go within 3000 ms.
        EXPECT_TRUE(WaitUntil([&] { return velmora.ShowingTooltip() == nullptr; }, 3000))
            << "the tooltip stayed after the pointer moved away";
    }
    EXPECT_EQ(velmora.CloseWithEscape(), 0u);
}

// The tooltip control watches the pointer leave its own window on the bar's
// thread, and a thread has one such watch: the bar must still see the pointer
// go once a tooltip has shown.
TEST(Tooltip, AfterATooltipShowedTheHighlightStillGoesWhenThePointerLeaves) {
    RunningVelmora velmora;
    ASSERT_TRUE(velmora.Ok());
    // The reference picture is taken before any tooltip has shown.
    const ScreenImage still = velmora.StillPicture();
    const POINT spots[] = {velmora.HeaderPoint(0, 3), velmora.ItemPoint(Item(0, 1)), velmora.HeaderPoint(0, 0)};
    for (const POINT& spot : spots) {
        SCOPED_TRACE("pointer at " + std::to_string(spot.x) + "," + std::to_string(spot.y));
        MoveMouse(spot.x, spot.y);
        // For each spot, the tooltip must show first, so its watch of the pointer is in place.
        EXPECT_TRUE(WaitUntil([&] { return velmora.ShowingTooltip() != nullptr; }, 5000)) << "no tooltip showed";
        // The picture after the tooltip must match the first one, so no highlight from the spot is
        // left behind.
        EXPECT_EQ(PictureDifference(still, velmora.StillPicture(), "left-after-tooltip"), "");
    }
    EXPECT_EQ(velmora.CloseWithEscape(), 0u);
}

// Tab and Shift+Tab are taken by the window before the bar sees them; they
// are key presses all the same, and a showing tip goes at any key press.
TEST(Tooltip, GoesAtAnyKeyPressTabAndShiftTabIncluded) {
    RunningVelmora velmora;
    ASSERT_TRUE(velmora.Ok());
    struct KeyCase {
        const char* name;
        WORD key;
        // These keys are held down around the main key, for example Shift for Shift+Tab.
        std::initializer_list<WORD> modifiers;
    };
    const KeyCase keys[] = {
        {"Tab", VK_TAB, {}}, {"Shift+Tab", VK_TAB, {VK_SHIFT}}, {"A", 'A', {}}, {"F1", VK_F1, {}}};
    const POINT ground = velmora.OnScreen(60, 250);
    const POINT spots[] = {velmora.HeaderPoint(0, 3), velmora.ItemPoint(Item(0, 1))};
    for (const KeyCase& key : keys) {
        for (const POINT& spot : spots) {
            SCOPED_TRACE(std::string(key.name) + " at " + std::to_string(spot.x) + "," + std::to_string(spot.y));
            MoveMouse(ground.x, ground.y);
            // Each case starts with no tooltip showing, so the tip that appears next belongs to
            // this spot.
            ASSERT_TRUE(WaitUntil([&] { return velmora.ShowingTooltip() == nullptr; }, 3000));
            MoveMouse(spot.x, spot.y);
            ASSERT_TRUE(WaitUntil([&] { return velmora.ShowingTooltip() != nullptr; }, 5000)) << "no tooltip showed";
            PressKey(key.key, key.modifiers);
            // Well before the tip would go by itself, after some seconds.
            EXPECT_TRUE(WaitUntil([&] { return velmora.ShowingTooltip() == nullptr; }, 1000))
                << "the tooltip stayed after the key";
        }
    }
    EXPECT_EQ(velmora.CloseWithEscape(), 0u);
}

namespace {

// Waits until a slide is seen under way; false if it never is.
bool WaitForSlideUnderWay(const RunningVelmora& velmora) {
    return WaitUntil(
        [&] {
            const ScreenImage bar = velmora.CaptureBar();
            // Under way means no folder's resting layout is recognised, yet all headers are found
            // in the frame. A frame caught mid-slide passes, and one without the full stack does
            // not.
            return ShownFolder(bar) < 0 && HeaderTops(bar).size() == kFolderCount;
        },
        3000);
}

}  // namespace

TEST(Slide, EscapeDuringASlideEndsTheProcessWithZero) {
    RunningVelmora velmora;
    ASSERT_TRUE(velmora.Ok());
    const POINT header = velmora.HeaderPoint(0, 5);
    Click(header.x, header.y);
    // If no slide is ever seen, the Escape check is not reached.
    ASSERT_TRUE(WaitForSlideUnderWay(velmora));
    EXPECT_EQ(velmora.CloseWithEscape(), 0u);
}

// Each case starts a slide from folder 0, clicks a header while it runs, and may name the folder
// it must end in.
struct SlideInterruption {
    const char* name;
    // slideTo is the folder whose header is clicked to start the slide.
    int32_t slideTo;
    // The header clicked during the slide, where it lies on the screen at that
    // moment is read from the picture; -1: wherever folder 1's header is then.
    int32_t clickFolder;
    int32_t expectedEnd;  // -1: whichever folder the click happened to hit
};

// This fixture adds nothing beyond carrying a SlideInterruption for each instance.
class HeaderClickDuringSlide : public testing::TestWithParam<SlideInterruption> {};

TEST_P(HeaderClickDuringSlide, EndsInTheSamePictureAsOpeningThatFolderDirectly) {
    const SlideInterruption& c = GetParam();
    // interrupted outlives the block below. The first process is closed with Escape inside the
    // block, before the fresh one is started.
    ScreenImage interrupted;
    {
        RunningVelmora velmora;
        ASSERT_TRUE(velmora.Ok());
        const POINT header = velmora.HeaderPoint(0, c.slideTo);
        Click(header.x, header.y);
        ASSERT_TRUE(WaitForSlideUnderWay(velmora));
        POINT target{};
        if (c.clickFolder >= 0) {
            // Headers outside the sliding stretch stay where they were.
            target = velmora.HeaderPoint(0, c.clickFolder);
        } else {
            // Header 1 is found where it lies in this frame, and the click goes at the middle of
            // its height.
            const std::vector<int> tops = HeaderTops(velmora.CaptureBar());
            ASSERT_GT(tops.size(), 1u);
            target = velmora.OnScreen(150, tops[1] + kHeaderHeight / 2);
        }
        // The click goes out without waiting, while the slide still runs.
        ClickNow(target.x, target.y);
        interrupted = velmora.StillPicture();
        EXPECT_EQ(velmora.CloseWithEscape(), 0u);
    }
    const int32_t end = ShownFolder(interrupted);
    // The interrupted bar must come to rest in some folder's layout, or there is nothing to
    // compare.
    ASSERT_GE(end, 0) << "the bar did not come to rest in the layout of any folder";
    if (c.expectedEnd >= 0) {
        EXPECT_EQ(end, c.expectedEnd);
    }
    // The folder it ended in is recorded, which matters most when no end was expected.
    RecordProperty("ended_with_folder", end);

    // A fresh process opens the same folder directly, and its picture must equal the interrupted
    // one.
    RunningVelmora fresh;
    ASSERT_TRUE(fresh.Ok());
    if (end != 0) {
        ASSERT_TRUE(fresh.Open(end));
    }
    EXPECT_EQ(PictureDifference(fresh.StillPicture(), interrupted, std::string("slide-interrupted-") + c.name), "")
        << "the interrupted bar differs from folder " << end << " opened directly";
    EXPECT_EQ(fresh.CloseWithEscape(), 0u);
}

// back_to_0 slides to 5 and is stopped by header 0. on_to_5 slides to 3 and is stopped by header
// 5. moving_header clicks header 1 wherever it is, with any end accepted. The name generator gives
// each instance its name field as its name.
INSTANTIATE_TEST_SUITE_P(
    Slide, HeaderClickDuringSlide,
    testing::Values(SlideInterruption{"back_to_0", 5, 0, 0}, SlideInterruption{"on_to_5", 3, 5, 5},
                    SlideInterruption{"moving_header", 5, -1, -1}),
    [](const testing::TestParamInfo<SlideInterruption>& info) { return std::string(info.param.name); });
