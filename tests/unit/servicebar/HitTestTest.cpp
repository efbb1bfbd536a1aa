/*
 * Checks BarState::HitTest on the service bar measured with FakeMeasure (12-pixel characters,
 * 14-pixel lines), mapping points to a header, an item label or nothing. Rects include their top
 * and left edges and exclude the bottom and right, so the cases probe each first and last pixel
 * and the pixel just past it. Further cases cover the last folder open, a label cut by the item
 * area, and a bar too short for its headers.
 */
#include "servicebar/core/BarState.h"
#include "servicebar/core/Content.h"
#include "tests/unit/servicebar/FakeMeasure.h"

#include <gtest/gtest.h>

namespace servicebar::core {
namespace {

BarState ServiceBarAt(Size size) {
    return BarState(ServiceContent(), ServiceSettings(), size, testing::Measurer());
}

// Item 0's four-character label is 48 wide, centred in the 290-pixel wrap width that starts at x
// 5: 5 + (290 - 48) / 2 = 126, so it spans x 126..173. It starts at 23 + 8 + 32 + 4 = 67 and spans
// y 67..80. Item 1's label begins 48 below the end of the previous one, at 129, and ends at 142.
TEST(HitTest, ServiceBarWithFirstFolderOpen) {
    const BarState bar = ServiceBarAt(Size{300, 485});
    const struct {
        Point p;
        Element expected;
        const char* what;
    } cases[] = {
        {{0, 0}, HeaderElement(0), "first pixel of the first header"},
        {{299, 22}, HeaderElement(0), "last pixel of the first header"},
        {{0, 23}, kNothing, "first pixel of the item area"},
        {{150, 50}, kNothing, "the empty icon slot"},
        {{126, 67}, ItemElement(0), "first pixel of the first label"},
        {{173, 80}, ItemElement(0), "last pixel of the first label"},
        {{125, 67}, kNothing, "just left of the first label"},
        {{174, 80}, kNothing, "just right of the first label"},
        {{20, 75}, kNothing, "the gap beside a short label"},
        {{150, 81}, kNothing, "just below the first label"},
        {{150, 142}, ItemElement(1), "last row of the last label"},
        {{150, 143}, kNothing, "the pixel below the last item"},
        {{150, 369}, kNothing, "last pixel of the item area"},
        {{150, 370}, HeaderElement(1), "first pixel of the second header"},
        {{150, 392}, HeaderElement(1), "last pixel of the second header"},
        {{299, 484}, HeaderElement(5), "last pixel of the bar"},
        {{300, 484}, kNothing, "right of the bar"},
        {{150, 485}, kNothing, "below the bar"},
        {{-1, 10}, kNothing, "left of the bar"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bar.HitTest(c.p), c.expected) << c.what;
    }
}

// After folder 5's header is clicked and the slide runs out, all six headers sit at the top.
// Header 5 spans 115..137 and the item area starts at 138. The labels then lie at 182..195 and
// 244..257.
TEST(HitTest, LastFolderOpen) {
    BarState bar = ServiceBarAt(Size{300, 485});
    bar.Press(Point{150, 470});
    bar.Release(Point{150, 470});
    while (bar.Slide()) bar.SlideTick();
    ASSERT_EQ(bar.OpenFolder(), 5);
    const struct {
        Point p;
        Element expected;
    } cases[] = {
        {{0, 115}, HeaderElement(5)},
        {{299, 137}, HeaderElement(5)},
        {{150, 138}, kNothing},
        {{126, 182}, ItemElement(0)},
        {{173, 257}, ItemElement(1)},
        {{150, 258}, kNothing},
        {{150, 484}, kNothing},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bar.HitTest(c.p), c.expected) << c.p.x << "," << c.p.y;
    }
}

// Header 1 sits against the bottom at 75..98, so the item area ends at 75. The part of the label
// from 75 to 80 belongs to the header, and the cut label sets the down arrow.
TEST(HitTest, LabelCutByTheItemAreaGivesWayToTheHeaderBelow) {
    // A 98-pixel bar with two folders leaves the item area 23..75, which cuts
    // the first label (67..81) in two.
    const BarContent content{BarFolder{u"a", u"a", {BarItem{u"xx", u"xx"}}}, BarFolder{u"b", u"b", {}}};
    const BarState bar(content, ServiceSettings(), Size{120, 98}, testing::Measurer());
    EXPECT_EQ(bar.HitTest(Point{60, 74}), ItemElement(0));
    EXPECT_EQ(bar.HitTest(Point{60, 75}), HeaderElement(1));
    EXPECT_EQ(bar.HitTest(Point{60, 80}), HeaderElement(1));
    EXPECT_TRUE(bar.View().downArrow);
}

// Headers 0, 1 and 2 start at 0, 23 and 46 and stay apart. Header 2 is hit up to the last row of
// the bar, and nothing is hit below it.
TEST(HitTest, NothingBelowABarLowerThanItsHeaders) {
    // Six headers need 138 pixels; in a 60-pixel bar header 2 (46..69) runs past the bottom.
    const BarState bar = ServiceBarAt(Size{300, 60});
    EXPECT_EQ(bar.HitTest(Point{150, 59}), HeaderElement(2));
    EXPECT_EQ(bar.HitTest(Point{150, 60}), kNothing);
    EXPECT_EQ(bar.HitTest(Point{150, 100}), kNothing);
}

}  // namespace
}  // namespace servicebar::core
