/*
 * Reads the option values that several commands share and writes their result pictures. JPEG
 * settings start from defaultJpegParams(), are changed by readJpegOption() and can be kept in one
 * process-wide variable, which a command's write picks up through outputJpeg(). What
 * setOutputJpeg() stored stays until its next call, so it has to run before the write.
 */
#include "cli_args.h"

#include <ostream>

#include <charconv>

#include "core/imageops/registry.h"

namespace vx::cli {

std::optional<uint64_t> parseSeed(const std::string& text) {
    uint64_t v = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, v);
    // Overflow shows up in ec, and comparing ptr with the end refuses trailing text: "12x" stops
    // at the x and gives nullopt.
    if (text.empty() || r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return v;
}

std::string seedMessage(const std::string& text) {
    return "--seed needs a whole number from 0 to 18446744073709551615, got '" + text + "'";
}

namespace {
document::JpegParams g_outputJpeg = defaultJpegParams();
}  // namespace

const document::JpegParams& outputJpeg() { return g_outputJpeg; }
void setOutputJpeg(const document::JpegParams& jp) { g_outputJpeg = jp; }

int writeResult(const std::string& path, const Image& img, const document::JpegParams& jpeg, std::ostream& err) {
    try {
        document::writeImage(path, img, jpeg);
    } catch (const document::ImageIoError& e) {
        err << "vexlane-cli: cannot write " << oneLine(e.what()) << "\n";
        return 1;
    }
    return 0;
}

document::JpegParams defaultJpegParams() {
    document::JpegParams jp;
    jp.quality = 80;
    jp.smoothing = 0;
    jp.optimal = false;
    return jp;
}

// True comes back even for a bad value, so the caller must test error as well.
bool readJpegOption(const std::vector<std::string>& args, size_t& i, document::JpegParams& jp, std::string& error) {
    const std::string& s = args[i];
    if (s == "--optimal") {
        jp.optimal = true;
        return true;
    }
    if (s != "--quality" && s != "--smoothing") return false;
    if (i + 1 >= args.size()) {
        error = s + " needs a value";
        return true;
    }
    const std::string& text = args[++i];
    // s still refers to the option word here, although i has moved on to its value.
    const int lo = s == "--quality" ? 1 : 0;
    imageops::ArgValue v;
    if (!imageops::parseArg(imageops::intArg(s.c_str(), lo, lo, 100), text, v)) {
        error = s + " needs a whole number from " + std::to_string(lo) + " to 100, got '" + text + "'";
        return true;
    }
    (s == "--quality" ? jp.quality : jp.smoothing) = int(v.i);
    return true;
}

std::string oneLine(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    return s;
}

}  // namespace vx::cli
