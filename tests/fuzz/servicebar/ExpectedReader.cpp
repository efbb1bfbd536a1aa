#include "tests/fuzz/servicebar/ExpectedReader.h"

namespace barfuzz {

using servicebar::core::AccessibleChild;
using servicebar::core::Element;
using servicebar::core::ElementKind;

namespace {

AccessibleChild HeaderChild(const ReferenceModel& model, int32_t folder) {
    AccessibleChild c;
    c.element = servicebar::core::HeaderElement(folder);
    c.folder = folder;
    c.name = model.Content()[static_cast<size_t>(folder)].label;
    c.role = servicebar::core::AccessibleRole::PushButton;
    c.states.expanded = folder == model.Open();
    c.states.collapsed = !c.states.expanded;
    c.states.hotTracked = model.LookOfHeader(folder) == servicebar::core::HeaderLook::Hover;
    c.states.pressed = model.LookOfHeader(folder) == servicebar::core::HeaderLook::Pressed;
    c.location = model.View().headers[static_cast<size_t>(folder)];
    // A click on the open folder's header changes nothing while the bar is still.
    if (model.Slide() || folder != model.Open()) c.defaultAction = servicebar::core::kOpenFolderAction;
    return c;
}

AccessibleChild ItemChild(const ReferenceModel& model, int32_t folder, int32_t item) {
    AccessibleChild c;
    c.element = servicebar::core::ItemElement(item);
    c.folder = folder;
    c.name = model.Content()[static_cast<size_t>(folder)].items[static_cast<size_t>(item)].label;
    c.role = servicebar::core::AccessibleRole::ListItem;
    const servicebar::core::ItemLook look = model.LookOfItem(item);
    c.states.selectable = true;
    c.states.selected = model.Selected() == item;
    c.states.hotTracked = look == servicebar::core::ItemLook::Hover || look == servicebar::core::ItemLook::Pressed;
    c.states.unavailable = model.Slide().has_value();
    for (const ExpectedLabel& l : model.View().labels) {
        if (l.item == item) c.location = l.shown;
    }
    c.states.offscreen = Blank(c.location);
    if (model.ItemClickable(item)) c.defaultAction = servicebar::core::kOpenItemAction;
    return c;
}

}  // namespace

bool SameStates(const servicebar::core::AccessibleStates& a, const servicebar::core::AccessibleStates& b) {
    return a.expanded == b.expanded && a.collapsed == b.collapsed && a.selectable == b.selectable &&
           a.selected == b.selected && a.hotTracked == b.hotTracked && a.pressed == b.pressed &&
           a.unavailable == b.unavailable && a.offscreen == b.offscreen;
}

std::vector<AccessibleChild> ExpectedChildren(const ReferenceModel& model) {
    std::vector<AccessibleChild> children;
    const int32_t shown = model.View().shownFolder;
    const int32_t folders = static_cast<int32_t>(model.Content().size());
    for (int32_t f = 0; f < folders; ++f) {
        children.push_back(HeaderChild(model, f));
        if (f != shown) continue;
        const int32_t items = static_cast<int32_t>(model.Content()[static_cast<size_t>(f)].items.size());
        for (int32_t i = 0; i < items; ++i) children.push_back(ItemChild(model, f, i));
    }
    return children;
}

int32_t ExpectedChildId(const std::vector<AccessibleChild>& children, Element element) {
    if (element.kind != ElementKind::Header && element.kind != ElementKind::Item) return servicebar::core::kAccessibleSelf;
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i].element == element) return static_cast<int32_t>(i) + 1;
    }
    return servicebar::core::kAccessibleSelf;
}

}  // namespace barfuzz
