/*
 * Checks ComputeView and its helpers, which turn a LayoutInput (bar size, header height, open
 * folder, first shown item, label sizes) into a BarView of header rects, item area, item boxes,
 * gaps and scroll arrows. Label sizes come from FakeMeasure, so each expected rect can be worked
 * out by hand from the header height, the margins and 12-pixel characters. The tests cover the
 * still views of the service bar, scrolling, a wrapped label, out-of-range elements and a bar
 * shorter than its headers.
 */
#include "servicebar/core/Content.h"
#include "servicebar/core/Layout.h"
#include "tests/unit/servicebar/FakeMeasure.h"

#include <gtest/gtest.h>

#include <vector>

namespace servicebar::core {
namespace {

using testing::FakeMeasure;

constexpr Size kBar{300, 485};
constexpr int kHeader = 23;

// Gives one row of sizes per folder, each label measured at the wrap width derived from the bar
// width, in the shape LayoutInput expects.
std::vector<std::vector<Size>> MeasureAll(const BarContent& content, int barWidth) {
    std::vector<std::vector<Size>> sizes;
    for (const BarFolder& folder : content) {
        std::vector<Size> row;
        for (const BarItem& item : folder.items) row.push_back(FakeMeasure(item.label, LabelWrapWidth(barWidth)));
        sizes.push_back(row);
    }
    return sizes;
}

// The sizes are static, so they are computed once and outlive each call; LayoutInput holds only a
// pointer to them.
BarView StillView(int32_t open, int32_t first = 0) {
    static const std::vector<std::vector<Size>> sizes = MeasureAll(ServiceContent(), kBar.width);
    LayoutInput in;
    in.bar = kBar;
    in.headerHeight = kHeader;
    in.openFolder = open;
    in.firstItem = first;
    in.labelSizes = &sizes;
    return ComputeView(in);
}

// Headers up to the open folder stack from 0; the rest stack against the bottom. Open 0 gives 485
// - 5 * 23 = 370 for header 1 and an item area of 23..370. Open 5 puts every header at the top,
// leaving 138..485.
TEST(Layout, HeadersStackFromTopUpToTheOpenFolderAndAgainstTheBottomAfterIt) {
    const struct {
        int32_t open;
        int tops[6];
        Rect itemArea;
    } cases[] = {
        {0, {0, 370, 393, 416, 439, 462}, {0, 23, 300, 370}},
        {2, {0, 23, 46, 416, 439, 462}, {0, 69, 300, 416}},
        {4, {0, 23, 46, 69, 92, 462}, {0, 115, 300, 462}},
        {5, {0, 23, 46, 69, 92, 115}, {0, 138, 300, 485}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.open);
        const BarView v = StillView(c.open);
        ASSERT_EQ(v.headers.size(), 6u);
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(v.headers[i], (Rect{0, c.tops[i], 300, c.tops[i] + kHeader})) << "header " << i;
        }
        EXPECT_EQ(v.itemArea, c.itemArea);
        EXPECT_EQ(v.itemFolder, c.open);
        ASSERT_EQ(v.gaps.size(), 1u);
        EXPECT_EQ(v.gaps[0], c.itemArea);
        EXPECT_TRUE(v.itemsLive);
        EXPECT_FALSE(v.upArrow);
        EXPECT_FALSE(v.downArrow);
    }
}

// 485 - 6 * 23 = 347. A 100-pixel bar is shorter than the 138 its headers need, and the distance
// is 0 rather than negative.
TEST(Layout, SlideDistanceIsTheItemAreaHeight) {
    EXPECT_EQ(SlideDistance(kBar, 6, kHeader), 347);
    EXPECT_EQ(SlideDistance(Size{300, 100}, 6, kHeader), 0);
}

// With folder 4 open, the item area starts at 115, so item 0's label starts at 115 + 8 + 32 + 4 =
// 159. Each later label starts 48 below the end of the previous one (12 + 32 + 4): 173 + 48 = 221.
TEST(Layout, ItemsStackAsIconSlotThenCentredLabel) {
    // Four-character labels measure 48 x 14; the wrapping width is 290 from x = 5.
    // Each cell: 8 pixels of margin above the first, a 32-pixel icon slot
    // (empty: no item has an icon), a 4-pixel gap, the label, 12 pixels to the next.
    const struct {
        int32_t open;
        int32_t item;
        Rect label;
    } cases[] = {
        {0, 0, {126, 67, 174, 81}},   {0, 1, {126, 129, 174, 143}}, {4, 0, {126, 159, 174, 173}},
        {4, 1, {126, 221, 174, 235}}, {4, 2, {126, 283, 174, 297}}, {4, 3, {126, 345, 174, 359}},
        {5, 1, {126, 244, 174, 258}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.open * 10 + c.item);
        const BarView v = StillView(c.open);
        const ItemBox& box = v.items.at(static_cast<size_t>(c.item));
        EXPECT_EQ(box.item, c.item);
        EXPECT_EQ(box.label, c.label);
        EXPECT_EQ(box.textRect, (Rect{5, c.label.top, 295, c.label.bottom}));
    }
}

// 290 / 12 gives 24 characters a line, so the label is 288 by 28. Centring gives 5 + (290 - 288) /
// 2 = 6, so it spans x 6..294 and y 67..95.
TEST(Layout, WrappedLabelIsAsWideAsItsWidestLineAndCentred) {
    // 30 characters at 12 px wrap to 24 + 6 characters in 290 px.
    const std::vector<Size> sizes{FakeMeasure(std::u16string(30, u'x'), LabelWrapWidth(300))};
    ASSERT_EQ(sizes[0].width, 288);
    ASSERT_EQ(sizes[0].height, 28);
    const std::vector<ItemBox> boxes = LayoutItems(Rect{0, 23, 300, 370}, sizes, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].label, (Rect{6, 67, 294, 95}));
}

