#include "drawing_effects.h"

#include <cmath>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <cstring>
#include <numbers>
#include <vector>

#include "core/base/arith.h"
#include "core/imageops/colour.h"
#include "core/imageops/filters.h"
#include "core/imageops/geometry.h"
#include "overlay_effects_layers.h"

namespace vx::effects {
namespace {

// Source points this far out (or not finite) have no cell to wrap into.
inline bool sampleable(float sx, float sy) {
    return std::isfinite(sx) && std::isfinite(sy) && std::fabs(sx) < 1e18f && std::fabs(sy) < 1e18f;
}

// The shared bilinear rule. Indices are 64-bit: near the fish-eye rim the source point lies far
// outside the picture before it is wrapped back in.
inline void sampleInto(const Image& src, float sx, float sy, uint8_t* out) {
    const long long w = src.width(), h = src.height();
    const long long ix0 = static_cast<long long>(sx), iy0 = static_cast<long long>(sy);
    float wx[2], wy[2];
    if (sy >= 0) {
        wy[1] = sy - float(iy0);
        wy[0] = 1 - wy[1];
    } else {
        wy[0] = float(iy0) - sy;
        wy[1] = 1 - wy[0];
    }
    if (sx >= 0) {
        wx[1] = sx - float(ix0);
        wx[0] = 1 - wx[1];
    } else {
        wx[0] = float(ix0) - sx;
        wx[1] = 1 - wx[0];
    }
    long long ix = ix0, iy = iy0;
    if (ix < 0) ix = w - 1 - ((-ix) % w);
    else if (ix > w - 1) ix = ix % w;
    if (iy < 0) iy = h - 1 - ((-iy) % h);
    else if (iy > h - 1) iy = iy % h;
    float sum[3] = {0, 0, 0};
    for (int jx = 0; jx < 2; ++jx) {
        long long col = ix + jx;
        if (col >= w) col = w - ix - jx;
        for (int jy = 0; jy < 2; ++jy) {
            long long row = iy + jy;
            if (row >= h) row = h - iy - jy;
            const uint8_t* s = src.row(int(row)) + size_t(col) * 3;
            const float wt = wx[jx] * wy[jy];
            for (int c = 0; c < 3; ++c) sum[c] += wt * float(s[c]);
        }
    }
    for (int c = 0; c < 3; ++c) out[c] = uint8_t(clamp255(int(Round(sum[c]))));
}

// Remap every output pixel from a source point of the unchanged picture: map(x, y, sx, sy)
// returns false when the pixel keeps its own value. Each output row depends only on the source,
// so the rows run in parallel.
template <class MapFn>
void remapBilinear(Image& img, Progress* progress, MapFn map) {
    ProgressScope scope(progress);
    if (!img.is24Bit() || img.empty()) return;
    const Image src = img;
    const int w = img.width();
    forEachRowReporting(img.height(), progress, [&](int y) {
        uint8_t* out = img.row(y);
        for (int x = 0; x < w; ++x, out += 3) {
            float sx, sy;
            if (map(x, y, sx, sy)) sampleInto(src, sx, sy, out);
        }
    });
}

// The same, with the source points of a whole row computed first by rowMap(y, sx, sy, use) (a
// loop without branches, which the compiler vectorises); a pixel whose `use` is 0 keeps its value.
template <class RowMapFn>
void remapRowsBilinear(Image& img, Progress* progress, RowMapFn rowMap) {
    ProgressScope scope(progress);
    if (!img.is24Bit() || img.empty()) return;
    const Image src = img;
    const int w = img.width();
    forEachRowReporting(img.height(), progress, [&](int y) {
        const size_t n = size_t(w);
        std::vector<float> sx(n), sy(n);
        std::vector<uint8_t> use(n);
        rowMap(y, sx.data(), sy.data(), use.data());
        uint8_t* out = img.row(y);
        for (size_t x = 0; x < n; ++x, out += 3)
            if (use[x] && sampleable(sx[x], sy[x])) sampleInto(src, sx[x], sy[x], out);
    });
}

}  // namespace

Bgr bilinearSample(const Image& src, float sx, float sy) {
    uint8_t out[3] = {0, 0, 0};
    if (src.is24Bit() && !src.empty() && sampleable(sx, sy)) sampleInto(src, sx, sy, out);
    return Bgr{out[0], out[1], out[2]};
}

void ColorStep(Image& img, int s, Progress* progress) {
    ProgressScope scope(progress);
    if (s < 1) return;  // round(v / s) has no meaning for a step of 0 or below
    imageops::ConvertTo24Bit(img);
    uint8_t lut[256];
    for (int v = 0; v < 256; ++v) lut[v] = static_cast<uint8_t>(s * Round(double(v) / s));  // wraps mod 256
    const size_t n = size_t(img.width()) * 3;
    forEachRowReporting(img.height(), progress, [&](int y) {
        uint8_t* p = img.row(y);
        for (size_t i = 0; i < n; ++i) p[i] = lut[p[i]];
    });
}

void FishEye(Image& img, double b, Progress* progress) {
    const int w = img.width(), h = img.height();
    const float xmid = float(w) / 2, ymid = float(h) / 2;
    const float R = (0.05f * float(b) + 0.6f) * float(std::max(w, h));
    remapRowsBilinear(img, progress, [&](int y, float* sx, float* sy, uint8_t* use) {
        const float dy = float(y) - ymid;
        int x = 0;
#ifdef __SSE2__
        // Four pixels at a time: the same single-precision operations in the same order, each
        // correctly rounded in every lane as it is alone.
        const __m128 vxmid = _mm_set1_ps(xmid), vymid = _mm_set1_ps(ymid), vdy = _mm_set1_ps(dy), vR = _mm_set1_ps(R);
        const __m128 one = _mm_set1_ps(1), two = _mm_set1_ps(2), zero = _mm_setzero_ps();
        for (; x + 4 <= w; x += 4) {
            const __m128 dx = _mm_sub_ps(_mm_cvtepi32_ps(_mm_setr_epi32(x, x + 1, x + 2, x + 3)), vxmid);
            const __m128 r = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(vdy, vdy)));
            const __m128 q = _mm_sub_ps(one, _mm_div_ps(r, vR));
            const __m128 m = _mm_div_ps(_mm_mul_ps(_mm_sub_ps(_mm_div_ps(one, q), one), vR), two);
            const __m128 px = _mm_add_ps(vxmid, _mm_div_ps(_mm_mul_ps(dx, m), r));
            const __m128 py = _mm_add_ps(vymid, _mm_div_ps(_mm_mul_ps(vdy, m), r));
            const __m128 centre = _mm_cmpeq_ps(r, zero);
            _mm_storeu_ps(sx + x, _mm_or_ps(_mm_and_ps(centre, vxmid), _mm_andnot_ps(centre, px)));
            _mm_storeu_ps(sy + x, _mm_or_ps(_mm_and_ps(centre, vymid), _mm_andnot_ps(centre, py)));
            const int rim = _mm_movemask_ps(_mm_cmpeq_ps(q, zero));
            for (int k = 0; k < 4; ++k) use[x + k] = uint8_t(!(rim >> k & 1));
        }
#endif
        for (; x < w; ++x) {
            const float dx = float(x) - xmid;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float q = 1 - r / R;
            const float m = (1 / q - 1) * R / 2;
            // The centre is itself; on the rim (q = 0) the lens maps to infinity: the pixel stays.
            const float px = xmid + dx * m / r, py = ymid + dy * m / r;
            const bool centre = r == 0;
            sx[x] = centre ? xmid : px;
            sy[x] = centre ? ymid : py;
            use[x] = q != 0;
        }
    });
}

