#pragma once
// Overlay-picture effects: the photo mixed with a data picture (Data/Small or Data/Full) chosen
// by the variant number, stretched to the photo's size with the bilinear filter (10).
//
// Each member comes in two forms. The file form reads picture n of its kind from the data
// library (thumbnail flag: Data/Small, else Data/Full) and is what the gallery calls; a missing or
// unreadable data picture leaves the photo unchanged and returns the message. The picture form
// takes the data picture itself (any size) and runs the rest of the frame: resample, make the
// photo 24-bit, mix. Progress is reported only by full-size runs (pass nullptr for thumbnails).
#include "core/base/image.h"
#include "data_library.h"
#include "progress.h"

namespace vx::effects {

/// The gain rule of the night, spot, star and texture members: 1 + g0 / 100 when g0 > 30,
/// otherwise 1 (so g0 = 30 gives no gain and 31 gives 1.31).
double overlayGain(int g0);
/// The neutral value of texture picture n: 120 for 4 and for 7 and above, 170 for 6, else 190.
int textureNeutral(int n);

/// Data picture of the frame: a copy of `picture` resampled (filter 10) to the target's size.
Image fitDataPicture(const Image& picture, int width, int height);

// ---- file forms ----
/// `GradientTint`: the picture's colours scaled by the photo's brightness (sum / 600).
Outcome GradientTint(Image& img, int n, bool thumbnail, Progress* progress = nullptr);
/// `ColorLightTint`: as GradientTint with the gain 1 + b/100 when |b| > 5.
Outcome ColorLightTint(Image& img, int n, bool thumbnail, int b, Progress* progress = nullptr);
/// `NaturalTint`: per-channel offsets from 180, strength s percent; source 0 Gradients,
/// 1 ColorLights; always the full-size pictures.
Outcome NaturalTint(Image& img, int n, int source, int s, Progress* progress = nullptr);
/// `NightLight`: one offset from the red channel (neutral 180), strength d, then the gain.
Outcome NightLight(Image& img, int n, bool thumbnail, int g0, int d, Progress* progress = nullptr);
/// `LightOverlay`: mode 0 adds round(O_R c / 100); modes 1..4 blend a copy brightened by
/// round(2.5 c) through lighten, hard light, screen or colour dodge, masked by the picture's red.
/// kind 1 Lights, 2 SpecLights.
Outcome LightOverlay(Image& img, int mode, int n, int c, int kind, bool thumbnail, Progress* progress = nullptr);
/// `SpotLight`: offsets from all three channels with green and blue crossed, strength k, gain.
Outcome SpotLight(Image& img, int n, bool thumbnail, int g0, int k, Progress* progress = nullptr);
/// `StarsLight`: the SpotLight rule with the Stars pictures.
Outcome StarsLight(Image& img, int n, bool thumbnail, int g0, int k, Progress* progress = nullptr);
/// `AtmosScreen`: the picture screened over the photo; at full size the photo is first darkened by
/// b when b > 3, thumbnails are never darkened.
Outcome AtmosScreen(Image& img, int n, bool thumbnail, int b, Progress* progress = nullptr);
/// `FireLightScreen`: as AtmosScreen, but the darkening applies to thumbnails too.
Outcome FireLightScreen(Image& img, int n, bool thumbnail, int b, Progress* progress = nullptr);
/// `AncientPhoto`: the photo faded to white where the picture's red is dark, then colourised
/// (hue 40 / 35 by the parity of n). Picture 3 adds black grain first, at full size only.
Outcome AncientPhoto(Image& img, int n, bool thumbnail, Progress* progress = nullptr);
/// `TextureTint`: one offset from the red channel around the picture's neutral value, strength c,
/// then the gain.
Outcome TextureTint(Image& img, int n, bool thumbnail, int g0, int c, Progress* progress = nullptr);

// ---- picture forms (the same routines given the data picture) ----
void GradientTint(Image& img, const Image& picture, Progress* progress = nullptr);
void ColorLightTint(Image& img, const Image& picture, int b, Progress* progress = nullptr);
void NaturalTint(Image& img, const Image& picture, int s, Progress* progress = nullptr);
void NightLight(Image& img, const Image& picture, int g0, int d, Progress* progress = nullptr);
void LightOverlay(Image& img, const Image& picture, int mode, int c, Progress* progress = nullptr);
/// SpotLight and StarsLight share this rule.
void SpotLight(Image& img, const Image& picture, int g0, int k, Progress* progress = nullptr);
void AtmosScreen(Image& img, const Image& picture, bool thumbnail, int b, Progress* progress = nullptr);
void FireLightScreen(Image& img, const Image& picture, bool thumbnail, int b, Progress* progress = nullptr);
void AncientPhoto(Image& img, const Image& picture, int n, bool thumbnail, Progress* progress = nullptr);
void TextureTint(Image& img, const Image& picture, int n, int g0, int c, Progress* progress = nullptr);

}  // namespace vx::effects
