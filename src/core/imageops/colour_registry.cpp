#include "registry.h"

namespace vx::imageops {

std::span<const OpInfo> colourOps() { return {}; }

}  // namespace vx::imageops
