/*
 * Puts a generated frame or an accent edge on one picture file, working on plain images without a
 * document or layers. frame() and accent() each hand parseOptions() a callback that fills their
 * settings, check the word count and output extension, and pass runOnFiles() a function that
 * computes the result. runOnFiles() reads IN, runs that function and writes OUT, mapping read
 * failures to status 1 and an oversized result to 2. Argument errors are thrown as UsageError and
 * reported in the two entry points.
 */
#include "decor_frame_command.h"

#include <charconv>
#include <ostream>
#include <stdexcept>

#include "cli.h"
#include "cli_args.h"
#include "core/base/file_util.h"
#include "core/base/parallel.h"
#include "core/base/paths.h"
#include "core/decor/accent_frame.h"
#include "core/decor/frame_generator.h"
#include "core/document/picture_io.h"
#include "core/imageops/registry.h"

namespace vx::cli {
namespace {

// The whole text as a decimal integer within lo..hi.
int wholeNumber(const std::string& name, const std::string& text, int lo, int hi) {
    int v = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, v);
    // from_chars stops at the first character that is no digit and flags values too large for int,
    // so "5x" and "99999999999" are refused along with numbers outside lo..hi.
    if (text.empty() || ec != std::errc() || p != end || v < lo || v > hi) {
        std::string m = name;
        m.append(" takes a whole number from ").append(std::to_string(lo)).append(" to ").append(std::to_string(hi));
        m.append(", got '").append(text).append("'");
        throw UsageError{m};
    }
    return v;
}

// The options every decoration command shares, and --set pairs handed to `setControl`.
template <class SetControl>
std::vector<std::string> parseOptions(const std::vector<std::string>& a, SetControl setControl) {
    std::vector<std::string> pos;
    for (size_t i = 0; i < a.size(); ++i) {
        const std::string& s = a[i];
        if (s == "--set" || s == "--home" || s == "--background" || s == "--threads") {
            if (i + 1 >= a.size()) throw UsageError{s + " needs a value"};
            const std::string& v = a[++i];
            if (s == "--set") {
                const size_t eq = v.find('=');
                if (eq == std::string::npos) throw UsageError{"--set needs Name=Value, got '" + v + "'"};
                // Runs during parsing, in command-line order, so a repeated control keeps its last
                // value. Unlike in decor border, one --set takes one pair: a second Name=Value
                // word after it lands among the positional words.
                setControl(v.substr(0, eq), v.substr(eq + 1));
            } else if (s == "--home") {
                setProgramDir(v);
            } else if (s == "--background") {
                // No layers are left to flatten here; the colour is still checked like everywhere else.
                imageops::ArgValue c;
                if (!imageops::parseArg(imageops::colourArg("background", -1), v, c) || c.isBackground)
                    throw UsageError{"--background needs R,G,B"};
            } else {
                // Changes the whole process, even when the caller goes on to stop at parseOnly.
                setThreadCount(wholeNumber("--threads", v, 1, kMaxThreads));
            }
        } else if (s.size() > 1 && s[0] == '-') {
            throw UsageError{"unknown option " + s};
        } else {
            pos.push_back(s);
        }
    }
    return pos;
}

Image readFile(const std::string& path) { return document::readImage(path); }

// compute takes the image by value and returns the result, so the photo is moved in and not
// copied. The write follows after both try blocks, so a failed read or compute leaves OUT
// untouched.
template <class Compute>
int runOnFiles(const std::string& in, const std::string& out, std::ostream& err, Compute compute) {
    Image img;
    try {
        img = readFile(in);
    } catch (const document::ImageIoError& e) {
        err << "vexlane-cli: cannot read " << oneLine(e.what()) << "\n";
        return kFileError;
    }
    // A second block, since compute may read files too: decor frame loads its piece there, and an
    // ImageIoError from that load ends with status 1 like one from IN.
    try {
        img = compute(std::move(img));
    } catch (const document::ImageIoError& e) {
        err << "vexlane-cli: cannot read " << oneLine(e.what()) << "\n";
        return kFileError;
    } catch (const std::out_of_range& e) {
        // A result larger than any reader accepts: the arguments asked for too much.
        err << "vexlane-cli: " << oneLine(e.what()) << "\n";
        return kUsage;
    }
    return writeResult(out, img, outputJpeg(), err);
}

void checkOutput(const std::string& out) {
    if (!document::canWriteExtension(lowerExtension(out))) throw UsageError{"cannot write the format of " + out};
}

int frame(const std::vector<std::string>& a, std::ostream& err, bool parseOnly) {
    using S = decor::FrameGeneratorSettings;
    S s;
    // The callback writes into s while the words are being parsed, so the settings are complete
    // once the file names come back.
    const std::vector<std::string> pos = parseOptions(a, [&](const std::string& name, const std::string& v) {
        // SaveProp and AdShad below are read as 0 or 1 and compared with 1, so words such as
        // "true" are refused.
        if (name == "FWid") s.thickness = wholeNumber(name, v, S::kMinThickness, S::kMaxThickness);
        else if (name == "FSat") s.saturation = wholeNumber(name, v, S::kMinColourShift, S::kMaxColourShift);
        else if (name == "FHue") s.hue = wholeNumber(name, v, S::kMinColourShift, S::kMaxColourShift);
        else if (name == "SaveProp") s.keepProportions = wholeNumber(name, v, 0, 1) == 1;
        else if (name == "AdShad") s.innerShadow = wholeNumber(name, v, 0, 1) == 1;
        else throw UsageError{"decor frame has no control '" + name + "' (FWid, FSat, FHue, SaveProp, AdShad)"};
    });
    if (pos.size() != 3) throw UsageError{"decor frame needs IN OUT PIECE"};
    checkOutput(pos[1]);
    if (parseOnly) return kOk;
    const std::string piecePath = pos[2];
    // Capturing s by reference holds because runOnFiles() calls this before frame() returns.
    return runOnFiles(pos[0], pos[1], err, [&](Image photo) {
        const Image piece = decor::loadFramePiece(piecePath);
        return decor::generateFrame(photo, piece, s);
    });
}

int accent(const std::vector<std::string>& a, std::ostream& err, bool parseOnly) {
    using S = decor::AccentSettings;
    S s;
    const std::vector<std::string> pos = parseOptions(a, [&](const std::string& name, const std::string& v) {
        if (name == "AcKind") s.kind = wholeNumber(name, v, 0, S::kKindCount - 1);
        else if (name == "AccWidth") s.width = wholeNumber(name, v, S::kMinWidth, S::kMaxWidth);
        else if (name == "sRadioButton2" || name == "AcCont" || name == "AcBlur") {
            // A radio button is chosen by setting it; unchecking one would leave the group without a choice.
            wholeNumber(name + " (a radio button, chosen with 1)", v, 1, 1);
            // The call above serves as a check and its number is dropped; the name selects the
            // edge. AcBlur=0 is thus refused, and AcCont=1 followed by AcBlur=1 ends up Feathered.
            s.edge = name == "sRadioButton2" ? decor::AccentEdge::Sharp
                     : name == "AcCont"      ? decor::AccentEdge::Outline
                                             : decor::AccentEdge::Feathered;
        } else {
            throw UsageError{"decor accent has no control '" + name + "' (AcKind, AccWidth, sRadioButton2, AcCont, AcBlur)"};
        }
    });
    if (pos.size() != 2) throw UsageError{"decor accent needs IN OUT"};
    checkOutput(pos[1]);
    if (parseOnly) return kOk;
    return runOnFiles(pos[0], pos[1], err, [&](Image photo) {
        // Draws on the photo in place, so the callback's own image is what goes back to be
        // written.
        decor::renderAccentFrame(photo, s);
        return photo;
    });
}

}  // namespace

int runDecorFrame(const std::vector<std::string>& args, std::ostream& err, bool parseOnly) {
    return reportingUsageErrors([&] { return frame(args, err, parseOnly); }, err);
}

int runDecorAccent(const std::vector<std::string>& args, std::ostream& err, bool parseOnly) {
    return reportingUsageErrors([&] { return accent(args, err, parseOnly); }, err);
}

}  // namespace vx::cli