void Twist(Image& img, int index, Progress* progress) {
    const int w = img.width(), h = img.height();
    const long long t = (16LL - index) * Round(w / 20.0);
    if (t == 0) {  // r / T undefined: nothing to twist
        ProgressScope scope(progress);
        return;
    }
    const float T = float(t);
    const float pi = std::numbers::pi_v<float>;
    const float xc = float(w - 1) / 2, yc = float(h - 1) / 2;
    remapBilinear(img, progress, [&](int x, int y, float& sx, float& sy) {
        const float dx = float(x) - xc, dy = float(y) - yc;
        const float r = std::sqrt(dx * dx + dy * dy);
        if (r == 0) {
            sx = xc;
            sy = yc;
            return true;
        }
        float theta;
        if (dx > 0) theta = std::atan(dy / dx);
        else if (dx < 0) theta = std::atan(dy / dx) + pi;
        else theta = dy > 0 ? pi / 2 : -pi / 2;
        const float a = theta - r / T + pi / 2;
        sx = xc + r * std::cos(a);
        sy = yc + r * std::sin(a);
        return true;
    });
}

void BrightnessPreset(Image& img, int variant) {
    static constexpr int kBrightness[12] = {70, 100, 140, 180, 70, 100, 140, 180, 70, 70, 70, 70};
    static constexpr int kContrast[12] = {0, 0, 0, 0, 50, 30, -20, -40, 60, 70, 30, 100};
    static constexpr int kSaturation[12] = {0, 0, 0, 0, 0, 0, 0, 0, 120, 80, 50, 20};
    if (variant < 0 || variant > 11) return;
    imageops::AdjustBrightnessContrastSaturation(img, kBrightness[variant], kContrast[variant], kSaturation[variant]);
}

