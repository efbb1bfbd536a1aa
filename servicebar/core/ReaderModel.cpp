/*
 * Builds the accessible children from a BarState: every header, with the shown folder's items
 * inserted right after its header, each carrying name, role, states, location and default action.
 * Child ids are list positions plus one, so AccessibleChildId, AccessibleChildAt and
 * AccessibleHitTest need a list built from the current state; DoAccessibleDefaultAction rebuilds
 * that list itself before passing on to ActivateHeader or ActivateItem. AnnouncementsBetween
 * compares two such lists, taken before and after a change, to pick the notifications.
 */
#include "servicebar/core/ReaderModel.h"

#include <algorithm>

namespace servicebar::core {

namespace {

AccessibleChild HeaderChild(const BarState& state, int32_t folder) {
    AccessibleChild child;
    child.element = HeaderElement(folder);
    child.folder = folder;
    // The name views the content's string, so `folder` must be a valid index and the state must
    // outlive the child.
    child.name = state.Content()[static_cast<size_t>(folder)].label;
    child.role = AccessibleRole::PushButton;
    const bool open = folder == state.OpenFolder();
    child.states.expanded = open;
    child.states.collapsed = !open;
    const HeaderLook look = state.LookOfHeader(folder);
    child.states.hotTracked = look == HeaderLook::Hover;
    child.states.pressed = look == HeaderLook::Pressed;
    child.location = ElementRect(state.View(), child.element);
    // The open folder's header does nothing when clicked, unless a slide
    // away from it is under way: then a click brings it back.
    if (!open || state.Slide()) child.defaultAction = kOpenFolderAction;
    return child;
}

AccessibleChild ItemChild(const BarState& state, int32_t folder, int32_t item) {
    AccessibleChild child;
    child.element = ItemElement(item);
    child.folder = folder;
    // `item` indexes this folder's items directly, from 0.
    child.name = state.Content()[static_cast<size_t>(folder)].items[static_cast<size_t>(item)].label;
    child.role = AccessibleRole::ListItem;
    const ItemLook look = state.LookOfItem(item);
    child.states.selectable = true;
    child.states.selected = state.SelectedItem() == item;
    // A held press draws the label in the hover colour too.
    child.states.hotTracked = look == ItemLook::Hover || look == ItemLook::Pressed;
    // Every item turns unavailable together while the folders slide.
    child.states.unavailable = !state.View().itemsLive;
    child.location = ElementRect(state.View(), child.element);
    // Empty when the item has no box (scrolled above the first one) or its label lies wholly
    // outside the item area.
    child.states.offscreen = child.location.IsEmpty();
    // The action is offered exactly when ActivateItem would do something.
    if (state.ItemClickable(item)) child.defaultAction = kOpenItemAction;
    return child;
}

bool SameChild(const AccessibleChild& a, const AccessibleChild& b) {
    // Identity is element plus folder only: item indexes repeat across folders, and states, names
    // and places may change.
    return a.element == b.element && a.folder == b.folder;
}

}  // namespace

bool operator==(const AccessibleStates& a, const AccessibleStates& b) {
    return a.expanded == b.expanded && a.collapsed == b.collapsed && a.selectable == b.selectable &&
           a.selected == b.selected && a.hotTracked == b.hotTracked && a.pressed == b.pressed &&
           a.unavailable == b.unavailable && a.offscreen == b.offscreen;
}

std::vector<AccessibleChild> AccessibleChildren(const BarState& state) {
    std::vector<AccessibleChild> children;
    const int32_t folders = static_cast<int32_t>(state.Content().size());
    // The folder whose items show: the open one, also while sliding away from it.
    const int32_t shown = state.View().itemFolder;
    for (int32_t folder = 0; folder < folders; ++folder) {
        children.push_back(HeaderChild(state, folder));
        // Only the folder in the item area gets its items, which during a slide is the folder
        // being closed.
        if (folder != shown) continue;
        const int32_t items = static_cast<int32_t>(state.Content()[static_cast<size_t>(folder)].items.size());
        for (int32_t item = 0; item < items; ++item) children.push_back(ItemChild(state, folder, item));
    }
    return children;
}

int32_t AccessibleChildId(const std::vector<AccessibleChild>& children, Element element) {
    for (size_t i = 0; i < children.size(); ++i) {
        // Ids start at 1, leaving 0 for the bar itself.
        if (children[i].element == element) return static_cast<int32_t>(i) + 1;
    }
    return kAccessibleSelf;
}

const AccessibleChild* AccessibleChildAt(const std::vector<AccessibleChild>& children, int32_t id) {
    // Ids of 0, negative ids and ids past the end all give nullptr.
    if (id < 1 || static_cast<size_t>(id) > children.size()) return nullptr;
    return &children[static_cast<size_t>(id) - 1];
}

// Arrows, bare ground and items while sliding match no child and so map to the bar itself.
int32_t AccessibleHitTest(const BarState& state, const std::vector<AccessibleChild>& children, Point p) {
    // Bare ground and the scroll arrows are no child: the bar itself.
    return AccessibleChildId(children, state.HitTest(p));
}

Reaction DoAccessibleDefaultAction(BarState& state, int32_t id) {
    // Rebuilt here so the id is read against the current state; the caller's id must come from a
    // list of that same state.
    const std::vector<AccessibleChild> children = AccessibleChildren(state);
    const AccessibleChild* child = AccessibleChildAt(children, id);
    // An empty verb means the click would do nothing now, for example the open folder's header
    // when nothing slides.
    if (!child || child->defaultAction.empty()) return Reaction{};
    if (child->element.kind == ElementKind::Header) return state.ActivateHeader(child->element.index);
    return state.ActivateItem(child->element.index);
}

std::vector<Announcement> AnnouncementsBetween(const std::vector<AccessibleChild>& before,
                                               const std::vector<AccessibleChild>& after) {
    std::vector<Announcement> out;
    // Equal when the lengths match and each position holds the same element of the same folder.
    const bool sameChildren = before.size() == after.size() &&
                              std::equal(before.begin(), before.end(), after.begin(), SameChild);
    if (!sameChildren) out.push_back(Announcement{AnnouncementKind::Reorder, kAccessibleSelf});
    for (size_t i = 0; i < after.size(); ++i) {
        const AccessibleChild& now = after[i];
        // Matched by identity anywhere in `before`, so a child whose id shifted still has its
        // states compared.
        const auto was = std::find_if(before.begin(), before.end(),
                                      [&](const AccessibleChild& c) { return SameChild(c, now); });
        if (was == before.end()) continue;
        // Ids are positions in `after`, as a reader sees them now.
        const int32_t id = static_cast<int32_t>(i) + 1;
        const bool becameSelected = now.states.selected && !was->states.selected;
        if (becameSelected) out.push_back(Announcement{AnnouncementKind::Selection, id});
        // The selection event covers the selected state turning on; anything
        // else that changed is a state change.
        AccessibleStates then = was->states;
        // Example: an item going from unselected to selected with nothing else changed raises
        // Selection alone; if its hot tracking changed too, a StateChange follows.
        if (becameSelected) then.selected = true;
        if (then != now.states) out.push_back(Announcement{AnnouncementKind::StateChange, id});
    }
    return out;
}

}  // namespace servicebar::core
