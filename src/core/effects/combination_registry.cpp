#include "effect_registry.h"

namespace vx::effects {

std::span<const imageops::OpInfo> combinationOps() { return {}; }

}  // namespace vx::effects
