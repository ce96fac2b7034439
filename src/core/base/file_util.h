#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vx {

/// Write bytes to a temporary file in the target's folder and rename it over the target only
/// when complete, so a failed write leaves an existing file intact. False on any failure, with
/// the cause (the system's own words, and which step failed) in `whyNot` when given.
///
/// Overwriting keeps what the user had:
/// - a symbolic link is followed, and the file it names is written (the link stays a link);
/// - the old file's permission bits, and its owner and group where the system allows, are kept;
/// - a file with more than one hard link, or whose owner the new file could not be given, is
///   written in place after the complete temporary copy exists (space is reserved first, so a
///   full disk fails before the old bytes are touched): every name keeps seeing one file;
/// - a file this process may not write is refused, and so is one whose owner-write bit is clear
///   (what its owner would be refused), so running as root does not replace read-only files;
/// - something that is not a regular file (a folder, a device, a pipe) is refused.
/// The temporary name is short and fixed in length, so any name the system allows can be written.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* whyNot = nullptr);

/// Whole file into a string; false when it cannot be read or holds more than `maxBytes`.
bool readFileBytes(const std::string& path, std::string& out, size_t maxBytes = SIZE_MAX);

/// Lower-cased extension without the dot ("photo.JPG" -> "jpg"); empty when there is none.
std::string lowerExtension(const std::string& path);

}  // namespace vx
