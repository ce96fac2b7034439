#pragma once
// The blend montage: the photo, shrunk by a margin and optionally given soft oval edges, laid over
// or printed into a second picture (the montage picture) with one of six blend modes. The result
// has the photo's pixel size and replaces the working image; every run starts again from the base
// copy, so a second run replaces the first.
#include <array>
#include <optional>
#include <string>

#include "core/base/image.h"
#include "core/document/document.h"
#include "core/effects/progress.h"

namespace vx::montage {

/// The items of `MixMethod`, in list order.
enum class BlendMode : int {
    Relief = 0,        ///< "Nalepování povrchu": montage + k (red of the framed photo - 180), all channels alike
    ColourRelief = 1,  ///< "Barevné nalepování": montage + k (framed photo - 180), per channel
    Normal = 2,        ///< "Směr míchání": the photo laid over the montage picture
    Screen = 3,        ///< "Měké světlo"
    Darken = 4,        ///< "Tmavé splývání"
    Lighten = 5,       ///< "Světlé splývání"
};
inline constexpr int kBlendModeCount = 6;
/// The caption of item `mode` of `MixMethod`; "" outside 0..5.
const char* blendModeCaption(int mode);
/// Modes 0 and 1 print the photo into the montage picture; 2..5 lay it over as a layer.
inline bool isReliefMode(BlendMode m) { return m == BlendMode::Relief || m == BlendMode::ColourRelief; }

/// One field per control of the page, with the control's default.
struct MontageSettings {
    int mode = 0;               ///< `MixMethod` 0..5 (BlendMode)
    int strength = 100;         ///< `MixOp` 30..200: k = value / 100 of the relief modes
    int marginPercent = 3;      ///< `MixPole` 0..15: margin = round(photo width x value / 100) on all sides
    bool softEdges = true;      ///< `MixBlur`: the photo's alpha from the oval area mask
    bool lightSurround = true;  ///< `MixLa`: relief modes frame the photo in silver 192 instead of grey 128
    bool readyPicture = true;   ///< `MixReady` checked; false: `MixFile` (the file named in `MixEdit`)
};

/// A control of the page as data: name, range and default, so the page and
/// `vexlane-cli montage --set Name=Value` agree. Check boxes have the range 0..1.
struct MontageControl {
    const char* name;
    int min, max, def;
    int MontageSettings::*intField;    ///< set for the list and the sliders
    bool MontageSettings::*boolField;  ///< set for the check boxes
};
const std::array<MontageControl, 5>& montageControls();
/// Sets the control `name` from `text` (a whole number in its range). Returns "" on success, else
/// the reason (unknown name, not a number, out of range); `s` is then unchanged.
std::string setMontageControl(MontageSettings& s, const std::string& name, const std::string& text);

/// The margin of a photo `photoWidth` wide: round(photoWidth x marginPercent / 100), halves to even,
/// used on all four sides (also top and bottom, whatever the height).
int montageMargin(int photoWidth, int marginPercent);

/// What the relief modes add to a montage channel for a framed-photo channel c:
/// round((c - 180) x strength / 100), halves to even, in exact integers (k = strength / 100 has no
/// exact binary form, and 5 x 0.3 must round like 1.5). The relief mode uses the red's offset on
/// all three channels, the colour relief each channel's own.
int reliefOffset(int channel, int strength);

/// The framed photo of the relief modes: the photo (alpha from `oval` when given) shrunk into
/// (margin, margin, W - 2 margin, H - 2 margin) over a W x H surround of silver 192 (light) or
/// grey 128. `oval` is already W x H; only its red counts.
Image framedPhoto(const Image& photo, const Image* oval, int margin, bool lightSurround);

/// The whole montage on pictures: `photo` (W x H), `montagePicture` (any size, resampled to W x H
/// bilinearly), `oval` (the oval area mask at any size, or null for hard edges). Returns W x H,
/// 24-bit. The relief pass reports its rows to `progress`.
Image blendMontage(const Image& photo, const Image& montagePicture, const Image* oval, const MontageSettings& s,
                   effects::Progress* progress = nullptr);

/// The oval area mask, relative to the program folder.
inline constexpr const char* kOvalMaskFile = "Area/Center.jpg";
/// The ready picture used when no cell of the chooser is selected, relative to the program folder.
inline constexpr const char* kFallbackMontagePicture = "Data/Mix/7.jpg";
/// The chooser's cell selected at start-up: the eighth picture; -1 (none) when there are fewer.
inline constexpr int kInitialChooserCell = 7;
int initialChooserCell(int pictureCount);
/// The ready montage picture for chooser cell `cell` (an index into the montage-picture gallery):
/// its file, or the fallback picture in the program folder when `cell` is -1 or names no cell.
std::string readyMontagePicture(int cell);

/// Shown when the file named in `MixEdit` does not exist.
inline constexpr const char* kMissingPictureMessage = "Пожалуйста, выберите изображение для монтажа.";
inline constexpr const char* kUndoCaption = "Undo Montage";

/// What a run did. Without `applied` the working image is the photo (the base copy) and
/// `message` says why; `file` names a picture that could not be read ("" for the missing `MixEdit` file).
struct MontageOutcome {
    bool applied = false;
    std::string message;
    std::string file;
};

/// "ANO": working image := base copy, undo step "Undo Montage" (it holds the photo), then the
/// montage with the picture file `picturePath` (resolved by the caller: readyMontagePicture or
/// the `MixEdit` text). A `MixEdit` file that does not exist gives kMissingPictureMessage; an
/// unreadable picture or oval mask gives the reader's message. The document changes in one step,
/// after all pixel work, on the calling thread. Layers above layer 0 are dropped.
MontageOutcome applyBlendMontage(document::Document& doc, const MontageSettings& s, const std::string& picturePath,
                                 effects::Progress* progress = nullptr);

}  // namespace vx::montage
