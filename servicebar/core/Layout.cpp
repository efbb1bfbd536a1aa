/*
 * Turns the bar's size, open folder, scroll position and any slide into rectangles for headers,
 * bare ground, item labels and scroll arrows, then answers hit tests and repaint areas from that
 * frame alone. ComputeView places headers with StillHeaderRect, shifts the moving ones by the
 * slide offset, derives the gaps between them, then lays out the shown folder's items and, only
 * when nothing slides, the arrows. HitTest and ElementRect read only the BarView they are given,
 * so the view must be recomputed whenever any input changes.
 */
#include "servicebar/core/Layout.h"

#include <algorithm>

namespace servicebar::core {

int SlideDistance(Size bar, int folderCount, int headerHeight) {
    // Example: a bar 300 high with 6 headers of 25 slides 150 pixels; headers taller than the bar
    // give 0, not a negative distance.
    return std::max(0, bar.height - folderCount * headerHeight);
}

int LabelWrapWidth(int barWidth) {
    // Example: a bar 200 wide wraps labels at 200 - 2 * (1 + 4) = 190.
    return std::max(0, barWidth - 2 * (kBorderWidth + kLabelSideMargin));
}

Rect StillHeaderRect(Size bar, int folderCount, int headerHeight, int32_t openFolder, int32_t folder) {
    int top = folder * headerHeight;
    // Headers up to the open one stack from the top; later ones go to the bottom. Example: height
    // 300, 6 folders, header 25, open 1: folder 2 gets max(50, 200) = 200, folder 5 gets 275. At
    // height 100, folder 2 gets max(50, 0) = 50 and stays in the stack.
    if (folder > openFolder) {
        // Against the bottom, but never into the stack above when the bar is too short for all headers.
        top = std::max(top, bar.height - (folderCount - folder) * headerHeight);
    }
    return Rect{0, top, bar.width, top + headerHeight};
}

std::vector<ItemBox> LayoutItems(const Rect& itemArea, const std::vector<Size>& labelSizes, int32_t firstItem) {
    std::vector<ItemBox> boxes;
    const int wrap = LabelWrapWidth(itemArea.Width());
    const int textLeft = itemArea.left + kBorderWidth + kLabelSideMargin;
    int cellTop = itemArea.top + kItemTopMargin;
    // A negative first item counts as 0; items before the first one get no box at all.
    for (int32_t i = std::max(0, firstItem); i < static_cast<int32_t>(labelSizes.size()); ++i) {
        const Size size = labelSizes[static_cast<size_t>(i)];
        ItemBox box;
        box.item = i;
        // The label starts below the icon slot and its gap, even though no icon is drawn.
        const int labelTop = cellTop + kIconSlotHeight + kIconLabelGap;
        box.textRect = Rect{textLeft, labelTop, textLeft + wrap, labelTop + size.height};
        // Same rounding as a centred line of text inside textRect.
        const int labelLeft = textLeft + (wrap - size.width) / 2;
        // Example: wrap 190 and a label 60 wide put the label 65 pixels right of textLeft.
        box.label = Rect{labelLeft, labelTop, labelLeft + size.width, labelTop + size.height};
        boxes.push_back(box);
        // Boxes go on past the item area's bottom; ItemsHiddenBelow and ElementRect rely on seeing
        // them.
        cellTop = labelTop + size.height + kItemSpacing;
    }
    return boxes;
}

bool ItemsHiddenBelow(const Rect& itemArea, const std::vector<Size>& labelSizes, int32_t firstItem) {
    const std::vector<ItemBox> boxes = LayoutItems(itemArea, labelSizes, firstItem);
    // Boxes run downward, so the last one alone decides; no boxes means nothing is hidden.
    return !boxes.empty() && boxes.back().label.bottom > itemArea.bottom;
}

namespace {

// Arrows show only where both fit in the item area without covering each
// other; an area too small for them is too small to click in anyway.
void PlaceArrows(BarView& view, const std::vector<Size>& labelSizes, int32_t firstItem) {
    // With these constants the item area needs at least 36 pixels of height and 19 of width.
    const bool arrowRoom = view.itemArea.Height() >= 2 * (kArrowInset + kArrowSize) &&
                           view.itemArea.Width() >= kBorderWidth + kArrowInset + kArrowSize;
    if (!arrowRoom) return;
    // The up arrow shows only once the list is scrolled.
    view.upArrow = firstItem > 0;
    view.downArrow = ItemsHiddenBelow(view.itemArea, labelSizes, firstItem);
    // Both arrows are right-aligned inside the border, one at the top and one at the bottom of the
    // item area.
    const int left = view.itemArea.right - kBorderWidth - kArrowInset - kArrowSize;
    const int upTop = view.itemArea.top + kArrowInset;
    const int downTop = view.itemArea.bottom - kArrowInset - kArrowSize;
    view.upArrowRect = Rect{left, upTop, left + kArrowSize, upTop + kArrowSize};
    view.downArrowRect = Rect{left, downTop, left + kArrowSize, downTop + kArrowSize};
}

}  // namespace

BarView ComputeView(const LayoutInput& input) {
    BarView view;
    const std::vector<std::vector<Size>>& sizes = *input.labelSizes;
    const int count = static_cast<int>(sizes.size());
    const int headerHeight = input.headerHeight;
    // During a slide the frame is laid out as if `from` were still open, then the headers in
    // between are shifted.
    const int32_t shownFolder = input.slide ? input.slide->from : input.openFolder;

    for (int32_t i = 0; i < count; ++i) {
        Rect r = StillHeaderRect(input.bar, count, headerHeight, shownFolder, i);
        if (input.slide) {
            const SlidePosition& s = *input.slide;
            // Opening a lower folder moves headers from+1 through `to` up; opening a higher one
            // moves to+1 through `from` down. Example: from 1 to 3 at offset 50 lifts headers 2
            // and 3 by 50.
            if (s.to > s.from && i > s.from && i <= s.to) {
                r.top -= s.offset;
                r.bottom -= s.offset;
            } else if (s.to < s.from && i > s.to && i <= s.from) {
                r.top += s.offset;
                r.bottom += s.offset;
            }
        }
        view.headers.push_back(r);
    }

    for (int32_t i = 0; i < count; ++i) {
        // Each gap runs from a header's bottom to the next header's top, or to the bar's bottom
        // after the last; empty stretches are skipped.
        const int top = view.headers[static_cast<size_t>(i)].bottom;
        const int bottom = i + 1 < count ? view.headers[static_cast<size_t>(i) + 1].top : input.bar.height;
        if (bottom > top) view.gaps.push_back(Rect{0, top, input.bar.width, bottom});
    }

    // An out-of-range folder leaves an empty item area, no items and itemFolder at -1.
    if (shownFolder < 0 || shownFolder >= count) return view;
    const size_t f = static_cast<size_t>(shownFolder);
    const int areaTop = view.headers[f].bottom;
    const int areaBottom = f + 1 < static_cast<size_t>(count) ? view.headers[f + 1].top : input.bar.height;
    // max keeps the area from turning negative when the next header overlaps it.
    view.itemArea = Rect{0, areaTop, input.bar.width, std::max(areaTop, areaBottom)};
    view.itemFolder = shownFolder;
    view.items = LayoutItems(view.itemArea, sizes[f], input.firstItem);
    // While sliding the items are still laid out for painting, but they do not answer the mouse
    // and no arrows are placed.
    view.itemsLive = !input.slide;
    if (view.itemsLive) PlaceArrows(view, sizes[f], input.firstItem);
    return view;
}

Element HitTest(const BarView& view, Point p) {
    if (view.itemsLive) {
        if (view.upArrow && view.upArrowRect.Contains(p)) return kScrollUp;
        if (view.downArrow && view.downArrowRect.Contains(p)) return kScrollDown;
    }
    for (size_t i = 0; i < view.headers.size(); ++i) {
        if (view.headers[i].Contains(p)) return HeaderElement(static_cast<int32_t>(i));
    }
    // Only a label's measured extent hits; the space between and beside labels hits nothing.
    if (view.itemsLive && view.itemArea.Contains(p)) {
        for (const ItemBox& box : view.items) {
            if (box.label.Contains(p)) return ItemElement(box.item);
        }
    }
    return kNothing;
}

Rect ElementRect(const BarView& view, Element element) {
    switch (element.kind) {
    case ElementKind::Header:
        if (element.index >= 0 && static_cast<size_t>(element.index) < view.headers.size())
            return view.headers[static_cast<size_t>(element.index)];
        return Rect{};
    case ElementKind::Item:
        for (const ItemBox& box : view.items) {
            // Clipped to the item area, so a label hanging below repaints only its visible part,
            // and one fully outside gives an empty rect.
            if (box.item == element.index) return Intersect(box.label, view.itemArea);
        }
        return Rect{};
    case ElementKind::ScrollUp:
        // A hidden arrow has nothing to repaint.
        return view.upArrow ? view.upArrowRect : Rect{};
    case ElementKind::ScrollDown:
        return view.downArrow ? view.downArrowRect : Rect{};
    case ElementKind::None:
        break;
    }
    return Rect{};
}

}  // namespace servicebar::core
