#pragma once
// Option values that every command of vexlane-cli reads the same way.
#include <cstdint>
#include <optional>
#include <string>

namespace vx::cli {

/// `--threads N`: 1..kMaxThreads.
inline constexpr int kMaxThreads = 1024;

/// `--seed N`: any unsigned 64-bit decimal (0..18446744073709551615), the whole text, no sign;
/// nullopt for anything else. The same seed gives the same generator in `op` and `effect`.
std::optional<uint64_t> parseSeed(const std::string& text);
/// The usage message for a text parseSeed refused.
std::string seedMessage(const std::string& text);

/// A message as one line, whatever a library or an argument put into its text: line breaks
/// become spaces.
std::string oneLine(std::string s);

}  // namespace vx::cli
