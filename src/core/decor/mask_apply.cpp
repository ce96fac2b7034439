#include "mask_apply.h"

#include "core/base/arith.h"
#include "core/base/parallel.h"
#include "core/document/picture_io.h"
#include "core/effects/overlay_effects_layers.h"
#include "core/imageops/colour.h"
#include "core/imageops/filters.h"
#include "core/imageops/geometry.h"
#include "core/imageops/registry.h"

namespace vx::decor {

namespace {

// Steps of the progress bar: stretch, shadow, merge.
constexpr int kSteps = 3;

void report(vx::effects::Progress* p, int done) {
    if (p) p->rows(done, kSteps);
}

}  // namespace

MaskShadow maskShadow(MaskEffect effect, int width, int height) {
    const double sum = double(width) + double(height);
    switch (effect) {
        case MaskEffect::Shadow: {
            const int e = int(Round(sum / 120));
            return {e, int(Round(0.8 * e))};
        }
        case MaskEffect::OverallShadow: return {int(Round(sum / 90)), 0};
        case MaskEffect::Simple: break;
    }
    return {};
}

void mergeOverWhite(Image& img) {
    if (!img.hasAlpha() || !img.is24Bit()) return;
    const int w = img.width();
    forEachRow(img.height(), [&](int y) {
        uint8_t* p = img.row(y);
        const uint8_t* a = img.alphaRow(y);
        for (int x = 0; x < w; ++x, p += 3) {
            const int av = a[x];
            // (c - 255) a is never positive: the arithmetic shift floors it.
            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(255 + (((p[c] - 255) * av) >> 8));
        }
    });
    img.dropAlpha();
}

Image maskedPicture(const Image& photo, const Image& mask, MaskEffect effect, vx::effects::Progress* progress) {
    vx::effects::ProgressScope scope(progress);
    Image img = photo;
    imageops::ConvertTo24Bit(img);
    if (img.empty()) return img;
    const int W = img.width(), H = img.height();

    // Masks are read as colour; a PNG mask's own alpha would turn its colour grey in the stretch.
    Image m = mask;
    imageops::ConvertTo24Bit(m);
    m.dropAlpha();
    if (m.empty()) m = Image::filled(1, 1, rgb(255, 255, 255));
    imageops::Resample(m, W, H, imageops::kFilterLinear);
    // The linear filter leaves a picture smaller than 2 x 2 as it is; a one-pixel mask is one
    // grey all over, which the nearest-pixel stretch gives exactly.
    if (m.width() != W || m.height() != H) imageops::Resample(m, W, H, imageops::kFilterNearest);
    vx::effects::layers::setAlphaFromRed(img, m);
    report(progress, 1);

    if (const MaskShadow s = maskShadow(effect, W, H); effect != MaskEffect::Simple)
        imageops::AddSoftShadow(img, s.radius, s.offset, s.offset, /*adaptSize=*/true, rgb(0, 0, 0), 100);
    report(progress, 2);

    mergeOverWhite(img);
    report(progress, 3);
    return img;
}

bool applyMask(vx::document::Document& doc, const MaskSettings& settings, vx::effects::Progress* progress) {
    if (settings.maskFile.empty() || settings.effect < 0 || settings.effect >= kMaskEffectCount) return false;
    // Everything that can fail comes before the document is touched.
    const Image& base = doc.baseCopy();
    if (settings.effect != int(MaskEffect::Simple)) {
        const MaskShadow sh = maskShadow(MaskEffect(settings.effect), base.width(), base.height());
        const long long g = imageops::shadowGrowth(sh.radius, sh.offset, sh.offset);
        imageops::requireResultSize(base.width() + g, base.height() + g);
    }
    const Image mask = vx::document::readImage(settings.maskFile);
    Image result = maskedPicture(base, mask, MaskEffect(settings.effect), progress);

    if (doc.layers().count() > 1) doc.removeUpperLayers();
    doc.revertToBase();
    doc.beginUndoable(kUndoMask);
    doc.setWorkingImage(std::move(result));
    doc.requestRepaint();
    doc.requestFit();
    return true;
}

}  // namespace vx::decor
