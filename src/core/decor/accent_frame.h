#pragma once
// Accent frames: a frame made of the photo itself. A band along the picture's edges is lightened,
// darkened, blurred, tinted, given more contrast or inverted through a graded selection, so the
// middle stands out. The band ends sharply, in a thin white line, or fades into the middle.
#include <array>
#include <cstdint>
#include <vector>

#include "core/base/image.h"
#include "core/effects/progress.h"

namespace vx::document {
class Document;
}

namespace vx::decor {

/// How the band meets the middle: the three radio buttons.
enum class AccentEdge {
    Sharp,      ///< `sRadioButton2`
    Outline,    ///< `AcCont`: sharp, plus a white line along the band's inner edge
    Feathered,  ///< `AcBlur`: the selection is feathered by a tenth of the width
};

struct AccentSettings {
    static constexpr int kKindCount = 11;
    static constexpr int kMinWidth = 1, kMaxWidth = 100;

    int kind = 0;                           ///< `AcKind`: item of kAccentKinds
    int width = 25;                         ///< `AccWidth`: band = round(W x width / 500) on every side
    AccentEdge edge = AccentEdge::Outline;
};

/// The items of `AcKind`, in list order.
inline constexpr std::array<const char*, AccentSettings::kKindCount> kAccentKinds{
    "Středně zesvětlené", "Silně zesvětlené", "Stmívání",       "Rozostření",        "Sepije",
    "Odstíny červené",    "Odstíny modré",    "Odstíny zelené", "Zvýšení kontrastu", "Změna odstínu",
    "Efekt negativu"};

inline constexpr const char* kAccentUndoCaption = "Отменить применение акцентирования";

/// Band width in pixels for a picture `pictureWidth` wide: round(W x value / 500), the same on all
/// four sides whatever the height.
int accentBandWidth(int pictureWidth, int widthValue);
/// Thickness of the white line: round(W / 800) + 1 one-pixel rectangles.
int accentLineThickness(int pictureWidth);

/// The selection weights (W x H, 255 selected): the band of width `band` along the edges, and
/// with `feathered` blurred by W x 0.1 so its inner edge fades. A band that meets itself selects
/// everything.
std::vector<uint8_t> accentMask(int width, int height, int band, bool feathered);

/// Runs operation `kind` of kAccentKinds on `img` (the selection's picture) for a photo
/// `pictureWidth` wide (the blur radius follows the photo's width).
void runAccentOperation(Image& img, int kind, int pictureWidth);

/// The accent frame on `img` in place: mask, operation through the selection scope, white line.
/// A 1-bit picture becomes 24-bit first. Progress is reported between the stages of the run.
void renderAccentFrame(Image& img, const AccentSettings& s, effects::Progress* progress = nullptr);

/// The apply: starts again from the base copy and makes the accented picture the working image
/// in one step with its undo caption; repaints. The base copy is not changed.
void applyAccentFrame(document::Document& doc, const AccentSettings& s, effects::Progress* progress = nullptr);

}  // namespace vx::decor
