#pragma once
// The frame generator: a picture frame built around the photo from one small square piece of
// moulding (SFrames/*.bmp). The piece is repeated along the four sides, turned to face outwards on
// each, the corners are mitred along their diagonals, and the frame map drawn at piece scale is
// stretched (nearest pixel) over the framed picture.
#include <string>

#include "core/base/image.h"
#include "core/effects/progress.h"
#include "raster32.h"

namespace vx::document {
class Document;
}

namespace vx::decor {

/// The controls of the frame page, with their defaults.
struct FrameGeneratorSettings {
    static constexpr int kMinThickness = 1, kMaxThickness = 25;
    static constexpr int kMinColourShift = -100, kMaxColourShift = 100;
    /// Saturation and hue shifts of at most this magnitude leave the piece as it is.
    static constexpr int kColourShiftDeadZone = 10;

    int thickness = 7;             ///< `FWid`: percent of the photo's width
    int saturation = 7;            ///< `FSat`: AdjustSaturation of the piece
    int hue = 7;                   ///< `FHue`: AdjustTint of the piece, degrees
    bool keepProportions = true;   ///< `SaveProp`
    bool innerShadow = false;      ///< `AdShad`: only honoured while keepProportions is off
};

inline constexpr const char* kFrameUndoCaption = "Undo Frame";
inline constexpr const char* kFrameWaitMessage = "Please wait...";
inline constexpr const char* kFrameDoneMessage = "The image has been framed";

/// Sizes and positions of one framing.
struct FrameLayout {
    int v = 0;                          ///< side thickness on the result, pixels
    int w = 0;                          ///< top/bottom thickness (equals v without kept proportions)
    int mapWidth = 0, mapHeight = 0;    ///< the frame map D, drawn at piece scale
    int resultWidth = 0, resultHeight = 0;
    int photoX = 0, photoY = 0;         ///< where the photo's top-left pixel lands on the result
    int across = 0, down = 0;           ///< pieces laid along the top band (n) and a side band (m)
    bool blended = false;               ///< the map has a transparent inside drawn over the photo
};

/// The layout for a photo of pw x ph and a square piece of side `piece`. A thickness that would
/// round to 0 pixels (a tiny photo with a thin frame) is taken as 1, so a frame always exists.
FrameLayout frameLayout(int pw, int ph, int piece, int thicknessPercent, bool keepProportions);

/// The piece after the colour controls: AdjustSaturation when |saturation| > 10, then AdjustTint
/// when |hue| > 10; opaque, 24-bit. A piece that is not square is cut to the square of its shorter
/// side (top-left), so the four oriented copies meet at the corners.
Image preparePiece(const Image& piece, int saturation, int hue);

/// The frame map D of `layout` from the prepared square piece as T: the top band n copies of T,
/// the bottom band of T flipped, the right band of T turned clockwise, the left band of T turned
/// counter-clockwise, each stretched between the corner squares, and the corners mitred along
/// their diagonals. The inside stays transparent with blending layouts, opaque black otherwise.
Raster32 frameMap(const Raster32& T, const FrameLayout& layout);

/// The framed picture of `photo` with `piece` (before preparePiece), 24-bit without alpha (a 1-bit
/// photo is framed as 24-bit). Row progress is reported for the full-size pass. Throws
/// std::out_of_range, before allocating, when the result would exceed imageops::kMaxResultPixels.
Image generateFrame(const Image& photo, const Image& piece, const FrameGeneratorSettings& s,
                    effects::Progress* progress = nullptr);

/// Reads a frame piece; throws document::ImageIoError when it cannot be read.
Image loadFramePiece(const std::string& path);

/// The apply: starts again from the base copy, frames it, and makes the result the working image
/// in one step with the undo caption "Undo Frame"; repaints and asks for the fit rule. The base
/// copy is not changed. Nothing changes when `piece` is empty or generateFrame throws.
void applyFrameGenerator(document::Document& doc, const Image& piece, const FrameGeneratorSettings& s,
                         effects::Progress* progress = nullptr);

}  // namespace vx::decor
