#include <vector>

#include "filters.h"
#include "registry.h"

namespace vx::imageops {
namespace {

using Args = std::vector<ArgValue>;

int I(const ArgValue& v) { return static_cast<int>(v.i); }
Bgr colourOf(const ArgValue& v, const OpContext& ctx) { return v.isBackground ? ctx.background : v.colour; }

void runBlur(Image& img, const Args& a, const OpContext&) { Blur(img, a[0].d); }
void runSharpen(Image& img, const Args& a, const OpContext&) { Sharpen(img, I(a[0]), I(a[1])); }
void runApplyFilter(Image& img, const Args& a, const OpContext&) { ApplyFilter(img, I(a[0])); }
void runSobel(Image& img, const Args&, const OpContext&) { Sobel(img); }
void runWave(Image& img, const Args& a, const OpContext&) { Wave(img, I(a[0]), I(a[1]), I(a[2]), a[3].b); }
// Both shadows work on the picture grown by shadowGrowth: refused before anything is allocated
// when that would pass the pixel limit.
void requireShadowCanvas(const Image& img, double radius, int offX, int offY) {
    if (!img.is24Bit() || img.empty()) return;
    const long long s = shadowGrowth(radius, offX, offY);
    requireResultSize(img.width() + s, img.height() + s);
}
void runAddSoftShadow(Image& img, const Args& a, const OpContext& ctx) {
    if (a[3].b) requireShadowCanvas(img, a[0].d, I(a[1]), I(a[2]));
    AddSoftShadow(img, a[0].d, I(a[1]), I(a[2]), a[3].b, colourOf(a[4], ctx), I(a[5]));
}
void runAddInnerShadow(Image& img, const Args& a, const OpContext& ctx) {
    requireShadowCanvas(img, a[0].d, I(a[1]), I(a[2]));
    AddInnerShadow(img, a[0].d, I(a[1]), I(a[2]), colourOf(a[3], ctx));
}
void runAddColorNoise(Image& img, const Args& a, const OpContext&) { AddColorNoise(img, I(a[0])); }
void runAddMonoNoise(Image& img, const Args& a, const OpContext&) { AddMonoNoise(img, I(a[0]), a[1].b); }
void runWallisFilter(Image& img, const Args& a, const OpContext&) {
    WallisFilter(img, I(a[0]), I(a[1]), a[2].b, I(a[3]), I(a[4]), I(a[5]), I(a[6]), I(a[7]));
}
void runAutoImageEnhance1(Image& img, const Args& a, const OpContext&) {
    AutoImageEnhance1(img, I(a[0]), I(a[1]), I(a[2]), I(a[3]));
}

}  // namespace

// Defaults are the fixed arguments the image menu, the enhancement dialog and the effects pass.
// Ranges reach well past what the program uses. A blur radius of 1000 is nearly flat already. The
// image menu's shadow has radius W / 70 and offset 0.8 of that, so 250 and 1000 cover it on any
// picture the readers accept; the canvas both shadows grow (by 2 offset + 5 radius) is checked
// against the pixel limit besides. The automatic enhancement compares every pair of reduced
// pixels, so its sample width is held to 200 (about 26600 reduced pixels of a 3:2 photo).
std::span<const OpInfo> filterOps() {
    static const std::vector<OpInfo> ops = {
        {"Blur", {realArg("radius", 5, 0, 1000)}, runBlur},
        {"Sharpen", {intArg("intensity", 10, -1000, 1000), intArg("neighbourhood", 4, 0, 10000)}, runSharpen},
        {"ApplyFilter", {intArg("preset", 1, 0, int(kFilterPresets.size()) - 1)}, runApplyFilter},
        {"Sobel", {}, runSobel},
        {"Wave",
         {intArg("amplitude", 10, -10000, 10000),
          intArg("wavelength", 20, -10000, 10000),
          intArg("phase", 0, -360, 360),
          boolArg("reflective", false)},
         runWave},
        {"AddSoftShadow",
         {realArg("radius", 4, 0, 250),
          intArg("offX", 3, -1000, 1000),
          intArg("offY", 3, -1000, 1000),
          boolArg("adapt", true),
          colourArg("colour", 0),
          intArg("intensity", 100, 0, 100)},
         runAddSoftShadow},
        {"AddInnerShadow",
         {realArg("radius", 4, 0, 250), intArg("offX", 0, -1000, 1000), intArg("offY", 0, -1000, 1000),
          colourArg("colour", 0)},
         runAddInnerShadow},
        {"AddColorNoise", {intArg("amount", 40, 0, 1000)}, runAddColorNoise, /*drawsRandom=*/true, /*serial=*/true},
        {"AddMonoNoise",
         {intArg("amount", 50, 0, 1000), boolArg("brighter", false)},
         runAddMonoNoise,
         /*drawsRandom=*/true,
         /*serial=*/true},
        {"WallisFilter",
         {intArg("windowWidth", 2, 0, 100),
          intArg("windowHeight", 2, 0, 100),
          boolArg("binarise", false),
          intArg("sigmaLimit", 50, 0, 1000),
          intArg("alpha", 10, 0, 100),
          intArg("gainA", 50, 0, 1000),
          intArg("sigmaD", 50, 0, 1000),
          intArg("meanD", 50, 0, 100)},
         runWallisFilter},
        {"AutoImageEnhance1",
         {intArg("sampleWidth", 60, 1, 200),
          intArg("slopeAngle", 20, 0, 89),
          intArg("neighbourhood", 2, 0, 50),
          intArg("saturation", 25, 0, 1000)},
         runAutoImageEnhance1},
    };
    return ops;
}

}  // namespace vx::imageops
