/*
 * Lays a copy of the photo over a larger canvas of colour or texture and makes the flattened
 * result the document's working image. Applying runs in two phases: settings, texture and result
 * size are checked and the picture is rendered first, and the document is changed after that.
 * Rendering takes its border widths and shadow geometry from the same helpers as the size check,
 * so both must keep using the base photo's dimensions.
 */
#include "border.h"

#include <stdexcept>

#include "core/base/arith.h"
#include "core/document/flatten.h"
#include "core/document/picture_io.h"
#include "core/imageops/colour.h"
#include "core/imageops/filters.h"
#include "core/imageops/registry.h"
#include "core/imageops/texture_tiling.h"

namespace vx::decor {

namespace {

// Steps of the progress bar: outline and background, shadow, flattening.
constexpr int kSteps = 3;

void report(vx::effects::Progress* p, int done) {
    if (p) p->rows(done, kSteps);
}

int sidePixels(int width, int units) { return int(Round(double(width) * units / 400)); }

}  // namespace

std::string borderSettingsError(const BorderSettings& s) {
    const struct {
        const char* name;
        int value;
    } widths[] = {{"BRTop", s.top}, {"BRBot", s.bottom}, {"BRR", s.right}, {"BRL", s.left}};
    // Checked in table order, so with several sliders out of range the message names the first:
    // top, bottom, right, then left.
    for (const auto& w : widths)
        if (w.value < kBorderWidthMin || w.value > kBorderWidthMax)
            return std::string(w.name) + " must be from 5 to 95, got " + std::to_string(w.value);
    if (s.effect < 0 || s.effect >= kBorderEffectCount)
        return "BorderProc must be from 0 to 2, got " + std::to_string(s.effect);
    return {};
}

BorderWidths borderWidths(const BorderSettings& s, int width) {
    return {sidePixels(width, s.left), sidePixels(width, s.right), sidePixels(width, s.top),
            sidePixels(width, s.bottom)};
}

int outlineThickness(int width) { return int(Round(width / 800.0)) + 1; }

void drawOutline(Image& photo) {
    // Other pixel formats are left untouched, so the caller converts to 24-bit before asking for
    // an outline.
    if (!photo.is24Bit() || photo.empty()) return;
    const int W = photo.width(), H = photo.height();
    const Bgr white = rgb(255, 255, 255);
    const int rings = outlineThickness(W);
    for (int i = 0; i < rings; ++i) {
        // Both corners are inclusive: on a 1600 x 1200 photo ring 2 runs from (2, 2) to (1597,
        // 1197).
        const int x1 = W - 1 - i, y1 = H - 1 - i;
        if (x1 < i || y1 < i) break;  // a photo thinner than the outline is white all over
        for (int x = i; x <= x1; ++x) {
            photo.set(x, i, white);
            photo.set(x, y1, white);
        }
        for (int y = i; y <= y1; ++y) {
            photo.set(i, y, white);
            photo.set(x1, y, white);
        }
    }
}

// The shift derives from the already rounded radius. For 2400 x 1600 the sum is 4000: the right
// shadow gets radius 33, offset 26, shift 99, and the glow gets radius 50, offset 0, shift 125.
// Plain yields zeros, so the photo lands exactly at the border widths.
BorderShadow borderShadow(BorderEffect effect, int width, int height) {
    const double sum = double(width) + double(height);
    switch (effect) {
        case BorderEffect::RightShadow: {
            const int d = int(Round(sum / 120));
            return {d, int(Round(0.8 * d)), 3 * d};
        }
        case BorderEffect::Glow: {
            const int x = int(Round(sum / 80));
            return {x, 0, int(Round(2.5 * x))};
        }
        case BorderEffect::Plain: break;
    }
    return {};
}

Image borderedPicture(const Image& photo, const BorderSettings& s, const Image& texture, Bgr background,
                      vx::effects::Progress* progress) {
    vx::effects::ProgressScope scope(progress);
    Image top = photo;
    imageops::ConvertTo24Bit(top);
    if (top.empty()) return top;
    // Taken before the shadow step, which may enlarge the photo's image; canvas, borders and
    // shadow must all be measured on the bare photo.
    const int W = top.width(), H = top.height();
    const BorderWidths b = borderWidths(s, W);

    if (s.outline) drawOutline(top);
    Image canvas(W + b.left + b.right, H + b.top + b.bottom);
    if (s.texture && !texture.empty()) imageops::tileTexture(canvas, texture);
    else imageops::Fill(canvas, s.colour);
    report(progress, 1);

    const auto effect = BorderEffect(s.effect);
    const BorderShadow sh = borderShadow(effect, W, H);
    // Runs after the outline, so the white line belongs to the photo that casts the shadow.
    if (effect != BorderEffect::Plain)
        imageops::AddSoftShadow(top, sh.radius, sh.offset, sh.offset, /*adaptSize=*/true, rgb(0, 0, 0), 100);
    report(progress, 2);

    document::LayerStack stack;
    stack.setBackground(background);
    stack.layer(0).assign(std::move(canvas));
    // The position can be negative: 2400 wide with the left slider at 5 gives a 30-pixel border,
    // and a shift of 99 puts the layer at x = -69.
    stack.add(document::Layer(std::move(top), b.left - sh.shift, b.top - sh.shift));
    Image out = document::flattenToImage(stack);
    report(progress, 3);
    return out;
}

bool applyBorder(vx::document::Document& doc, const BorderSettings& s, vx::effects::Progress* progress) {
    if (const std::string why = borderSettingsError(s); !why.empty()) throw std::invalid_argument(why);
    // Everything that can fail comes before the document is touched.
    Image texture;
    if (s.texture) {
        // No texture picked is reported through the return value, unlike bad settings, which
        // throw.
        if (s.textureFile.empty()) return false;
        texture = vx::document::readImage(s.textureFile);
    }
    const Image& base = doc.baseCopy();
    {
        // At most the canvas plus the shadow's growth on each axis.
        const BorderWidths b = borderWidths(s, base.width());
        const BorderShadow sh = borderShadow(BorderEffect(s.effect), base.width(), base.height());
        const long long g = s.effect == int(BorderEffect::Plain) ? 0 : imageops::shadowGrowth(sh.radius, sh.offset, sh.offset);
        // The sums are done in long long, so an oversized result reaches the limit check without
        // overflowing int first.
        imageops::requireResultSize(base.width() + (long long)b.left + b.right + g,
                                    base.height() + (long long)b.top + b.bottom + g);
    }
    // The base is a reference into the document, so rendering finishes before the calls below
    // start changing that document.
    Image result = borderedPicture(base, s, texture, doc.background(), progress);

    if (doc.layers().count() > 1) doc.removeUpperLayers();
    doc.revertToBase();
    doc.beginUndoable(kUndoBorders);
    doc.setWorkingImage(std::move(result));
    document::Layer& l0 = doc.layers().layer(0);
    l0.selectable = false;
    l0.locked = true;
    // Sent after the flags are set, so listeners see layer 0 already locked.
    doc.notifyLayersChanged();
    doc.requestRepaint();
    doc.requestFit();
    return true;
}

}  // namespace vx::decor
