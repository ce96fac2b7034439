#include "catalogue.h"

#include <algorithm>
#include <cmath>

#include "core/base/arith.h"
#include "core/base/parallel.h"
#include "core/base/paths.h"
#include "core/document/flatten.h"
#include "core/document/layer_stack.h"
#include "core/document/picture_io.h"
#include "core/effects/overlay_effects_layers.h"
#include "core/imageops/colour.h"
#include "core/imageops/geometry.h"
#include "gallery.h"
#include "variant_table.h"

namespace vx::gallery {

namespace {

using T = CatalogueTarget;

const CatalogueButton kButtons[] = {
    {1, 1, "Osvětlení", T::EffectsCategory, 1},   {1, 2, "Barva", T::EffectsCategory, 0},
    {1, 3, "Základní", T::EffectsCategory, 3},    {1, 4, "Geometrické", T::EffectsCategory, 2},
    {2, 1, "Celek", T::EffectsCategory, 4},       {2, 2, "Umělecký", T::EffectsCategory, 5},
    {2, 3, "Příroda", T::EffectsCategory, 6},     {2, 4, "Montáž", T::Montage, -1},
    {3, 4, "Zavřít", T::Close, -1},
};

// Chosen by looking at every thumbnail of the sample photo: the variant that says most plainly
// what its category does, and no two buttons in the same colours. Modes by caption, so a new
// mode in a list does not change the pictures.
struct Example {
    const char* mode;
    int variant;
};
const Example kExamples[kCategoryCount] = {
    {"Odstín", 9},                // Barva: the hue turned to pink and violet
    {"Standardní osvětlení", 2},  // Osvětlení: a star of sun rays
    {"Zkroucení", 12},            // Geometrické: a swirl
    {"Jas", 0},                   // Základní: brighter
    {"Kombinace", 4},             // Celek: four tinted copies
    {"Staré fotografie", 0},      // Umělecký: sepia with worn edges
    {"Déšť a sníh", 4},           // Příroda: snow
};

constexpr int kMontageMarginPercent = 3;  // the blend montage's default `MixPole`

// Read a picture as 24-bit; empty when it cannot be read.
Image readOrEmpty(const std::string& path) {
    try {
        Image img = document::readImage(path);
        imageops::ConvertTo24Bit(img);
        img.dropAlpha();
        return img;
    } catch (const document::ImageIoError&) {
        return {};
    }
}

float smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

struct Colour {
    float r, g, b;
};
Colour mix(Colour a, Colour b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Bgr toBgr(Colour c) {
    auto v = [](float x) { return uint8_t(clamp255(int(Round(double(x))))); };
    return rgb(v(c.r), v(c.g), v(c.b));
}

}  // namespace

std::span<const CatalogueButton> catalogueButtons() { return kButtons; }

CatalogueExample catalogueExample(int category) {
    if (category < 0 || category >= kCategoryCount) return {-1, -1};
    const Example& e = kExamples[category];
    return {modeIndex(category, e.mode), e.variant};
}

Image paintedLandscape(int width, int height) {
    Image img(std::max(width, 1), std::max(height, 1));
    const float W = float(img.width()), H = float(img.height());
    const Colour skyTop{70, 120, 205}, skyLow{200, 225, 248}, sun{255, 244, 210};
    const Colour farHill{110, 150, 130}, nearHill{55, 105, 70}, water{90, 130, 160};
    const float sunX = 0.7f * W, sunY = 0.3f * H, sunR = 0.07f * W;
    forEachRow(img.height(), [&](int y) {
        for (int x = 0; x < img.width(); ++x) {
            const float u = float(x) / W, v = float(y) / H;
            Colour c = mix(skyTop, skyLow, std::min(1.0f, v / 0.6f));
            const float d = std::hypot(float(x) - sunX, float(y) - sunY);
            c = mix(c, sun, std::max(1 - smooth(sunR, sunR * 1.15f, d), 0.5f * (1 - smooth(0, 5 * sunR, d))));
            const float far = 0.50f - 0.07f * std::sin(u * 7.0f + 0.5f) - 0.03f * std::sin(u * 19.0f);
            const float near = 0.60f - 0.05f * std::sin(u * 5.0f + 2.0f) - 0.02f * std::sin(u * 23.0f + 1.0f);
            if (v > far) c = farHill;
            if (v > near) c = nearHill;
            if (v > 0.72f) c = mix(water, skyLow, 0.25f + 0.06f * std::sin(float(y) * 1.3f));
            img.set(x, y, toBgr(c));
        }
    });
    return img;
}

Image catalogueSample() {
    Image photo = readOrEmpty(programPath(kCatalogueSamplePhoto));
    if (photo.empty()) return paintedLandscape(kThumbnailSide, kThumbnailSide * 3 / 4);
    return thumbnailSource(photo);
}

Image categoryButtonPicture(int category, const Image& sample) {
    Image img = sample;
    const CatalogueExample e = catalogueExample(category);
    if (e.mode < 0) return img;
    static const EffectSettings kDefaults;
    RunContext ctx;
    ctx.thumbnail = true;
    ctx.settings = &kDefaults;
    // A failed run (a data picture missing) has left the copy as it was: the plain sample.
    (void)runVariant(img, category, e.mode, e.variant, ctx);
    return img;
}

Image montageButtonPicture(const Image& sample) {
    const int w = sample.width(), h = sample.height();
    Image ground = readOrEmpty(programPath(kCatalogueMontagePicture));
    if (ground.empty()) ground = Image::filled(w, h, rgb(192, 192, 192));
    else imageops::Resample(ground, w, h, imageops::kFilterBilinear);

    Image photo = sample;
    photo.dropAlpha();
    Image oval = readOrEmpty(programPath("Area/Center.jpg"));
    if (!oval.empty()) {
        imageops::Resample(oval, w, h, imageops::kFilterBilinear);
        effects::layers::setAlphaFromRed(photo, oval);
    }
    const int margin = int(Round(double(w) * kMontageMarginPercent / 100.0));
    document::LayerStack stack;
    stack.layer(0).assign(std::move(ground));
    document::Layer top(std::move(photo), margin, margin);
    top.width = std::max(1, w - 2 * margin);
    top.height = std::max(1, h - 2 * margin);
    stack.add(std::move(top));
    document::flatten(stack);
    return std::move(stack.picture());
}

Image catalogueButtonPicture(const CatalogueButton& button, const Image& sample) {
    switch (button.target) {
        case T::EffectsCategory: return categoryButtonPicture(button.category, sample);
        case T::Montage: return montageButtonPicture(sample);
        case T::Close: break;
    }
    return {};
}

}  // namespace vx::gallery
