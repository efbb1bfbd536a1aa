#pragma once
// What the bar must tell a screen reader, from the rules of the platform's
// accessibility model and from what the reference model says is on screen;
// nothing here asks the bar's own reader code.

#include "servicebar/core/Layout.h"
#include "servicebar/core/ReaderModel.h"
#include "tests/fuzz/servicebar/ReferenceModel.h"

#include <cstdint>
#include <vector>

namespace barfuzz {

// The accessible children in reading order, each with its name, role,
// states, place and default action.
std::vector<servicebar::core::AccessibleChild> ExpectedChildren(const ReferenceModel& model);

bool SameStates(const servicebar::core::AccessibleStates& a, const servicebar::core::AccessibleStates& b);

// The child id of `element` among `children`: its place in reading order,
// counted from 1; 0 (the bar itself) for what is no child.
int32_t ExpectedChildId(const std::vector<servicebar::core::AccessibleChild>& children, servicebar::core::Element element);

}  // namespace barfuzz
