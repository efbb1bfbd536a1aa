/*
 * Tests the reader model, which turns a BarState into a flat list of accessible children, each
 * with a name, role, states, location and default action. It also tests the functions that find,
 * hit-test, activate and announce those children. A child's id is its position in the list plus
 * one, and kAccessibleSelf stands for the bar itself. Most tests build the service bar, open
 * folders with mouse clicks finished by Land, and compare what a reader sees or does with what the
 * mouse does on a twin bar. The announcement tests snapshot the children before and after a change
 * and diff the two snapshots with AnnouncementsBetween.
 */
#include "servicebar/core/ReaderModel.h"
#include "servicebar/core/BarState.h"
#include "servicebar/core/Content.h"
#include "tests/unit/servicebar/FakeMeasure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace servicebar::core {
namespace {

// Builds the service content at the given size; other tests pass a short size so that the items
// overflow.
BarState NewBar(Size size = Size{300, 485}) {
    return BarState(ServiceContent(), ServiceSettings(), size, testing::Measurer());
}

// Integer midpoint of a rectangle whose right and bottom edges lie outside it; for example {0, 0,
// 300, 23} gives {150, 11}.
Point Centre(const Rect& r) { return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Ticks until the slide ends, at most 100 times. ASSERT_FALSE only returns from this helper, so a
// slide that is still running fails the test, but the test's own code goes on.
void Land(BarState& bar) {
    for (int guard = 0; bar.Slide() && guard < 100; ++guard) bar.SlideTick();
    ASSERT_FALSE(bar.Slide());
}

// Clicks the centre of the folder's header as drawn now, then lands the slide, so the folder is
// open when this returns.
void OpenByMouse(BarState& bar, int32_t folder) {
    const Point p = Centre(bar.View().headers[static_cast<size_t>(folder)]);
    bar.Press(p);
    bar.Release(p);
    Land(bar);
}

std::vector<std::u16string> Names(const std::vector<AccessibleChild>& children) {
    std::vector<std::u16string> names;
    for (const AccessibleChild& c : children) names.emplace_back(c.name);
    return names;
}

// Builds the children from the bar's current state, so the id reflects the current order, which
// changes when a folder opens.
int32_t IdOf(const BarState& bar, Element e) { return AccessibleChildId(AccessibleChildren(bar), e); }

// An unknown element is reported by EXPECT_NE, and a static empty child is returned so the caller
// can still read fields instead of dereferencing null.
const AccessibleChild& ChildOf(const std::vector<AccessibleChild>& children, Element e) {
    const AccessibleChild* child = AccessibleChildAt(children, AccessibleChildId(children, e));
    EXPECT_NE(child, nullptr);
    static const AccessibleChild kNone;
    return child ? *child : kNone;
}

struct ReadingOrder {
    int32_t open;
    std::vector<std::u16string> names;
};

class ChildrenInReadingOrder : public ::testing::TestWithParam<ReadingOrder> {};

TEST_P(ChildrenInReadingOrder, HeadersThenTheOpenFoldersItemsThenTheHeadersBelow) {
    BarState bar = NewBar();
    // Folder 0 is open on a new bar, so no click is needed for it.
    if (GetParam().open != 0) OpenByMouse(bar, GetParam().open);
    const std::vector<AccessibleChild> children = AccessibleChildren(bar);
    EXPECT_EQ(Names(children), GetParam().names);
    for (const AccessibleChild& c : children) {
        SCOPED_TRACE("child of folder " + std::to_string(c.folder) + ", index " + std::to_string(c.element.index));
        if (c.element.kind == ElementKind::Header) {
            EXPECT_EQ(c.role, AccessibleRole::PushButton);
            // Only the open folder's header reads expanded; every other header reads collapsed.
            EXPECT_EQ(c.states.expanded, c.folder == GetParam().open);
            EXPECT_EQ(c.states.collapsed, c.folder != GetParam().open);
            EXPECT_FALSE(c.states.selectable);
        } else {
            ASSERT_EQ(c.element.kind, ElementKind::Item);
            EXPECT_EQ(c.folder, GetParam().open);
            EXPECT_EQ(c.role, AccessibleRole::ListItem);
            EXPECT_TRUE(c.states.selectable);
            // No item is hovered, pressed or selected on a bar that has only been opened, and all
            // listed items are visible, so none of these states may be set.
            EXPECT_FALSE(c.states.expanded || c.states.collapsed || c.states.selected || c.states.hotTracked ||
                         c.states.unavailable || c.states.offscreen);
        }
    }
}

// With folder 0 open, its two items follow its header (6 headers + 2 items = 8). With folder 4
// open, four items follow header 4 (10 children). With folder 5 open, two items follow header 5,
// which is last (8 children).
INSTANTIATE_TEST_SUITE_P(
    ReaderModel, ChildrenInReadingOrder,
    ::testing::Values(
        ReadingOrder{0, {u"万方论文检测", u"开始检测", u"备用检测", u"维普论文检测", u"知网期刊论文检测",
                         u"知网VIP论文检测", u"联系我们", u"失效反馈"}},
        ReadingOrder{4, {u"万方论文检测", u"维普论文检测", u"知网期刊论文检测", u"知网VIP论文检测", u"联系我们",
                         u"官方网站", u"淘宝网店", u"客服QQ", u"客服旺旺", u"失效反馈"}},
        ReadingOrder{5, {u"万方论文检测", u"维普论文检测", u"知网期刊论文检测", u"知网VIP论文检测", u"联系我们",
                         u"失效反馈", u"在线反馈", u"邮件反馈"}}));

TEST(ReaderModel, LocationsAreWhereTheMouseHitsEachChild) {
    // Folder 0 is open at start; folders 3 and 5 are opened by mouse, so item positions under
    // several headers are covered.
    for (int32_t open : {0, 3, 5}) {
        SCOPED_TRACE("open folder " + std::to_string(open));
        BarState bar = NewBar();
        if (open != 0) OpenByMouse(bar, open);
        const std::vector<AccessibleChild> children = AccessibleChildren(bar);
        for (size_t i = 0; i < children.size(); ++i) {
            const AccessibleChild& c = children[i];
            // Ids are one-based, so the child at index i answers to i + 1.
            const int32_t id = static_cast<int32_t>(i) + 1;
            if (c.element.kind == ElementKind::Header) {
                EXPECT_EQ(c.location, bar.View().headers[static_cast<size_t>(c.folder)]);
            } else {
                EXPECT_EQ(c.location, bar.View().items[static_cast<size_t>(c.element.index)].label);
            }
            // Every corner pixel of the location hits the child, and the pixel
            // just outside its label does not.
            const Rect& r = c.location;
            // Right and bottom are exclusive, so the last pixel of the rectangle is at right - 1
            // and bottom - 1.
            for (Point p : {Point{r.left, r.top}, Point{r.right - 1, r.top}, Point{r.left, r.bottom - 1},
                            Point{r.right - 1, r.bottom - 1}, Centre(r)}) {
                EXPECT_EQ(AccessibleHitTest(bar, children, p), id) << p.x << "," << p.y;
            }
            // Only items are probed just outside; headers sit edge to edge, so the pixel past one
            // header can belong to the next.
            if (c.element.kind == ElementKind::Item) {
                EXPECT_EQ(AccessibleHitTest(bar, children, Point{r.left - 1, r.top}), kAccessibleSelf);
                EXPECT_EQ(AccessibleHitTest(bar, children, Point{r.left, r.bottom}), kAccessibleSelf);
            }
        }
    }
}

// Ten items in a bar 200 high overflow the item area, which makes the down arrow appear.
TEST(ReaderModel, BareGroundAndTheArrowsAreTheBarItself) {
    // Ten items in a short bar: the down arrow shows.
    BarFolder many{u"many", u"many", {}};
    for (int i = 0; i < 10; ++i) many.items.push_back(BarItem{u"x", u"x"});
    BarState bar({many, BarFolder{u"few", u"few", {BarItem{u"a", u"a"}}}}, ServiceSettings(), Size{300, 200},
                 testing::Measurer());
    ASSERT_TRUE(bar.View().downArrow);
    const std::vector<AccessibleChild> children = AccessibleChildren(bar);
    EXPECT_EQ(AccessibleHitTest(bar, children, Centre(bar.View().downArrowRect)), kAccessibleSelf);
    // A point in the item area that lies on no label hits the bar, not a child.
    EXPECT_EQ(AccessibleHitTest(bar, children, Point{20, 74}), kAccessibleSelf);
}

TEST(ReaderModel, ItemsScrolledOutOfSightAreOffscreenWithoutAnAction) {
    BarFolder many{u"many", u"many", {}};
    for (int i = 0; i < 10; ++i) many.items.push_back(BarItem{u"x", u"x"});
    BarState bar({many, BarFolder{u"few", u"few", {BarItem{u"a", u"a"}}}}, ServiceSettings(), Size{300, 200},
                 testing::Measurer());
    // Scroll one item down: item 0 goes out above, items from 3 on stay out below.
    const Point down = Centre(bar.View().downArrowRect);
    bar.Press(down);
    bar.Release(down);
    // One click on the down arrow scrolls one item, so the list now starts at item 1.
    ASSERT_EQ(bar.FirstItem(), 1);

    const std::vector<AccessibleChild> children = AccessibleChildren(bar);
    // 2 headers + 10 items: every item is listed, including those scrolled out of sight.
    ASSERT_EQ(children.size(), 12u);
    for (int32_t item = 0; item < 10; ++item) {
        const AccessibleChild& c = ChildOf(children, ItemElement(item));
        // With item 1 first, only items 1 and 2 fit in the 200-high bar's item area.
        const bool shown = item == 1 || item == 2;
        EXPECT_EQ(c.states.offscreen, !shown) << item;
        EXPECT_EQ(c.location.IsEmpty(), !shown) << item;
        EXPECT_EQ(c.defaultAction.empty(), !shown) << item;
        // The default action is tried on every item; hidden items must raise no event.
        const Reaction r = DoAccessibleDefaultAction(bar, AccessibleChildId(children, ItemElement(item)));
        EXPECT_EQ(r.events.empty(), !shown) << item;
    }
}

// Children is rebuilt on each call, so StatesOf and At always reflect the latest inputs; At aims
// at the centre of the child's current location.
struct Fixture {
    BarState bar = NewBar();
    std::vector<AccessibleChild> Children() const { return AccessibleChildren(bar); }
    AccessibleStates StatesOf(Element e) const { return ChildOf(Children(), e).states; }
    Point At(Element e) const { return Centre(ChildOf(Children(), e).location); }
};

TEST(ReaderModel, HotTrackingAndSelectionFollowWhatIsDrawn) {
    Fixture f;
    f.bar.Move(f.At(ItemElement(1)));
    EXPECT_TRUE(f.StatesOf(ItemElement(1)).hotTracked);
    EXPECT_FALSE(f.StatesOf(ItemElement(0)).hotTracked);

    f.bar.Move(f.At(HeaderElement(3)));
    EXPECT_FALSE(f.StatesOf(ItemElement(1)).hotTracked);
    EXPECT_TRUE(f.StatesOf(HeaderElement(3)).hotTracked);

    // Held pressed, a header reads pressed; an item keeps the hover colour.
    f.bar.Press(f.At(HeaderElement(3)));
    // A header held pressed reads pressed only while the pointer stays on it.
    EXPECT_TRUE(f.StatesOf(HeaderElement(3)).pressed);
    f.bar.Move(f.At(ItemElement(0)));
    EXPECT_FALSE(f.StatesOf(HeaderElement(3)).pressed);
    f.bar.Release(f.At(ItemElement(0)));
    // Releasing over an item after pressing a header opens nothing and leaves folder 0 open.
    EXPECT_EQ(f.bar.OpenFolder(), 0);

    f.bar.Press(f.At(ItemElement(0)));
    EXPECT_TRUE(f.StatesOf(ItemElement(0)).hotTracked);
    f.bar.Release(f.At(ItemElement(0)));
    // Just clicked, the label shows the selected colour, not the hover one.
    EXPECT_EQ(f.bar.LookOfItem(0), ItemLook::Selected);
    EXPECT_TRUE(f.StatesOf(ItemElement(0)).selected);
    EXPECT_FALSE(f.StatesOf(ItemElement(0)).hotTracked);
    EXPECT_FALSE(f.StatesOf(ItemElement(1)).selected);

    // Leaving clears hover but keeps the selection.
    f.bar.Leave();
    EXPECT_FALSE(f.StatesOf(ItemElement(0)).hotTracked);
    EXPECT_TRUE(f.StatesOf(ItemElement(0)).selected);
}

TEST(ReaderModel, ItemDefaultActionIsACompletedClick) {
    for (int32_t item : {0, 1}) {
        SCOPED_TRACE("item " + std::to_string(item));
        BarState clicked = NewBar();
        BarState activated = NewBar();
        // Something selected before, so that its label must be repainted too.
        const int32_t other = 1 - item;
        const Point otherAt = Centre(clicked.View().items[static_cast<size_t>(other)].label);
        // Both twins select the other item and then lose the pointer, so the two bars start from
        // the same state.
        for (BarState* bar : {&clicked, &activated}) {
            bar->Press(otherAt);
            bar->Release(otherAt);
            bar->Leave();
        }

        const Point p = Centre(clicked.View().items[static_cast<size_t>(item)].label);
        Reaction byMouse = clicked.Press(p);
        const Reaction release = clicked.Release(p);
        // Appends the release events to the press events, so the list holds everything one mouse
        // click raised.
        byMouse.events.insert(byMouse.events.end(), release.events.begin(), release.events.end());

        const int32_t id = IdOf(activated, ItemElement(item));
        const Reaction byReader = DoAccessibleDefaultAction(activated, id);

        EXPECT_EQ(byReader.events, byMouse.events);
        ASSERT_EQ(byReader.events.size(), 1u);
        // An ItemClicked event for folder 0 and this item.
        EXPECT_EQ(byReader.events[0], (BarEvent{BarEventKind::ItemClicked, 0, item}));
        EXPECT_EQ(activated.SelectedItem(), item);
        EXPECT_EQ(activated.LookOfItem(item), ItemLook::Selected);
        EXPECT_EQ(activated.LookOfItem(other), ItemLook::Normal);
        for (int32_t i : {item, other}) {
            const Rect label = activated.View().items[static_cast<size_t>(i)].label;
            // Either a full repaint or both labels listed, since the old selection loses its look
            // and the new one gains it.
            EXPECT_TRUE(byReader.repaintAll ||
                        std::find(byReader.repaint.begin(), byReader.repaint.end(), label) != byReader.repaint.end())
                << "label of item " << i << " not repainted";
        }
        // The reader's action neither takes nor releases mouse capture.
        EXPECT_EQ(byReader.capture, CaptureRequest::Keep);
        // The same action again raises the event again, as a second click does.
        EXPECT_EQ(DoAccessibleDefaultAction(activated, id).events, byReader.events);
    }
}

TEST(ReaderModel, ItemDefaultActionLeavesThePointersHighlightAsAClickWould) {
    // The pointer elsewhere: it still lights the item up when it comes.
    Fixture away;
    away.bar.Move(away.At(HeaderElement(3)));
    // Id 2 is item 0: header 0 is child 1, and the open folder's items follow it.
    DoAccessibleDefaultAction(away.bar, 2);
    EXPECT_EQ(away.bar.LookOfItem(0), ItemLook::Selected);
    away.bar.Move(away.At(ItemElement(0)));
    EXPECT_EQ(away.bar.LookOfItem(0), ItemLook::Hover);

    // The pointer resting on the item: the selected colour shows, as after a
    // click there, until the pointer moves, even within the label.
    Fixture on;
    const Point p = on.At(ItemElement(0));
    on.bar.Move(p);
    ASSERT_EQ(on.bar.LookOfItem(0), ItemLook::Hover);
    DoAccessibleDefaultAction(on.bar, 2);
    EXPECT_EQ(on.bar.LookOfItem(0), ItemLook::Selected);
    // A move to the same point keeps the selected look; a move of one pixel, still inside the
    // label, brings hover back.
    on.bar.Move(p);
    EXPECT_EQ(on.bar.LookOfItem(0), ItemLook::Selected);
    on.bar.Move(Point{p.x + 1, p.y});
    EXPECT_EQ(on.bar.LookOfItem(0), ItemLook::Hover);
}

TEST(ReaderModel, HeaderDefaultActionIsAClickOnIt) {
    BarState clicked = NewBar();
    BarState activated = NewBar();
    const Point p = Centre(clicked.View().headers[4]);
    Reaction byMouse = clicked.Press(p);
    const Reaction release = clicked.Release(p);
    byMouse.events.insert(byMouse.events.end(), release.events.begin(), release.events.end());

    const int32_t id = IdOf(activated, HeaderElement(4));
    ASSERT_FALSE(AccessibleChildAt(AccessibleChildren(activated), id)->defaultAction.empty());
    const Reaction byReader = DoAccessibleDefaultAction(activated, id);
    EXPECT_EQ(byReader.events, byMouse.events);
    // Like a click, activating a closed header starts the slide timer toward that folder.
    EXPECT_EQ(byReader.slideTimer, TimerRequest::Start);
    ASSERT_TRUE(activated.Slide());
    EXPECT_EQ(activated.Slide()->to, 4);
    // The folder is open once the slide lands, not before.
    EXPECT_EQ(activated.OpenFolder(), 0);
    Land(activated);
    EXPECT_EQ(activated.OpenFolder(), 4);
    EXPECT_TRUE(ChildOf(AccessibleChildren(activated), HeaderElement(4)).states.expanded);
}

TEST(ReaderModel, TheOpenFoldersHeaderHasNoActionWhileTheBarIsStill) {
    Fixture f;
    const int32_t id = IdOf(f.bar, HeaderElement(0));
    // The open folder's header offers no action when no slide is running, and activating it
    // changes nothing.
    EXPECT_TRUE(AccessibleChildAt(f.Children(), id)->defaultAction.empty());
    const Reaction r = DoAccessibleDefaultAction(f.bar, id);
    EXPECT_TRUE(r.events.empty());
    EXPECT_EQ(r.slideTimer, TimerRequest::Keep);
    EXPECT_FALSE(f.bar.Slide());
    EXPECT_EQ(f.bar.OpenFolder(), 0);
}

TEST(ReaderModel, WhileSlidingItemsAreUnavailableAndHeadersActAsClicksDo) {
    Fixture f;
    DoAccessibleDefaultAction(f.bar, IdOf(f.bar, HeaderElement(5)));
    ASSERT_TRUE(f.bar.Slide());
    // One tick, so the slide is under way but has not landed.
    f.bar.SlideTick();

    std::vector<AccessibleChild> children = f.Children();
    // Still folder 0's items, which no click reaches now.
    EXPECT_EQ(Names(children)[1], u"开始检测");
    const AccessibleChild& item = ChildOf(children, ItemElement(0));
    EXPECT_TRUE(item.states.unavailable);
    EXPECT_TRUE(item.defaultAction.empty());
    EXPECT_TRUE(DoAccessibleDefaultAction(f.bar, AccessibleChildId(children, ItemElement(0))).events.empty());
    EXPECT_EQ(f.bar.SelectedItem(), -1);
    // Moving headers are where they are drawn now.
    EXPECT_EQ(ChildOf(children, HeaderElement(3)).location, f.bar.View().headers[3]);

    // The header of the folder being left brings it back, as a click would.
    const AccessibleChild& back = ChildOf(children, HeaderElement(0));
    EXPECT_FALSE(back.defaultAction.empty());
    // Activating header 0 mid-slide turns the slide back: OpenFolder then reads 5 and the new
    // slide runs to 0.
    const Reaction r = DoAccessibleDefaultAction(f.bar, AccessibleChildId(children, HeaderElement(0)));
    ASSERT_FALSE(r.events.empty());
    EXPECT_EQ(f.bar.OpenFolder(), 5);
    ASSERT_TRUE(f.bar.Slide());
    EXPECT_EQ(f.bar.Slide()->to, 0);
}

TEST(ReaderModel, UnknownChildIdsDoNothing) {
    Fixture f;
    const int32_t count = static_cast<int32_t>(f.Children().size());
    // Ids outside 1..count: negative, zero, one past the end and far past it.
    for (int32_t id : {-1, 0, count + 1, 1000}) {
        EXPECT_EQ(AccessibleChildAt(f.Children(), id), nullptr) << id;
        const Reaction r = DoAccessibleDefaultAction(f.bar, id);
        EXPECT_TRUE(r.events.empty() && r.repaint.empty() && !r.repaintAll) << id;
    }
    // An element the list lacks, or no element at all, maps to the bar itself.
    EXPECT_EQ(AccessibleChildId(f.Children(), kNothing), kAccessibleSelf);
    EXPECT_EQ(AccessibleChildId(f.Children(), ItemElement(7)), kAccessibleSelf);
}

using Said = std::vector<Announcement>;
constexpr AnnouncementKind kState = AnnouncementKind::StateChange;
constexpr AnnouncementKind kSelection = AnnouncementKind::Selection;
constexpr AnnouncementKind kReorder = AnnouncementKind::Reorder;

// Runs `change` on the bar and returns what it calls for announcing.
template <typename Change>
Said Announced(BarState& bar, Change change) {
    // The snapshot has to be taken before the change runs, or the diff would be empty.
    const std::vector<AccessibleChild> before = AccessibleChildren(bar);
    change();
    return AnnouncementsBetween(before, AccessibleChildren(bar));
}

TEST(ReaderModel, HoverAnnouncesTheStateOfWhatGainsAndLosesTheHighlight) {
    Fixture f;
    const Point item1 = f.At(ItemElement(1));
    // Item 1 is child 3 (header 0, item 0, item 1); it alone gains the highlight.
    EXPECT_EQ(Announced(f.bar, [&] { f.bar.Move(item1); }), (Said{{kState, 3}}));
    // Moving within the same label changes nothing anyone could see.
    EXPECT_EQ(Announced(f.bar, [&] { f.bar.Move(Point{item1.x + 1, item1.y}); }), Said{});
    // Header 5 is child 8, after header 0, two items and headers 1 to 4; item 1 loses the
    // highlight and header 5 gains it.
    EXPECT_EQ(Announced(f.bar, [&] { f.bar.Move(f.At(HeaderElement(5))); }), (Said{{kState, 3}, {kState, 8}}));
    // Leave drops header 5's highlight, so only child 8 is announced.
    EXPECT_EQ(Announced(f.bar, [&] { f.bar.Leave(); }), (Said{{kState, 8}}));
}

TEST(ReaderModel, SelectionIsAnnouncedOnTheNewlySelectedItem) {
    Fixture f;
    const Point item0 = f.At(ItemElement(0));
    f.bar.Move(item0);
    f.bar.Press(item0);
    // The selection, and the hover look going as the selected colour shows.
    EXPECT_EQ(Announced(f.bar, [&] { f.bar.Release(item0); }), (Said{{kSelection, 2}, {kState, 2}}));
    // Selected again: no news.
    EXPECT_EQ(Announced(f.bar, [&] { DoAccessibleDefaultAction(f.bar, 2); }), Said{});
    // Another item: it is selected, the first one no longer.
    EXPECT_EQ(Announced(f.bar, [&] { DoAccessibleDefaultAction(f.bar, 3); }), (Said{{kState, 2}, {kSelection, 3}}));
}

// Once the slide starts, items 2 and 3 turn unavailable; the headers do not change until it lands.
TEST(ReaderModel, OpeningAFolderReordersAndAnnouncesBothHeadersOnceLanded) {
    Fixture f;
    // The slide starts: only the items change, as they stop answering clicks.
    EXPECT_EQ(Announced(f.bar, [&] { DoAccessibleDefaultAction(f.bar, IdOf(f.bar, HeaderElement(2))); }),
              (Said{{kState, 2}, {kState, 3}}));
    Said landing;
    // The tick after which Slide() is empty is the landing; its announcements are kept for the
    // check below.
    while (f.bar.Slide()) {
        const Said tick = Announced(f.bar, [&] { f.bar.SlideTick(); });
        if (!f.bar.Slide()) {
            landing = tick;
            break;
        }
        // On the way only folder 0's items change, as the closing folder covers them.
        for (const Announcement& a : tick) {
            EXPECT_EQ(a.kind, kState);
            EXPECT_TRUE(a.childId == 2 || a.childId == 3) << a.childId;
        }
    }
    // Folder 0's header keeps id 1; folder 2's header is third, before its items.
    EXPECT_EQ(landing, (Said{{kReorder, kAccessibleSelf}, {kState, 1}, {kState, 3}}));
    const std::vector<AccessibleChild> children = f.Children();
    EXPECT_TRUE(AccessibleChildAt(children, 3)->states.expanded);
    EXPECT_TRUE(AccessibleChildAt(children, 1)->states.collapsed);
    // Child 4 is now folder 2's first item, which has the same name as folder 0's first item.
    EXPECT_EQ(AccessibleChildAt(children, 4)->name, u"开始检测");
    EXPECT_EQ(AccessibleChildAt(children, 4)->folder, 2);
}

}  // namespace
}  // namespace servicebar::core
