#pragma once
// Holds the bar against the reference model after every input: its state,
// where everything lies, what points hit, how everything looks, what a
// screen reader is told, and that every change on screen was repainted.

#include "servicebar/core/BarState.h"
#include "servicebar/core/Geometry.h"
#include "tests/fuzz/servicebar/ReferenceModel.h"

#include <cstdint>
#include <vector>

namespace barfuzz {

// Everything the model says the bar must show and do now; `probe` is the
// point of the last input, whose hit is checked.
void CheckAgainstModel(const servicebar::core::BarState& bar, const ReferenceModel& model, servicebar::core::Point probe);

// The boxes whose edges tell a hit test apart: headers, labels in sight,
// arrows, the item area and the bar itself.
std::vector<servicebar::core::Rect> ProbeBoxes(const ReferenceModel& model);
// What the corners, the centre and the pixels just outside each box hit.
// The bar's hit test depends on its layout alone, so this is needed only
// when the layout changed.
void CheckEdgeHits(const servicebar::core::BarState& bar, const ReferenceModel& model,
                   const std::vector<servicebar::core::Rect>& boxes);

// One thing drawn: a header, a label, an arrow or the item area, with its
// place and look.
struct Drawn {
    servicebar::core::ElementKind kind = servicebar::core::ElementKind::None;  // None stands for the item area
    int32_t folder = -1;
    int32_t index = -1;
    servicebar::core::Rect place;
    int look = 0;
};

// What the model says is on screen now.
std::vector<Drawn> Picture(const ReferenceModel& model);

// Every element whose place or look differs between the two pictures lies,
// where it was and where it is, inside the repaint of `r`.
void CheckRepaintCovers(const std::vector<Drawn>& before, const std::vector<Drawn>& after,
                        const servicebar::core::Reaction& r);

}  // namespace barfuzz
