#include "effect_registry.h"

namespace vx::effects {

std::span<const imageops::OpInfo> drawingOps() { return {}; }

}  // namespace vx::effects
