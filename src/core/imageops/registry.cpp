/*
 * Gathers the three groups of operations into one list, and turns argument text into checked
 * values. Reading goes in two stages: the form of the text is parsed first, then the value is held
 * against its range or choices, and an empty reason means success. The same argument description
 * also yields the range text and the default value, so the messages and the checks draw on one
 * source. A separate guard refuses result sizes over the pixel limit.
 */
#include "registry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "core/base/arith.h"

namespace vx::imageops {

// The spans are views, so the pointers lead to the entries in each group's own list and not to a
// copy made here.
std::vector<const OpInfo*> imageOps() {
    std::vector<const OpInfo*> all;
    for (auto group : {colourOps(), geometryOps(), filterOps()})
        for (const OpInfo& op : group) all.push_back(&op);
    return all;
}

// Builds the whole list for each lookup and scans it in group order, so with two equal names the
// first wins. The pointer stays good after the temporary vector is gone. An unknown name gives
// null.
const OpInfo* findImageOp(std::string_view name) {
    for (const OpInfo* op : imageOps())
        if (name == op->name) return op;
    return nullptr;
}

namespace {

// from_chars takes no leading plus, so one is stripped here. Text left over ("12x", "1.5"), an
// overflow and an empty string all give false.
bool parseLong(std::string_view t, long long& v) {
    if (!t.empty() && t.front() == '+') {
        t.remove_prefix(1);
        if (!t.empty() && t.front() == '-') return false;  // "+-5" is no number
    }
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() && p == t.data() + t.size() && !t.empty();
}

bool parseDouble(std::string_view t, double& v) {
    if (!t.empty() && t.front() == '+') {
        t.remove_prefix(1);
        if (!t.empty() && t.front() == '-') return false;
    }
    if (t.empty()) return false;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // from_chars also reads "inf" and "nan" as valid numbers; isfinite turns them away.
    return ec == std::errc() && p == t.data() + t.size() && std::isfinite(v);
}

}  // namespace

namespace {

const char* formText(ArgKind k) {
    switch (k) {
        case ArgKind::Int: return "int";
        case ArgKind::Real: return "real";
        case ArgKind::Bool: return "0|1";
        case ArgKind::Colour: return "R,G,B|-1";
    }
    return "?";
}

// Decimal text of a range bound, whole numbers without an exponent ("-180", "0.5", "1000000").
std::string number(double v) {
    // Below 1e15 the cast to long long is exact. Other values take the shortest text that reads
    // back as the same double, which fits in 32 characters.
    if (v == std::trunc(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Only the form: a whole decimal integer, a finite real, 0/1, R,G,B or -1.
bool parseForm(const ArgSpec& arg, std::string_view text, ArgValue& out) {
    // Cleared first, so a failed parse leaves a default value and nothing from an earlier
    // argument.
    out = ArgValue{};
    switch (arg.kind) {
        case ArgKind::Int: {
            long long v;
            if (!parseLong(text, v)) return false;
            out.i = v;
            out.d = double(v);
            return true;
        }
        case ArgKind::Real: {
            double v;
            if (!parseDouble(text, v)) return false;
            out.d = v;
            out.i = truncFits(v) ? static_cast<long long>(v) : 0;  // only kept where it fits
            return true;
        }
        case ArgKind::Bool:
            if (text == "0" || text == "1") {
                out.b = text == "1";
                out.i = out.b;
                return true;
            }
            return false;
        case ArgKind::Colour: {
            if (text == "-1") {
                out.isBackground = true;
                return true;
            }
            long long c[3];
            size_t start = 0;
            for (int k = 0; k < 3; ++k) {
                const size_t comma = text.find(',', start);
                // The first two parts must end at a comma and the third must not: "1,2" fails at k
                // = 1, "1,2,3,4" at k = 2.
                if ((k < 2) != (comma != std::string_view::npos)) return false;
                const std::string_view part = text.substr(start, k < 2 ? comma - start : std::string_view::npos);
                if (!parseLong(part, c[k]) || c[k] < 0 || c[k] > 255) return false;
                start = comma + 1;
            }
            out.colour = rgb(int(c[0]), int(c[1]), int(c[2]));
            return true;
        }
    }
    return false;
}

}  // namespace

bool inRange(const ArgSpec& arg, const ArgValue& v) {
    switch (arg.kind) {
        case ArgKind::Int:
            // A choice list replaces min and max: with 0, 1, 2 and 10 allowed, 5 is refused
            // although it lies between the ends.
            if (!arg.choices.empty())
                return std::find(arg.choices.begin(), arg.choices.end(), v.i) != arg.choices.end();
            return double(v.i) >= arg.min && double(v.i) <= arg.max;
        case ArgKind::Real: return v.d >= arg.min && v.d <= arg.max;
        case ArgKind::Bool:
        case ArgKind::Colour: return true;  // the form is the range
    }
    return false;
}

std::string rangeText(const ArgSpec& arg) {
    if (arg.kind == ArgKind::Bool || arg.kind == ArgKind::Colour) return formText(arg.kind);
    if (!arg.choices.empty()) {
        std::string s;
        for (int c : arg.choices) {
            if (!s.empty()) s += '|';
            s += std::to_string(c);
        }
        return s;
    }
    return number(arg.min) + ".." + number(arg.max);
}

// When the form is right but the range is not, `out` still holds the parsed value, so callers must
// go by the returned text.
std::string readArg(const ArgSpec& arg, std::string_view text, ArgValue& out) {
    const std::string got = ", got '" + std::string(text) + "'";
    if (!parseForm(arg, text, out)) return std::string(arg.name) + " must be " + formText(arg.kind) + got;
    if (inRange(arg, out)) return {};
    if (!arg.choices.empty()) {
        std::string list;
        for (int c : arg.choices) {
            if (!list.empty()) list += ", ";
            list += std::to_string(c);
        }
        return std::string(arg.name) + " must be one of " + list + got;
    }
    return std::string(arg.name) + " must be from " + number(arg.min) + " to " + number(arg.max) + got;
}

bool parseArg(const ArgSpec& arg, std::string_view text, ArgValue& out) { return readArg(arg, text, out).empty(); }

void requireResultSize(long long width, long long height) {
    // Each side first, so the product cannot wrap.
    if (width > 0 && height > 0 && uint64_t(width) <= kMaxResultPixels && uint64_t(height) <= kMaxResultPixels &&
        uint64_t(width) * uint64_t(height) <= kMaxResultPixels)
        return;
    throw std::out_of_range("the arguments ask for a " + std::to_string(width) + " x " + std::to_string(height) +
                            " picture, more than the limit of " + std::to_string(kMaxResultPixels) + " pixels");
}

// The default is not run through inRange. For a colour, a negative value means the background, and
// 255 (0x0000FF) means pure red, as red is the low byte.
ArgValue defaultArg(const ArgSpec& arg) {
    ArgValue v;
    v.d = arg.def;
    v.i = truncFits(arg.def) ? static_cast<long long>(arg.def) : 0;
    v.b = arg.def != 0;
    if (arg.kind == ArgKind::Colour) {
        if (arg.def < 0) v.isBackground = true;
        else v.colour = ColorToTriple(static_cast<Color>(arg.def));
    }
    return v;
}

}  // namespace vx::imageops
