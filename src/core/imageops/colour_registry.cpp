#include "colour.h"
#include "registry.h"

namespace vx::imageops {
namespace {

using Args = std::vector<ArgValue>;

int I(const Args& a, size_t k) { return static_cast<int>(a[k].i); }
double D(const Args& a, size_t k) { return a[k].d; }

}  // namespace

// Built on first use: callers in other translation units (benchmark registration) may run during
// static initialisation, before a namespace-scope table would be constructed.
std::span<const OpInfo> colourOps() {
    // Defaults do something visible, so the generic tests and benchmarks exercise the arithmetic.
    static const OpInfo kColourOps[] = {
        {"HSLvar",
         {{"dh", ArgKind::Int, 30}, {"ds", ArgKind::Int, 10}, {"dl", ArgKind::Int, 5}},
         [](Image& img, const Args& a, const OpContext&) { HSLvar(img, I(a, 0), I(a, 1), I(a, 2)); }},
        {"Contrast",
         {{"k", ArgKind::Int, 30}},
         [](Image& img, const Args& a, const OpContext&) { Contrast(img, I(a, 0)); }},
        {"IntensityRGBall",
         {{"dR", ArgKind::Int, 20}, {"dG", ArgKind::Int, 0}, {"dB", ArgKind::Int, -20}},
         [](Image& img, const Args& a, const OpContext&) { IntensityRGBall(img, I(a, 0), I(a, 1), I(a, 2)); }},
        {"AdjustBrightnessContrastSaturation",
         {{"brightness", ArgKind::Int, 10}, {"contrast", ArgKind::Int, 20}, {"saturation", ArgKind::Int, 10}},
         [](Image& img, const Args& a, const OpContext&) {
             AdjustBrightnessContrastSaturation(img, I(a, 0), I(a, 1), I(a, 2));
         }},
        {"AdjustSaturation",
         {{"s", ArgKind::Int, 30}},
         [](Image& img, const Args& a, const OpContext&) { AdjustSaturation(img, I(a, 0)); }},
        {"AdjustTint",
         {{"angle", ArgKind::Int, 30}},
         [](Image& img, const Args& a, const OpContext&) { AdjustTint(img, I(a, 0)); }},
        {"Colorize",
         {{"hue", ArgKind::Int, 30}, {"saturation", ArgKind::Int, 40}, {"luminosity", ArgKind::Real, 1.1}},
         [](Image& img, const Args& a, const OpContext&) { Colorize(img, I(a, 0), I(a, 1), D(a, 2)); }},
        {"ConvertToGray", {}, [](Image& img, const Args&, const OpContext&) { ConvertToGray(img); }},
        {"Negative", {}, [](Image& img, const Args&, const OpContext&) { Negative(img); }},
        {"WhiteBalance_coef",
         {{"kR", ArgKind::Real, 1.1}, {"kG", ArgKind::Real, 1.0}, {"kB", ArgKind::Real, 0.9}},
         [](Image& img, const Args& a, const OpContext&) { WhiteBalance_coef(img, D(a, 0), D(a, 1), D(a, 2)); }},
        {"WhiteBalance_AutoWhite", {}, [](Image& img, const Args&, const OpContext&) { WhiteBalance_AutoWhite(img); }},
        {"AdjustGainOffset", {}, [](Image& img, const Args&, const OpContext&) { AdjustGainOffset(img); }},
        {"HistAutoEqualize", {}, [](Image& img, const Args&, const OpContext&) { HistAutoEqualize(img); }},
        {"Fill",
         {{"colour", ArgKind::Colour, -1}},
         [](Image& img, const Args& a, const OpContext& ctx) {
             Fill(img, a[0].isBackground ? ctx.background : a[0].colour);
         }},
        {"ConvertTo",
         {{"n", ArgKind::Int, 20}, {"threshold", ArgKind::Bool, 0}},
         [](Image& img, const Args& a, const OpContext&) { ConvertTo(img, I(a, 0), a[1].b); }},
        {"ConvertToBWThreshold",
         {{"threshold", ArgKind::Int, -1}},
         [](Image& img, const Args& a, const OpContext&) { ConvertToBWThreshold(img, I(a, 0)); }},
        {"ConvertTo24Bit", {}, [](Image& img, const Args&, const OpContext&) { ConvertTo24Bit(img); }},
    };
    return kColourOps;
}

}  // namespace vx::imageops
