#pragma once
// The explicit list of image operations, with their arguments described as data. Read by
// vexlane-cli, the generic tests and the benchmarks. Explicit on purpose: self-registering statics
// in a static library are dropped by the linker.
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/banded_picture.h"
#include "core/base/image.h"

namespace vx::imageops {

enum class ArgKind {
    Int,     ///< decimal integer
    Real,    ///< decimal real
    Bool,    ///< 0 or 1
    Colour,  ///< R,G,B, or -1 for the view's background colour
};

/// One argument: its name, kind, default and the values it accepts. A value outside them is a
/// usage error, refused before any work. The ranges keep every sensible use and leave out values
/// that would overflow or make work out of all proportion to the picture.
struct ArgSpec {
    const char* name;
    ArgKind kind;
    double def = 0;  ///< default used by generic tests and benchmarks ("no crash with default arguments")
    double min = 0, max = 0;   ///< Int and Real: the accepted range; Bool 0..1; Colour 0..255 a channel
    std::vector<int> choices;  ///< an Int that picks one of a list: its values, ascending; else empty
};

/// Argument declarations for the registry lists.
inline ArgSpec intArg(const char* name, int def, int lo, int hi) {
    return {name, ArgKind::Int, double(def), double(lo), double(hi), {}};
}
inline ArgSpec realArg(const char* name, double def, double lo, double hi) {
    return {name, ArgKind::Real, def, lo, hi, {}};
}
/// An Int that must be one of `values` (ascending).
inline ArgSpec choiceArg(const char* name, int def, std::initializer_list<int> values) {
    return {name, ArgKind::Int, double(def), double(*values.begin()), double(*(values.end() - 1)), values};
}
inline ArgSpec boolArg(const char* name, bool def) { return {name, ArgKind::Bool, def ? 1.0 : 0.0, 0, 1, {}}; }
/// `def` is a colour value 0x00BBGGRR, or -1 for the view's background.
inline ArgSpec colourArg(const char* name, double def) { return {name, ArgKind::Colour, def, 0, 255, {}}; }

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
/// The operation's result made a band of rows at a time (the same bytes as OpFn), for a writer that
/// takes rows as they come; null, with the picture untouched, where only OpFn applies.
using BandedOpFn = std::unique_ptr<BandedPicture> (*)(Image&, const std::vector<ArgValue>&, const OpContext&);

struct OpInfo {
    const char* name;
    std::vector<ArgSpec> args;
    OpFn fn;
    bool drawsRandom = false;  ///< uses the process-wide random generator (--seed matters)
    bool serial = false;       ///< result depends on the walk; not compared across thread counts
    /// Each pixel of a 24-bit picture comes from the same pixel alone (no statistics of the picture,
    /// no position): any band of rows can be done by itself.
    bool rowLocal = false;
    BandedOpFn banded = nullptr;
};

// One list per group of operations, each defined beside its operations.
std::span<const OpInfo> colourOps();
std::span<const OpInfo> geometryOps();
std::span<const OpInfo> filterOps();

/// Every image operation, in group order.
std::vector<const OpInfo*> imageOps();
const OpInfo* findImageOp(std::string_view name);

/// Parse one argument from its command-line text: an empty string when it has the right form and
/// lies in the argument's range, else the reason ("must be int, got 'x'", "must be from -180 to
/// 180, got '999'"), which starts with the argument's name.
std::string readArg(const ArgSpec& arg, std::string_view text, ArgValue& out);
/// readArg without the reason.
bool parseArg(const ArgSpec& arg, std::string_view text, ArgValue& out);
/// Whether a parsed value lies in the argument's range (and is one of its choices).
bool inRange(const ArgSpec& arg, const ArgValue& v);
/// The accepted values as text: "-180..180", "0|1|2|10", "0|1", "R,G,B|-1".
std::string rangeText(const ArgSpec& arg);
/// The default of an argument, as a value.
ArgValue defaultArg(const ArgSpec& arg);

/// The most pixels an operation may make: the limit the picture readers hold files to.
inline constexpr uint64_t kMaxResultPixels = uint64_t(1) << 28;
/// Throws std::out_of_range (a usage error on the command line) when a width x height result would
/// exceed kMaxResultPixels. Called with the size an operation's arguments ask for, before it
/// allocates anything.
void requireResultSize(long long width, long long height);

}  // namespace vx::imageops
