#include "tests/fuzz/servicebar/BarInvariants.h"

#include "servicebar/core/ReaderModel.h"

#include <cstdio>
#include <cstdlib>

namespace barfuzz {

using namespace servicebar;

namespace {

constexpr int kHeaderHeight = ServiceSettings().headerHeight;

bool Within(const Rect& inner, const Rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

Rect BarRect(const BarState& bar) { return Rect{0, 0, bar.BarSize().width, bar.BarSize().height}; }

bool Highlighted(const BarState& bar, Element e) {
    if (e.kind == ElementKind::Header) return bar.LookOfHeader(e.index) != HeaderLook::Normal;
    const ItemLook look = bar.LookOfItem(e.index);
    return look == ItemLook::Hover || look == ItemLook::Pressed;
}

}  // namespace

void Fail(const std::string& what) {
    std::fprintf(stderr, "bar rule broken: %s\n", what.c_str());
    std::abort();
}

void CheckLayout(const BarState& bar) {
    const BarView& view = bar.View();
    const Size size = bar.BarSize();
    const int32_t folders = static_cast<int32_t>(bar.Content().size());
    Require(static_cast<int32_t>(view.headers.size()) == folders, "one header per folder");
    for (size_t i = 0; i < view.headers.size(); ++i) {
        const Rect& h = view.headers[i];
        Require(h.left == 0 && h.right == size.width, "a header spans the bar's width");
        Require(h.Height() == kHeaderHeight, "a header is one header height tall");
        if (i > 0) Require(h.top >= view.headers[i - 1].bottom, "headers keep their order and never overlap");
    }
    if (!bar.Slide()) {
        const int32_t open = bar.OpenFolder();
        for (int32_t i = 0; i <= open; ++i) {
            Require(view.headers[static_cast<size_t>(i)].top == i * kHeaderHeight,
                    "the headers down to the open one stack from the top");
        }
        Require(view.itemFolder == open, "the still bar shows the open folder's items");
        Require(view.itemsLive, "items answer the mouse while nothing slides");
    } else {
        Require(!view.itemsLive, "items answer no mouse while sliding");
        Require(view.itemFolder == bar.Slide()->from, "while sliding the old folder's items show");
    }
    if (view.itemFolder >= 0 && size.height >= folders * kHeaderHeight) {
        Require(Within(view.itemArea, BarRect(bar)), "the item area lies inside the bar");
    }
    for (const ItemBox& box : view.items) {
        const Rect shown = ElementRect(view, ItemElement(box.item));
        if (shown.IsEmpty()) continue;
        Require(Within(shown, BarRect(bar)), "every label box shown lies inside the bar");
        Require(Within(shown, view.itemArea), "every label box shown lies inside the item area");
    }
    Require(ElementRect(view, HeaderElement(-1)).IsEmpty() && ElementRect(view, HeaderElement(folders)).IsEmpty() &&
                ElementRect(view, ItemElement(-1)).IsEmpty(),
            "nothing outside the content has a place in the bar");
    if (view.upArrow) Require(Within(view.upArrowRect, view.itemArea), "the up arrow lies inside the item area");
    if (view.downArrow) Require(Within(view.downArrowRect, view.itemArea), "the down arrow lies inside the item area");
}

void CheckState(const BarState& bar, const Platform& platform) {
    const int32_t folders = static_cast<int32_t>(bar.Content().size());
    Require(bar.OpenFolder() >= 0 && bar.OpenFolder() < folders, "one open folder, an index of the content");
    const int32_t items = static_cast<int32_t>(bar.Content()[static_cast<size_t>(bar.OpenFolder())].items.size());
    Require(bar.SelectedItem() >= -1 && bar.SelectedItem() < items, "the selected item is none or of the open folder");

    int highlighted = 0;
    for (int32_t f = 0; f < folders; ++f) highlighted += Highlighted(bar, HeaderElement(f)) ? 1 : 0;
    if (bar.View().itemFolder >= 0) {
        const auto& shown = bar.Content()[static_cast<size_t>(bar.View().itemFolder)].items;
        for (int32_t i = 0; i < static_cast<int32_t>(shown.size()); ++i)
            highlighted += Highlighted(bar, ItemElement(i)) ? 1 : 0;
    }
    Require(highlighted <= 1, "at most one element highlighted");

    const Element hot = bar.Hot();
    if (hot != kNothing) {
        Require(hot.kind == ElementKind::Header || hot.kind == ElementKind::Item, "only headers and items light up");
        Require(platform.pointer.has_value(), "nothing is highlighted once the pointer has left");
        Require(bar.HitTest(*platform.pointer) == hot, "the highlighted element is the one under the pointer");
        Require(bar.Pressed() == kNothing, "no hover highlight while a press is held");
    }
    if (bar.Pressed().kind == ElementKind::Header && bar.LookOfHeader(bar.Pressed().index) == HeaderLook::Pressed) {
        Require(platform.pointer && bar.HitTest(*platform.pointer) == bar.Pressed(),
                "a header looks pressed only with the pointer over it");
    }
    for (const ElementKind arrow : {ElementKind::ScrollUp, ElementKind::ScrollDown}) {
        const bool under = platform.pointer && bar.HitTest(*platform.pointer) == bar.Pressed();
        Require(bar.ArrowPressed(arrow) == (bar.Pressed().kind == arrow && under),
                "an arrow looks pressed exactly while held with the pointer over it");
    }
    Require(platform.captured == (bar.Pressed() != kNothing), "the capture is held exactly while a press is");
    Require(platform.timerRunning == bar.Slide().has_value(), "the slide timer runs exactly while a slide does");
}

void CheckRepaints(const BarState& bar, const Reaction& r) {
    for (const Rect& rect : r.repaint) {
        Require(!rect.IsEmpty(), "no empty repaint rectangle");
        if (!Within(rect, BarRect(bar))) {
            Fail("every repaint rectangle lies inside the bar: " + std::to_string(rect.left) + "," +
                 std::to_string(rect.top) + "," + std::to_string(rect.right) + "," + std::to_string(rect.bottom) +
                 " in " + std::to_string(bar.BarSize().width) + " x " + std::to_string(bar.BarSize().height));
        }
    }
}

void CheckAnnouncements(const std::vector<AccessibleChild>& before, const std::vector<AccessibleChild>& after) {
    const std::vector<Announcement> said = AnnouncementsBetween(before, after);
    bool sameChildren = before.size() == after.size();
    bool sameStates = true;
    for (size_t i = 0; sameChildren && i < after.size(); ++i) {
        sameChildren = before[i].element == after[i].element && before[i].folder == after[i].folder;
        sameStates = sameStates && before[i].states == after[i].states;
    }
    if (!sameChildren) {
        Require(!said.empty() && said.front().kind == AnnouncementKind::Reorder,
                "a changed set of children is announced first");
        return;
    }
    Require(said.empty() == sameStates, "readers hear of a change exactly when a child's states changed");
    for (const Announcement& a : said) {
        Require(a.kind != AnnouncementKind::Reorder, "the same children are not reordered");
        const AccessibleChild* child = AccessibleChildAt(after, a.childId);
        Require(child != nullptr, "announcements name children");
        if (a.kind == AnnouncementKind::Selection)
            Require(child->states.selected, "a selection names the selected item");
    }
}

void CheckAccessibleTree(const BarState& bar) {
    const std::vector<AccessibleChild> children = AccessibleChildren(bar);
    const BarView& view = bar.View();
    const int32_t folders = static_cast<int32_t>(bar.Content().size());
    size_t expected = static_cast<size_t>(folders);
    if (view.itemFolder >= 0) expected += bar.Content()[static_cast<size_t>(view.itemFolder)].items.size();
    Require(children.size() == expected, "one child per header and per item of the folder shown");

    int32_t lastFolder = -1;
    for (size_t i = 0; i < children.size(); ++i) {
        const AccessibleChild& c = children[i];
        const int32_t id = static_cast<int32_t>(i) + 1;
        Require(AccessibleChildAt(children, id) == &c, "children are found by their id");
        if (c.element.kind == ElementKind::Header) {
            const int32_t f = c.element.index;
            Require(f == lastFolder + 1, "headers in display order");
            lastFolder = f;
            Require(c.name == bar.Content()[static_cast<size_t>(f)].label, "a header reads its label");
            Require(c.location == view.headers[static_cast<size_t>(f)], "a header is where it is drawn");
            Require(c.states.expanded == (f == bar.OpenFolder()) && c.states.collapsed != c.states.expanded,
                    "only the open folder's header reads expanded");
            Require(c.states.hotTracked == (bar.LookOfHeader(f) == HeaderLook::Hover), "hot header as drawn");
            Require(c.states.pressed == (bar.LookOfHeader(f) == HeaderLook::Pressed), "pressed header as drawn");
        } else {
            Require(c.element.kind == ElementKind::Item && c.folder == view.itemFolder && c.folder == lastFolder,
                    "items follow the header of the folder shown");
            const int32_t item = c.element.index;
            const ItemLook look = bar.LookOfItem(item);
            Require(c.name == bar.Content()[static_cast<size_t>(c.folder)].items[static_cast<size_t>(item)].label,
                    "an item reads its label");
            Require(c.location == ElementRect(view, c.element), "an item is where its label is drawn");
            Require(c.states.selected == (bar.SelectedItem() == item), "the selected item reads selected");
            Require(c.states.hotTracked == (look == ItemLook::Hover || look == ItemLook::Pressed), "hot item as drawn");
            Require(c.states.unavailable == !view.itemsLive, "items read unavailable exactly while sliding");
            Require(c.states.offscreen == c.location.IsEmpty(), "an item not shown reads off-screen");
            Require(c.defaultAction.empty() != bar.ItemClickable(item),
                    "an item's action is offered when a click reaches it");
        }
        if (!c.location.IsEmpty()) {
            const Point centre{(c.location.left + c.location.right) / 2, (c.location.top + c.location.bottom) / 2};
            const Element hit = bar.HitTest(centre);
            if (hit == c.element)
                Require(AccessibleHitTest(bar, children, centre) == id,
                        "a reader's hit test finds what the mouse does");
        }
    }
}

}  // namespace barfuzz
