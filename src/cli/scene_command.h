#pragma once
// What the montage and decoration commands share: the options that set up the program state
// (--home, --background, --threads), a document made from IN as its base copy, and the written
// result. Each command runs one apply on that document and writes its working image.
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/base/rgb.h"
#include "core/document/document.h"

namespace vx::cli {

/// A usage error of a scene command: exit 2 with the message on one line.
struct SceneUsage : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct SceneOptions {
    Bgr background = document::kDefaultBackground;  ///< --background R,G,B
};

/// Consumes `--home DIR`, `--background R,G,B` and `--threads N` at a[i] (advancing i past the
/// value). True when a[i] was one of them; throws SceneUsage for a missing or malformed value.
bool takeSceneOption(const std::vector<std::string>& a, size_t& i, SceneOptions& o);

/// Throws SceneUsage when OUT's format cannot be written.
void requireWritableOutput(const std::string& out);

/// A document whose working image and base copy are the picture `in`, with the background of `o`.
/// Throws document::ImageIoError when `in` cannot be read.
void loadScene(document::Document& doc, const std::string& in, const SceneOptions& o);

/// Writes the working image to `out`; kOk, or kFileError with the message on `err`.
int writeScene(const document::Document& doc, const std::string& out, std::ostream& err);

/// Runs `body` and turns SceneUsage into exit 2 and a read error into exit 1, each with its message.
int runScene(std::ostream& err, const std::function<int()>& body);

}  // namespace vx::cli
