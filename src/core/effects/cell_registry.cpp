#include "effect_registry.h"

namespace vx::effects {

std::span<const imageops::OpInfo> cellOps() { return {}; }

}  // namespace vx::effects
