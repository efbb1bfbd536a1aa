#include "tests/fuzz/servicebar/ExpectedReader.h"

#include "tests/fuzz/servicebar/OracleFigures.h"

namespace barfuzz {

using servicebar::core::AccessibleChild;
using servicebar::core::AccessibleRole;
using servicebar::core::AccessibleStates;
using servicebar::core::Element;
using servicebar::core::ElementKind;
using servicebar::core::HeaderLook;
using servicebar::core::ItemLook;
using servicebar::core::Rect;

namespace {

// Reading order is the order a sighted user meets things, top to bottom:
// the headers are stacked in folder order, and the items of the folder whose
// items show lie right below its header, in their own order.
struct Place {
    Element element;
    int32_t folder;
};

std::vector<Place> ReadingOrder(const ReferenceModel& model) {
    std::vector<Place> order;
    const int32_t shown = model.View().shownFolder;
    for (int32_t folder = 0; folder < static_cast<int32_t>(model.Content().size()); ++folder) {
        order.push_back(Place{figures::Header(folder), folder});
        if (folder != shown) continue;
        const int32_t items = static_cast<int32_t>(model.Content()[static_cast<size_t>(folder)].items.size());
        for (int32_t item = 0; item < items; ++item) order.push_back(Place{figures::Item(item), folder});
    }
    return order;
}

// A header does one thing when clicked, as a button does; an item is an
// entry of its folder's list.
AccessibleRole RoleOf(ElementKind kind) {
    return kind == ElementKind::Header ? AccessibleRole::PushButton : AccessibleRole::ListItem;
}

// The name is the label the user sees.
std::u16string_view NameOf(const ReferenceModel& model, const Place& p) {
    const servicebar::core::BarFolder& folder = model.Content()[static_cast<size_t>(p.folder)];
    if (p.element.kind == ElementKind::Header) return folder.label;
    return folder.items[static_cast<size_t>(p.element.index)].label;
}

// Where it is drawn on the bar; an item's label counts only where it shows
// inside the item area, and an item out of sight has no place.
Rect PlaceOf(const ReferenceModel& model, const Place& p) {
    if (p.element.kind == ElementKind::Header) return model.View().headers[static_cast<size_t>(p.folder)];
    for (const ExpectedLabel& l : model.View().labels) {
        if (l.item == p.element.index) return l.shown;
    }
    return Rect{};
}

// States say what the picture shows: a header is expanded when its folder is
// the open one and collapsed otherwise, hot while lit by the pointer, pressed
// while drawn pressed; an item can be selected, is selected when it is the
// one clicked last, hot while drawn in the hover colour (under the pointer,
// or held), unavailable while the folders slide (it answers no click then),
// and off screen while scrolled out of sight.
AccessibleStates StatesOf(const ReferenceModel& model, const Place& p, const Rect& place) {
    AccessibleStates s;
    if (p.element.kind == ElementKind::Header) {
        const HeaderLook look = model.LookOfHeader(p.folder);
        s.expanded = p.folder == model.Open();
        s.collapsed = !s.expanded;
        s.hotTracked = look == HeaderLook::Hover;
        s.pressed = look == HeaderLook::Pressed;
        return s;
    }
    const ItemLook look = model.LookOfItem(p.element.index);
    s.selectable = true;
    s.selected = p.element.index == model.Selected();
    s.hotTracked = look == ItemLook::Hover || look == ItemLook::Pressed;
    s.unavailable = model.Slide().has_value();
    s.offscreen = Blank(place);
    return s;
}

// The default action is what a click does, named; none where a click does
// nothing: on the open folder's header while nothing slides, on an item the
// mouse cannot reach now.
std::u16string_view ActionOf(const ReferenceModel& model, const Place& p) {
    if (p.element.kind == ElementKind::Header) {
        const bool clickChangesNothing = p.folder == model.Open() && !model.Slide();
        return clickChangesNothing ? std::u16string_view{} : figures::kOpenFolderVerb;
    }
    return model.ItemClickable(p.element.index) ? figures::kOpenItemVerb : std::u16string_view{};
}

}  // namespace

bool SameStates(const AccessibleStates& a, const AccessibleStates& b) {
    return a.expanded == b.expanded && a.collapsed == b.collapsed && a.selectable == b.selectable &&
           a.selected == b.selected && a.hotTracked == b.hotTracked && a.pressed == b.pressed &&
           a.unavailable == b.unavailable && a.offscreen == b.offscreen;
}

std::vector<AccessibleChild> ExpectedChildren(const ReferenceModel& model) {
    std::vector<AccessibleChild> children;
    for (const Place& p : ReadingOrder(model)) {
        AccessibleChild c;
        c.element = p.element;
        c.folder = p.folder;
        c.name = NameOf(model, p);
        c.role = RoleOf(p.element.kind);
        c.location = PlaceOf(model, p);
        c.states = StatesOf(model, p, c.location);
        c.defaultAction = ActionOf(model, p);
        children.push_back(c);
    }
    return children;
}

int32_t ExpectedChildId(const std::vector<AccessibleChild>& children, Element element) {
    for (size_t i = 0; i < children.size(); ++i) {
        if (figures::Same(children[i].element, element)) return static_cast<int32_t>(i) + 1;
    }
    return figures::kBarItself;
}

}  // namespace barfuzz
