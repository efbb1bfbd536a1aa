/*
 * Checks the rules that tie the bar's state to the platform around it, to its repaint requests and
 * to what screen readers are told. Each check goes through Require, which on a false condition
 * calls Fail; Fail prints the broken rule to stderr and aborts, so the fuzzer keeps the input that
 * led there. The checks share no state and take everything they compare as arguments.
 */
#include "tests/fuzz/servicebar/BarInvariants.h"

#include "servicebar/core/ReaderModel.h"
#include "tests/fuzz/servicebar/ExpectedLayout.h"
#include "tests/fuzz/servicebar/ExpectedReader.h"
#include "tests/fuzz/servicebar/OracleFigures.h"

#include <cstdio>
#include <cstdlib>

namespace barfuzz {

using namespace servicebar::core;

namespace {

// Rectangles are half-open, so every edge compares inclusively: a rectangle equal to the bar still
// counts as inside.
bool Within(const Rect& inner, const Rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

}  // namespace

void Fail(const std::string& what) {
    std::fprintf(stderr, "bar rule broken: %s\n", what.c_str());
    std::abort();
}

void CheckPlatform(const BarState& bar, const Platform& platform) {
    // The capture must be held exactly when some element is pressed, that is, when Pressed is not
    // Nothing.
    Require(platform.captured == !figures::Same(bar.Pressed(), figures::Nothing()), "the capture is held exactly while a press is");
    Require(platform.timerRunning == bar.Slide().has_value(), "the slide timer runs exactly while a slide does");
}

void CheckRepaints(const BarState& bar, const Reaction& r) {
    for (const Rect& rect : r.repaint) {
        Require(!Blank(rect), "no empty repaint rectangle");
        if (!Within(rect, Rect{0, 0, bar.BarSize().width, bar.BarSize().height})) {
            // Fail is called directly here, not through Require, because the message carries the
            // offending coordinates and the bar size.
            Fail("every repaint rectangle lies inside the bar: " + std::to_string(rect.left) + "," +
                 std::to_string(rect.top) + "," + std::to_string(rect.right) + "," + std::to_string(rect.bottom) +
                 " in " + std::to_string(bar.BarSize().width) + " x " + std::to_string(bar.BarSize().height));
        }
    }
}

void CheckAnnouncements(const std::vector<AccessibleChild>& before, const std::vector<AccessibleChild>& after) {
    const std::vector<Announcement> said = AnnouncementsBetween(before, after);
    bool sameChildren = before.size() == after.size();
    bool sameStates = true;
    // The loop stops at the first mismatched pair, so states are compared only while the children
    // line up.
    for (size_t i = 0; sameChildren && i < after.size(); ++i) {
        sameChildren = figures::Same(before[i].element, after[i].element) && before[i].folder == after[i].folder;
        sameStates = sameStates && SameStates(before[i].states, after[i].states);
    }
    if (!sameChildren) {
        // When the children differ in count, element or folder, the first announcement must be a
        // Reorder, and nothing further is checked.
        Require(!said.empty() && said.front().kind == AnnouncementKind::Reorder,
                "a changed set of children is announced first");
        return;
    }
    Require(said.empty() == sameStates, "readers hear of a change exactly when a child's states changed");
    for (const Announcement& a : said) {
        Require(a.kind != AnnouncementKind::Reorder, "the same children are not reordered");
        // Children are numbered from 1 in reading order.
        Require(a.childId >= 1 && static_cast<size_t>(a.childId) <= after.size(), "announcements name children");
        // Child ids count from 1, so a childId of 3 names after[2].
        if (a.kind == AnnouncementKind::Selection)
            Require(after[static_cast<size_t>(a.childId) - 1].states.selected, "a selection names the selected item");
    }
}

}  // namespace barfuzz
