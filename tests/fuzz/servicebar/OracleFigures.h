#pragma once
// The oracle's own figures: where the bar's pieces lie, in pixels, and the
// names it gives things. Written down here apart from the bar's code, so
// that a changed figure in the bar (Layout.h, Settings.h, ReaderModel.h)
// is a difference the oracle sees, not a change both make together.

#include "servicebar/core/Layout.h"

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
inline servicebar::Element Nothing() { return servicebar::Element{servicebar::ElementKind::None, -1}; }
inline servicebar::Element Header(int32_t folder) { return servicebar::Element{servicebar::ElementKind::Header, folder}; }
inline servicebar::Element Item(int32_t item) { return servicebar::Element{servicebar::ElementKind::Item, item}; }
inline servicebar::Element UpArrow() { return servicebar::Element{servicebar::ElementKind::ScrollUp, -1}; }
inline servicebar::Element DownArrow() { return servicebar::Element{servicebar::ElementKind::ScrollDown, -1}; }
inline bool Same(servicebar::Element a, servicebar::Element b) { return a.kind == b.kind && a.index == b.index; }

// A screen reader's numbering: 0 is the bar itself, its children count from 1.
constexpr int32_t kBarItself = 0;
// The verbs a reader reads out for what a header's and an item's click does.
constexpr std::u16string_view kOpenFolderVerb = u"展开";
constexpr std::u16string_view kOpenItemVerb = u"打开";

}  // namespace barfuzz::figures
