#pragma once
// The launcher's bar at its own size, 300 x 485, with folder 0 open (see the
// layout tests), and the places in it that the tests point at.

#include "servicebar/core/BarState.h"
#include "servicebar/core/Content.h"
#include "servicebar/core/Geometry.h"
#include "servicebar/core/Settings.h"
#include "tests/unit/servicebar/FakeMeasure.h"

namespace servicebar::core::testing {

constexpr Point kItem0{150, 74};
constexpr Point kItem0Corner{126, 67};
constexpr Point kItem1{150, 136};
constexpr Point kBesideItem0{20, 74};
constexpr Point kBelowLastItem{150, 143};
constexpr Point kEmpty{150, 250};
constexpr Point kHeader0{150, 10};
constexpr Point kHeader1{150, 380};
constexpr Point kHeader2{150, 400};
constexpr Point kOutside{150, 600};

constexpr Rect kItem0Label{126, 67, 174, 81};
constexpr Rect kHeader1Rect{0, 370, 300, 393};

inline BarState NewBar() { return BarState(ServiceContent(), ServiceSettings(), Size{300, 485}, Measurer()); }

}  // namespace servicebar::core::testing
