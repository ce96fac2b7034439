#pragma once
// Colour operations: each changes the picture it is given, in place. Only 24-bit pictures are
// processed; any other form is left alone unless an operation says otherwise (the 1-bit forms of
// ConvertTo, ConvertToBWThreshold and ConvertTo24Bit). Alpha planes are never touched.
#include <array>
#include <cstdint>

#include "core/base/image.h"
#include "core/base/rgb.h"

namespace vx::imageops {

/// `HSLvar`(dh degrees, ds percent, dl percent): shift hue, saturation and lightness. The hue is
/// corrected by one turn at most, so keep dh within -180..180.
void HSLvar(Image& img, int dh, int ds, int dl);

/// `Contrast`(k): stretch each channel around the picture's mean of that channel. The means are
/// integer (each row's sum div W, summed, div H), so a 3 x 1 picture with red 0, 0, 1 has mean 0.
/// k = 0 changes nothing; k = -100 makes every channel its mean.
void Contrast(Image& img, int k);

/// `IntensityRGBall`(dR, dG, dB): add a constant to each channel, clamped.
void IntensityRGBall(Image& img, int dR, int dG, int dB);

/// `AdjustBrightnessContrastSaturation`(brightness %, contrast -100..100, saturation %):
/// saturation first, then a brightness/contrast curve pivoting at 170 (not 128). Contrast 100 acts
/// as 99; all zero changes nothing.
void AdjustBrightnessContrastSaturation(Image& img, int brightness, int contrast, int saturation);

/// `AdjustSaturation`(s %): scale chroma around luma 0.3/0.59/0.11. -100 gives grey, 0 nothing.
void AdjustSaturation(Image& img, int s);

/// `AdjustTint`(angle degrees): rotate chroma around the grey axis; the rotation is computed in
/// single precision with pi taken as 3.14159.
void AdjustTint(Image& img, int angle);

/// `Colorize`(hue 0..359, saturation 0..99, luminosity): replace colours by one hue, brightness
/// from the 21/71/8 luma scaled to 0..99. Saturation 100 acts as 99; hue wraps once.
void Colorize(Image& img, int hue, int saturation, double luminosity);

/// `ConvertToGray`: R = G = B = (21 R + 71 G + 8 B) div 100; stays 24-bit.
void ConvertToGray(Image& img);

/// `Negative`: every channel c becomes 255 - c; a 1-bit picture has its bits inverted.
void Negative(Image& img);

/// `WhiteBalance_coef`(kR, kG, kB): per-channel gain, each value Trunc(v * k) clamped.
void WhiteBalance_coef(Image& img, double kR, double kG, double kB);

/// `WhiteBalance_AutoWhite`: gains 255 / mean of the light neutral pixels (S < 0.3, L > 0.7, hue
/// outside the skin, foliage and sky bands). A channel without samples keeps gain 1.
void WhiteBalance_AutoWhite(Image& img);

/// `AdjustGainOffset`: per channel, stretch min..max to 0..255. A flat channel (min = max) is
/// left unchanged.
void AdjustGainOffset(Image& img);

/// `HistAutoEqualize`: luma histogram equalisation guided by each pixel's 3 x 3 mean.
void HistAutoEqualize(Image& img);

/// `Fill`(colour): every pixel becomes the colour.
void Fill(Image& img, Bgr colour);
/// `Fill` with a colour value 0x00BBGGRR.
void Fill(Image& img, Color colour);

/// `ConvertTo`(n colours, threshold): n < 3 makes the picture 1-bit (8 x 8 ordered dither, or the
/// mean threshold when `threshold` is set); 3..1024 keeps it 24-bit with at most n colours
/// chosen by box splitting of a 32 x 32 x 32 histogram. A picture with at most n colours is
/// unchanged.
void ConvertTo(Image& img, int n, bool threshold);

/// `ConvertToBWThreshold`(threshold): 1-bit, grey < threshold is black. -1: the grey of the
/// integer channel means; -2: the maximum-entropy threshold of the grey histogram.
void ConvertToBWThreshold(Image& img, int threshold);

/// `ConvertTo24Bit`: a 1-bit picture back to 24-bit black and white; others unchanged.
void ConvertTo24Bit(Image& img);

// Building blocks other operations share.

/// Integer channel means: each row's channel sum div W, the row results summed, div H.
/// Identical for any thread count.
Bgr channelMeans(const Image& img);

/// Histogram of the grey (21 R + 71 G + 8 B) div 100 of every pixel.
std::array<uint64_t, 256> greyHistogram(const Image& img);

/// H (fraction of a turn, 0 <= H < 1), S and L (0..1) of a pixel; ties of the maximum go to red,
/// then green.
struct Hsl {
    double h = 0, s = 0, l = 0;
};
Hsl rgbToHsl(int r, int g, int b);
/// One pixel from H, S, L: the hue is corrected by one turn at most, S and L are clamped to 0..1.
Bgr hslToRgb(double h, double s, double l);

}  // namespace vx::imageops
