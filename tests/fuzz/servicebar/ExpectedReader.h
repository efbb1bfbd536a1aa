#pragma once
// What the bar must tell a screen reader, from the reference model: one child
// per header and per item of the folder shown, in the order the eye meets
// them, each with the name, states and place that the painting shows.

#include "servicebar/core/Layout.h"
#include "servicebar/core/ReaderModel.h"
#include "tests/fuzz/servicebar/ReferenceModel.h"

#include <cstdint>
#include <vector>

namespace barfuzz {

std::vector<servicebar::core::AccessibleChild> ExpectedChildren(const ReferenceModel& model);

bool SameStates(const servicebar::core::AccessibleStates& a, const servicebar::core::AccessibleStates& b);

// The child id (from 1) of `element` among `children`, or 0 for the bar itself.
int32_t ExpectedChildId(const std::vector<servicebar::core::AccessibleChild>& children, servicebar::core::Element element);

}  // namespace barfuzz
