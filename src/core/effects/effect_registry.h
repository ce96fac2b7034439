#pragma once
// The effect routines that vexlane-cli op runs by name, described like the image operations.
#include <span>
#include <vector>

#include "core/imageops/registry.h"

namespace vx::effects {

// One list per group of routines, each defined beside its routines.
std::span<const imageops::OpInfo> overlayOps();      // overlay-picture effects (need a program folder with data)
std::span<const imageops::OpInfo> drawingOps();      // drawing and graphic-art effects
std::span<const imageops::OpInfo> combinationOps();  // combination and multi-photo effects
std::span<const imageops::OpInfo> cellOps();         // mosaic and cubism

/// Every effect routine, in group order.
std::vector<const imageops::OpInfo*> effectOps();

}  // namespace vx::effects
