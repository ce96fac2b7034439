#pragma once
// The explicit list of image operations, with their arguments described as data. Read by
// vexlane-cli, the generic tests and the benchmarks. Explicit on purpose: self-registering statics
// in a static library are dropped by the linker.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/image.h"

namespace vx::imageops {

enum class ArgKind {
    Int,     ///< decimal integer
    Real,    ///< decimal real
    Bool,    ///< 0 or 1
    Colour,  ///< R,G,B, or -1 for the view's background colour
};

struct ArgSpec {
    const char* name;
    ArgKind kind;
    double def = 0;  ///< default used by generic tests and benchmarks ("no crash with default arguments")
};

struct ArgValue {
    long long i = 0;
    double d = 0;
    bool b = false;
    Bgr colour{};
    bool isBackground = false;  ///< -1 given for a colour
};

struct OpContext {
    Bgr background = rgb(128, 128, 128);  ///< the view's background colour
};

using OpFn = void (*)(Image&, const std::vector<ArgValue>&, const OpContext&);

struct OpInfo {
    const char* name;
    std::vector<ArgSpec> args;
    OpFn fn;
    bool drawsRandom = false;  ///< uses the process-wide random generator (--seed matters)
    bool serial = false;       ///< result depends on the walk; not compared across thread counts
};

// One list per group of operations, each defined beside its operations.
std::span<const OpInfo> colourOps();
std::span<const OpInfo> geometryOps();
std::span<const OpInfo> filterOps();

/// Every image operation, in group order.
std::vector<const OpInfo*> imageOps();
const OpInfo* findImageOp(std::string_view name);

/// Parse one argument from its command-line text; false when the text has the wrong form.
bool parseArg(const ArgSpec& arg, std::string_view text, ArgValue& out);
/// The default of an argument, as a value.
ArgValue defaultArg(const ArgSpec& arg);

}  // namespace vx::imageops
