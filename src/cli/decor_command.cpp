/*
 * Runs the decoration kinds listed in a table, each entry giving its options, its number of extra
 * words and a function that checks them. runDecor() finds the entry by the first word, sorts the
 * rest into positional words, flags and values, and lets prepare() turn them into a closure
 * holding the settings. IN is read into a document after that; the closure then works on it and
 * the working image is written. A new kind of the same shape needs a table entry, not a new branch
 * in runDecor().
 */
#include "decor_command.h"

#include <functional>
#include <optional>
#include <ostream>
#include <utility>

#include "cli.h"
#include "cli_args.h"
#include "core/base/file_util.h"
#include "core/base/paths.h"
#include "core/decor/template_composition.h"
#include "core/document/document.h"
#include "core/document/picture_io.h"
#include "core/imageops/registry.h"

namespace vx::cli {
namespace {

/// What the command line said after `decor KIND`: the positional words after IN and OUT, the
/// flags and the valued options (an option given twice keeps each value, in order).
struct DecorArgs {
    std::vector<std::string> words;
    std::vector<std::string> flags;
    std::vector<std::pair<std::string, std::string>> values;

    bool has(const std::string& flag) const {
        for (const auto& f : flags)
            if (f == flag) return true;
        return false;
    }
    // Walks the whole list, so the last use of a repeated option wins; nullopt means it was not
    // given.
    std::optional<std::string> value(const std::string& name) const {
        std::optional<std::string> v;
        for (const auto& [k, text] : values)
            if (k == name) v = text;
        return v;
    }
};

/// Runs the decoration on a document holding IN as its working image and base copy.
using Apply = std::function<void(document::Document&)>;

/// One `decor` command: its words, the options it accepts beyond --home and --background, and
/// the check that turns the arguments into the apply (throwing UsageError for what it refuses, before
/// any file is read).
struct DecorKind {
    const char* name;
    const char* usage;  // after "decor NAME IN OUT"
    // Positional words after IN and OUT; runDecor() enforces the count before prepare() runs,
    // which is why prepare() can index words without a check of its own.
    size_t wordCount;
    std::vector<std::string> flags, valued;
    std::function<Apply(const DecorArgs&)> prepare;
};

// A photo layer may be put anywhere a picture side can reach, at least one pixel large.
constexpr long long kMaxPlace = 1 << 20;

long long wholeNumber(const std::string& text, const std::string& what) {
    size_t used = 0;
    long long v = 0;
    try {
        v = std::stoll(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // stoll throws for text with no number and for overflow, which leaves used at 0, but it stops
    // quietly at trailing text: "12px" gives used 2 against a size of 4 and is refused here.
    if (used == 0 || used != text.size()) throw UsageError{what + " needs whole numbers, got '" + text + "'"};
    return v;
}

// Without --place the result is nullopt and placeAndApply() skips the move. "10,20,300,200" gives
// X 10, Y 20, width 300 and height 200, while three or five numbers are refused.
std::optional<document::Rect> placeOption(const DecorArgs& a) {
    const std::optional<std::string> text = a.value("--place");
    if (!text) return std::nullopt;
    std::vector<long long> n;
    size_t start = 0;
    while (true) {
        const size_t comma = text->find(',', start);
        // When no comma is left the count becomes huge, and substr() clamps it to the rest of the
        // text.
        n.push_back(wholeNumber(text->substr(start, comma - start), "--place X,Y,W,H"));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (n.size() != 4) throw UsageError{"--place needs X,Y,W,H, got '" + *text + "'"};
    // The limit is checked while the values are still long long, so the casts to int below cannot
    // overflow.
    for (long long v : n)
        if (v < -kMaxPlace || v > kMaxPlace) throw UsageError{"--place values must lie within -1048576..1048576"};
    if (n[2] < 1 || n[3] < 1) throw UsageError{"--place needs a width and height of at least 1"};
    return document::Rect{int(n[0]), int(n[1]), int(n[2]), int(n[3])};
}

// Both closures call this after their preview step. The move has to come before applyTemplate(),
// or the applied result would not include it.
void placeAndApply(document::Document& doc, const std::optional<document::Rect>& place) {
    if (place) decor::placePhoto(doc, *place);
    decor::applyTemplate(doc);
}

const std::vector<DecorKind>& kinds() {
    static const std::vector<DecorKind> k = {
        {"template", "TEMPLATE [--portrait] [--place X,Y,W,H]", 1, {"--portrait"}, {"--place"},
         [](const DecorArgs& a) -> Apply {
             const decor::CardTemplateSettings s{a.words[0], a.has("--portrait")};
             const auto place = placeOption(a);
             // s and place are copied because they are locals of prepare(), gone by the time
             // runDecor() calls this closure.
             return [s, place](document::Document& doc) {
                 decor::previewCardTemplate(doc, s);
                 placeAndApply(doc, place);
             };
         }},
        {"collage", "TEMPLATE [--place X,Y,W,H]", 1, {}, {"--place"},
         [](const DecorArgs& a) -> Apply {
             const decor::CollageSettings s{a.words[0]};
             const auto place = placeOption(a);
             return [s, place](document::Document& doc) {
                 decor::previewCollage(doc, s);
                 placeAndApply(doc, place);
             };
         }},
    };
    return k;
}

std::string usageOf(const DecorKind& k) { return std::string("decor ") + k.name + " IN OUT " + k.usage; }

bool contains(const std::vector<std::string>& list, const std::string& s) {
    for (const auto& e : list)
        if (e == s) return true;
    return false;
}

int runDecor(const std::vector<std::string>& args, std::ostream& err, bool parseOnly) {
    if (args.empty()) {
        std::string names;
        for (const DecorKind& k : kinds()) names += std::string(names.empty() ? "" : ", ") + k.name;
        throw UsageError{"decor needs a kind: " + names};
    }
    // The kind is settled before the other words are read, since its lists decide which options
    // are accepted. It therefore has to come first: "decor --home DIR template" is refused as an
    // unknown kind.
    const DecorKind* kind = nullptr;
    for (const DecorKind& k : kinds())
        if (args[0] == k.name) kind = &k;
    if (!kind) throw UsageError{"unknown decor kind '" + args[0] + "'"};

    DecorArgs a;
    std::vector<std::string> pos;
    Bgr background = document::kDefaultBackground;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& s = args[i];
        // Tested before the check for a leading dash, which would otherwise report these options
        // as unknown. The next word is taken as the value whatever it looks like, so "--place
        // -10,0,50,50" works.
        if (s == "--home" || s == "--background" || contains(kind->valued, s)) {
            if (i + 1 >= args.size()) throw UsageError{s + " needs a value"};
            const std::string& v = args[++i];
            if (s == "--home") {
                setProgramDir(v);
            } else if (s == "--background") {
                imageops::ArgValue c;
                if (!imageops::parseArg(imageops::colourArg("background", -1), v, c) || c.isBackground)
                    throw UsageError{"--background needs R,G,B"};
                background = c.colour;
            } else {
                a.values.emplace_back(s, v);
            }
        } else if (contains(kind->flags, s)) {
            a.flags.push_back(s);
        } else if (s.size() > 1 && s[0] == '-') {
            throw UsageError{"unknown option " + s + " (" + usageOf(*kind) + ")"};
        } else {
            pos.push_back(s);
        }
    }
    if (pos.size() != 2 + kind->wordCount) throw UsageError{usageOf(*kind)};
    a.words.assign(pos.begin() + 2, pos.end());
    // Done ahead of the parseOnly return, so that a bad --place is reported in a check-only run as
    // well.
    const Apply apply = kind->prepare(a);
    if (!document::canWriteExtension(lowerExtension(pos[1]))) throw UsageError{"cannot write the format of " + pos[1]};
    if (parseOnly) return kOk;

    document::Document doc;
    doc.setBackground(background);
    try {
        doc.setWorkingImage(document::readImage(pos[0]));
    } catch (const document::ImageIoError& e) {
        err << "vexlane-cli: cannot read " << oneLine(e.what()) << "\n";
        return kFileError;
    }
    doc.commitToBase();
    try {
        apply(doc);  // a missing template, mask or data picture names its file
    } catch (const document::ImageIoError& e) {
        err << "vexlane-cli: cannot read " << oneLine(e.what()) << "\n";
        return kFileError;
    }
    return writeResult(pos[1], doc.workingImage(), outputJpeg(), err);
}

}  // namespace

int runDecorCommand(const std::vector<std::string>& args, std::ostream&, std::ostream& err, bool parseOnly) {
    return reportingUsageErrors([&] { return runDecor(args, err, parseOnly); }, err);
}

}  // namespace vx::cli