// With firstItem 2 in folder 4, item 2 takes the first slot at 159, only two boxes remain, and the
// up arrow shows.
TEST(Layout, ScrolledListStartsWithTheFirstShownItem) {
    const BarView v = StillView(4, 2);
    ASSERT_EQ(v.items.size(), 2u);
    EXPECT_EQ(v.items[0].item, 2);
    EXPECT_EQ(v.items[0].label, (Rect{126, 159, 174, 173}));
    EXPECT_TRUE(v.upArrow);
}

TEST(Layout, NothingOutsideTheContentHasAPlace) {
    BarView v = StillView(0);
    // No spare capacity: a read past the last header meets AddressSanitizer.
    v.headers.shrink_to_fit();
    // Folder 0 has items 0 and 1 only, so item 2 is out of range like index -1 and header 6. The
    // scroll arrows have no rect in this still view.
    for (Element e : {HeaderElement(-1), HeaderElement(6), ItemElement(-1), ItemElement(2), kNothing, kScrollUp,
                      kScrollDown}) {
        EXPECT_TRUE(ElementRect(v, e).IsEmpty()) << static_cast<int>(e.kind) << " " << e.index;
    }
    EXPECT_EQ(ElementRect(v, HeaderElement(5)), v.headers[5]);
}

// Empty size rows for six folders are enough here; the bar is 100 pixels against the 138 its
// headers need.
TEST(Layout, ShortBarKeepsHeadersApartAndTheItemAreaEmpty) {
    const std::vector<std::vector<Size>> sizes(6);
    LayoutInput in;
    in.bar = Size{300, 100};
    in.headerHeight = kHeader;
    in.openFolder = 1;
    in.labelSizes = &sizes;
    const BarView v = ComputeView(in);
    for (size_t i = 1; i < v.headers.size(); ++i) EXPECT_GE(v.headers[i].top, v.headers[i - 1].bottom);
    EXPECT_TRUE(v.itemArea.IsEmpty());
}

}  // namespace
}  // namespace servicebar::core
