/*
 * Applies one named editor operation to a picture file and writes the result to another file. A
 * table pairs each command name with its argument specs and a function that edits an open
 * document; the driver finds the row, checks the words against the specs and hands the numbers
 * over. Whatever can be judged from the command line alone is judged before a picture is opened,
 * which is where a parse-only run stops. A recipe can still refuse after that, once the picture's
 * size is known.
 */
#include "edit_command.h"

#include <algorithm>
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
#include "cli_args.h"

namespace vx::cli {
namespace {

using imageops::ArgSpec;
using imageops::intArg;

// One row of the command table. The function reads its numbers by position, so the order and count
// of args must match the indices it uses; the driver guarantees exactly args.size() values.
struct Recipe {
    const char* name;
    std::vector<ArgSpec> args;  // whole numbers, each with the range of its control
    // Runs on the document; returns an empty string or the reason it was refused.
    std::function<std::string(document::Document&, const std::vector<int>&)> run;
};

// The editor's sliders (-100..100), the resize dialog's spin range and its filter list, the
// enhancement variants. A crop corner may be anywhere a picture side can reach; whether it lies
// inside this picture is known once the picture is read.
ArgSpec slider(const char* name, editor::Slider which) {
    // The range is taken from the editor's own slider table, so the command line accepts what that
    // table allows.
    const editor::SliderInfo& s = editor::sliderInfo(which);
    return intArg(name, 0, s.min, s.max);
}
ArgSpec corner(const char* name) { return intArg(name, 0, 0, int(imageops::kMaxResultPixels)); }
ArgSpec side(const char* name) { return intArg(name, 0, editor::kResizeMinSide, editor::kResizeMaxSide); }
ArgSpec resizeFilter() {
    std::vector<int> filters;
    for (const auto& f : editor::kResizeFilters) filters.push_back(f.filter);
    std::sort(filters.begin(), filters.end());
    // The user types a filter number, not a position in kResizeFilters. Sorting makes front and
    // back the lowest and highest number for the range, and the list goes along because the
    // numbers need not be contiguous. The table must have at least one entry, or front and back
    // would be undefined.
    return {"FILTER", imageops::ArgKind::Int, 10, double(filters.front()), double(filters.back()), filters};
}

const std::vector<Recipe>& recipes() {
    // Built once, on the first call, and never changed, so the pointer runEditCommand keeps into
    // it stays valid.
    static const std::vector<Recipe> r = {
        {"add-shadow", {}, [](document::Document& d, const std::vector<int>&) { editor::imageAddShadow(d); return std::string(); }},
        {"mirror", {}, [](document::Document& d, const std::vector<int>&) { editor::imageMirror(d); return std::string(); }},
        {"flip", {}, [](document::Document& d, const std::vector<int>&) { editor::imageFlip(d); return std::string(); }},
        {"grayscale", {}, [](document::Document& d, const std::vector<int>&) { editor::imageGrayscale(d); return std::string(); }},
        {"sharpen", {}, [](document::Document& d, const std::vector<int>&) { editor::imageSharpen(d); return std::string(); }},
        {"brightness", {slider("B", editor::Slider::Brightness), slider("C", editor::Slider::Contrast),
                        slider("S", editor::Slider::Saturation)},
         [](document::Document& d, const std::vector<int>& a) {
             editor::EditSettings s;
             s.tab = editor::kTabBasic;
             // Indices follow the B, C, S order declared above: "brightness 10 0 -20" gives
             // brightness 10, contrast 0, saturation -20.
             s.brightness = a[0];
             s.contrast = a[1];
             s.saturation = a[2];
             editor::applyEdit(d, s, std::nullopt);
             return std::string();
         }},
        {"crop", {corner("X0"), corner("Y0"), corner("X1"), corner("Y1")},
         [](document::Document& d, const std::vector<int>& a) -> std::string {
             const Image& img = d.workingImage();
             // X1 and Y1 are exclusive, so they may equal the width and height: on a 100 x 50
             // picture "0 0 100 50" passes and "0 0 101 50" is refused. Equal corners are refused
             // too, since the rectangle would be empty.
             if (a[0] < 0 || a[1] < 0 || a[2] > img.width() || a[3] > img.height() || a[2] <= a[0] || a[3] <= a[1])
                 return "the rectangle must lie inside the " + std::to_string(img.width()) + " x " +
                        std::to_string(img.height()) + " picture with X0 < X1 and Y0 < Y1";
             editor::EditSettings s;
             s.tab = editor::kTabCrop;
             // The selection takes a position and a size, not two corners: 10 20 110 70 becomes a
             // rectangle at 10,20 that is 100 wide and 50 high.
             editor::applyEdit(d, s, imageops::Selection::rect(a[0], a[1], a[2] - a[0], a[3] - a[1]));
             return {};
         }},
        {"resize", {side("W"), side("H"), resizeFilter()},
         [](document::Document& d, const std::vector<int>& a) -> std::string {
             editor::ResizeSettings s;
             // Must come before the assignments below, which replace whatever it fills in with the
             // values from the command line.
             editor::activateResize(s, d);
             s.keepRatio = false;
             s.width = a[0];
             s.height = a[1];
             // The settings want an index into kResizeFilters while a[2] holds a filter number, so
             // the loop translates one to the other; -1 stands for no match.
             s.filterItem = -1;
             for (int i = 0; i < editor::kResizeFilterCount; ++i)
                 if (editor::kResizeFilters[size_t(i)].filter == a[2]) s.filterItem = i;
             const editor::ResizeResult res = editor::applyResize(d, s);
             return res.done ? std::string() : res.message;
         }},
        {"auto-enhance", {intArg("INDEX", 0, 0, editor::kEnhanceVariantCount - 1)},
         [](document::Document& d, const std::vector<int>& a) -> std::string {
             editor::applyEnhance(d, a[0]);
             return {};
         }},
    };
    return r;
}

// Joins the argument names with spaces, for the --list output and the wrong-count message.
std::string argNames(const Recipe& r) {
    std::string s;
    for (const ArgSpec& a : r.args) {
        if (!s.empty()) s += ' ';
        s += a.name;
    }
    return s;
}

}  // namespace

int runEditCommand(const std::vector<std::string>& given, std::ostream& out, std::ostream& err, bool parseOnly) {
    // Prints the message on a single line and yields status 2, so each check can return it
    // directly.
    auto usage = [&](const std::string& msg) {
        err << "vexlane-cli: " << oneLine(msg) << "\n";
        return 2;
    };
    // The JPEG options may stand anywhere; what remains is IN OUT COMMAND ARG...
    std::vector<std::string> args;
    document::JpegParams jpeg = defaultJpegParams();
    for (size_t i = 0; i < given.size(); ++i) {
        std::string why;
        // True means the word belonged to a JPEG option; a non-empty reason then says the option
        // was malformed.
        if (!readJpegOption(given, i, jpeg, why)) args.push_back(given[i]);
        else if (!why.empty()) return usage(why);
    }
    // Has to precede the three-word minimum below, which a lone --list would fail.
    if (args.size() == 1 && (args[0] == "--list" || args[0] == "--help")) {
        for (const Recipe& r : recipes()) out << r.name << (r.args.empty() ? "" : " ") << argNames(r) << "\n";
        return 0;
    }
    if (args.size() < 3) return usage("edit needs IN OUT COMMAND [ARG ...] (vexlane-cli edit --list shows the commands)");
    const Recipe* recipe = nullptr;
    for (const Recipe& r : recipes())
        if (args[2] == r.name) recipe = &r;
    if (!recipe) return usage("unknown edit command '" + args[2] + "' (vexlane-cli edit --list shows them)");
    // The subtraction cannot wrap because at least three words are present. The exact match also
    // keeps args[i - 3] in bounds in the loop below: crop needs seven words, 7 - 3 = 4.
    if (args.size() - 3 != recipe->args.size())
        return usage(std::string(recipe->name) + " takes " + std::to_string(recipe->args.size()) + " argument(s)" +
                     (recipe->args.empty() ? std::string() : ": " + argNames(*recipe)));
    std::vector<int> values;
    for (size_t i = 3; i < args.size(); ++i) {
        imageops::ArgValue v;
        if (const std::string why = imageops::readArg(recipe->args[i - 3], args[i], v); !why.empty())
            return usage(std::string(recipe->name) + ": " + why);
        values.push_back(int(v.i));
    }
    // Checked before the picture is read, so an unsupported output extension costs no decoding and
    // a parse-only run reports it as well.
    if (!document::canWriteExtension(lowerExtension(args[1]))) return usage("cannot write the format of " + args[1]);
    if (parseOnly) return 0;

    document::Document doc;
    try {
        doc.openPicture(args[0]);
    } catch (const document::ImageIoError& e) {
        err << "vexlane-cli: cannot read " << oneLine(e.what()) << "\n";
        return 1;
    }
    // A refusal here counts as a usage error, status 2, although the input was read: the arguments
    // did not fit this picture. Returning now leaves the output unwritten.
    if (const std::string why = recipe->run(doc, values); !why.empty()) return usage(std::string(recipe->name) + ": " + why);
    try {
        document::writeImage(args[1], doc.workingImage(), jpeg);
    } catch (const document::ImageIoError& e) {
        err << "vexlane-cli: cannot write " << oneLine(e.what()) << "\n";
        return 1;
    }
    return 0;
}

}  // namespace vx::cli
