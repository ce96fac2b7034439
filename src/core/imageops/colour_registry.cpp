/*
 * Publishes the colour operations as a table that generic code can walk, calling each one by name
 * with a list of argument values. An entry pairs a name and its argument descriptions, with
 * default and limits where given, with a captureless lambda that unpacks the values by position
 * and calls the typed function. The lambdas do no checking of their own, so the values must arrive
 * in the declared order and number. The picture is changed in place, and nothing is handed back to
 * the caller.
 */
#include "colour.h"
#include "registry.h"

namespace vx::imageops {
namespace {

using Args = std::vector<ArgValue>;

// Reads argument k as an integer. The index is unchecked, so k must be below the number of
// arguments the entry declares. The narrowing to int loses nothing for values within the limits
// declared below, the widest being -360 to 1024.
int I(const Args& a, size_t k) { return static_cast<int>(a[k].i); }
double D(const Args& a, size_t k) { return a[k].d; }

}  // namespace

// Built on first use: callers in other translation units (benchmark registration) may run during
// static initialisation, before a namespace-scope table would be constructed.
std::span<const OpInfo> colourOps() {
    // Defaults do something visible, so the generic tests and benchmarks exercise the arithmetic.
    // Ranges: percentages from -100 (none left) to 1000, shifts as far as they change anything
    // (a hue by half a turn, a channel by 255), the documented ranges of Colorize and ConvertTo.
    static const OpInfo kColourOps[] = {
        {"HSLvar",
         {intArg("dh", 30, -180, 180), intArg("ds", 10, -100, 100), intArg("dl", 5, -100, 100)},
         [](Image& img, const Args& a, const OpContext&) { HSLvar(img, I(a, 0), I(a, 1), I(a, 2)); }, false, false, true},
        {"Contrast",
         {intArg("k", 30, -100, 1000)},
         [](Image& img, const Args& a, const OpContext&) { Contrast(img, I(a, 0)); }},
        {"IntensityRGBall",
         {intArg("dR", 20, -255, 255), intArg("dG", 0, -255, 255), intArg("dB", -20, -255, 255)},
         [](Image& img, const Args& a, const OpContext&) { IntensityRGBall(img, I(a, 0), I(a, 1), I(a, 2)); }, false, false, true},
        {"AdjustBrightnessContrastSaturation",
         {intArg("brightness", 10, -100, 1000), intArg("contrast", 20, -100, 100), intArg("saturation", 10, -100, 1000)},
         [](Image& img, const Args& a, const OpContext&) {
             // All three values are plain ints, so a swapped index would still compile; the
             // indices must follow the order of the intArg list above.
             AdjustBrightnessContrastSaturation(img, I(a, 0), I(a, 1), I(a, 2));
         }, false, false, true},
        {"AdjustSaturation",
         {intArg("s", 30, -100, 1000)},
         [](Image& img, const Args& a, const OpContext&) { AdjustSaturation(img, I(a, 0)); }, false, false, true},
        {"AdjustTint",
         {intArg("angle", 30, -360, 360)},
         [](Image& img, const Args& a, const OpContext&) { AdjustTint(img, I(a, 0)); }, false, false, true},
        {"Colorize",
         {intArg("hue", 30, -360, 719), intArg("saturation", 40, 0, 100), realArg("luminosity", 1.1, 0, 100)},
         [](Image& img, const Args& a, const OpContext&) { Colorize(img, I(a, 0), I(a, 1), D(a, 2)); }, false, false, true},
        {"ConvertToGray", {}, [](Image& img, const Args&, const OpContext&) { ConvertToGray(img); }, false, false, true},
        {"Negative", {}, [](Image& img, const Args&, const OpContext&) { Negative(img); }, false, false, true},
        {"WhiteBalance_coef",
         {realArg("kR", 1.1, 0, 255), realArg("kG", 1.0, 0, 255), realArg("kB", 0.9, 0, 255)},
         [](Image& img, const Args& a, const OpContext&) { WhiteBalance_coef(img, D(a, 0), D(a, 1), D(a, 2)); }, false, false, true},
        {"WhiteBalance_AutoWhite", {}, [](Image& img, const Args&, const OpContext&) { WhiteBalance_AutoWhite(img); }},
        {"AdjustGainOffset", {}, [](Image& img, const Args&, const OpContext&) { AdjustGainOffset(img); }},
        {"HistAutoEqualize", {}, [](Image& img, const Args&, const OpContext&) { HistAutoEqualize(img); }},
        {"Fill",
         {colourArg("colour", -1)},
         [](Image& img, const Args& a, const OpContext& ctx) {
             // The background is taken from the context at call time, so the same arguments can
             // fill with different colours under different contexts. The argument's own colour
             // counts only when isBackground is clear.
             Fill(img, a[0].isBackground ? ctx.background : a[0].colour);
         }, false, false, true},
        {"ConvertTo",
         {intArg("n", 20, 2, 1024), boolArg("threshold", false)},
         [](Image& img, const Args& a, const OpContext&) { ConvertTo(img, I(a, 0), a[1].b); }},
        {"ConvertToBWThreshold",
         {intArg("threshold", -1, -2, 256)},
         [](Image& img, const Args& a, const OpContext&) { ConvertToBWThreshold(img, I(a, 0)); }},
        {"ConvertTo24Bit", {}, [](Image& img, const Args&, const OpContext&) { ConvertTo24Bit(img); }},
    };
    // The span refers to the static array without copying it, so it stays usable after the return,
    // and its length follows the array when an entry is added. Initialisation of a local static
    // runs once even if several threads make the first call together.
    return kColourOps;
}

}  // namespace vx::imageops
