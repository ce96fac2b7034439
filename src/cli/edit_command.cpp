#include "edit_command.h"

#include <functional>
#include <ostream>

#include "core/base/file_util.h"
#include "core/document/document.h"
#include "core/document/picture_io.h"
#include "core/editor/edit.h"
#include "core/editor/enhance.h"
#include "core/editor/image_menu.h"
#include "core/editor/resize.h"
#include "core/imageops/registry.h"

namespace vx::cli {
namespace {

struct Recipe {
    const char* name;
    const char* args;  // shown in the usage line
    int count;
    // Runs on the document; returns an empty string or the reason it was refused.
    std::function<std::string(document::Document&, const std::vector<int>&)> run;
};

const std::vector<Recipe>& recipes() {
    static const std::vector<Recipe> r = {
        {"add-shadow", "", 0, [](document::Document& d, const std::vector<int>&) { editor::imageAddShadow(d); return std::string(); }},
        {"mirror", "", 0, [](document::Document& d, const std::vector<int>&) { editor::imageMirror(d); return std::string(); }},
        {"flip", "", 0, [](document::Document& d, const std::vector<int>&) { editor::imageFlip(d); return std::string(); }},
        {"grayscale", "", 0, [](document::Document& d, const std::vector<int>&) { editor::imageGrayscale(d); return std::string(); }},
        {"sharpen", "", 0, [](document::Document& d, const std::vector<int>&) { editor::imageSharpen(d); return std::string(); }},
        {"brightness", "B C S", 3,
         [](document::Document& d, const std::vector<int>& a) {
             editor::EditSettings s;
             s.tab = editor::kTabBasic;
             s.brightness = a[0];
             s.contrast = a[1];
             s.saturation = a[2];
             editor::applyEdit(d, s, std::nullopt);
             return std::string();
         }},
        {"crop", "X0 Y0 X1 Y1", 4,
         [](document::Document& d, const std::vector<int>& a) -> std::string {
             const Image& img = d.workingImage();
             if (a[0] < 0 || a[1] < 0 || a[2] > img.width() || a[3] > img.height() || a[2] <= a[0] || a[3] <= a[1])
                 return "the rectangle must lie inside the " + std::to_string(img.width()) + " x " +
                        std::to_string(img.height()) + " picture with X0 < X1 and Y0 < Y1";
             editor::EditSettings s;
             s.tab = editor::kTabCrop;
             editor::applyEdit(d, s, imageops::Selection::rect(a[0], a[1], a[2] - a[0], a[3] - a[1]));
             return {};
         }},
        {"resize", "W H FILTER", 3,
         [](document::Document& d, const std::vector<int>& a) -> std::string {
             editor::ResizeSettings s;
             editor::activateResize(s, d);
             s.keepRatio = false;
             s.width = a[0];
             s.height = a[1];
             s.filterItem = -1;
             for (int i = 0; i < editor::kResizeFilterCount; ++i)
                 if (editor::kResizeFilters[size_t(i)].filter == a[2]) s.filterItem = i;
             if (s.filterItem < 0) return "FILTER must be one of 10, 11, 6, 2, 3, 4, 0";
             if (a[0] < 0 || a[1] < 0) return "W and H must not be negative (0 keeps a side)";
             const editor::ResizeResult res = editor::applyResize(d, s);
             return res.done ? std::string() : res.message;
         }},
        {"auto-enhance", "INDEX", 1,
         [](document::Document& d, const std::vector<int>& a) -> std::string {
             if (a[0] < 0 || a[0] >= int(editor::kEnhanceVariants.size()))
                 return "INDEX must be 0.." + std::to_string(editor::kEnhanceVariants.size() - 1);
             editor::applyEnhance(d, a[0]);
             return {};
         }},
    };
    return r;
}

}  // namespace

int runEditCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    auto usage = [&](const std::string& msg) {
        err << "vexlane-cli: " << msg << "\n";
        return 2;
    };
    if (args.size() == 1 && (args[0] == "--list" || args[0] == "--help")) {
        for (const Recipe& r : recipes()) out << r.name << (*r.args ? " " : "") << r.args << "\n";
        return 0;
    }
    if (args.size() < 3) return usage("edit needs IN OUT COMMAND [ARG ...] (vexlane-cli edit --list shows the commands)");
    const Recipe* recipe = nullptr;
    for (const Recipe& r : recipes())
        if (args[2] == r.name) recipe = &r;
    if (!recipe) return usage("unknown edit command '" + args[2] + "' (vexlane-cli edit --list shows them)");
    if (int(args.size()) - 3 != recipe->count)
        return usage(std::string(recipe->name) + " takes " + std::to_string(recipe->count) + " argument(s)" +
                     (recipe->count ? std::string(": ") + recipe->args : std::string()));
    std::vector<int> values;
    for (size_t i = 3; i < args.size(); ++i) {
        imageops::ArgValue v;
        if (!imageops::parseArg({"arg", imageops::ArgKind::Int}, args[i], v))
            return usage(std::string(recipe->name) + ": '" + args[i] + "' is not a whole number");
        values.push_back(int(v.i));
    }
    if (!document::canWriteExtension(lowerExtension(args[1]))) return usage("cannot write the format of " + args[1]);

    document::Document doc;
    try {
        doc.openPicture(args[0]);
    } catch (const document::ImageIoError& e) {
        err << "vexlane-cli: cannot read " << e.what() << "\n";
        return 1;
    }
    if (const std::string why = recipe->run(doc, values); !why.empty()) return usage(std::string(recipe->name) + ": " + why);
    try {
        document::writeImage(args[1], doc.workingImage());
    } catch (const document::ImageIoError& e) {
        err << "vexlane-cli: cannot write " << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace vx::cli
