/*
 * Holds the steps a scene command is built from. Options are consumed one at a time while the
 * command line is walked, the output format is checked, the input becomes the document, and its
 * working image is written out. Failures on the way are thrown as exceptions, which runScene turns
 * into a message and an exit code, so the other steps belong inside its body.
 */
#include "scene_command.h"

#include <ostream>

#include "cli.h"
#include "cli_args.h"
#include "core/base/file_util.h"
#include "core/base/parallel.h"
#include "core/base/paths.h"
#include "core/document/picture_io.h"
#include "core/imageops/registry.h"

namespace vx::cli {

bool takeSceneOption(const std::vector<std::string>& a, size_t& i, SceneOptions& o) {
    const std::string& s = a[i];
    if (s != "--home" && s != "--background" && s != "--threads") return false;
    if (i + 1 >= a.size()) throw SceneUsage(s + " needs a value");
    // Moves i onto the value; the caller's own loop step then passes it.
    const std::string& v = a[++i];
    if (s == "--home") {
        // The folder and the thread count apply at once; only the background is kept in
        // SceneOptions.
        setProgramDir(v);
    } else if (s == "--background") {
        imageops::ArgValue c;
        // A value that parses as the background itself is refused, since this option is what
        // defines it.
        if (!imageops::parseArg(imageops::colourArg("background", 0), v, c) || c.isBackground)
            throw SceneUsage("--background needs R,G,B (each 0..255), got '" + v + "'");
        o.background = c.colour;
    } else {
        imageops::ArgValue n;
        if (!imageops::parseArg(imageops::intArg("threads", 1, 1, kMaxThreads), v, n))
            throw SceneUsage("--threads needs a whole number from 1 to " + std::to_string(kMaxThreads) + ", got '" + v +
                             "'");
        setThreadCount(int(n.i));
    }
    return true;
}

void requireWritableOutput(const std::string& out) {
    if (!document::canWriteExtension(lowerExtension(out))) throw SceneUsage("cannot write the format of " + out);
}

void loadScene(document::Document& doc, const std::string& in, const SceneOptions& o) {
    // Read first, so an unreadable file throws before the document is changed.
    Image photo = document::readImage(in);
    doc.setBackground(o.background);
    doc.setWorkingImage(std::move(photo));
    doc.commitToBase();
}

int writeScene(const document::Document& doc, const std::string& out, std::ostream& err) {
    return writeResult(out, doc.workingImage(), outputJpeg(), err);
}

int runScene(std::ostream& err, const std::function<int()>& body) {
    try {
        // Other exception types pass through to the caller.
        return body();
    } catch (const SceneUsage& e) {
        err << "vexlane-cli: " << oneLine(e.what()) << "\n";
        return kUsage;
    } catch (const document::ImageIoError& e) {
        err << "vexlane-cli: cannot read " << oneLine(e.what()) << "\n";
        return kFileError;
    }
}

}  // namespace vx::cli
