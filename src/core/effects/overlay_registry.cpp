#include "effect_registry.h"

namespace vx::effects {

std::span<const imageops::OpInfo> overlayOps() { return {}; }

}  // namespace vx::effects
