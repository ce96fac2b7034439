#pragma once
// Drawing and graphic-art effects: colour steps, two lens distortions, preset tables (brightness,
// night tints, mirrors), soft-focus blur, grain, lithograph prints, and the four drawing effects
// built from edge maps and layers (pencil, wood burning, book illustration, glowing edges).
//
// The gallery passes a full-size marker (33) or a thumbnail flag; here a run reports progress
// exactly when it is given a Progress, which the full-size runs pass and thumbnails do not.
#include <string>

#include "core/base/image.h"
#include "core/base/rgb.h"
#include "data_library.h"
#include "progress.h"

namespace vx::effects {

/// The gallery's full-size marker; any other value means a thumbnail run.
inline constexpr int kFullSizeMarker = 33;

/// `ColorStep`(s): every channel v becomes the low 8 bits of s * round(v / s), so a product above
/// 255 wraps (s = 150: 255 -> 300 -> 44). A step below 1 leaves the picture unchanged.
void ColorStep(Image& img, int s, Progress* progress = nullptr);

/// The bilinear rule of FishEye and Twist at source point (sx, sy), single precision: the cell
/// (trunc(sx), trunc(sy)) is wrapped into the picture (negative: W - 1 - (-i mod W); past the end:
/// i mod W), its right or lower neighbour past the edge is W - i - 1 (so the last column pairs
/// with column 0), and for a negative coordinate the weights are taken from i - s. Each channel
/// is round(sum of weight x value).
Bgr bilinearSample(const Image& src, float sx, float sy);

/// `FishEye`(b): lens remap with R = (0.05 b + 0.6) max(W, H), single precision, bilinear samples
/// of the unchanged picture. A pixel exactly on the lens rim (1 - r / R = 0, where the mapping
/// runs off to infinity) keeps its own value.
void FishEye(Image& img, double b, Progress* progress = nullptr);

/// `Twist`(index 0..15): swirl with T = (16 - index) round(W / 20) and a quarter turn at the
/// centre. T = 0 (pictures up to 10 pixels wide, or index 16) leaves the picture unchanged.
void Twist(Image& img, int index, Progress* progress = nullptr);

/// `BrightnessPreset`(variant 0..11): AdjustBrightnessContrastSaturation from the preset table.
/// Other variants leave the picture unchanged.
void BrightnessPreset(Image& img, int variant);

/// `MirrorFlip`(variant 0..7): 0 right mirrors left, 1 left mirrors right, 2 half turn,
/// 3 top-bottom flip, 4 left-right flip, 5 quarter turn counter-clockwise, 6 clockwise, 7 the
/// upper part mirrors the lower. `background` is the view's background for Rotate.
void MirrorFlip(Image& img, int variant, Bgr background = rgb(128, 128, 128));

/// `SoftBlur`(L, mode): mode 1 Gaussian Blur with radius (W / 300) L; mode 0 the soft lens, the
/// mean of the four points L away diagonally, in place and in row order, so it reads rows (and
/// pixels) it already wrote. Neighbours that would fall outside the picture (a level not smaller
/// than the picture) are clamped to its last row or column.
void SoftBlur(Image& img, int level, int mode, Progress* progress = nullptr);

/// `GrainNoise`(L, kind): 0 white grain (only brightens), 1 black grain (centred), 2 colour grain.
void GrainNoise(Image& img, int level, int kind);

/// `NightTint`(variant 0..11): IntensityRGBall from the table, then Contrast 10 or
/// AdjustSaturation 45 / 120 for the later rows.
void NightTint(Image& img, int variant);

/// The ink colours of the two-tone lithograph variants 4..7.
Bgr lithographInk(int variant);
/// `Lithograph`(variant 0..11): black and white at the automatic threshold (variants below 7) or
/// at 10 a + 30; 1..3 colourised; 4..7 two-tone prints in an ink colour on white.
void Lithograph(Image& img, int variant);

// ---- drawing effects (full-size runs only), settings with the panels' defaults ----

enum class PencilPaper { Colour, Texture, Hatching };

/// The pencil panel `PenPan`.
struct PencilSettings {
    int style = 0;                        ///< `Pencils`: 0 single pencil, 1 "6 Barev", 2 "12 Barev"
    int thickness = 50;                   ///< `PenDBrid` 2..95: the Contrast of the edge map, applied twice
    Bgr pencilColour = rgb(0, 0, 128);    ///< `PenCola`, navy
    PencilPaper paper = PencilPaper::Colour;  ///< `PenDColor` / `PenDText` / `PenDSt`
    Bgr paperColour = rgb(255, 255, 255);  ///< `ZalCola`
    std::string texture;                  ///< the texture picker's selection (a file); empty: none
};

/// `PencilDrawing`. With texture paper and no texture selected the drawing is made on the
/// unchanged picture as paper and comes back with the notice "Please select texture.". A texture
/// or Data/Pencil.jpg (hatching) that cannot be read is a failure: the picture is left alone.
Outcome PencilDrawing(Image& img, const PencilSettings& s, Progress* progress = nullptr);

/// The wood panel `FirePan`.
struct WoodSettings {
    int brightness = 50;     ///< `WoodBrid` 2..95
    bool realistic = false;  ///< `NaDav` "Realističtější": Sharpen(10, 4) at the end
    int cell = -1;           ///< the selected cell of `WoodBase`; none selected: picture 3
};

/// `WoodBurning`: the edge map burnt into Data/Full/Wood/<cell>.jpg, which replaces the picture.
/// A missing wood picture leaves the picture unchanged and returns the message.
Outcome WoodBurning(Image& img, const WoodSettings& s, Progress* progress = nullptr);

/// The comics panel `ComixPanel`.
struct ComicsSettings {
    int brightness = 0;      ///< `ComxBrid` -100..100 (the routine uses it + 120)
    int saturation = 2;      ///< `ComxHue` "Nasycení" -100..100
    bool grey = false;       ///< `ComxMono` "Šedá škála"
    int edgeSaturation = 2;  ///< `ComxCont` -100..100
    bool outline = false;    ///< `ComxObvod` "Barvení": black outlines
};

/// The `ComixPreset` list: "Standard", "Jasný obrázek", "Světlý obrázek", "Šedá škála", "Barvení".
inline constexpr int kComicsPresetCount = 5;
/// The controls a preset item sets; items outside the list give the "Standard" values.
ComicsSettings comicsPreset(int item);

/// `BookIllustration`(saturation S, brightness B, edge saturation C, grey, outline).
void BookIllustration(Image& img, int saturation, int brightness, int edgeSaturation, bool grey, bool outline);
/// The same from the panel's controls (brightness = `ComxBrid` + 120).
inline void BookIllustration(Image& img, const ComicsSettings& s) {
    BookIllustration(img, s.saturation, s.brightness + 120, s.edgeSaturation, s.grey, s.outline);
}

/// The glowing-edge panel `GlowSPanel`.
struct GlowSettings {
    int contrast = 2;   ///< `SGlowCont` -200..200, the saturation offset
    bool soft = false;  ///< `SGlowSoft` "Jemné okraje"
};

/// `GlowingEdges`(saturation offset G, soft).
void GlowingEdges(Image& img, int saturationOffset, bool soft);
inline void GlowingEdges(Image& img, const GlowSettings& s) { GlowingEdges(img, s.contrast, s.soft); }

}  // namespace vx::effects
