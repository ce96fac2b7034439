#pragma once
// Operations that change the size, orientation or extent of a picture: resampling with a choice of
// filters, rotation by any angle, canvas resizing, mirroring, cropping to the selection, tiling.
// Each replaces or changes the one image it is given, in place.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/base/banded_picture.h"
#include "core/base/image.h"

namespace vx::imageops {

/// Filter numbers of `Resample`. 9, 12 and 13 exist in the numbering but are never used.
enum class ResampleFilter : int {
    Nearest = 0,   ///< source pixel (Trunc(x W / W'), Trunc(y H / H'))
    Triangle = 1,  ///< separable kernels 1..8: weights Round(k * 256), integer sums
    Hermite = 2,
    Bell = 3,
    BSpline = 4,
    Lanczos3 = 5,
    Mitchell = 6,
    Box = 7,
    Linear = 8,
    Bilinear = 10,  ///< area integration with linear interpolation (24-bit only)
    Bicubic = 11,   ///< area integration with cubic interpolation (24-bit only)
};

inline constexpr int kFilterNearest = 0;
inline constexpr int kFilterTriangle = 1;
inline constexpr int kFilterHermite = 2;
inline constexpr int kFilterBell = 3;
inline constexpr int kFilterBSpline = 4;
inline constexpr int kFilterLanczos3 = 5;
inline constexpr int kFilterMitchell = 6;
inline constexpr int kFilterBox = 7;
inline constexpr int kFilterLinear = 8;
inline constexpr int kFilterBilinear = 10;
inline constexpr int kFilterBicubic = 11;

/// `Resample`(W', H', filter): scale to W' x H'. W' = -1 keeps proportion to the requested height
/// (H'req * W div H), 0 keeps W, other negatives count as their absolute value, below 1 becomes 1;
/// then H' likewise with -1 = W' * H div W from the width just found (so (220, -1) of 1000 x 600
/// gives 220 x 132). Both requests negative: nothing happens. Filters 1..8 do nothing when both
/// sides are below 2. An alpha plane is resampled too; colour under alpha 0 becomes grey 128 first.
/// Unknown filter numbers leave the image unchanged.
void Resample(Image& img, int newWidth, int newHeight, int filter);
/// The size `Resample`(newWidth, newHeight, ...) gives a width x height picture, by the rule above;
/// the size itself when nothing would happen (both requests negative).
struct ResampleSize {
    int width, height;
};
ResampleSize resampleSize(int width, int height, int newWidth, int newHeight);
/// The picture `Resample`(newWidth, newHeight, filter) makes of a copy of `img`, the same bytes,
/// read straight from `img` without copying it first (a picture with alpha is still copied).
Image Resampled(const Image& img, int newWidth, int newHeight, int filter);
inline void Resample(Image& img, int newWidth, int newHeight, ResampleFilter filter) {
    Resample(img, newWidth, newHeight, static_cast<int>(filter));
}

/// `Rotate`(angle, antialias, background): angle in degrees, counter-clockwise positive (so
/// Rotate(90) puts the former right column on top). The angle is cut to thousandths first, so
/// Rotate(0.0004) does nothing. Quarter turns are exact; the rest is a three-shear rotation onto
/// a canvas that holds the whole picture, uncovered area in `background` (callers pass the view's
/// background colour for -1). An alpha plane turns with the picture; uncovered alpha is 0.
void Rotate(Image& img, double angle, bool antialias, Bgr background);
/// Rotate's result for a writer that takes it a band of rows at a time: the quarter turns and the
/// first shear are done at once, and `img` is then emptied; the rest is made as the rows are
/// asked for, the same bytes as Rotate. Null, with `img` untouched, for a picture with alpha (or
/// nothing to rotate): give it to Rotate.
std::unique_ptr<BandedPicture> rotateInBands(Image& img, double angle, bool antialias, Bgr background);

/// `RotateAndCrop`(angle, antialias, background): `Rotate`, then keep the largest centred
/// rectangle of the unturned picture's proportions that lies wholly inside the turned picture
/// (less a pixel on each side when antialiased), so no background shows.
void RotateAndCrop(Image& img, double angle, bool antialias, Bgr background);

/// Alignments of `ImageResize`.
inline constexpr int kAlignStart = 0;
inline constexpr int kAlignCentre = 1;
inline constexpr int kAlignEnd = 2;

/// `ImageResize`(W', H', hAlign, vAlign, fillAlpha, fill): change the canvas without scaling.
/// Shrinking keeps the part starting at 0, (old - new) div 2 or old - new; growing places the old
/// picture at 0, (new - old) div 2 or new - old and fills the rest with `fill` (alpha `fillAlpha`
/// when there is an alpha plane). W' or H' of 0, or the current size: nothing happens.
void ImageResize(Image& img, int newWidth, int newHeight, int hAlign, int vAlign, uint8_t fillAlpha, Bgr fill);

inline constexpr int kFlipHorizontal = 0;  ///< each row reversed (left-right mirror)
inline constexpr int kFlipVertical = 1;    ///< row order reversed (top-bottom mirror)

/// `Flip`(direction): 0 left-right mirror, 1 top-bottom mirror; the alpha plane follows.
void Flip(Image& img, int direction);

/// The selection `CropSel` cuts to: its bounding rectangle in image coordinates and, for a
/// free-form or graded selection, a width x height mask over that rectangle (nonzero = selected).
/// An empty mask means the plain rectangle.
struct CropSelection {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<uint8_t> mask;
};

/// `CropSel`: the image becomes the selection's bounding rectangle, filled with `background` and
/// the selected pixels copied in. No selection (or one that misses the picture): nothing happens.
/// Parts of the rectangle outside the picture stay background.
void CropSel(Image& img, const std::optional<CropSelection>& selection, Bgr background);

/// `Tile`(a): s = min(W div 2, a, H div 2); the picture is shrunk to s x s (nearest pixel) and
/// repeated from the top-left corner over the whole image. s < 1: nothing happens.
void Tile(Image& img, int a);

}  // namespace vx::imageops
