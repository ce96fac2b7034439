#pragma once
// The effect catalogue dialog ("Seznam efektů") as data: eight picture buttons in two rows of
// four and what each one opens, and the pictures on the buttons: each category's own effect on a
// sample photo, computed by the gallery's thumbnail runs.
#include <span>

#include "core/base/image.h"

namespace vx::gallery {

enum class CatalogueTarget { EffectsCategory, Montage, Close };

struct CatalogueButton {
    int row, column;     ///< 1-based, as laid out
    const char* caption;
    CatalogueTarget target;
    int category;        ///< the "Efekty" category for EffectsCategory, else -1
};

/// The eight picture buttons in layout order, then "Zavřít".
std::span<const CatalogueButton> catalogueButtons();

/// What a category button does on the main window: show page 2 ("Efekty") of `MegaTab` and the
/// category page `category`, commit to the base copy, rebuild the current category. "Montáž"
/// shows page 3 and commits; no gallery is rebuilt.
inline constexpr int kEffectsModePage = 2;
inline constexpr int kMontageModePage = 3;

// ---- the button pictures ----

/// The sample photo, relative to the program folder: the lakeside landscape of the montage
/// pictures (sky, clouds, hills and water give every category something to work on).
inline constexpr const char* kCatalogueSamplePhoto = "Data/Mix/1.jpg";
/// The second picture of the "Montáž" button, also a montage picture.
inline constexpr const char* kCatalogueMontagePicture = "Data/Mix/7.jpg";

/// The variant whose thumbnail stands for a category on its button.
struct CatalogueExample {
    int mode;     ///< index in the category's mode list
    int variant;  ///< thumbnail slot
};
/// The example of category k (0..6); {-1, -1} for any other k.
CatalogueExample catalogueExample(int category);

/// A landscape painted in code (sky, sun, two ridges of hills, a lake), for a program folder
/// without the sample photo.
Image paintedLandscape(int width, int height);

/// The picture every button picture starts from: the sample photo reduced as the gallery reduces
/// the working image (thumbnailSource, 200 pixels on the longer side); the painted landscape of
/// that size when the photo cannot be read.
Image catalogueSample();

/// Category k's button picture: the thumbnail run of its example on a copy of `sample`, with
/// the settings at their defaults. A data picture that cannot be read leaves the copy as it is.
Image categoryButtonPicture(int category, const Image& sample);

/// The "Montáž" button picture, laid out as the blend montage lays a photo with its default
/// settings: `sample` with soft oval edges (the red of Area/Center.jpg as its alpha), shrunk by a
/// margin of round(3 % of its width) on every side, over kCatalogueMontagePicture resampled to
/// the sample's size. A missing mask gives hard edges; a missing montage picture a silver
/// (192, 192, 192) surround.
Image montageButtonPicture(const Image& sample);

/// The picture of any catalogue button: the two above; empty for "Zavřít".
Image catalogueButtonPicture(const CatalogueButton& button, const Image& sample);

}  // namespace vx::gallery
