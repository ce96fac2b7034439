/*
 * Blends a data picture, such as a gradient, light or texture, into a photo in place. The
 * overloads taking a picture number load the file through withPicture and hand it to an overload
 * taking an Image, where the mixing is done. That mixing is either a formula applied to each pixel
 * through mixPerPixel, or a layer flattened onto the photo with a blend mode. Either way
 * fitDataPicture first brings the data picture to the photo's size in 24-bit, and an empty photo
 * or picture leaves the photo untouched.
 */
#include "overlay_effects.h"

#include "core/base/arith.h"
#include "core/imageops/colour.h"
#include "core/imageops/filters.h"
#include "core/imageops/geometry.h"
#include "overlay_effects_layers.h"

namespace vx::effects {
namespace {

constexpr int clampL(long v) { return v < 0 ? 0 : (v > 255 ? 255 : int(v)); }

// The frame around every per-pixel mix: fit the picture, make the photo 24-bit, then mix(pixel,
// data pixel) per row. No result depends on a neighbour, so the rows run in parallel.
template <class MixFn>
void mixPerPixel(Image& img, const Image& picture, Progress* progress, MixFn mix) {
    ProgressScope scope(progress);
    if (img.empty() || picture.empty()) return;
    const Image fitted = fitDataPicture(picture, img.width(), img.height());
    // Both images are 24-bit from here on, which is what lets the two row pointers advance by
    // three bytes per pixel.
    imageops::ConvertTo24Bit(img);
    const int w = img.width();
    forEachRowReporting(img.height(), progress, [&](int y) {
        uint8_t* p = img.row(y);
        const uint8_t* o = fitted.row(y);
        for (int x = 0; x < w; ++x, p += 3, o += 3) mix(p, o);
    });
}

// Offsets around a neutral value, then the gain: clamp(round(g (P + off))) per channel.
void offsetMix(Image& img, const Image& picture, double g, Progress* progress, auto offsets) {
    mixPerPixel(img, picture, progress, [&](uint8_t* p, const uint8_t* o) {
        long off[3];
        offsets(o, off);
        // The gain scales the offset along with the photo: P = 100, off = -20 and g = 1.5 give
        // 120, not 130.
        for (int c = 0; c < 3; ++c) p[c] = uint8_t(clampL(Round(g * double(p[c] + off[c]))));
    });
}

// round((v - neutral) * strength / 100), the division a real one. The product is formed in double
// (exact for every int strength) so that no setting can overflow it.
long offsetOf(int v, int neutral, int strength) { return Round(double(v - neutral) * double(strength) / 100.0); }

// Loads picture n of the given kind and runs form on it. A failed load returns its Outcome before
// form is called, so the photo is unchanged.
template <class PictureForm>
Outcome withPicture(DataKind kind, int n, bool thumbnail, Progress* progress, PictureForm form) {
    if (thumbnail) progress = nullptr;  // thumbnails never touch the progress bar
    Image picture;
    if (Outcome o = DataLibrary::load(kind, n, thumbnail, picture); !o.ok()) {
        // form does not run on this path, so the progress has to be closed here.
        if (progress) progress->finished();
        return o;
    }
    form(picture, progress);
    return Outcome::done();
}

}  // namespace

// The gain jumps at the threshold instead of ramping: g0 = 30 gives 1.0 and g0 = 31 gives 1.31.
// Negative settings also give 1.0, so the gain never darkens.
double overlayGain(int g0) { return g0 > 30 ? 1 + g0 / 100.0 : 1.0; }

// The red level of texture n at which TextureTint adds nothing; with a positive strength, higher
// levels lighten the photo and lower ones darken it. Numbers below 4, and 5, take 190.
int textureNeutral(int n) {
    if (n == 4 || n >= 7) return 120;
    if (n == 6) return 170;
    return 190;
}

// Works on a copy, so the caller's picture keeps its size and alpha. The copy is stretched to the
// exact size whatever its proportions, so that each of its pixels lines up with one of the photo.
Image fitDataPicture(const Image& picture, int width, int height) {
    Image fitted = picture;
    imageops::ConvertTo24Bit(fitted);
    fitted.dropAlpha();
    if (fitted.width() != width || fitted.height() != height)
        imageops::Resample(fitted, width, height, imageops::kFilterBilinear);
    return fitted;
}

// ---- picture forms ----

void GradientTint(Image& img, const Image& picture, Progress* progress) {
    mixPerPixel(img, picture, progress, [](uint8_t* p, const uint8_t* o) {
        // Only the photo's brightness survives, as a factor on the picture's colour: a grey of 200
        // sums to 600 and gives that colour unchanged, a grey of 100 gives half of it. The factor
        // is taken before the loop because the loop overwrites p.
        const double s = (p[0] + p[1] + p[2]) / 600.0;
        for (int c = 0; c < 3; ++c) p[c] = uint8_t(clampL(Round(o[c] * s)));
    });
}

void ColorLightTint(Image& img, const Image& picture, int b, Progress* progress) {
    // Settings from -5 to 5 count as no change; b = 20 gives 1.2 and b = -20 gives 0.8.
    const double g = (b > 5 || b < -5) ? 1 + b / 100.0 : 1.0;
    mixPerPixel(img, picture, progress, [g](uint8_t* p, const uint8_t* o) {
        const double m = (p[0] + p[1] + p[2]) * g / 600.0;
        for (int c = 0; c < 3; ++c) p[c] = uint8_t(clampL(Round(o[c] * m)));
    });
}

void NaturalTint(Image& img, const Image& picture, int s, Progress* progress) {
    mixPerPixel(img, picture, progress, [s](uint8_t* p, const uint8_t* o) {
        // Each channel is shifted by the same channel of the picture, so the picture's colour cast
        // carries over: a value of 220 with s = 50 adds 20, and 180 adds nothing.
        for (int c = 0; c < 3; ++c) p[c] = uint8_t(clampL(p[c] + offsetOf(o[c], 180, s)));
    });
}

void NightLight(Image& img, const Image& picture, int g0, int d, Progress* progress) {
    offsetMix(img, picture, overlayGain(g0), progress, [d](const uint8_t* o, long* off) {
        // One offset, from the picture's red, moves all three channels alike, so the picture's own
        // colour does not show. Red 80 with d = 50 gives -50.
        off[0] = off[1] = off[2] = offsetOf(o[2], 180, d);
    });
}

void SpotLight(Image& img, const Image& picture, int g0, int k, Progress* progress) {
    // Memory order is B, G, R: the picture's blue drives the photo's green and its green the
    // photo's blue.
    offsetMix(img, picture, overlayGain(g0), progress, [k](const uint8_t* o, long* off) {
        off[2] = offsetOf(o[2], 180, k);
        off[1] = offsetOf(o[0], 180, k);
        off[0] = offsetOf(o[1], 180, k);
    });
}

void TextureTint(Image& img, const Image& picture, int n, int g0, int c, Progress* progress) {
    // n must be the number the picture was loaded with, since it sets the neutral level: red 150
    // at c = 100 gives +30 for n = 7 but -40 for n = 1.
    const int base = textureNeutral(n);
    offsetMix(img, picture, overlayGain(g0), progress, [base, c](const uint8_t* o, long* off) {
        off[0] = off[1] = off[2] = offsetOf(o[2], base, c);
    });
}

void LightOverlay(Image& img, const Image& picture, int mode, int c, Progress* progress) {
    // Modes outside 1..4 take this plain additive path, which also keeps the kModeOps lookup below
    // within its bounds.
    if (mode <= 0 || mode > 4) {
        const double f = c / 100.0;
        mixPerPixel(img, picture, progress, [f](uint8_t* p, const uint8_t* o) {
            // Red 200 with c = 50 adds 100 to each channel; a negative c subtracts.
            const long add = Round(o[2] * f);
            for (int ch = 0; ch < 3; ++ch) p[ch] = uint8_t(clampL(p[ch] + add));
        });
        return;
    }
    ProgressScope scope(progress);
    if (img.empty() || picture.empty()) return;
    const Image fitted = fitDataPicture(picture, img.width(), img.height());
    imageops::ConvertTo24Bit(img);
    // The photo itself, brightened, is what shows through the light picture's red.
    Image bright = img;
    bright.dropAlpha();
    // c = 40 passes a brightness of 100. Only the copy is changed, because img itself remains the
    // backdrop that the layer is flattened onto.
    imageops::AdjustBrightnessContrastSaturation(bright, int(Round(2.5 * c)), 0, 0);
    layers::setAlphaFromRed(bright, fitted);
    // Indexed by mode; Normal merely fills place 0, since mode 0 has already returned above.
    static constexpr BlendOp kModeOps[5] = {BlendOp::Normal, BlendOp::Lighten, BlendOp::HardLight, BlendOp::Screen,
                                            BlendOp::ColorDodge};
    layers::flattenOnto(img, std::move(bright), kModeOps[mode], 255, progress);
}

namespace {

void screenMix(Image& img, const Image& picture, bool darken, int b, Progress* progress) {
    ProgressScope scope(progress);
    if (img.empty() || picture.empty()) return;
    Image fitted = fitDataPicture(picture, img.width(), img.height());
    imageops::ConvertTo24Bit(img);
    // The photo is dimmed before the blend, since dimming afterwards would take light from the
    // overlay too. Settings of 3 or less leave it as it is.
    if (darken && b > 3) imageops::IntensityRGBall(img, -b, -b, -b);
    layers::flattenOnto(img, std::move(fitted), BlendOp::Screen, 255, progress);
}

}  // namespace

void AtmosScreen(Image& img, const Image& picture, bool thumbnail, int b, Progress* progress) {
    // Rain and snow thumbnails are never darkened; only the applied effect reads the setting.
    screenMix(img, picture, !thumbnail, b, progress);
}

// The unnamed thumbnail flag is ignored: unlike in AtmosScreen, thumbnails are darkened too.
void FireLightScreen(Image& img, const Image& picture, bool, int b, Progress* progress) {
    screenMix(img, picture, true, b, progress);
}

void AncientPhoto(Image& img, const Image& picture, int n, bool thumbnail, Progress* progress) {
    ProgressScope scope(progress);
    if (img.empty() || picture.empty()) return;
    const Image fitted = fitDataPicture(picture, img.width(), img.height());
    imageops::ConvertTo24Bit(img);
    // The grain has to go in before the photo is copied below, because img is then painted over.
    if (n == 3 && !thumbnail) imageops::AddMonoNoise(img, 50, false);  // the black grain
    // The photo over white, its alpha the picture's red: it fades to white where the picture is dark.
    Image photo = img;
    photo.dropAlpha();
    layers::setAlphaFromRed(photo, fitted);
    // img becomes the white backdrop; the photo's content now lives only in the copy.
    imageops::Fill(img, rgb(255, 255, 255));
    layers::flattenOnto(img, std::move(photo), BlendOp::Normal, 255, progress);
    // Toning follows the flattening so that the areas faded to white take the tint as well. Odd n
    // use this setting, even n the next.
    if (n % 2 != 0) imageops::Colorize(img, 40, 45, 1.2);
    else imageops::Colorize(img, 35, 50, 1.1);
}

// ---- file forms ----

Outcome GradientTint(Image& img, int n, bool thumbnail, Progress* progress) {
    return withPicture(DataKind::Gradients, n, thumbnail, progress,
                       [&](const Image& pic, Progress* p) { GradientTint(img, pic, p); });
}

Outcome ColorLightTint(Image& img, int n, bool thumbnail, int b, Progress* progress) {
    return withPicture(DataKind::ColorLights, n, thumbnail, progress,
                       [&](const Image& pic, Progress* p) { ColorLightTint(img, pic, b, p); });
}

Outcome NaturalTint(Image& img, int n, int source, int s, Progress* progress) {
    // Any source other than 1 selects the gradients.
    const DataKind kind = source == 1 ? DataKind::ColorLights : DataKind::Gradients;
    // Always the full-size pictures, also when a thumbnail asks.
    return withPicture(kind, n, false, progress,
                       [&](const Image& pic, Progress* p) { NaturalTint(img, pic, s, p); });
}

Outcome NightLight(Image& img, int n, bool thumbnail, int g0, int d, Progress* progress) {
    return withPicture(DataKind::Night, n, thumbnail, progress,
                       [&](const Image& pic, Progress* p) { NightLight(img, pic, g0, d, p); });
}

Outcome LightOverlay(Image& img, int mode, int n, int c, int kind, bool thumbnail, Progress* progress) {
    // Any kind other than 2 falls back to Lights.
    const DataKind k = kind == 2 ? DataKind::SpecLights : DataKind::Lights;
    return withPicture(k, n, thumbnail, progress,
                       [&](const Image& pic, Progress* p) { LightOverlay(img, pic, mode, c, p); });
}

Outcome SpotLight(Image& img, int n, bool thumbnail, int g0, int k, Progress* progress) {
    return withPicture(DataKind::Spot, n, thumbnail, progress,
                       [&](const Image& pic, Progress* p) { SpotLight(img, pic, g0, k, p); });
}

// Mixes exactly as SpotLight does, swapped channels included; only the kind of data picture
// differs.
Outcome StarsLight(Image& img, int n, bool thumbnail, int g0, int k, Progress* progress) {
    return withPicture(DataKind::Stars, n, thumbnail, progress,
                       [&](const Image& pic, Progress* p) { SpotLight(img, pic, g0, k, p); });
}

// The thumbnail flag counts twice: it is used to load the picture and, in the picture form, to
// skip the darkening.
Outcome AtmosScreen(Image& img, int n, bool thumbnail, int b, Progress* progress) {
    return withPicture(DataKind::Atmos, n, thumbnail, progress,
                       [&](const Image& pic, Progress* p) { AtmosScreen(img, pic, thumbnail, b, p); });
}

Outcome FireLightScreen(Image& img, int n, bool thumbnail, int b, Progress* progress) {
    return withPicture(DataKind::FireLight, n, thumbnail, progress,
                       [&](const Image& pic, Progress* p) { FireLightScreen(img, pic, thumbnail, b, p); });
}

// n selects the file and, in the picture form, also the grain and the toning.
Outcome AncientPhoto(Image& img, int n, bool thumbnail, Progress* progress) {
    return withPicture(DataKind::Ancient, n, thumbnail, progress,
                       [&](const Image& pic, Progress* p) { AncientPhoto(img, pic, n, thumbnail, p); });
}

// n is passed on after loading because the neutral level depends on it.
Outcome TextureTint(Image& img, int n, bool thumbnail, int g0, int c, Progress* progress) {
    return withPicture(DataKind::Textures, n, thumbnail, progress,
                       [&](const Image& pic, Progress* p) { TextureTint(img, pic, n, g0, c, p); });
}

}  // namespace vx::effects
