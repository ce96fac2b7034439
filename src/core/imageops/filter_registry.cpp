#include "registry.h"

namespace vx::imageops {

std::span<const OpInfo> filterOps() { return {}; }

}  // namespace vx::imageops
