/*
 * Tests the folder slide of BarState. A header click starts a slide, and each SlideTick moves it
 * by slideStep pixels until the headers between the two folders have travelled the item area's
 * height; only then does the new folder open. The tests drive the bar only through Press, Release,
 * Move, Leave, ActivateHeader and SlideTick. They then check Slide(), the View() geometry, and
 * each returned Reaction's timer request, repaint rectangles and events. The helpers build a 300 x
 * 485 bar with six 23-pixel headers and click a header at its current centre, so a click follows a
 * header that is mid-slide.
 */
#include "servicebar/core/BarState.h"
#include "servicebar/core/Content.h"
#include "tests/unit/servicebar/FakeMeasure.h"

#include <gtest/gtest.h>

#include <vector>

namespace servicebar::core {
namespace {

constexpr Size kBar{300, 485};
constexpr int kDistance = 347;  // the item area's height: 485 - 6 * 23

// slideStep defaults to 30 pixels per tick; content and the other settings come from
// ServiceContent and ServiceSettings, measured by the test measurer.
BarState NewBar(int slideStep = 30) {
    BarSettings settings = ServiceSettings();
    settings.slideStep = slideStep;
    return BarState(ServiceContent(), settings, kBar, testing::Measurer());
}

Point HeaderPoint(const BarState& bar, int32_t folder) {
    // at() throws std::out_of_range for a folder with no header instead of reading past the
    // vector; the rect comes from the current view, so a sliding header is hit where it is drawn
    // now.
    const Rect r = bar.View().headers.at(static_cast<size_t>(folder));
    return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A press and release at the same point make one click; only the Release's Reaction is returned,
// and it is where these tests read header-click events and timer requests.
Reaction ClickHeader(BarState& bar, int32_t folder) {
    const Point p = HeaderPoint(bar, folder);
    bar.Press(p);
    return bar.Release(p);
}

// The item index of -1 marks an event about a folder rather than an item.
BarEvent Opened(int32_t folder) { return BarEvent{BarEventKind::FolderOpened, folder, -1}; }

TEST(Slide, HeaderClickStartsASlideThatTheTimerSteps) {
    BarState bar = NewBar();
    const Reaction start = ClickHeader(bar, 5);
    EXPECT_EQ(start.slideTimer, TimerRequest::Start);
    EXPECT_EQ(start.events, (std::vector<BarEvent>{BarEvent{BarEventKind::FolderHeaderClicked, 5, -1}}));
    ASSERT_TRUE(bar.Slide());
    EXPECT_EQ(bar.Slide()->from, 0);
    EXPECT_EQ(bar.Slide()->to, 5);
    EXPECT_EQ(bar.Slide()->offset, 0);
    EXPECT_EQ(bar.OpenFolder(), 0) << "the new folder opens when the slide lands";
    // While the slide runs, the item area does not take the mouse; see
    // ItemsDoNotAnswerTheMouseWhileSliding.
    EXPECT_FALSE(bar.View().itemsLive);
}

TEST(Slide, MovesTheHeadersBetweenTheFoldersInThirtyPixelSteps) {
    const struct {
        int32_t from;
        int32_t to;
    } cases[] = {{0, 5}, {0, 2}, {5, 0}, {4, 1}};
    for (const auto& c : cases) {
        // The pair is traced as one two-digit number, e.g. 41 for a slide from folder 4 to folder
        // 1.
        SCOPED_TRACE(c.from * 10 + c.to);
        BarState bar = NewBar();
        // The bar opens with folder 0, so starting from another folder first needs a full slide
        // there.
        if (c.from != 0) {
            ClickHeader(bar, c.from);
            while (bar.Slide()) bar.SlideTick();
        }
        const std::vector<Rect> before = bar.View().headers;
        ClickHeader(bar, c.to);
        // Opening a later folder moves the headers in between upward, towards smaller y; e.g. 0 to
        // 5 moves headers 1 to 5 up.
        const int direction = c.to > c.from ? -1 : 1;
        const int32_t low = std::min(c.from, c.to);
        const int32_t high = std::max(c.from, c.to);

        // Steps 1 to 11 keep the slide going because 11 * 30 = 330 < 347; the twelfth tick lands
        // it.
        for (int step = 1; step * 30 < kDistance; ++step) {
            const Reaction tick = bar.SlideTick();
            ASSERT_TRUE(bar.Slide());
            EXPECT_EQ(bar.Slide()->offset, step * 30);
            EXPECT_EQ(tick.slideTimer, TimerRequest::Keep);
            EXPECT_TRUE(tick.events.empty());
            EXPECT_FALSE(tick.repaintAll);
            // Only the stretch between the still headers is repainted.
            const Rect region{0, before[static_cast<size_t>(low)].bottom, 300,
                              high + 1 < 6 ? before[static_cast<size_t>(high) + 1].top : 485};
            // For 0 to 5 the region is 23..485, from header 0's bottom down to the bar's bottom,
            // because no header follows header 5.
            ASSERT_FALSE(tick.repaint.empty());
            EXPECT_EQ(tick.repaint[0], region);
            for (const Rect& r : tick.repaint) EXPECT_EQ(Intersect(r, region), r);
            for (int32_t i = 0; i < 6; ++i) {
                // The headers after the lower folder, up to and including the higher one, move;
                // e.g. 4 to 1 moves headers 2, 3 and 4 down.
                const bool moves = i > low && i <= high;
                const Rect& was = before[static_cast<size_t>(i)];
                EXPECT_EQ(bar.View().headers[static_cast<size_t>(i)].top, was.top + (moves ? direction * step * 30 : 0))
                    << "header " << i << " step " << step;
            }
            EXPECT_EQ(bar.OpenFolder(), c.from);
        }

        const Reaction last = bar.SlideTick();
        EXPECT_FALSE(bar.Slide());
        EXPECT_EQ(bar.OpenFolder(), c.to);
        EXPECT_TRUE(last.repaintAll);
        EXPECT_EQ(last.slideTimer, TimerRequest::Stop);
        EXPECT_EQ(last.events, std::vector<BarEvent>{Opened(c.to)});
        for (int32_t i = 0; i < 6; ++i) {
            // StillHeaderRect gives the resting layout, so the last tick must snap the headers
            // exactly to it rather than to a multiple of 30.
            EXPECT_EQ(bar.View().headers[static_cast<size_t>(i)], StillHeaderRect(kBar, 6, 23, c.to, i));
        }
    }
}

TEST(Slide, TwelveTicksOpenFolderFiveFromFolderZero) {
    BarState bar = NewBar();
    ClickHeader(bar, 5);
    int ticks = 0;
    while (bar.Slide()) {
        bar.SlideTick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 12);  // eleven 30-pixel steps and a last one of 17
    // Header 5 lands at 5 * 23 = 115, and the item area fills the rest of the bar down to 485.
    EXPECT_EQ(bar.View().headers[5], (Rect{0, 115, 300, 138}));
    EXPECT_EQ(bar.View().itemArea, (Rect{0, 138, 300, 485}));
}

TEST(Slide, LandingShowsTheNewFolderFromItsFirstItemWithNothingSelected) {
    BarState bar = NewBar();
    // The point (150, 136) is folder 0's item 1, so this click selects it.
    bar.Press(Point{150, 136});
    bar.Release(Point{150, 136});
    ASSERT_EQ(bar.SelectedItem(), 1);
    ClickHeader(bar, 1);
    EXPECT_EQ(bar.SelectedItem(), 1) << "the closing folder keeps its look while it slides";
    while (bar.Slide()) bar.SlideTick();
    EXPECT_EQ(bar.OpenFolder(), 1);
    EXPECT_EQ(bar.SelectedItem(), -1);
    EXPECT_EQ(bar.FirstItem(), 0);
    EXPECT_EQ(bar.Hot(), kNothing);

    ClickHeader(bar, 0);
    while (bar.Slide()) bar.SlideTick();
    EXPECT_EQ(bar.SelectedItem(), -1) << "coming back does not bring the old selection back";
    EXPECT_EQ(bar.LookOfItem(1), ItemLook::Normal);
}

TEST(Slide, ItemsDoNotAnswerTheMouseWhileSliding) {
    BarState bar = NewBar();
    ClickHeader(bar, 5);
    bar.SlideTick();
    // This point lies on folder 0's item 0 before the slide starts.
    const Point item0{150, 74};
    EXPECT_EQ(bar.HitTest(item0), kNothing);
    const Reaction press = bar.Press(item0);
    EXPECT_EQ(press.capture, CaptureRequest::Keep);
    EXPECT_TRUE(bar.Release(item0).events.empty());
    // An empty repaint list shows that no hover highlight is drawn for the item.
    EXPECT_EQ(bar.Move(item0).repaint.size(), 0u);
}

TEST(Slide, ClickOnAnotherHeaderLandsTheSlideThenStartsTheNextOne) {
    BarState bar = NewBar();
    ClickHeader(bar, 5);
    bar.SlideTick();
    bar.SlideTick();
    bar.SlideTick();
    // Header 3 is on its way up; clicking it lands the slide on folder 5 first.
    const Reaction click = ClickHeader(bar, 3);
    // The click's events list the header click before the landing of the interrupted slide.
    EXPECT_EQ(click.events,
              (std::vector<BarEvent>{BarEvent{BarEventKind::FolderHeaderClicked, 3, -1}, Opened(5)}));
    EXPECT_EQ(click.slideTimer, TimerRequest::Start);
    EXPECT_TRUE(click.repaintAll);
    EXPECT_EQ(bar.OpenFolder(), 5);
    ASSERT_TRUE(bar.Slide());
    EXPECT_EQ(bar.Slide()->from, 5);
    EXPECT_EQ(bar.Slide()->to, 3);
    EXPECT_EQ(bar.Slide()->offset, 0);
    while (bar.Slide()) bar.SlideTick();
    EXPECT_EQ(bar.OpenFolder(), 3);
    // With folder 3 open, headers 0 to 3 take 4 * 23 = 92 pixels at the top and headers 4 and 5
    // take 46 at the bottom, leaving 92..439.
    EXPECT_EQ(bar.View().itemArea, (Rect{0, 92, 300, 439}));
}

TEST(Slide, ClickOnTheOpenFoldersOwnHeaderDuringASlideSlidesBack) {
    BarState bar = NewBar();
    ClickHeader(bar, 2);
    bar.SlideTick();
    // Header 0 never moves in a slide from folder 0; clicking it lands the slide on folder 2 first
    // and then starts a slide back to 0.
    ClickHeader(bar, 0);
    EXPECT_EQ(bar.OpenFolder(), 2);
    ASSERT_TRUE(bar.Slide());
    EXPECT_EQ(bar.Slide()->to, 0);
    while (bar.Slide()) bar.SlideTick();
    EXPECT_EQ(bar.OpenFolder(), 0);
}

TEST(Slide, ClickOnTheTargetHeaderLetsTheSlideGoOn) {
    BarState bar = NewBar();
    ClickHeader(bar, 5);
    bar.SlideTick();
    bar.SlideTick();
    // Header 5 is already the target, so the click leaves the offset at 60 and keeps the timer
    // running instead of restarting it.
    const Reaction click = ClickHeader(bar, 5);
    EXPECT_EQ(click.events, (std::vector<BarEvent>{BarEvent{BarEventKind::FolderHeaderClicked, 5, -1}}));
    EXPECT_EQ(click.slideTimer, TimerRequest::Keep);
    ASSERT_TRUE(bar.Slide());
    EXPECT_EQ(bar.Slide()->offset, 60);
}

TEST(Slide, HeaderHeldWhileTheSlideEndsKeepsTheBarConsistent) {
    BarState bar = NewBar();
    ClickHeader(bar, 5);
    // Header 0 stays at the top for the whole slide to folder 5, so this point stays on it while
    // the button is held.
    const Point p = HeaderPoint(bar, 0);
    bar.Press(p);
    while (bar.Slide()) bar.SlideTick();
    EXPECT_EQ(bar.LookOfHeader(0), HeaderLook::Pressed);
    // Releasing on the held header counts as a click, so it starts a slide from folder 5 back to
    // folder 0.
    const Reaction release = bar.Release(p);
    EXPECT_EQ(release.capture, CaptureRequest::Release);
    ASSERT_TRUE(bar.Slide());
    EXPECT_EQ(bar.Slide()->to, 0);
}

TEST(Slide, HoverFollowsTheHeadersPassingUnderARestingPointer) {
    BarState bar = NewBar();
    ClickHeader(bar, 5);
    const Point resting{150, 300};
    // At y = 300 the pointer rests below folder 0's items, so nothing is hot before the headers
    // arrive.
    bar.Move(resting);
    EXPECT_EQ(bar.Hot(), kNothing);
    for (int step = 1; step <= 3; ++step) bar.SlideTick();
    // Header 1 started at 370 and is now at 280..303.
    EXPECT_EQ(bar.Hot(), HeaderElement(1));
    EXPECT_EQ(bar.LookOfHeader(1), HeaderLook::Hover);
}

TEST(Slide, LeaveDuringASlideChangesNothingButTheHighlight) {
    BarState bar = NewBar();
    ClickHeader(bar, 5);
    bar.SlideTick();
    bar.Leave();
    ASSERT_TRUE(bar.Slide());
    EXPECT_EQ(bar.Slide()->offset, 30);
    while (bar.Slide()) bar.SlideTick();
    EXPECT_EQ(bar.OpenFolder(), 5);
}

TEST(Slide, AnItemHeldWhileAScreenReaderOpensAnotherFolderIsDropped) {
    // Item 0 of folder 0 is held; folder 1's item 0 lands at 90..104.
    BarState bar = NewBar();
    bar.Press(Point{150, 74});
    // ActivateHeader opens folder 1 the way a screen reader's default action does, while the mouse
    // still holds item 0.
    bar.ActivateHeader(1);
    Reaction landing;
    while (bar.Slide()) landing = bar.SlideTick();
    EXPECT_EQ(bar.Pressed(), kNothing);
    EXPECT_EQ(landing.capture, CaptureRequest::Release);
    EXPECT_EQ(bar.LookOfItem(0), ItemLook::Normal);
    const Point folder1Item0{150, 97};
    ASSERT_EQ(bar.HitTest(folder1Item0), ItemElement(0));
    bar.Move(folder1Item0);
    EXPECT_TRUE(bar.Release(folder1Item0).events.empty()) << "that item was never pressed";
    EXPECT_EQ(bar.SelectedItem(), -1);
}

TEST(Slide, TheNewFoldersLabelUnderAStillPointerLightsUpWhereALabelWasJustClicked) {
    // Three-line labels (42 pixels high): folder 0's first lies at 67..109,
    // folder 1's at 90..132, so one still point is over both.
    const std::u16string tall(60, u'x');
    // Each of the two folders holds one item whose 60-character label wraps to three lines.
    const BarContent content{BarFolder{u"a", u"a", {BarItem{tall, tall}}},
                             BarFolder{u"b", u"b", {BarItem{tall, tall}}}};
    BarState bar(content, ServiceSettings(), kBar, testing::Measurer());
    const Point p{150, 100};
    bar.Press(p);
    bar.Release(p);
    ASSERT_EQ(bar.LookOfItem(0), ItemLook::Selected);
    bar.ActivateHeader(1);
    while (bar.Slide()) bar.SlideTick();
    ASSERT_EQ(bar.HitTest(p), ItemElement(0));
    // The look is Hover, not Selected: landing clears the selection, and the still pointer over
    // the new item makes it hot without any move.
    EXPECT_EQ(bar.LookOfItem(0), ItemLook::Hover);
}

TEST(Slide, StepZeroSwitchesAtOnce) {
    // A step of zero means no slide at all, so the click's own Reaction opens folder 4.
    BarState bar = NewBar(0);
    const Reaction click = ClickHeader(bar, 4);
    EXPECT_FALSE(bar.Slide());
    EXPECT_EQ(bar.OpenFolder(), 4);
    EXPECT_TRUE(click.repaintAll);
    EXPECT_EQ(click.slideTimer, TimerRequest::Stop);
    EXPECT_EQ(click.events.back(), Opened(4));
}

TEST(Slide, AOnePixelStepStillSlides) {
    BarState bar = NewBar(1);
    const Reaction click = ClickHeader(bar, 1);
    EXPECT_EQ(click.slideTimer, TimerRequest::Start);
    bar.SlideTick();
    ASSERT_TRUE(bar.Slide());
    EXPECT_EQ(bar.Slide()->offset, 1);
    // Header 1 starts at 485 - 5 * 23 = 370, and one pixel up puts it at 369.
    EXPECT_EQ(bar.View().headers[1].top, 369);
}

TEST(Slide, StrayTickStopsTheTimerAndChangesNothing) {
    BarState bar = NewBar();
    // A tick with no slide in progress must only stop the timer.
    const Reaction tick = bar.SlideTick();
    EXPECT_EQ(tick.slideTimer, TimerRequest::Stop);
    EXPECT_TRUE(tick.repaint.empty());
    EXPECT_FALSE(tick.repaintAll);
    EXPECT_TRUE(tick.events.empty());
    EXPECT_EQ(bar.OpenFolder(), 0);
}

TEST(Slide, ClosingFolderKeepsItsItemsInItsShrinkingArea) {
    BarState bar = NewBar();
    ClickHeader(bar, 1);
    bar.SlideTick();
    bar.SlideTick();
    const BarView& v = bar.View();
    EXPECT_EQ(v.itemFolder, 0);
    // After two ticks header 1 has moved from 370 to 310, and folder 0's items keep 23..310, the
    // space between header 0 and header 1.
    EXPECT_EQ(v.itemArea, (Rect{0, 23, 300, 310}));
    ASSERT_EQ(v.gaps.size(), 2u);
    // The second gap is the 60 pixels that header 1 left behind, from its bottom at 333 down to
    // header 2, which stays at 393.
    EXPECT_EQ(v.gaps[1], (Rect{0, 333, 300, 393}));
}

}  // namespace
}  // namespace servicebar::core
