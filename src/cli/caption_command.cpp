/*
 * Draws one caption into a picture through a module loaded at run time, which holds the font
 * engine. The words of the command are first turned into a Request; a font family has to be
 * settled at that stage, so the module is already needed while parsing. Then the picture is
 * opened, gaps in the Request are filled from its size, and the module burns the caption into it
 * in place. The result is written with the JPEG values outputJpeg() holds, so these must be set
 * before the command runs.
 */
#include "caption_command.h"

#include <ostream>
#include <stdexcept>

#include "caption_module.h"
#include "cli_args.h"
#include "core/base/file_util.h"
#include "core/base/module_loader.h"
#include "core/base/parallel.h"
#include "core/decor/caption_layout.h"
#include "core/document/document.h"
#include "core/document/picture_io.h"

namespace vx::cli {
namespace {

using decor::CaptionSettings;

// The module holding the Qt side was not found or could not be used: a file error of the
// installation, not of the command line.
struct ModuleMissing : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr const char* kCaptionModuleFile = "vexlane-caption.so";

// Hands out the table only after its version has matched, so callers use its functions without a
// check of their own. A missing module and a wrong version both end as ModuleMissing.
const VxCaptionModule& captionModule() {
    std::string why;
    void* entry = moduleEntry(kCaptionModuleFile, VX_CAPTION_MODULE_ENTRY, why);
    if (!entry) throw ModuleMissing(std::string("cannot draw captions: the module ") + kCaptionModuleFile + " " + why);
    const VxCaptionModule* m = reinterpret_cast<VxCaptionModuleEntry>(entry)();
    if (!m || m->version != VX_CAPTION_MODULE_VERSION)
        throw ModuleMissing(std::string("cannot draw captions: the module ") + kCaptionModuleFile +
                            " belongs to another version of the program");
    return *m;
}

// The installed family `name` stands for (nullptr: the font box's first entry); empty when none.
std::string installedFamily(const char* name) {
    // The length fontFamily returns leaves out the closing NUL, so a name of up to 1023 bytes
    // fits. Both negative results, no such font and a name too long, end as an empty string here.
    char family[1024];
    return captionModule().fontFamily(name, family, sizeof family) >= 0 ? std::string(family) : std::string();
}

// stol stops at the first character it cannot use, so the count of characters read must equal the
// length: "12px" gives 12 with 2 of 4 read and is refused.
int wholeNumber(const std::string& key, const std::string& text, int lo, int hi) {
    size_t used = 0;
    long v = 0;
    try {
        v = std::stol(text, &used);
    } catch (const std::exception&) {
        // Zero differs from the length of any non-empty text, so a failed conversion falls into
        // the error below. An empty text would match it and has its own test.
        used = 0;
    }
    // The range is tested while the number is still a long, so the cast to int loses nothing.
    if (text.empty() || used != text.size() || v < lo || v > hi)
        throw UsageError{key + " needs a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", got '" +
                    text + "'"};
    return int(v);
}

// Splits at the commas and checks each piece before the count: "10,20,30" gives three numbers,
// while "10,,30" and "10,20," hand wholeNumber an empty piece, which it refuses.
std::vector<int> numberList(const std::string& key, const std::string& text, size_t count, int lo, int hi) {
    std::vector<int> out;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        out.push_back(wholeNumber(key, text.substr(start, comma == std::string::npos ? std::string::npos : comma - start),
                                  lo, hi));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (out.size() != count) throw UsageError{key + " needs " + std::to_string(count) + " numbers separated by commas, got '" + text + "'"};
    return out;
}

// The two have flags record that the box or the size was given; their defaults depend on the
// picture, which is not open yet while parsing.
struct Request {
    std::string in, out;
    std::string text;
    bool block = false;
    bool haveBox = false;
    decor::CaptionBox box;
    CaptionSettings settings;
    bool haveSize = false;
};

// Options and positional words may be mixed, and a repeated option overwrites the earlier one.
Request parse(const std::vector<std::string>& args) {
    Request r;
    std::vector<std::string> pos;
    bool haveFont = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--block") {
            r.block = true;
        } else if (a == "--box" || a == "--set") {
            if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
            const std::string v = args[++i];
            if (a == "--box") {
                // These limits keep right minus left at 2000000 or less, which fits an int when
                // the module works out the width.
                const std::vector<int> b = numberList("--box", v, 4, -1000000, 1000000);
                if (b[2] <= b[0] || b[3] <= b[1]) throw UsageError{"--box needs X0 < X1 and Y0 < Y1, got '" + v + "'"};
                r.box = {b[0], b[1], b[2], b[3]};
                r.haveBox = true;
                continue;
            }
            // Only the first '=' separates, so a value may contain further ones.
            const size_t eq = v.find('=');
            if (eq == std::string::npos) throw UsageError{"--set needs Name=Value, got '" + v + "'"};
            const std::string key = v.substr(0, eq), value = v.substr(eq + 1);
            if (key == "FontKind") {
                const std::string family = installedFamily(value.c_str());
                if (family.empty()) throw UsageError{"FontKind: no installed font '" + value + "'"};
                r.settings.fontFamily = family;
                haveFont = true;
            } else if (key == "FontSize") {
                r.settings.fontSize = wholeNumber(key, value, decor::kCaptionFontSizeMin, decor::kCaptionFontSizeMax);
                r.haveSize = true;
            } else if (key == "FontName") {
                // The number is cast straight to the enum, so the range here is what keeps it to
                // 0, 1 or 2.
                r.settings.style = decor::CaptionStyle(wholeNumber(key, value, 0, 2));
            } else if (key == "FontForma") {
                r.settings.shape = decor::CaptionShape(wholeNumber(key, value, 0, 3));
            } else if (key == "FontPosa") {
                r.settings.align = decor::CaptionAlign(wholeNumber(key, value, 0, 3));
            } else if (key == "FontColora") {
                const std::vector<int> c = numberList(key, value, 3, 0, 255);
                r.settings.colour = rgb(uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]));
            } else if (key == "FontShad") {
                r.settings.shadow = wholeNumber(key, value, 0, 1) == 1;
            } else {
                throw UsageError{"decor caption has no control '" + key + "'"};
            }
        } else if (a.rfind("--", 0) == 0) {
            throw UsageError{"unknown option " + a};
        } else {
            pos.push_back(a);
        }
    }
    if (pos.size() != 3) throw UsageError{"decor caption needs IN OUT TEXT"};
    r.in = pos[0];
    r.out = pos[1];
    // A shell cannot easily pass a line break: "\n" in a block's text stands for one.
    for (size_t i = 0; i < pos[2].size(); ++i) {
        // In a block the four characters a, backslash, n, b become a, line break, b; the added
        // step of i below skips the n.
        const bool lineBreak = r.block && pos[2][i] == '\\' && i + 1 < pos[2].size() && pos[2][i + 1] == 'n';
        r.text += lineBreak ? '\n' : pos[2][i];
        i += lineBreak;
    }
    if (!document::canWriteExtension(lowerExtension(r.out))) throw UsageError{"cannot write the format of " + r.out};
    if (!haveFont) {
        // The font box starts at its first entry.
        r.settings.fontFamily = installedFamily(nullptr);
    }
    return r;
}

}  // namespace

