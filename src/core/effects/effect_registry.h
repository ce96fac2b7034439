#pragma once
// The effect routines that vexlane-cli op runs by name, described like the image operations.
#include <span>

#include "imageops/registry.h"

namespace vx::effects {

std::span<const imageops::OpInfo> effectOps();

}  // namespace vx::effects
