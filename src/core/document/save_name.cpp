#include "save_name.h"

#include <algorithm>
#include <cctype>

namespace vx::document {

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

}  // namespace

std::string saveNameForType(const std::string& name, const FileType& chosen, const std::string& startName) {
    const size_t slash = name.find_last_of('/');
    const size_t dot = name.find_last_of('.');
    const bool hasSuffix = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1) &&
                           dot + 1 < name.size();
    std::string stem = name;
    if (hasSuffix) {
        const std::string ext = lower(name.substr(dot + 1));
        for (const char* e : chosen.extensions)
            if (ext == e) return name;
        if (writeTypeForExtension(ext) || readFormatOf(ext) != PictureFormat::None) {
            // Another picture type's extension: typed anew it names the format, carried over from
            // the last save it gives way to the type chosen now. An unknown one is part of the name.
            if (name != startName) return name;
            stem = name.substr(0, dot);
        }
    } else if (!name.empty() && name.back() == '.') {
        stem.pop_back();
    }
    stem.append(".").append(chosen.extensions.front());
    return stem;
}

}  // namespace vx::document
