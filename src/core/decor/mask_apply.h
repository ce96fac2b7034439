#pragma once
// Masks: a greyscale picture cuts a shape out of the photo. White keeps the photo, black gives way
// to white paper, greys fade between; optionally the shape casts a soft shadow.
#include <array>
#include <string>

#include "core/base/image.h"
#include "core/document/document.h"
#include "core/effects/progress.h"

namespace vx::decor {

/// Items of the effect list `MaskProc`.
enum class MaskEffect : int {
    Simple = 0,         ///< "Jednoduchá maska": the shape only
    Shadow = 1,         ///< "Maska se stínem": a drop shadow down and to the right
    OverallShadow = 2,  ///< "Celkový stín": a glow all round, no offset
};
inline constexpr int kMaskEffectCount = 3;
/// The list's captions, in item order.
inline constexpr std::array<const char*, kMaskEffectCount> kMaskEffectCaptions = {
    "Jednoduchá maska", "Maska se stínem", "Celkový stín"};

inline constexpr const char* kUndoMask = "Undo Mask";

struct MaskSettings {
    int effect = int(MaskEffect::Simple);  ///< `MaskProc` item index, 0..2
    std::string maskFile;                  ///< the mask selected in `MVM`; empty: none selected
};

/// Radius and offset (right and down alike) of the soft shadow of `effect` on a W x H photo:
/// "Maska se stínem" e = Round((W + H) / 120), offset Round(0.8 e) (1200 x 600: 15 and 12);
/// "Celkový stín" e = Round((W + H) / 90), offset 0; the plain mask casts none (0, 0).
struct MaskShadow {
    int radius = 0, offset = 0;
    friend bool operator==(const MaskShadow&, const MaskShadow&) = default;
};
MaskShadow maskShadow(MaskEffect effect, int width, int height);

/// Alpha merged onto white and dropped: every channel c becomes 255 + Floor((c - 255) a / 256), so
/// alpha 255 keeps c, alpha 0 gives white, and 128 over 0 gives 127. No alpha: nothing happens.
void mergeOverWhite(Image& img);

/// The masked photo: the mask (any size, only its red counts) stretched linearly to the photo's
/// size becomes the photo's alpha, the effect's shadow is added (the canvas grows to hold it), and
/// the result is merged onto white. 24-bit, no alpha.
Image maskedPicture(const Image& photo, const Image& mask, MaskEffect effect,
                    vx::effects::Progress* progress = nullptr);

/// Applies the mask to the document, starting again from the base copy: the mask file is read
/// first (ImageIoError leaves the document exactly as it was), then "Undo Mask" is recorded and
/// the working image becomes the masked base copy in one step; repaint and fit. A shadow that
/// would grow the picture past the readers' pixel limit throws std::out_of_range first. Returns false and
/// changes nothing when no mask is selected (an empty file name) or the effect index is not one of
/// the list's.
bool applyMask(vx::document::Document& doc, const MaskSettings& settings, vx::effects::Progress* progress = nullptr);

}  // namespace vx::decor
