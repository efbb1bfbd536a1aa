#pragma once
// The oracle's own figures: where the bar's pieces lie, in pixels, and the
// names it gives things. Written down here apart from the bar's code, so
// that a changed figure in the bar (Layout.h, Settings.h, ReaderModel.h)
// is a difference the oracle sees, not a change both make together.

#include "servicebar/core/Layout.h"
#include "servicebar/core/Settings.h"

#include <cstdint>
#include <string_view>

namespace barfuzz::figures {

// The launcher's settings: a folder header is 23 pixels high, and a folder
// slides open 30 pixels a step.
constexpr int kHeaderHeight = 23;
constexpr int kSlideStep = 30;

// An item in icon mode, from the top of its cell: the empty icon slot, the
// gap below it, the wrapped label; then the space to the next item's cell.
constexpr int kFirstItemMargin = 8;
constexpr int kIconSlot = 32;
constexpr int kIconToLabel = 4;
constexpr int kBetweenItems = 12;
// The item area's border line, and the margin inside it on each side that
// the labels are wrapped within.
constexpr int kBorderLine = 1;
constexpr int kLabelMargin = 4;
// A scroll arrow is a square, set in from the border line and from the ends of the item area.
constexpr int kArrowSide = 16;
constexpr int kArrowGap = 2;

// What a point can be over: an element names a header by its folder, an item
// by its index in the open folder, and carries -1 for anything else.
inline servicebar::core::Element Nothing() { return servicebar::core::Element{servicebar::core::ElementKind::None, -1}; }
inline servicebar::core::Element Header(int32_t folder) { return servicebar::core::Element{servicebar::core::ElementKind::Header, folder}; }
inline servicebar::core::Element Item(int32_t item) { return servicebar::core::Element{servicebar::core::ElementKind::Item, item}; }
inline servicebar::core::Element UpArrow() { return servicebar::core::Element{servicebar::core::ElementKind::ScrollUp, -1}; }
inline servicebar::core::Element DownArrow() { return servicebar::core::Element{servicebar::core::ElementKind::ScrollDown, -1}; }
inline bool Same(servicebar::core::Element a, servicebar::core::Element b) { return a.kind == b.kind && a.index == b.index; }

// A colour table in which every key has a colour of its own, told apart by
// its red part alone, so that a label drawn in another key's colour shows.
inline servicebar::core::BarColours MarkedColours() {
    servicebar::core::BarColours c;
    c.crBackGroundColor = servicebar::core::Colour{1, 0, 0};
    c.crFolderTextColor = servicebar::core::Colour{2, 0, 0};
    c.crFolderSelTextColor = servicebar::core::Colour{3, 0, 0};
    c.crFolderTextHoverColor = servicebar::core::Colour{4, 0, 0};
    c.crItemTextColor = servicebar::core::Colour{5, 0, 0};
    c.crItemTextHoverColor = servicebar::core::Colour{6, 0, 0};
    c.crItemSelTextColor = servicebar::core::Colour{7, 0, 0};
    c.crDkShadowBorder = servicebar::core::Colour{8, 0, 0};
    return c;
}
inline bool Same(servicebar::core::Colour a, servicebar::core::Colour b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// A screen reader's numbering: 0 is the bar itself, its children count from 1.
constexpr int32_t kBarItself = 0;
// The verbs a reader reads out for what a header's and an item's click does.
constexpr std::u16string_view kOpenFolderVerb = u"展开";
constexpr std::u16string_view kOpenItemVerb = u"打开";

}  // namespace barfuzz::figures
