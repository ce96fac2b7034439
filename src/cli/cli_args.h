#pragma once
// Option values that every command of vexlane-cli reads the same way.
#include <cstdint>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "core/document/picture_io.h"

namespace vx::cli {

/// `--threads N`: 1..kMaxThreads.
inline constexpr int kMaxThreads = 1024;

/// `--seed N`: any unsigned 64-bit decimal (0..18446744073709551615), the whole text, no sign;
/// nullopt for anything else. The same seed gives the same generator in `op` and `effect`.
std::optional<uint64_t> parseSeed(const std::string& text);
/// The usage message for a text parseSeed refused.
std::string seedMessage(const std::string& text);

/// What a written JPEG gets without options: the JPEG dialogs' quality 80, no smoothing, standard
/// Huffman tables (optimised ones cost a second pass over the picture).
document::JpegParams defaultJpegParams();
/// The options of every command that writes a picture: `--quality Q` (1..100), `--smoothing S`
/// (0..100), `--optimal`. When args[i] is one of them it is read into `jp` (i then indexes its value,
/// if it has one) and true comes back; `error` says what was wrong with a missing or bad value.
bool readJpegOption(const std::vector<std::string>& args, size_t& i, document::JpegParams& jp, std::string& error);

/// The montage and decoration commands share one reading of the JPEG options: the dispatcher takes
/// them out of the words before the command sees them and keeps them here for its write.
const document::JpegParams& outputJpeg();
void setOutputJpeg(const document::JpegParams& jp);

/// Writes a command's result; a write error is reported on `err` naming the file. Returns the exit
/// status: 0 written, 1 file error.
int writeResult(const std::string& path, const Image& img, const document::JpegParams& jpeg, std::ostream& err);

/// A command line a command cannot take. Reported as "vexlane-cli: <msg>", exit status 2.
struct UsageError {
    std::string msg;
};

/// fn()'s exit status, or 2 once its UsageError is reported on `err`.
template <class Fn>
int reportingUsageErrors(Fn&& fn, std::ostream& err);

/// A message as one line, whatever a library or an argument put into its text: line breaks
/// become spaces.
std::string oneLine(std::string s);

template <class Fn>
int reportingUsageErrors(Fn&& fn, std::ostream& err) {
    try {
        return fn();
    } catch (const UsageError& e) {
        err << "vexlane-cli: " << oneLine(e.msg) << "\n";
        return 2;
    }
}

}  // namespace vx::cli