void MirrorFlip(Image& img, int variant, Bgr background) {
    if (img.empty()) return;
    const int w = img.width(), h = img.height();
    switch (variant) {
        case 0:
        case 1: {
            if (!img.is24Bit()) return;
            const int hw = int(Round(w / 2.0));
            forEachRow(h, [&](int y) {
                uint8_t* p = img.row(y);
                std::vector<uint8_t> before(p, p + size_t(w) * 3);
                const int x0 = variant == 0 ? hw : 0, x1 = variant == 0 ? w : std::min(hw, w);
                for (int x = x0; x < x1; ++x) std::memcpy(p + size_t(x) * 3, before.data() + size_t(w - 1 - x) * 3, 3);
            });
            return;
        }
        case 2: imageops::Rotate(img, 180, true, background); return;
        case 3: imageops::Flip(img, imageops::kFlipVertical); return;
        case 4: imageops::Flip(img, imageops::kFlipHorizontal); return;
        case 5: imageops::Rotate(img, 90, true, background); return;
        case 6: imageops::Rotate(img, -90, true, background); return;
        case 7: {
            if (!img.is24Bit()) return;
            const int hh = int(Round(h / 2.0));
            const Image before = img;
            forEachRow(std::min(hh, h), [&](int y) { std::memcpy(img.row(y), before.row(h - 1 - y), img.stride()); });
            return;
        }
        default: return;
    }
}

void SoftBlur(Image& img, int level, int mode, Progress* progress) {
    ProgressScope scope(progress);
    if (mode == 1) {
        imageops::Blur(img, img.width() / 300.0 * level);
        return;
    }
    if (level == 0 || !img.is24Bit() || img.empty()) return;
    const int w = img.width(), h = img.height();
    const long long L = level;  // 64-bit: y - L and y + L never overflow
    auto inside = [](long long v, int n) { return int(v < 0 ? 0 : (v > n - 1 ? n - 1 : v)); };
    // Serial on purpose: the pass writes into the picture it reads, so rows above (and pixels to
    // the left) are read with their new values.
    for (int y = 0; y < h; ++y) {
        const int up = inside(y - L >= 0 ? y - L : y, h);
        const int down = inside(y + L < h ? y + L : h - y, h);
        const uint8_t* ru = img.row(up);
        const uint8_t* rd = img.row(down);
        uint8_t* p = img.row(y);
        for (int x = 0; x < w; ++x) {
            const size_t l = size_t(inside(x - L >= 0 ? x - L : x, w)) * 3;
            const size_t r = size_t(inside(x + L < w ? x + L : w - x, w)) * 3;
            for (int c = 0; c < 3; ++c)
                p[size_t(x) * 3 + c] = uint8_t((ru[l + c] + rd[l + c] + ru[r + c] + rd[r + c]) >> 2);
        }
        if (progress) progress->rows(y + 1, h);
    }
}

void GrainNoise(Image& img, int level, int kind) {
    imageops::ConvertTo24Bit(img);
    switch (kind) {
        case 0: imageops::AddMonoNoise(img, level, true); break;
        case 1: imageops::AddMonoNoise(img, level, false); break;
        case 2: imageops::AddColorNoise(img, level); break;
        default: break;
    }
}

void NightTint(Image& img, int variant) {
    if (variant < 0 || variant > 11) return;
    // Three tints (blue, green, red kept brightest) repeated in four rows.
    static constexpr int kTint[12][3] = {
        {-150, -150, -110}, {-150, -120, -150}, {-120, -150, -150}, {-150, -150, -110},
        {-150, -110, -150}, {-110, -150, -150}, {-150, -150, -110}, {-150, -110, -150},
        {-110, -150, -150}, {-150, -150, -110}, {-150, -110, -150}, {-110, -150, -150},
    };
    imageops::IntensityRGBall(img, kTint[variant][0], kTint[variant][1], kTint[variant][2]);
    if (variant >= 9) imageops::AdjustSaturation(img, 120);
    else if (variant >= 6) imageops::AdjustSaturation(img, 45);
    else if (variant >= 3) imageops::Contrast(img, 10);
}

Bgr lithographInk(int variant) {
    switch (variant) {
        case 4: return rgb(0, 0, 255);
        case 5: return rgb(37, 164, 19);
        case 6: return rgb(255, 100, 26);
        case 7: return rgb(0, 0, 160);
        default: return rgb(0, 0, 0);
    }
}

void Lithograph(Image& img, int variant) {
    if (variant < 0 || variant > 11 || img.empty()) return;
    const int e = variant < 7 ? -1 : 10 * variant + 30;
    if (variant < 4 || variant > 7) {
        imageops::ConvertToBWThreshold(img, e);
        imageops::ConvertTo24Bit(img);
        const int a2 = variant >= 2 ? 2 * variant : variant;
        if (a2 > 0 && a2 < 8) imageops::Colorize(img, 35 * a2 + 30, 50, 50);
        return;
    }
    // Two-tone print: white laid over the ink wherever the black-and-white picture is white.
    Image white(img.width(), img.height());
    imageops::ConvertToBWThreshold(img, e);
    imageops::ConvertTo24Bit(img);
    layers::setAlphaFromRed(white, img);
    imageops::Fill(img, lithographInk(variant));
    imageops::Fill(white, rgb(255, 255, 255));
    layers::flattenOnto(img, std::move(white), BlendOp::Normal, 255);
}

}  // namespace vx::effects
