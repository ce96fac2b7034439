#include "effect_registry.h"

namespace vx::effects {

std::span<const imageops::OpInfo> effectOps() { return {}; }

}  // namespace vx::effects
