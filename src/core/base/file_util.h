#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vx {

/// Write bytes to a temporary file in the target's folder and rename it over the target only
/// when complete, so a failed write leaves an existing file intact. False on any failure.
bool writeFileAtomically(const std::string& path, std::string_view bytes);

/// Whole file into a string; false when it cannot be read or holds more than `maxBytes`.
bool readFileBytes(const std::string& path, std::string& out, size_t maxBytes = SIZE_MAX);

/// Lower-cased extension without the dot ("photo.JPG" -> "jpg"); empty when there is none.
std::string lowerExtension(const std::string& path);

}  // namespace vx
