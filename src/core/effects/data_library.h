#pragma once
// The library of ready-made data pictures the effects read: Data/Small/<kind>/<n>.jpg for
// thumbnail runs, Data/Full/<kind>/<n>.jpg for full-size runs, Data/Pencil.jpg and the wood
// pictures, all under the program folder.
#include <string>
#include <vector>

#include "core/base/image.h"

namespace vx::effects {

/// What an effect routine tells its caller. Three cases:
/// - done: the result was made, nothing to say;
/// - a notice: the result was made, and the message is for the user to read (texture paper with
///   no texture selected: the drawing is made on the picture itself);
/// - a failure: nothing was made and the picture is as it was (a data picture that cannot be
///   read, a variant that does not exist); see each routine for its messages.
/// ok() asks whether there is a result (true for the first two); a caller that talks to the user
/// shows `message` whenever it is not empty.
struct [[nodiscard]] Outcome {
    std::string message;  ///< empty when there is nothing to tell
    std::string file;     ///< the data picture that could not be read, if that was the cause
    std::string reason;   ///< why it could not be read
    bool madeResult = true;  ///< false: a failure, the picture was left alone
    bool ok() const { return madeResult; }
    /// A result was made and comes with a message.
    bool isNotice() const { return madeResult && !message.empty(); }
    static Outcome done() { return {}; }
    static Outcome notice(std::string msg) { return {std::move(msg), {}, {}, true}; }
    static Outcome failed(std::string msg) { return {std::move(msg), {}, {}, false}; }
    static Outcome unreadable(const std::string& file, const std::string& reason) {
        return {"Cannot read the data picture " + file + ": " + reason, file, reason, false};
    }
};

enum class DataKind {
    Gradients,
    ColorLights,
    Night,
    Lights,
    SpecLights,
    Spot,
    Stars,
    Atmos,
    FireLight,
    Ancient,
    Textures,
    Wood,
};

/// The folder name of a kind ("Gradients", "ColorLights", ...).
const char* kindFolder(DataKind kind);

/// How many numbered pictures (0.jpg up to count - 1) an overlay kind has: one per cell of its
/// gallery mode. 0 for Wood, whose grid shows whatever pictures its folder holds.
constexpr int pictureCount(DataKind kind) {
    switch (kind) {
        case DataKind::Night: return 18;
        case DataKind::Gradients:
        case DataKind::ColorLights:
        case DataKind::Lights:
        case DataKind::SpecLights:
        case DataKind::Spot: return 14;
        case DataKind::Stars:
        case DataKind::Atmos:
        case DataKind::FireLight:
        case DataKind::Ancient:
        case DataKind::Textures: return 12;
        case DataKind::Wood: return 0;
    }
    return 0;
}

/// One numbered picture of a wood folder.
struct WoodPicture {
    int number = 0;
    std::string path;
};

class DataLibrary {
public:
    /// programDir()/Data/Small/<kind>/<n>.jpg (thumbnail) or .../Data/Full/... (full size).
    static std::string picturePath(DataKind kind, int n, bool thumbnail);
    /// programDir()/Data/Pencil.jpg, the hatching texture of the pencil drawing.
    static std::string pencilPath();
    /// The numbered pictures (<n>.jpg) of Data/Small/Wood or Data/Full/Wood in number order
    /// (9.jpg before 10.jpg), so that cell n of the wood grid stands for picture n. Files
    /// without a number cannot stand for a full-size picture and are left out.
    static std::vector<WoodPicture> woodPictures(bool thumbnail);

    /// Read a data picture as 24-bit. A missing or unreadable file leaves `out` untouched and
    /// returns a message naming the file.
    static Outcome load(const std::string& path, Image& out);
    static Outcome load(DataKind kind, int n, bool thumbnail, Image& out) {
        return load(picturePath(kind, n, thumbnail), out);
    }
};

}  // namespace vx::effects
