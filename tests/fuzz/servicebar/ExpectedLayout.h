#pragma once
// Where every header, label and scroll arrow of the bar must lie and what a
// point must hit, worked out from the bar's settings and the measured label
// sizes alone. Nothing here asks the bar's own layout, state or accessible
// tree: it is the yardstick the fuzz target holds them against.

#include "servicebar/core/Geometry.h"
#include "servicebar/core/Layout.h"  // the plain types Element and Size

#include <cstdint>
#include <optional>
#include <vector>

namespace barfuzz {

struct ModelSlide {
    int32_t from = 0;
    int32_t to = 0;
    int offset = 0;  // pixels the moving headers have travelled
};

// What decides the picture: the bar's size, the open folder, the first item
// shown and the slide, with every label measured at the bar's wrapping width.
struct Arrangement {
    servicebar::core::Size bar;
    int headerHeight = 0;
    int32_t open = 0;
    int32_t first = 0;
    std::optional<ModelSlide> slide;
    const std::vector<std::vector<servicebar::core::Size>>* labelSizes = nullptr;
};

struct ExpectedLabel {
    int32_t item = 0;
    servicebar::core::Rect text;   // the line box the label is drawn centred in
    servicebar::core::Rect label;  // the drawn label: its measured width and height
    servicebar::core::Rect shown;  // the part of it inside the item area: what hits and what is repainted
};

struct ExpectedView {
    std::vector<servicebar::core::Rect> headers;
    std::vector<servicebar::core::Rect> ground;  // the bar's background between and below the headers, where not empty
    servicebar::core::Rect itemArea;
    int32_t shownFolder = 0;  // the open folder, or while sliding the one being left
    bool sliding = false;
    std::vector<ExpectedLabel> labels;  // from the first shown item on
    std::optional<servicebar::core::Rect> upArrow;
    std::optional<servicebar::core::Rect> downArrow;
};

// Rectangles are half-open, like the bar's: nothing inside when a side is not past the other.
inline bool Blank(const servicebar::core::Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

// The item area's height, which is also how far the headers slide.
int ItemAreaHeight(servicebar::core::Size bar, int folders, int headerHeight);

// The width item labels are wrapped to: the bar less its border lines and the
// label margins, and nothing on a bar narrower than those.
int WrapWidth(int barWidth);

ExpectedView LayOut(const Arrangement& a);

// True while the open folder's list reaches below its item area.
bool HiddenBelow(const ExpectedView& view);

// What the pointer at `p` is over: a scroll arrow, a header, a label (only
// while nothing slides) or nothing.
servicebar::core::Element ExpectedHit(const ExpectedView& view, servicebar::core::Size bar, servicebar::core::Point p);

}  // namespace barfuzz