// With parseOnly the module is still loaded, because parse looks up the font; a missing module
// then gives 1 as in a real run.
int runCaptionCommand(const std::vector<std::string>& args, std::ostream&, std::ostream& err, bool parseOnly) {
    Request r;
    try {
        r = parse(args);
    } catch (const UsageError& u) {
        err << "vexlane-cli: " << oneLine(u.msg) << "\n";
        return 2;
    } catch (const ModuleMissing& m) {
        err << "vexlane-cli: " << oneLine(m.what()) << "\n";
        return 1;
    }
    if (parseOnly) return 0;
    document::Document doc;
    try {
        doc.openPicture(r.in);
    } catch (const document::ImageIoError& e) {
        err << "vexlane-cli: cannot read " << oneLine(e.what()) << "\n";
        return 1;
    }
    Image& img = doc.workingImage();
    // Has to wait for the opened picture, since the default size follows from its width.
    if (!r.haveSize) r.settings.fontSize = decor::newCaptionFontSize(img.width());
    const decor::CaptionBox b = r.haveBox ? r.box : decor::newCaptionBox(img.width(), img.height());
    // The request below only borrows the text and family pointers from r, so r must stay unchanged
    // until burn returns.
    const decor::CaptionSettings& s = r.settings;
    // The text stands for what the user typed in place: the box is fitted to it as when editing
    // ends, unless the command line gave the box.
    const VxCaptionRequest request{r.text.c_str(), r.block, {b.left, b.top, b.right, b.bottom}, !r.haveBox,
                                   s.fontFamily.c_str(), s.fontSize, int(s.style), int(s.shape), int(s.align),
                                   s.colour.r, s.colour.g, s.colour.b, s.shadow, threadCount()};
    char why[512] = "";
    if (!captionModule().burn(&img, &request, why, sizeof why)) {
        err << "vexlane-cli: " << oneLine(why) << "\n";
        return 1;
    }
    return writeResult(r.out, img, outputJpeg(), err);
}

}  // namespace vx::cli
