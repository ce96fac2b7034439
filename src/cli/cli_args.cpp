#include "cli_args.h"

#include <charconv>

namespace vx::cli {

std::optional<uint64_t> parseSeed(const std::string& text) {
    uint64_t v = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, v);
    if (text.empty() || r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return v;
}

std::string seedMessage(const std::string& text) {
    return "--seed needs a whole number from 0 to 18446744073709551615, got '" + text + "'";
}

std::string oneLine(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    return s;
}

}  // namespace vx::cli
