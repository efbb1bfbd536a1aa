#include "tests/fuzz/servicebar/ExpectedLayout.h"

#include "tests/fuzz/servicebar/OracleFigures.h"

#include <algorithm>

namespace barfuzz {

using servicebar::core::Element;
using servicebar::core::Point;
using servicebar::core::Rect;
using servicebar::core::Size;

namespace {

// The oracle keeps its own rectangle arithmetic, so that a fault in the
// bar's geometry helpers cannot hide in both.
bool Inside(Point p, const Rect& r) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

Rect Overlap(const Rect& a, const Rect& b) {
    const Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
    return Blank(r) ? Rect{} : r;
}

// Where a centred label starts in its line: half the width left over beside
// it, rounded down, which is where DrawText draws it (seen under Wine with
// the real font and an odd width left over). A label wider than its line is
// drawn cut to the line, so no pixel tells its box's rounding; halving
// toward zero there keeps the box centred on the line.
int CentredLeft(int left, int right, int width) { return left + (right - left - width) / 2; }

// A header's top while nothing moves: the open folder's header and those
// above it stack from the top, the rest sit below the item area.
int StillTop(int32_t folder, int32_t open, int headerHeight, int areaHeight) {
    return folder * headerHeight + (folder > open ? areaHeight : 0);
}

}  // namespace

int ItemAreaHeight(Size bar, int folders, int headerHeight) { return std::max(0, bar.height - folders * headerHeight); }

int WrapWidth(int barWidth) {
    return std::max(0, barWidth - 2 * (figures::kBorderLine + figures::kLabelMargin));
}

ExpectedView LayOut(const Arrangement& a) {
    const auto& sizes = *a.labelSizes;
    const int32_t folders = static_cast<int32_t>(sizes.size());
    const int h = a.headerHeight;
    const int areaHeight = ItemAreaHeight(a.bar, folders, h);

    ExpectedView v;
    v.sliding = a.slide.has_value();
    v.shownFolder = v.sliding ? a.slide->from : a.open;
    for (int32_t f = 0; f < folders; ++f) {
        int top = StillTop(f, v.shownFolder, h, areaHeight);
        if (v.sliding) {
            // Only the headers between the folder left and the folder opened
            // move, all together, by the distance travelled so far.
            const int32_t from = a.slide->from;
            const int32_t to = a.slide->to;
            if (to > from && f > from && f <= to) top -= a.slide->offset;
            if (to < from && f > to && f <= from) top += a.slide->offset;
        }
        v.headers.push_back(Rect{0, top, a.bar.width, top + h});
    }
    for (int32_t f = 0; f < folders; ++f) {
        // Where the headers run past a bar too short for them, the stretch below the last is empty.
        const int top = v.headers[static_cast<size_t>(f)].bottom;
        const int bottom = f + 1 < folders ? v.headers[static_cast<size_t>(f) + 1].top : std::max(top, a.bar.height);
        const Rect stretch{0, top, a.bar.width, bottom};
        if (f == v.shownFolder) v.itemArea = stretch;
        if (!Blank(stretch)) v.ground.push_back(stretch);
    }
    if (folders == 0) return v;

    // Each item: the empty icon slot, a gap, the label wrapped to the line
    // width and centred, then the spacing to the next item.
    const Rect& area = v.itemArea;
    const int inset = figures::kBorderLine + figures::kLabelMargin;
    const int lineLeft = area.left + inset;
    const int lineRight = lineLeft + WrapWidth(area.right - area.left);
    const std::vector<Size>& items = sizes[static_cast<size_t>(v.shownFolder)];
    const int32_t first = a.first;
    int y = area.top + figures::kFirstItemMargin;
    for (int32_t i = std::max(0, first); i < static_cast<int32_t>(items.size()); ++i) {
        const Size s = items[static_cast<size_t>(i)];
        const int top = y + figures::kIconSlot + figures::kIconToLabel;
        ExpectedLabel l;
        l.item = i;
        l.text = Rect{lineLeft, top, lineRight, top + s.height};
        const int left = CentredLeft(lineLeft, lineRight, s.width);
        l.label = Rect{left, top, left + s.width, top + s.height};
        l.shown = Overlap(l.label, area);
        v.labels.push_back(l);
        y = l.label.bottom + figures::kBetweenItems;
    }

    // The arrows sit inside the right border line, one at each end of the
    // item area, and only where both fit; none while the headers slide.
    const int arrowRoom = figures::kArrowSide + figures::kArrowGap;
    const int arrowRight = area.right - figures::kBorderLine - figures::kArrowGap;
    const bool arrowsFit = area.bottom - area.top >= 2 * arrowRoom && arrowRight - figures::kArrowSide >= area.left;
    if (!v.sliding && arrowsFit) {
        if (first > 0) {
            const int top = area.top + figures::kArrowGap;
            v.upArrow = Rect{arrowRight - figures::kArrowSide, top, arrowRight, top + figures::kArrowSide};
        }
        if (HiddenBelow(v)) {
            const int bottom = area.bottom - figures::kArrowGap;
            v.downArrow = Rect{arrowRight - figures::kArrowSide, bottom - figures::kArrowSide, arrowRight, bottom};
        }
    }
    return v;
}

bool HiddenBelow(const ExpectedView& view) {
    return !view.labels.empty() && view.labels.back().label.bottom > view.itemArea.bottom;
}

Element ExpectedHit(const ExpectedView& view, Size bar, Point p) {
    if (!Inside(p, Rect{0, 0, bar.width, bar.height})) return figures::Nothing();
    if (view.upArrow && Inside(p, *view.upArrow)) return figures::UpArrow();
    if (view.downArrow && Inside(p, *view.downArrow)) return figures::DownArrow();
    for (size_t f = 0; f < view.headers.size(); ++f) {
        if (Inside(p, view.headers[f])) return figures::Header(static_cast<int32_t>(f));
    }
    if (view.sliding) return figures::Nothing();
    for (const ExpectedLabel& l : view.labels) {
        if (Inside(p, l.shown)) return figures::Item(l.item);
    }
    return figures::Nothing();
}

}  // namespace barfuzz
