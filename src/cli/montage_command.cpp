/*
 * Combines an input picture with a montage picture and writes the result. The montage picture is
 * either a file named by the user or a cell of the ready-made chooser, and never both. The whole
 * command line is settled first, including the choice of that picture; only then is the scene
 * loaded, blended and written. Usage errors are thrown as SceneUsage from inside the function
 * passed to runScene.
 */
#include "montage_command.h"

#include <charconv>
#include <ostream>

#include "cli.h"
#include "cli_args.h"
#include "core/decor/template_library.h"
#include "core/montage/blend_montage.h"
#include "scene_command.h"

namespace vx::cli {

int runMontageCommand(const std::vector<std::string>& a, std::ostream&, std::ostream& err, bool parseOnly) {
    return runScene(err, [&]() -> int {
        std::vector<std::string> pos;
        SceneOptions opts;
        montage::MontageSettings s;
        std::string picture;
        std::string readyText;
        for (size_t i = 0; i < a.size(); ++i) {
            const std::string& arg = a[i];
            // The options shared with the scene commands get the first look; otherwise the dash
            // test below would reject them as unknown.
            if (takeSceneOption(a, i, opts)) continue;
            if (arg == "--set" || arg == "--picture" || arg == "--ready") {
                if (i + 1 >= a.size()) throw SceneUsage(arg + " needs a value");
                const std::string& v = a[++i];
                if (arg == "--set") {
                    // Splits at the first '=', so the value itself may contain more of them.
                    const size_t eq = v.find('=');
                    if (eq == std::string::npos) throw SceneUsage("--set needs Name=Value, got '" + v + "'");
                    if (const std::string why = montage::setMontageControl(s, v.substr(0, eq), v.substr(eq + 1));
                        !why.empty())
                        throw SceneUsage(why);
                } else if (arg == "--picture") {
                    // An empty name is refused because an empty picture later means that --picture
                    // was not given.
                    if (v.empty()) throw SceneUsage("--picture needs a file name");
                    picture = v;
                } else {
                    readyText = v;
                }
            } else if (arg.size() > 1 && arg[0] == '-') {
                throw SceneUsage("unknown option " + arg);
            } else {
                pos.push_back(arg);
            }
        }
        if (pos.size() != 2) throw SceneUsage("montage needs IN OUT");
        if (!picture.empty() && !readyText.empty()) throw SceneUsage("--picture and --ready exclude each other");
        requireWritableOutput(pos[1]);

        s.readyPicture = picture.empty();
        if (s.readyPicture) {
            const int count = int(decor::listGallery(decor::TemplateKind::MontagePicture).size());
            // Without --ready this starting cell stands; otherwise the parse below overwrites it.
            int cell = montage::initialChooserCell(count);
            if (!readyText.empty()) {
                const char* end = readyText.data() + readyText.size();
                const auto [p, ec] = std::from_chars(readyText.data(), end, cell);
                // Tested before the range, whose message would otherwise offer cells "0 to -1".
                if (count == 0) throw SceneUsage("--ready: the montage-picture folder Data/Mix holds no pictures");
                // The entire text must be a number: with 12 pictures "11" passes, while "12" and
                // "3x" are refused.
                if (ec != std::errc() || p != end || cell < 0 || cell >= count)
                    throw SceneUsage("--ready needs a cell of the montage-picture chooser, 0 to " +
                                     std::to_string(count - 1) + ", got '" + readyText + "'");
            }
            picture = montage::readyMontagePicture(cell);
        }
        // The chooser has been listed by this point, so a parse-only run also checks --ready
        // against the pictures present.
        if (parseOnly) return kOk;

        document::Document doc;
        loadScene(doc, pos[0], opts);
        const montage::MontageOutcome o = montage::applyBlendMontage(doc, s, picture);
        if (!o.applied) {
            // The page's message for a missing file says nothing about which: name it here.
            if (o.file.empty()) err << "vexlane-cli: cannot read " << picture << ": no such file\n";
            else err << "vexlane-cli: cannot read " << oneLine(o.message) << "\n";
            return kFileError;
        }
        return writeScene(doc, pos[1], err);
    });
}

}  // namespace vx::cli
