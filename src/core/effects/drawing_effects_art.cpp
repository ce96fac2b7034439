// The four drawing effects built from an edge map and stacked layers.
#include "core/base/arith.h"
#include "drawing_effects.h"
#include "core/imageops/colour.h"
#include "core/imageops/filters.h"
#include "core/imageops/geometry.h"
#include "core/imageops/texture_tiling.h"
#include "overlay_effects_layers.h"

namespace vx::effects {
namespace {

constexpr int kBlurPreset = 1;  // ApplyFilter "Blur"
constexpr int clampBurn(long v) { return v < 0 ? 0 : (v > 255 ? 255 : int(v)); }

// The light edge map of book illustration and wood burning: white paper, dark strokes.
void invertedEdges(Image& img, int contrast) {
    imageops::Sobel(img);
    imageops::Negative(img);
    imageops::Contrast(img, contrast);
    imageops::Contrast(img, contrast);
    imageops::ApplyFilter(img, kBlurPreset);
}

}  // namespace

Outcome PencilDrawing(Image& img, const PencilSettings& s, Progress* progress) {
    ProgressScope scope(progress);
    if (img.empty()) return Outcome::done();
    // Everything the drawing reads from files comes first, so that a missing file leaves the
    // picture as it was.
    Image hatching;
    if (s.paper == PencilPaper::Hatching)
        if (Outcome o = DataLibrary::load(DataLibrary::pencilPath(), hatching); !o.ok()) return o;
    // Texture paper with no texture selected is no failure: the user is told, and the drawing is
    // made on the picture itself as paper.
    Outcome outcome = Outcome::done();
    Image texture;
    if (s.paper == PencilPaper::Texture) {
        if (s.texture.empty()) outcome = Outcome::notice("Please select texture.");
        else if (Outcome o = DataLibrary::load(s.texture, texture); !o.ok()) return o;
    }
    imageops::ConvertTo24Bit(img);
    img.dropAlpha();

    // Layer 1: the edge map, whose red becomes the pencil layer's alpha (then hidden).
    Image edges = img;
    imageops::Sobel(edges);
    imageops::Contrast(edges, s.thickness);
    imageops::Contrast(edges, s.thickness);

    // Layer 2: the pencil, one colour or the picture's own reduced colours.
    Image pencil(img.width(), img.height());
    if (s.style == 1 || s.style == 2) {
        pencil = img;
        imageops::ConvertTo(pencil, s.style == 1 ? 4 : 20, true);
        imageops::ConvertTo24Bit(pencil);
    } else {
        imageops::Fill(pencil, s.paper == PencilPaper::Hatching ? rgb(0, 0, 0) : s.pencilColour);
    }
    layers::setAlphaFromRed(pencil, edges);

    // Layer 0: the paper.
    if (s.paper == PencilPaper::Colour) imageops::Fill(img, s.paperColour);
    else if (s.paper == PencilPaper::Texture && !texture.empty()) imageops::tileTexture(img, texture);

    if (s.paper == PencilPaper::Hatching) {
        imageops::Fill(img, rgb(255, 255, 255));
        layers::flattenOnto(img, std::move(pencil), BlendOp::Normal, 255);
        imageops::Resample(hatching, img.width(), img.height(), imageops::kFilterNearest);
        layers::flattenOnto(img, std::move(hatching), BlendOp::Darken, 153, progress);
    } else {
        layers::flattenOnto(img, std::move(pencil), BlendOp::Normal, 255, progress);
    }
    return outcome;
}

Outcome WoodBurning(Image& img, const WoodSettings& s, Progress* progress) {
    ProgressScope scope(progress);
    const int cell = s.cell < 0 ? 3 : s.cell;
    Image wood;
    if (Outcome o = DataLibrary::load(DataKind::Wood, cell, false, wood); !o.ok()) return o;
    if (img.empty()) return Outcome::done();
    imageops::ConvertTo24Bit(img);
    invertedEdges(img, s.brightness);  // the burn map E
    imageops::Resample(wood, img.width(), img.height(), imageops::kFilterNearest);
    const int w = img.width(), b = s.brightness;
    forEachRowReporting(img.height(), progress, [&](int y) {
        uint8_t* p = wood.row(y);
        const uint8_t* e = img.row(y);
        for (int x = 0; x < w; ++x, p += 3, e += 3) {
            const long off = Round(double(e[2] - 185) * double(b) / 100.0);
            for (int c = 0; c < 3; ++c) p[c] = uint8_t(clampBurn(p[c] + off));
        }
    });
    img = std::move(wood);
    if (s.realistic) imageops::Sharpen(img, 10, 4);
    return Outcome::done();
}

ComicsSettings comicsPreset(int item) {
    switch (item) {
        case 1: return {.brightness = 30, .saturation = 80, .grey = false, .edgeSaturation = 0, .outline = false};
        case 2: return {.brightness = 80, .saturation = -80, .grey = false, .edgeSaturation = 80, .outline = false};
        case 3: return {.brightness = 80, .saturation = 0, .grey = true, .edgeSaturation = -100, .outline = false};
        case 4: return {.brightness = 70, .saturation = 0, .grey = false, .edgeSaturation = 0, .outline = true};
        default: return {.brightness = 0, .saturation = 0, .grey = false, .edgeSaturation = 0, .outline = false};
    }
}

void BookIllustration(Image& img, int saturation, int brightness, int edgeSaturation, bool grey, bool outline) {
    if (img.empty()) return;
    imageops::ConvertTo24Bit(img);
    img.dropAlpha();
    Image picture = img;  // layer 1: the brightened picture for the flat areas
    imageops::AdjustBrightnessContrastSaturation(picture, brightness, 0, saturation);
    if (grey) imageops::ConvertToGray(picture);
    Image edges = img;  // layer 2: the edge map that masks layer 1
    if (outline) imageops::Fill(img, rgb(0, 0, 0));
    else if (edgeSaturation > 3 || edgeSaturation < -3) imageops::AdjustSaturation(img, edgeSaturation);
    invertedEdges(edges, brightness);
    layers::setAlphaFromRed(picture, edges);
    layers::flattenOnto(img, std::move(picture), BlendOp::Normal, 255);
}

void GlowingEdges(Image& img, int saturationOffset, bool soft) {
    if (img.empty()) return;
    imageops::ConvertTo24Bit(img);
    img.dropAlpha();
    Image edges = img;
    imageops::AdjustBrightnessContrastSaturation(img, 30, 0, saturationOffset + 250);
    Image black(img.width(), img.height());
    imageops::Fill(black, rgb(0, 0, 0));
    imageops::Sobel(edges);
    imageops::Negative(edges);
    imageops::Contrast(edges, 90);
    if (soft) imageops::Blur(edges, 5);
    layers::setAlphaFromRed(black, edges);
    layers::flattenOnto(img, std::move(black), BlendOp::Normal, 255);
    if (!soft) imageops::ApplyFilter(img, kBlurPreset);
}

}  // namespace vx::effects
