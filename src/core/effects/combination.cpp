#include "combination.h"

#include <algorithm>
#include <cstring>

#include "core/base/arith.h"
#include "core/imageops/colour.h"
#include "core/imageops/geometry.h"

namespace vx::effects {
namespace {

/// Copy a w x h block of `src` at (sx, sy) into `dst` at (dx, dy), clipped to both; the alpha
/// plane comes along when both have one.
void blit(Image& dst, int dx, int dy, const Image& src, int sx, int sy, int w, int h) {
    if (dx < 0) w += dx, sx -= dx, dx = 0;
    if (dy < 0) h += dy, sy -= dy, dy = 0;
    w = std::min({w, dst.width() - dx, src.width() - sx});
    h = std::min({h, dst.height() - dy, src.height() - sy});
    if (w <= 0 || h <= 0) return;
    const bool alpha = dst.hasAlpha() && src.hasAlpha();
    for (int y = 0; y < h; ++y) {
        std::memcpy(dst.row(dy + y) + size_t(dx) * 3, src.row(sy + y) + size_t(sx) * 3, size_t(w) * 3);
        if (alpha) std::memcpy(dst.alphaRow(dy + y) + dx, src.alphaRow(sy + y) + sx, size_t(w));
    }
}

/// The quadrant picture: the top-left (2d - 1) x (2c - 1) part of `layer`, shrunk to d x c.
Image quadrant(const Image& layer, int d, int c) {
    Image part(2 * d - 1, 2 * c - 1);
    if (layer.hasAlpha()) part.ensureAlpha();
    blit(part, 0, 0, layer, 0, 0, part.width(), part.height());
    imageops::Resample(part, d, c, imageops::kFilterNearest);
    return part;
}

void drawQuadrant(Image& target, const Image& layer, int x, int y, int d, int c) {
    blit(target, x, y, quadrant(layer, d, c), 0, 0, d, c);
}

/// The row below 2c rows (H = 2c + 1) and the column right of 2d columns (W = 2d + 1) get no
/// quadrant: they repeat the last covered row or column.
void coverOddRow(Image& img, int c) {
    for (int y = 2 * c; y < img.height(); ++y) blit(img, 0, y, img, 0, 2 * c - 1, img.width(), 1);
}
void coverOddColumn(Image& img, int d) {
    for (int x = 2 * d; x < img.width(); ++x) blit(img, x, 0, img, 2 * d - 1, 0, 1, img.height());
}

struct Recolouring {
    int hue[4];  // top-left, top-right, bottom-left, bottom-right
};
constexpr Recolouring kRecolourings[8] = {
    {{80, 120, 180, 250}}, {{20, 70, 120, 170}}, {{10, 80, 160, 240}}, {{150, 100, 50, 1}},
    {{217, 35, 156, 198}}, {{17, 135, 56, 98}},  {{217, 15, 256, 132}}, {{120, 150, 26, 200}},
};
constexpr double kRecolourFactor[4] = {1, 1.2, 1, 1.5};

}  // namespace

void Combination(Image& img, int k, bool thumbnail, Progress* progress) {
    if (!img.is24Bit() || k < 0 || k > 11) return;
    const int c = int(Round(img.height() / 2.0)), d = int(Round(img.width() / 2.0));
    if (c < 1 || d < 1) return;
    Progress* report = thumbnail ? nullptr : progress;
    ProgressScope scope(report);
    int step = 0;
    const auto stepDone = [&](int total) {
        if (report) report->rows(++step, total);
    };

    Image layer2 = img;
    if (k <= 1) {
        Image out(2 * d, c);
        if (img.hasAlpha()) out.ensureAlpha();
        if (k == 1) imageops::Flip(layer2, imageops::kFlipHorizontal);
        drawQuadrant(out, layer2, 0, 0, d, c);
        stepDone(2);
        imageops::Flip(layer2, imageops::kFlipHorizontal);
        drawQuadrant(out, layer2, d, 0, d, c);
        stepDone(2);
        img = std::move(out);
        return;
    }
    if (k <= 3) {
        if (k == 2) imageops::Flip(layer2, imageops::kFlipHorizontal);
        drawQuadrant(img, layer2, 0, 0, d, c);
        stepDone(3);
        imageops::Flip(layer2, imageops::kFlipHorizontal);
        drawQuadrant(img, layer2, d, 0, d, c);
        stepDone(3);
        // The bottom half is the top half turned upside down: row y takes row H - 1 - y, across
        // the whole 2d width (one column less would leave the unshrunk photo in the last one).
        // When H = 2c + 1 the middle row would take itself, the unshrunk photo; it takes row c - 1.
        const int h = img.height();
        for (int y = c; y < h; ++y) blit(img, 0, y, img, 0, std::min(h - 1 - y, c - 1), 2 * d, 1);
        coverOddColumn(img, d);
        stepDone(3);
        return;
    }
    const Recolouring& r = kRecolourings[k - 4];
    const int corner[4][2] = {{0, 0}, {d, 0}, {0, c}, {d, c}};
    for (int q = 0; q < 4; ++q) {
        // Each recolouring starts from the one before it, on the same copy.
        imageops::Colorize(layer2, r.hue[q], 70, kRecolourFactor[q]);
        drawQuadrant(img, layer2, corner[q][0], corner[q][1], d, c);
        stepDone(4);
    }
    coverOddRow(img, c);
    coverOddColumn(img, d);
}

}  // namespace vx::effects
