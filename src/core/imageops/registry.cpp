#include "registry.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vx::imageops {

std::vector<const OpInfo*> imageOps() {
    std::vector<const OpInfo*> all;
    for (auto group : {colourOps(), geometryOps(), filterOps()})
        for (const OpInfo& op : group) all.push_back(&op);
    return all;
}

const OpInfo* findImageOp(std::string_view name) {
    for (const OpInfo* op : imageOps())
        if (name == op->name) return op;
    return nullptr;
}

namespace {

bool parseLong(std::string_view t, long long& v) {
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() && p == t.data() + t.size() && !t.empty();
}

bool parseDouble(std::string_view t, double& v) {
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    if (t.empty()) return false;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() && p == t.data() + t.size() && std::isfinite(v);
}

}  // namespace

bool parseArg(const ArgSpec& arg, std::string_view text, ArgValue& out) {
    out = ArgValue{};
    switch (arg.kind) {
        case ArgKind::Int: {
            long long v;
            if (!parseLong(text, v) || v < -2147483648LL || v > 2147483647LL) return false;
            out.i = v;
            out.d = double(v);
            return true;
        }
        case ArgKind::Real: {
            double v;
            if (!parseDouble(text, v)) return false;
            out.d = v;
            out.i = static_cast<long long>(v);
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

ArgValue defaultArg(const ArgSpec& arg) {
    ArgValue v;
    v.d = arg.def;
    v.i = static_cast<long long>(arg.def);
    v.b = arg.def != 0;
    if (arg.kind == ArgKind::Colour) {
        if (arg.def < 0) v.isBackground = true;
        else v.colour = ColorToTriple(static_cast<Color>(arg.def));
    }
    return v;
}

}  // namespace vx::imageops
