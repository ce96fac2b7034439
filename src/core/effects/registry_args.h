#pragma once
// Shorthands shared by the effect registries' argument adapters.
#include <vector>

#include "core/imageops/registry.h"

namespace vx::effects::registry_args {

using imageops::ArgKind;
using imageops::ArgSpec;
using imageops::ArgValue;
using imageops::boolArg;
using imageops::choiceArg;
using imageops::colourArg;
using imageops::intArg;
using imageops::realArg;
using imageops::OpContext;
using imageops::OpInfo;
using Args = std::vector<ArgValue>;

/// Argument k as an int (the registry has already checked its form and range).
inline int I(const Args& a, size_t k) { return int(a[k].i); }

}  // namespace vx::effects::registry_args
