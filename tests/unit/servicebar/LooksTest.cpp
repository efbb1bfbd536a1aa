/*
 * Tests how the bar's drawing helpers choose a pointer shape and a label colour from the bar's
 * state. The pointer tests probe single pixels of the standard bar, including those just past a
 * header's edges. One of them opens folder 2 by a click and ticks the slide until it stops, so
 * headers are checked where the move left them. The colour tests replay a short list of inputs on
 * a fresh bar through Drive, then ask for one label's colour. The colours come from a table in
 * which each key has its own colour, so a label drawn with the wrong key fails.
 */
#include "servicebar/core/Looks.h"
#include "tests/unit/servicebar/MarkedColours.h"
#include "tests/unit/servicebar/StandardBar.h"

#include <gtest/gtest.h>

#include <vector>

namespace servicebar::core {
namespace {

using namespace testing;

// In the standard bar header 0 is 0..23, header 1 370..393, the last header
// 462..485; item 0's label is 126..174 x 67..81.
TEST(Pointer, AHandOverEveryHeaderPixelAndAnArrowElsewhere) {
    // Each row gives a pixel, the shape expected there and a description that is streamed into the
    // failure message, so a failing row names itself.
    const struct {
        Point p;
        PointerShape shape;
        const char* where;
    } cases[] = {
        {{0, 0}, PointerShape::Hand, "the first pixel of the open folder's header"},
        {{299, 22}, PointerShape::Hand, "the last pixel of the open folder's header"},
        {{150, 23}, PointerShape::Arrow, "the pixel below the open folder's header"},
        {{150, 369}, PointerShape::Arrow, "the pixel above header 1"},
        {{0, 370}, PointerShape::Hand, "the first pixel of header 1"},
        {{299, 484}, PointerShape::Hand, "the last pixel of the last header"},
        {kItem0, PointerShape::Arrow, "an item's label"},
        {kItem0Corner, PointerShape::Arrow, "the first pixel of an item's label"},
        {kBesideItem0, PointerShape::Arrow, "beside a label"},
        {kEmpty, PointerShape::Arrow, "the empty item area"},
        {{150, 485}, PointerShape::Arrow, "below the bar"},
        {{300, 10}, PointerShape::Arrow, "right of a header, outside the bar"},
    };
    // One bar serves every row, since only PointerShapeAt reads it and nothing changes it between
    // rows.
    const BarState bar = NewBar();
    for (const auto& c : cases) {
        EXPECT_EQ(PointerShapeAt(bar, c.p), c.shape) << c.where;
    }
}

TEST(Pointer, AHandOverAHeaderWhereverTheFoldersHaveMovedIt) {
    BarState bar = NewBar();
    bar.Press(kHeader2);
    bar.Release(kHeader2);
    // The guard stops after 100 ticks, so a slide that never ends makes the checks below fail
    // instead of hanging the test.
    for (int guard = 0; bar.Slide() && guard < 100; ++guard) bar.SlideTick();
    // Folder 2 open: headers 1 and 2 have moved up to 23 and 46.
    EXPECT_EQ(PointerShapeAt(bar, Point{150, 30}), PointerShape::Hand);
    // With headers 23 high, header 1 now spans 23..46 and header 2 spans 46..69, so y 30 and y 50
    // each fall inside one of them.
    EXPECT_EQ(PointerShapeAt(bar, Point{150, 50}), PointerShape::Hand);
    // Header 1's old place no longer gives a hand once it has moved up.
    EXPECT_EQ(PointerShapeAt(bar, Point{150, 380}), PointerShape::Arrow);
}

// The kinds of input Drive can replay; Leave ignores its step's point.
enum class Input { Move, Press, Release, Leave };

struct Step {
    Input input;
    Point p;
};

// Feeds the steps to the bar in order and drops the Reactions; the order matters, since the hover
// and pressed looks depend on the inputs before them.
void Drive(BarState& bar, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        switch (s.input) {
        case Input::Move:
            bar.Move(s.p);
            break;
        case Input::Press:
            bar.Press(s.p);
            break;
        case Input::Release:
            bar.Release(s.p);
            break;
        case Input::Leave:
            bar.Leave();
            break;
        }
    }
}

// Every row starts from a new bar, so no hover, press or selection carries over from an earlier
// row.
TEST(TextColour, EachLabelTakesTheKeyOfItsLook) {
    const BarColours c = MarkedColours();
    const struct {
        std::vector<Step> steps;
        Element label;
        Colour expected;
        const char* what;
    } cases[] = {
        {{}, HeaderElement(0), c.crFolderSelTextColor, "the open folder's header"},
        {{}, HeaderElement(1), c.crFolderTextColor, "a closed folder's header"},
        {{{Input::Move, kHeader1}}, HeaderElement(1), c.crFolderTextHoverColor, "a header under the pointer"},
        {{{Input::Move, kHeader1}}, HeaderElement(0), c.crFolderSelTextColor, "the open header while another is lit"},
        {{{Input::Move, kHeader0}}, HeaderElement(0), c.crFolderTextHoverColor,
         "the open folder's header under the pointer"},
        {{{Input::Move, kHeader1}, {Input::Leave, {}}}, HeaderElement(1), c.crFolderTextColor,
         "a header the pointer left"},
        {{{Input::Press, kHeader2}}, HeaderElement(2), c.crFolderTextHoverColor,
         "a header held pressed, drawn as hovered"},
        {{{Input::Press, kHeader2}, {Input::Move, kEmpty}}, HeaderElement(2), c.crFolderTextColor,
         "a pressed header with the pointer off it"},
        {{{Input::Press, kItem0}, {Input::Move, kHeader1}}, HeaderElement(1), c.crFolderTextColor,
         "a header under the pointer while an item is held"},
        {{}, ItemElement(0), c.crItemTextColor, "a label at start"},
        {{{Input::Move, kItem0}}, ItemElement(0), c.crItemTextHoverColor, "a label under the pointer"},
        {{{Input::Move, kItem0}}, ItemElement(1), c.crItemTextColor, "another label meanwhile"},
        {{{Input::Press, kItem0}}, ItemElement(0), c.crItemTextHoverColor, "a label held pressed"},
        {{{Input::Press, kItem0}, {Input::Move, kEmpty}}, ItemElement(0), c.crItemTextHoverColor,
         "a label held pressed with the pointer off it"},
        {{{Input::Press, kItem1}, {Input::Release, kItem1}}, ItemElement(1), c.crItemSelTextColor,
         "the label just clicked, the pointer still on it"},
        {{{Input::Press, kItem1}, {Input::Release, kItem1}, {Input::Move, kEmpty}}, ItemElement(1),
         c.crItemSelTextColor, "the selected label"},
        {{{Input::Press, kItem1}, {Input::Release, kItem1}, {Input::Move, kEmpty}, {Input::Move, kItem1}},
         ItemElement(1), c.crItemTextHoverColor, "the selected label under the pointer again"},
        {{{Input::Press, kItem1}, {Input::Release, kItem1}}, ItemElement(0), c.crItemTextColor,
         "a label not selected"},
    };
    for (const auto& k : cases) {
        BarState bar = NewBar();
        Drive(bar, k.steps);
        // The label's kind picks the colour function; the index is a folder number for headers and
        // an item number for items.
        const Colour actual = k.label.kind == ElementKind::Header ? HeaderTextColour(bar, c, k.label.index)
                                                                   : ItemTextColour(bar, c, k.label.index);
        EXPECT_TRUE(actual == k.expected) << k.what;
    }
}

}  // namespace
}  // namespace servicebar::core
