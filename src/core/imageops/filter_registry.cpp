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
void runAddSoftShadow(Image& img, const Args& a, const OpContext& ctx) {
    AddSoftShadow(img, a[0].d, I(a[1]), I(a[2]), a[3].b, colourOf(a[4], ctx), I(a[5]));
}
void runAddInnerShadow(Image& img, const Args& a, const OpContext& ctx) {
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
std::span<const OpInfo> filterOps() {
    static const std::vector<OpInfo> ops = {
        {"Blur", {{"radius", ArgKind::Real, 5}}, runBlur},
        {"Sharpen", {{"intensity", ArgKind::Int, 10}, {"neighbourhood", ArgKind::Int, 4}}, runSharpen},
        {"ApplyFilter", {{"preset", ArgKind::Int, 1}}, runApplyFilter},
        {"Sobel", {}, runSobel},
        {"Wave",
         {{"amplitude", ArgKind::Int, 10},
          {"wavelength", ArgKind::Int, 20},
          {"phase", ArgKind::Int, 0},
          {"reflective", ArgKind::Bool, 0}},
         runWave},
        {"AddSoftShadow",
         {{"radius", ArgKind::Real, 4},
          {"offX", ArgKind::Int, 3},
          {"offY", ArgKind::Int, 3},
          {"adapt", ArgKind::Bool, 1},
          {"colour", ArgKind::Colour, 0},
          {"intensity", ArgKind::Int, 100}},
         runAddSoftShadow},
        {"AddInnerShadow",
         {{"radius", ArgKind::Real, 4}, {"offX", ArgKind::Int, 0}, {"offY", ArgKind::Int, 0}, {"colour", ArgKind::Colour, 0}},
         runAddInnerShadow},
        {"AddColorNoise", {{"amount", ArgKind::Int, 40}}, runAddColorNoise, /*drawsRandom=*/true, /*serial=*/true},
        {"AddMonoNoise",
         {{"amount", ArgKind::Int, 50}, {"brighter", ArgKind::Bool, 0}},
         runAddMonoNoise,
         /*drawsRandom=*/true,
         /*serial=*/true},
        {"WallisFilter",
         {{"windowWidth", ArgKind::Int, 2},
          {"windowHeight", ArgKind::Int, 2},
          {"binarise", ArgKind::Bool, 0},
          {"sigmaLimit", ArgKind::Int, 50},
          {"alpha", ArgKind::Int, 10},
          {"gainA", ArgKind::Int, 50},
          {"sigmaD", ArgKind::Int, 50},
          {"meanD", ArgKind::Int, 50}},
         runWallisFilter},
        {"AutoImageEnhance1",
         {{"sampleWidth", ArgKind::Int, 60},
          {"slopeAngle", ArgKind::Int, 20},
          {"neighbourhood", ArgKind::Int, 2},
          {"saturation", ArgKind::Int, 25}},
         runAutoImageEnhance1},
    };
    return ops;
}

}  // namespace vx::imageops
