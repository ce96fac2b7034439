#pragma once
// Neighbourhood filters and automatic enhancement: Gaussian blur, sharpening, 3x3 convolution
// presets, Sobel edges, radial wave, soft and inner shadows, noise, the Wallis local-contrast filter
// and automatic colour equalisation. Each changes the one picture it is given, in place; pictures
// that are not 24-bit are left as they are.
#include <array>
#include <cstdint>
#include <span>

#include "core/base/image.h"
#include "core/base/rgb.h"

namespace vx::imageops {

/// Separable Gaussian blur with a 201-tap integer kernel (16-bit weights). Nothing happens unless
/// sigma > 0. Blur(1) reaches 4 pixels each way, Blur(5) 21, Blur(50) and above the full 100.
void Blur(Image& img, double sigma);

/// Unsharp sharpening: each channel moves away from the mean of the off-axis pixels of a
/// (2 (neighbourhood div 2) + 1)-square window clipped to the picture, by intensity / 10; the mean
/// is an integer div. Where no off-axis pixel exists (a one-pixel-wide picture, neighbourhood 0
/// or 1) the mean is 0 and the pixel doubles (at f = 1). The image menu and wood burning call
/// (10, 4).
void Sharpen(Image& img, int intensity, int neighbourhood);

/// One 3x3 convolution preset: weights row by row (upper row first) and the divisor (0 counts as 1).
struct FilterPreset {
    const char* name;
    std::array<int, 9> weights;
    int divisor;
};

/// The preset table, indexed by ApplyFilter's preset number.
inline constexpr std::array<FilterPreset, 9> kFilterPresets{{
    {"None", {0, 0, 0, 0, 1, 0, 0, 0, 0}, 0},
    {"Blur", {1, 1, 1, 1, 1, 1, 1, 1, 1}, 9},
    {"Edges", {1, 1, 1, 1, -8, 1, 1, 1, 1}, 1},
    {"Emboss", {-1, 0, 1, -1, 1, 1, -1, 0, 1}, 1},
    {"High Pass 1", {0, -1, 0, -1, 5, -1, 0, -1, 0}, 1},
    {"High Pass 2", {-1, -1, -1, -1, 9, -1, -1, -1, -1}, 1},
    {"High Pass 3", {1, -2, 1, -2, 5, -2, 1, -2, 1}, 1},
    {"Low Pass 1", {1, 1, 1, 1, 1, 1, 1, 1, 1}, 10},
    {"Low Pass 2", {1, 2, 1, 2, 4, 2, 1, 2, 1}, 16},
}};

/// 3x3 convolution with preset `preset` of kFilterPresets (edge pixels repeat); out = clamp(|s| div
/// divisor). An index outside the table leaves the picture unchanged.
void ApplyFilter(Image& img, int preset);

/// Grey edge-strength picture (Sobel gradient magnitude / 4, clamped to 255); border pixels black.
void Sobel(Image& img);

/// Radial ripple around the centre. Phase in degrees; rows count from the bottom in the formula.
/// Nothing happens when amplitude or wavelength is 0. The alpha plane, if any, is not moved.
void Wave(Image& img, int amplitude, int wavelength, int phase, bool reflective);

/// Drop shadow in the alpha channel (the picture gets one). With adaptSize the canvas first grows
/// by max(2 max(|offX|, |offY|) + Trunc(radius 5), 1) on each axis, centred, transparent black.
/// Positive offsets move the shadow right (offX) and down (offY). intensity in percent (0..100).
void AddSoftShadow(Image& img, double radius, int offX, int offY, bool adaptSize, Bgr colour, int intensity);

/// The canvas growth of both shadows, on each axis: max(2 max(|offX|, |offY|) + Trunc(radius 5), 1).
/// AddSoftShadow with adaptSize grows the picture by it; AddInnerShadow works on a plane grown by it.
int shadowGrowth(double radius, int offX, int offY);

/// Shadow of `colour` along the inside of the picture's edges (of its alpha outline); offsets move
/// the shadow right and down. The picture gets an alpha channel if it had none.
void AddInnerShadow(Image& img, double radius, int offX, int offY, Bgr colour);

/// Independent uniform noise per channel, amount a (values shift by -a div 2 .. a - 1 - a div 2).
/// Draws three numbers per pixel (blue, green, red) from the process-wide generator, in row order.
/// An amount of 0 or below does nothing and draws nothing.
void AddColorNoise(Image& img, int amount);

/// One noise value per pixel for all channels; brighter shifts it up by a div 2, else down.
/// Draws one number per pixel from the process-wide generator, in row order.
void AddMonoNoise(Image& img, int amount, bool brighter);

/// Local contrast normalisation of HSL lightness (Wallis). The enhancement dialog calls
/// (2, 2, false, 50, 10, 50, 50, 50). With binarise each processed pixel becomes white
/// (L' > 0.5) or black. The last column always keeps its pixels (the unchanged tail of each plane
/// row writes it last), as do rows the window cannot reach.
void WallisFilter(Image& img, int windowWidthPercent, int windowHeightPercent, bool binarise, int sigmaLimit,
                  int alpha, int gainA, int sigmaD, int meanD);

/// Automatic colour equalisation on a reduced copy (nearest pixel, factor Trunc(W / sampleWidth),
/// at least 1), carried back to full size. The enhancement dialog calls (60, 20, 2, 25). A channel
/// that is flat in the reduced copy is left unchanged rather than stretched to black; a picture
/// lower than the factor keeps one reduced row; a sample width of 0 or below means no reduction.
void AutoImageEnhance1(Image& img, int sampleWidth, int slopeAngle, int neighbourhood, int saturationPercent);

// ---- building blocks shared with the shadows (and usable by effects) ----

/// The blur's integer kernel for sigma: 201 weights, index 100 is the centre. Returns the radius r
/// (1..100) the passes use.
int blurKernel(double sigma, std::array<int32_t, 201>& weights);

/// Blur of one 8-bit plane (width x height, rows `stride` bytes apart) with Blur's kernel, in place.
void blurPlane(uint8_t* plane, int width, int height, size_t stride, double sigma);

}  // namespace vx::imageops
