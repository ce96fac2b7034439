#include "registry.h"

namespace vx::imageops {

std::span<const OpInfo> geometryOps() { return {}; }

}  // namespace vx::imageops
