/*
 * Adapts the geometry operations to one shared call signature and lists them in a table with their
 * argument kinds, defaults and ranges. Adapters read arguments by position, so the order in a
 * table row must match the indexes its adapter uses. The two canvas-scaling and canvas-resizing
 * adapters check the result size before the operation allocates its picture.
 */
#include "geometry.h"
#include "registry.h"

namespace vx::imageops {

namespace {

// Resolved at call time, because the background belongs to the context and not to the parsed
// argument.
Bgr colourOf(const ArgValue& v, const OpContext& ctx) { return v.isBackground ? ctx.background : v.colour; }

void callResample(Image& img, const std::vector<ArgValue>& a, const OpContext&) {
    if (img.is24Bit() && !img.empty()) {
        // The sides must be worked out from this picture first, since -1 is proportional: width
        // 220, height -1 on 400 x 300 gives 220 * 300 div 400 = 165 rows, so 220 x 165 is checked.
        const ResampleSize size = resampleSize(img.width(), img.height(), int(a[0].i), int(a[1].i));
        requireResultSize(size.width, size.height);
    }
    Resample(img, int(a[0].i), int(a[1].i), int(a[2].i));
}
void callRotate(Image& img, const std::vector<ArgValue>& a, const OpContext& ctx) {
    Rotate(img, a[0].d, a[1].b, colourOf(a[2], ctx));
}
std::unique_ptr<BandedPicture> rotateBands(Image& img, const std::vector<ArgValue>& a, const OpContext& ctx) {
    // Reads the same arguments as callRotate, so both routes turn the picture alike; a null result
    // leaves the picture untouched for callRotate.
    return rotateInBands(img, a[0].d, a[1].b, colourOf(a[2], ctx));
}
void callRotateAndCrop(Image& img, const std::vector<ArgValue>& a, const OpContext& ctx) {
    RotateAndCrop(img, a[0].d, a[1].b, colourOf(a[2], ctx));
}
void callImageResize(Image& img, const std::vector<ArgValue>& a, const OpContext& ctx) {
    // A side of 0 makes ImageResize do nothing, so there is no result size to check.
    if (img.is24Bit() && a[0].i > 0 && a[1].i > 0) requireResultSize(a[0].i, a[1].i);
    ImageResize(img, int(a[0].i), int(a[1].i), int(a[2].i), int(a[3].i), uint8_t(a[4].i), colourOf(a[5], ctx));
}
void callFlip(Image& img, const std::vector<ArgValue>& a, const OpContext&) { Flip(img, int(a[0].i)); }
// No selection exists on the command line, so this leaves the picture as it is.
void callCropSel(Image& img, const std::vector<ArgValue>&, const OpContext& ctx) {
    CropSel(img, std::nullopt, ctx.background);
}
// Size 0 leaves the picture unchanged, and large sizes are cut to half the shorter side.
void callTile(Image& img, const std::vector<ArgValue>& a, const OpContext&) { Tile(img, int(a[0].i)); }

// A side can be as long as the pixel limit; the product is checked against it when the picture
// is known. Angles go once round either way.
constexpr int kSide = int(kMaxResultPixels);

const OpInfo kOps[] = {
    {"Resample",
     {intArg("width", 220, -kSide, kSide), intArg("height", -1, -kSide, kSide),
      choiceArg("filter", 8, {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11})},
     callResample},
    {"Rotate", {realArg("angle", 30, -360, 360), boolArg("antialias", true), colourArg("background", -1)},
     callRotate, false, false, false, rotateBands},
    {"RotateAndCrop", {realArg("angle", 30, -360, 360), boolArg("antialias", true), colourArg("background", -1)},
     callRotateAndCrop},
    {"ImageResize",
     {intArg("width", 300, 0, kSide),
      intArg("height", 200, 0, kSide),
      intArg("halign", kAlignCentre, kAlignStart, kAlignEnd),
      intArg("valign", kAlignCentre, kAlignStart, kAlignEnd),
      intArg("fillalpha", 255, 0, 255),
      colourArg("fill", -1)},
     callImageResize},
    {"Flip", {intArg("direction", kFlipHorizontal, kFlipHorizontal, kFlipVertical)}, callFlip},
    {"CropSel", {}, callCropSel},
    {"Tile", {intArg("size", 20, 0, kSide)}, callTile},
};

}  // namespace

// The span views a static array, so it stays valid after the return.
std::span<const OpInfo> geometryOps() { return kOps; }

}  // namespace vx::imageops
