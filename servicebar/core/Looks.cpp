/*
 * Derives the pointer shape and the label text colours from a BarState's hit test and looks,
 * choosing among the colours of the given set.
 */
#include "servicebar/core/Looks.h"

namespace servicebar::core {

PointerShape PointerShapeAt(const BarState& state, Point p) {
    return state.HitTest(p).kind == ElementKind::Header ? PointerShape::Hand : PointerShape::Arrow;
}

Colour HeaderTextColour(const BarState& state, const BarColours& colours, int32_t folder) {
    // Hover and Pressed share the hover colour; only a Normal header falls through to the
    // open-or-not choice.
    if (state.LookOfHeader(folder) != HeaderLook::Normal) return colours.crFolderTextHoverColor;
    return folder == state.OpenFolder() ? colours.crFolderSelTextColor : colours.crFolderTextColor;
}

Colour ItemTextColour(const BarState& state, const BarColours& colours, int32_t item) {
    // Hover and Pressed share one colour; Normal leaves the switch and takes the plain item
    // colour.
    switch (state.LookOfItem(item)) {
    case ItemLook::Hover:
    case ItemLook::Pressed:
        return colours.crItemTextHoverColor;
    case ItemLook::Selected:
        return colours.crItemSelTextColor;
    case ItemLook::Normal:
        break;
    }
    return colours.crItemTextColor;
}

}  // namespace servicebar::core
