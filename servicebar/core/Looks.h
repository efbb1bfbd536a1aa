#pragma once
// How the bar shows itself beyond its layout: the pointer's shape over each
// point, and the text colour of each header and item label in its look.

#include "servicebar/core/BarState.h"
#include "servicebar/core/Geometry.h"
#include "servicebar/core/Settings.h"

#include <cstdint>

namespace servicebar::core {

enum class PointerShape { Arrow, Hand };

// A pointing hand over a folder header; the ordinary arrow everywhere else,
// items included.
PointerShape PointerShapeAt(const BarState& state, Point p);

// A header under the pointer, or held pressed with the pointer on it, takes
// the hover colour: a pressed header is drawn like a hovered one. Otherwise
// the open folder's header has a colour of its own, and the others theirs.
Colour HeaderTextColour(const BarState& state, const BarColours& colours, int32_t folder);

// A label under the pointer, or held pressed, takes the hover colour; the
// selected item's label its own; every other label the item colour.
Colour ItemTextColour(const BarState& state, const BarColours& colours, int32_t item);

}  // namespace servicebar::core
