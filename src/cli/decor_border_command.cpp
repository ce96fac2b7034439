/*
 * Applies a mask or a border to one picture file, taking the settings from a table that maps
 * control names to a range and a setter. Both commands run the same path: parse() turns the words
 * into settings and file names, the word count and output extension are checked, loadDocument()
 * reads IN, the decoration works on the document, and save() writes the working image. Usage
 * faults travel as UsageError and become status 2 in the two entry points. Writing comes last, so
 * a failure before it leaves OUT untouched.
 */
#include "decor_border_command.h"

#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <stdexcept>

#include "cli.h"
#include "cli_args.h"
#include "core/base/file_util.h"
#include "core/base/paths.h"
#include "core/decor/border.h"
#include "core/decor/mask_apply.h"
#include "core/document/document.h"
#include "core/document/picture_io.h"
#include "core/imageops/registry.h"

namespace vx::cli {
namespace {

using imageops::ArgSpec;
using imageops::ArgValue;

// One control a --set may name: its form and range, and what a value does to the settings.
template <class Settings>
struct Control {
    ArgSpec spec;
    // Called once the value has passed spec; it may still refuse the value by throwing UsageError,
    // as the one for BRSO does.
    std::function<void(Settings&, const ArgValue&)> set;
};

template <class Settings>
using Controls = std::map<std::string, Control<Settings>>;

const Controls<decor::MaskSettings>& maskControls() {
    // Built on the first call and shared by later ones, so the reference returned stays valid
    // between calls.
    static const Controls<decor::MaskSettings> c = {
        {"MaskProc", {imageops::intArg("MaskProc", 0, 0, decor::kMaskEffectCount - 1),
                      [](decor::MaskSettings& s, const ArgValue& v) { s.effect = int(v.i); }}},
    };
    return c;
}

ArgSpec widthArg(const char* name) {
    return imageops::intArg(name, decor::kBorderWidthDefault, decor::kBorderWidthMin, decor::kBorderWidthMax);
}

const Controls<decor::BorderSettings>& borderControls() {
    using S = decor::BorderSettings;
    // Setters run in command-line order and simply overwrite, so the last word for a field wins:
    // BRSolid=1 followed by BRTexture=1 leaves texture true. The two share that one field, which
    // is what makes them a group.
    static const Controls<S> c = {
        {"BRTop", {widthArg("BRTop"), [](S& s, const ArgValue& v) { s.top = int(v.i); }}},
        {"BRBot", {widthArg("BRBot"), [](S& s, const ArgValue& v) { s.bottom = int(v.i); }}},
        {"BRR", {widthArg("BRR"), [](S& s, const ArgValue& v) { s.right = int(v.i); }}},
        {"BRL", {widthArg("BRL"), [](S& s, const ArgValue& v) { s.left = int(v.i); }}},
        {"BRSO", {imageops::colourArg("BRSO", 0), [](S& s, const ArgValue& v) {
                      // A colour argument can also parse to the background choice, a form that
                      // BRSO does not accept.
                      if (v.isBackground) throw UsageError{"BRSO needs R,G,B"};
                      s.colour = v.colour;
                  }}},
        {"BorderProc", {imageops::intArg("BorderProc", 0, 0, decor::kBorderEffectCount - 1),
                        [](S& s, const ArgValue& v) { s.effect = int(v.i); }}},
        {"BordCont", {imageops::boolArg("BordCont", false), [](S& s, const ArgValue& v) { s.outline = v.b; }}},
        // Radio buttons: 1 selects one of the group; there is no way to "unselect" one.
        {"BRSolid", {imageops::intArg("BRSolid", 1, 1, 1), [](S& s, const ArgValue&) { s.texture = false; }}},
        {"BRTexture", {imageops::intArg("BRTexture", 1, 1, 1), [](S& s, const ArgValue&) { s.texture = true; }}},
    };
    return c;
}

// Tells a further Name=Value word from a file name: with the border controls "BRTop=10" gives
// true, while "in.jpg" and "x=1.jpg" give false, so parse() keeps them as positional words.
template <class Settings>
bool namesControl(const Controls<Settings>& controls, const std::string& word) {
    const size_t eq = word.find('=');
    return eq != std::string::npos && controls.count(word.substr(0, eq)) > 0;
}

// The word is cut at its first '=', so a later '=' stays in the value. The name and the range are
// checked before the setter runs, so a refused value leaves the settings as they were.
template <class Settings>
void setControl(const Controls<Settings>& controls, const std::string& word, Settings& s) {
    const size_t eq = word.find('=');
    if (eq == std::string::npos) throw UsageError{"--set needs Name=Value, got '" + word + "'"};
    const std::string name = word.substr(0, eq);
    const auto it = controls.find(name);
    if (it == controls.end()) {
        std::string known;
        for (const auto& [n, c] : controls) known += (known.empty() ? "" : ", ") + n;
        throw UsageError{"unknown control '" + name + "' (this command has " + known + ")"};
    }
    ArgValue v;
    if (const std::string why = imageops::readArg(it->second.spec, word.substr(eq + 1), v); !why.empty())
        throw UsageError{why};
    it->second.set(s, v);
}

// The options every decoration command shares, and the positional words.
template <class Settings>
struct Parsed {
    Settings settings;
    std::vector<std::string> pos;
    Bgr background = document::kDefaultBackground;
    std::string texture;
};

template <class Settings>
Parsed<Settings> parse(const std::vector<std::string>& a, const Controls<Settings>& controls, bool takesTexture) {
    Parsed<Settings> p;
    for (size_t i = 0; i < a.size(); ++i) {
        const std::string& s = a[i];
        // --texture counts as an option only where the command takes one; for decor mask it falls
        // through to the unknown option error.
        const bool takesValue =
            s == "--set" || s == "--home" || s == "--background" || (takesTexture && s == "--texture");
        if (takesValue) {
            if (i + 1 >= a.size()) throw UsageError{s + " needs a value"};
            const std::string& v = a[++i];
            if (s == "--set") {
                // The first pair must name a known control or it is an error; the words after it
                // are consumed only while they name one. In "--set BRTop=10 BRL=20 a.jpg" the loop
                // takes BRL=20 and leaves a.jpg as a file name.
                setControl(controls, v, p.settings);
                while (i + 1 < a.size() && namesControl(controls, a[i + 1])) setControl(controls, a[++i], p.settings);
            } else if (s == "--home") {
                // Takes effect at once for the whole process; libraryPath() runs after parsing, so
                // --home works wherever it stands on the line.
                setProgramDir(v);
            } else if (s == "--background") {
                ArgValue c;
                if (!imageops::parseArg(imageops::colourArg("background", 0), v, c) || c.isBackground)
                    throw UsageError{"--background needs R,G,B, got '" + v + "'"};
                p.background = c.colour;
            } else {
                p.texture = v;
            }
        } else if (s.size() > 1 && s[0] == '-') {
            throw UsageError{"unknown option " + s};
        } else {
            // A lone "-" also ends up here, because the option test above asks for more than one
            // character.
            p.pos.push_back(s);
        }
    }
    return p;
}

// IN as the working image and the base copy of a document with the view's background.
bool loadDocument(const std::string& in, Bgr background, document::Document& doc, std::ostream& err) {
    try {
        doc.setWorkingImage(document::readImage(in));
    } catch (const document::ImageIoError& e) {
        err << "vexlane-cli: cannot read " << oneLine(e.what()) << "\n";
        return false;
    }
    doc.setBackground(background);
    doc.commitToBase();
    return true;
}

int save(const std::string& out, const Image& img, std::ostream& err) { return writeResult(out, img, outputJpeg(), err); }

void requireWritable(const std::string& out) {
    if (!document::canWriteExtension(lowerExtension(out))) throw UsageError{"cannot write the format of " + out};
}

// A picture named on the command line, or failing that, one of the program folder's `folder`.
std::string libraryPath(const std::string& folder, const std::string& name) {
    std::error_code ec;
    // The error_code overload keeps a bad path from throwing; such a path then just counts as
    // absent.
    if (std::filesystem::exists(name, ec)) return name;
    std::string relative = folder;
    relative.append("/").append(name);
    const std::string inLibrary = programPath(relative);
    // When neither file exists the typed name goes back, so the read that follows is tried on the
    // name the user gave.
    return std::filesystem::exists(inLibrary, ec) ? inLibrary : name;
}

int runMask(const std::vector<std::string>& a, std::ostream& err, bool parseOnly) {
    Parsed<decor::MaskSettings> p = parse(a, maskControls(), false);
    if (p.pos.size() != 3) throw UsageError{"decor mask needs IN OUT MASK"};
    requireWritable(p.pos[1]);
    if (parseOnly) return kOk;
    p.settings.maskFile = libraryPath("Masks", p.pos[2]);
    document::Document doc;
    if (!loadDocument(p.pos[0], p.background, doc, err)) return kFileError;
    try {
        decor::applyMask(doc, p.settings);
    } catch (const document::ImageIoError& e) {
        err << "vexlane-cli: cannot read the mask " << oneLine(e.what()) << "\n";
        return kFileError;
    } catch (const std::out_of_range& e) {
        // Rethrown as a usage error so that it ends with status 2 and not with the file error's 1.
        throw UsageError{oneLine(e.what())};
    }
    return save(p.pos[1], doc.workingImage(), err);
}

int runBorder(const std::vector<std::string>& a, std::ostream& err, bool parseOnly) {
    Parsed<decor::BorderSettings> p = parse(a, borderControls(), true);
    if (p.pos.size() != 2) throw UsageError{"decor border needs IN OUT"};
    // --texture wins over BRSolid=1 wherever either stands, because it is applied after all the
    // setters. The next check then catches BRTexture=1 given without a file.
    if (!p.texture.empty()) p.settings.texture = true;
    if (p.settings.texture && p.texture.empty()) throw UsageError{"BRTexture needs --texture FILE"};
    requireWritable(p.pos[1]);
    if (parseOnly) return kOk;
    if (p.settings.texture) p.settings.textureFile = libraryPath("Textures", p.texture);
    document::Document doc;
    if (!loadDocument(p.pos[0], p.background, doc, err)) return kFileError;
    try {
        decor::applyBorder(doc, p.settings);
    } catch (const document::ImageIoError& e) {
        err << "vexlane-cli: cannot read the texture " << oneLine(e.what()) << "\n";
        return kFileError;
    } catch (const std::out_of_range& e) {
        throw UsageError{oneLine(e.what())};
    }
    return save(p.pos[1], doc.workingImage(), err);
}

}  // namespace

int runDecorMaskCommand(const std::vector<std::string>& args, std::ostream&, std::ostream& err, bool parseOnly) {
    return reportingUsageErrors([&] { return runMask(args, err, parseOnly); }, err);
}

int runDecorBorderCommand(const std::vector<std::string>& args, std::ostream&, std::ostream& err, bool parseOnly) {
    return reportingUsageErrors([&] { return runBorder(args, err, parseOnly); }, err);
}

}  // namespace vx::cli
