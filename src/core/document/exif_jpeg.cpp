/*
 * Turns pictures upright and resamples them to thumbnails 160 pixels wide. The orientation step
 * copies each source pixel to a computed place, so no pixel value changes. The thumbnail step
 * works out its height, builds one set of filter weights per axis, applies the horizontal set to
 * every source row and then the vertical set to those results. Channel values become bytes only
 * after the second pass, so rounding errors do not add up.
 */
#include "exif_jpeg.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/base/arith.h"

namespace vx::document::exif {

Image applyOrientation(const Image& img, int o) {
    if (o <= 1 || o > 8 || img.empty()) return img;
    const int w = img.width(), h = img.height();
    // Orientations 5 to 8 exchange the axes, so a 4 x 3 source needs a 3 x 4 result.
    const bool swap = o >= 5;
    const int ow = swap ? h : w, oh = swap ? w : h;
    Image out(ow, oh, img.format());
    const size_t bpp = img.is24Bit() ? 3 : 1;
    if (img.hasAlpha()) out.ensureAlpha();
    // Where source pixel (x, y) lands in the upright picture.
    auto dest = [&](int x, int y, int& dx, int& dy) {
        // With o = 6 and a 4 x 3 source, pixel (0, 0) lands at (2, 0), the top right corner, and
        // (3, 0) at (2, 3), the bottom right.
        switch (o) {
            case 2: dx = w - 1 - x; dy = y; break;
            case 3: dx = w - 1 - x; dy = h - 1 - y; break;
            case 4: dx = x; dy = h - 1 - y; break;
            case 5: dx = y; dy = x; break;
            case 6: dx = h - 1 - y; dy = x; break;
            case 7: dx = h - 1 - y; dy = w - 1 - x; break;
            default: dx = y; dy = w - 1 - x; break;  // 8
        }
    };
    for (int y = 0; y < h; ++y) {
        const uint8_t* s = img.row(y);
        for (int x = 0; x < w; ++x) {
            int dx, dy;
            dest(x, y, dx, dy);
            std::memcpy(out.row(dy) + size_t(dx) * bpp, s + size_t(x) * bpp, bpp);
            if (img.hasAlpha()) out.alphaRow(dy)[dx] = img.alphaRow(y)[x];
        }
    }
    return out;
}

namespace {
// Triangle-filter weights for one axis: output i covers source [i*scale, (i+1)*scale).
struct Taps {
    std::vector<int> first;
    std::vector<std::vector<double>> w;
};
Taps taps(int src, int dst) {
    Taps t;
    const double scale = double(src) / dst;
    // When enlarging, scale is below 1; a radius of at least 1 still reaches the neighbouring
    // pixels, so values are interpolated.
    const double radius = std::max(1.0, scale);
    for (int i = 0; i < dst; ++i) {
        // For 320 to 160, output 0 has its centre at 0.5 and radius 2: pixels 0, 1 and 2 get 0.75,
        // 0.75 and 0.25 before normalising.
        const double c = (i + 0.5) * scale - 0.5;
        const int lo = std::max(0, int(std::ceil(c - radius)));
        const int hi = std::min(src - 1, int(std::floor(c + radius)));
        std::vector<double> w;
        double sum = 0;
        for (int k = lo; k <= hi; ++k) {
            const double v = std::max(0.0, 1.0 - std::abs(k - c) / radius);
            w.push_back(v);
            sum += v;
        }
        if (sum <= 0) {
            w.assign(1, 1.0);
            sum = 1;
        }
        // Weights must sum to 1, or outputs near the border, whose filter is cut off, would come
        // out darker.
        for (double& v : w) v /= sum;
        t.first.push_back(std::min(lo, src - 1));
        t.w.push_back(std::move(w));
    }
    return t;
}
}  // namespace

int thumbnailHeight(int w, int h) {
    if (w <= 0 || h <= 0) return 1;
    return std::max(1, int(Round(double(h) * 160 / w)));
}

Image thumbnailOf(const Image& img) {
    const int w = img.width(), h = img.height();
    const int tw = 160, th = thumbnailHeight(w, h);
    const Taps tx = taps(w, tw), ty = taps(h, th);
    // Horizontal pass into doubles, then vertical; a 160-pixel picture makes this cheap.
    std::vector<double> mid(size_t(tw) * size_t(h) * 3);
    for (int y = 0; y < h; ++y) {
        const uint8_t* s = img.row(y);
        for (int x = 0; x < tw; ++x)
            for (int c = 0; c < 3; ++c) {
                double acc = 0;
                for (size_t k = 0; k < tx.w[x].size(); ++k) {
                    const int sx = tx.first[x] + int(k);
                    // In a picture that is not 24-bit, a nonzero byte counts as white in all three
                    // channels.
                    acc += tx.w[x][k] * (img.is24Bit() ? s[3 * sx + c] : (s[sx] ? 255 : 0));
                }
                mid[(size_t(y) * tw + x) * 3 + c] = acc;
            }
    }
    Image out(tw, th);
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x)
            for (int c = 0; c < 3; ++c) {
                double acc = 0;
                for (size_t k = 0; k < ty.w[y].size(); ++k)
                    acc += ty.w[y][k] * mid[(size_t(ty.first[y] + int(k)) * tw + x) * 3 + c];
                out.row(y)[3 * x + c] = uint8_t(clamp255(int(Round(acc))));
            }
    return out;
}

}  // namespace vx::document::exif
