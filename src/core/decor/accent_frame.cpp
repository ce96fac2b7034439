#include "accent_frame.h"

#include <algorithm>

#include "core/base/arith.h"
#include "core/document/document.h"
#include "core/imageops/colour.h"
#include "core/imageops/filters.h"
#include "core/imageops/selection.h"

namespace vx::decor {

int accentBandWidth(int pictureWidth, int widthValue) { return int(Round(double(pictureWidth) * widthValue / 500.0)); }

int accentLineThickness(int pictureWidth) { return int(Round(pictureWidth / 800.0)) + 1; }

std::vector<uint8_t> accentMask(int width, int height, int band, bool feathered) {
    std::vector<uint8_t> mask(size_t(std::max(width, 0)) * size_t(std::max(height, 0)), 255);
    if (mask.empty()) return mask;
    // The inset rectangle (band, band) .. (W - band, H - band), end exclusive, unselected; the
    // rest is the inverted selection. An inset with no inside leaves everything selected.
    const int x0 = std::max(band, 0), x1 = std::min(width - band, width);
    const int y0 = std::max(band, 0), y1 = std::min(height - band, height);
    if (x0 < x1 && y0 < y1)
        for (int y = y0; y < y1; ++y) std::fill_n(mask.begin() + ptrdiff_t(size_t(y) * width + x0), x1 - x0, 0);
    if (feathered) imageops::blurPlane(mask.data(), width, height, size_t(width), width * 0.1);
    return mask;
}

void runAccentOperation(Image& img, int kind, int pictureWidth) {
    using namespace imageops;
    switch (kind) {
        case 0: HSLvar(img, 0, 0, 20); break;
        case 1: HSLvar(img, 0, 0, 50); break;
        case 2: AdjustBrightnessContrastSaturation(img, -50, 0, 0); break;
        case 3: Blur(img, double(Round(pictureWidth / 375.0))); break;
        case 4: Colorize(img, 40, 50, 1.1); break;
        case 5: Colorize(img, 20, 50, 1.1); break;
        case 6: Colorize(img, 170, 50, 1.1); break;
        case 7: Colorize(img, 80, 50, 1.1); break;
        case 8: Contrast(img, 70); break;
        case 9: HSLvar(img, 30, 0, 0); break;
        case 10: Negative(img); break;
        default: break;
    }
}

namespace {

// n nested one-pixel white rectangles growing inwards from the band's inner edge, clipped.
void drawWhiteLine(Image& img, int band) {
    const int W = img.width(), H = img.height();
    const Bgr white = rgb(255, 255, 255);
    for (int i = 0; i < accentLineThickness(W); ++i) {
        const int x0 = band + i, y0 = band + i, x1 = W - band - i - 1, y1 = H - band - i - 1;
        if (x1 < x0 || y1 < y0) break;
        for (int x = std::max(x0, 0); x <= std::min(x1, W - 1); ++x) {
            if (y0 >= 0 && y0 < H) img.set(x, y0, white);
            if (y1 >= 0 && y1 < H) img.set(x, y1, white);
        }
        for (int y = std::max(y0, 0); y <= std::min(y1, H - 1); ++y) {
            if (x0 >= 0 && x0 < W) img.set(x0, y, white);
            if (x1 >= 0 && x1 < W) img.set(x1, y, white);
        }
    }
}

}  // namespace

void renderAccentFrame(Image& img, const AccentSettings& s, effects::Progress* progress) {
    effects::ProgressScope scope(progress);
    if (img.empty()) return;
    // The operations work on 24-bit pictures; a black-and-white one gets its band in colour.
    imageops::ConvertTo24Bit(img);
    const int W = img.width(), H = img.height();
    const int band = accentBandWidth(W, s.width);
    constexpr int kStages = 3;
    imageops::Selection sel{0, 0, W, H, accentMask(W, H, band, s.edge == AccentEdge::Feathered)};
    if (progress) progress->rows(1, kStages);
    imageops::applyInSelection(img, sel, [&](Image& part) {
        runAccentOperation(part, s.kind, W);
        if (progress) progress->rows(2, kStages);
    });
    if (s.edge == AccentEdge::Outline) drawWhiteLine(img, band);
    if (progress) progress->rows(kStages, kStages);
}

void applyAccentFrame(document::Document& doc, const AccentSettings& s, effects::Progress* progress) {
    // Computed from the base copy before anything changes, so the document moves in one step.
    Image accented = doc.baseCopy();
    renderAccentFrame(accented, s, progress);
    doc.revertToBase();
    doc.beginUndoable(kAccentUndoCaption);
    doc.setWorkingImage(std::move(accented));
    doc.requestRepaint();
    // The picture shown before may have been larger (a frame tried first): fit the photo again.
    doc.requestFit();
}

}  // namespace vx::decor
