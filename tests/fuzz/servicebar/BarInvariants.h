#pragma once
// The rules between the bar and the platform around it, checked by the fuzz
// target next to the reference model. A broken rule prints what broke and
// aborts, which the fuzzer reports as a crash with the input that led to it.

#include "servicebar/core/ReaderModel.h"
#include "servicebar/core/BarState.h"
#include "servicebar/core/Geometry.h"

#include <optional>
#include <string>
#include <vector>

namespace barfuzz {

[[noreturn]] void Fail(const std::string& what);
inline void Require(bool ok, const char* what) {
    if (!ok) Fail(what);
}

// What the platform side holds around the bar: the mouse capture, the slide
// timer and where the pointer was seen last (none after it left).
struct Platform {
    bool captured = false;
    bool timerRunning = false;
    std::optional<servicebar::core::Point> pointer;
};

// The capture is held exactly while a press is, the timer runs exactly while a slide does.
void CheckPlatform(const servicebar::core::BarState& bar, const Platform& platform);
// Every repaint rectangle within the bar and not empty.
void CheckRepaints(const servicebar::core::BarState& bar, const servicebar::core::Reaction& r);
// What a screen reader is told between two sets of children.
void CheckAnnouncements(const std::vector<servicebar::core::AccessibleChild>& before,
                        const std::vector<servicebar::core::AccessibleChild>& after);

}  // namespace barfuzz
