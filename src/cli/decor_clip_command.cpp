/*
 * Puts one or more clip-art pictures on a photo as layers and flattens the result into a file. The
 * CLIP words are all parsed before the photo is read, so a malformed one stops the command early.
 * Each clip then becomes a layer of the same document and gets its size and transparency while it
 * is the current layer; after the last one the document is applied and written. The body runs
 * inside runScene(), and refusals are thrown as SceneUsage.
 */
#include "decor_clip_command.h"

#include <charconv>
#include <filesystem>
#include <ostream>

#include "cli.h"
#include "core/base/paths.h"
#include "core/decor/clip_art.h"
#include "core/document/picture_io.h"
#include "scene_command.h"

namespace vx::cli {

namespace {

// False for empty text, so a trailing "%" or "@" with nothing after it stays part of the file
// name.
bool allOf(const std::string& s, const char* chars) {
    return !s.empty() && s.find_first_not_of(chars) == std::string::npos;
}

std::vector<int> numbers(const std::string& list, const std::string& whole) {
    std::vector<int> v;
    size_t start = 0;
    while (true) {
        const size_t comma = list.find(',', start);
        const std::string part = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int n = 0;
        const char* end = part.data() + part.size();
        const auto [p, ec] = std::from_chars(part.data(), end, n);
        // Empty parts, trailing text and values too large for an int are refused alike: "1,,2"
        // fails, while "-5,10" gives -5 and 10.
        if (part.empty() || ec != std::errc() || p != end)
            throw SceneUsage("clip '" + whole + "': the place must be @X,Y or @X,Y,W,H in whole numbers");
        v.push_back(n);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return v;
}

// A file named on the command line, else the clip of that name in the program's Decor folder.
std::string clipFile(const std::string& name) {
    std::error_code ec;
    if (std::filesystem::exists(name, ec)) return name;
    const std::string inLibrary = programPath("Decor/" + name);
    return std::filesystem::exists(inLibrary, ec) ? inLibrary : name;
}

}  // namespace

ClipPlacement parseClipPlacement(const std::string& text) {
    ClipPlacement c;
    std::string rest = text;
    if (const size_t pct = rest.rfind('%'); pct != std::string::npos && allOf(rest.substr(pct + 1), "0123456789")) {
        const std::vector<int> t = numbers(rest.substr(pct + 1), text);
        if (t[0] < decor::kClipTransparencyMin || t[0] > decor::kClipTransparencyMax)
            throw SceneUsage("clip '" + text + "': ClipTR must be from 1 to 255");
        c.transparency = t[0];
        rest.resize(pct);
    }
    if (const size_t at = rest.rfind('@'); at != std::string::npos && allOf(rest.substr(at + 1), "0123456789,-+")) {
        const std::vector<int> p = numbers(rest.substr(at + 1), text);
        if (p.size() != 2 && p.size() != 4)
            throw SceneUsage("clip '" + text + "': the place must be @X,Y or @X,Y,W,H in whole numbers");
        c.x = p[0];
        c.y = p[1];
        if (p.size() == 4) {
            if (p[2] < 1 || p[3] < 1) throw SceneUsage("clip '" + text + "': the display size must be at least 1 x 1");
            c.width = p[2];
            c.height = p[3];
        }
        rest.resize(at);
    }
    if (rest.empty()) throw SceneUsage("clip '" + text + "' names no file");
    c.file = rest;
    return c;
}

int runDecorClipCommand(const std::vector<std::string>& a, std::ostream&, std::ostream& err, bool parseOnly) {
    return runScene(err, [&]() -> int {
        std::vector<std::string> pos;
        SceneOptions opts;
        for (size_t i = 0; i < a.size(); ++i) {
            if (takeSceneOption(a, i, opts)) continue;
            if (a[i].size() > 1 && a[i].rfind("--", 0) == 0) throw SceneUsage("unknown option " + a[i]);
            pos.push_back(a[i]);
        }
        if (pos.size() < 3) throw SceneUsage("decor clip needs IN OUT CLIP[@X,Y[,W,H]][%T] ...");
        requireWritableOutput(pos[1]);
        std::vector<ClipPlacement> clips;
        for (size_t k = 2; k < pos.size(); ++k) clips.push_back(parseClipPlacement(pos[k]));
        if (parseOnly) return kOk;

        document::Document doc;
        loadScene(doc, pos[0], opts);
        for (const ClipPlacement& c : clips) {
            Image picture = document::readImage(clipFile(c.file));
            decor::addClipLayer(doc, std::move(picture), c.x, c.y);
            // The layer just added has to be the current one here, since the size and the
            // transparency are both set on the current layer; finish each clip before adding the
            // next.
            document::Layer& layer = doc.layers().current();
            // Testing width is enough, as parseClipPlacement() sets both or neither.
            if (c.width) {
                layer.width = *c.width;
                layer.height = *c.height;
            }
            if (c.transparency) decor::setCurrentClipTransparency(doc, *c.transparency);
        }
        const decor::ClipOutcome o = decor::applyClipArt(doc);
        if (!o.applied) throw SceneUsage("decor clip: " + o.message);
        return writeScene(doc, pos[1], err);
    });
}

}  // namespace vx::cli
