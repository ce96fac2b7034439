#include "drawing_effects.h"

#include <algorithm>
#include <cmath>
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

// The bilinear rule when the whole 2 x 2 cell lies inside the picture (0 <= sx < W - 1 and
// 0 <= sy < H - 1): no wrap, no mirrored index, the same float operations in the same order as
// sampleInto, so the same bytes. std::lrint on a float rounds as Round on its (exact) double.
inline void sampleInside(const uint8_t* pixels, size_t stride, float sx, float sy, uint8_t* out) {
    const int ix = static_cast<int>(sx), iy = static_cast<int>(sy);
    const float wx1 = sx - float(ix), wx0 = 1 - wx1;
    const float wy1 = sy - float(iy), wy0 = 1 - wy1;
    const float w00 = wx0 * wy0, w01 = wx0 * wy1, w10 = wx1 * wy0, w11 = wx1 * wy1;
    const uint8_t* a = pixels + size_t(iy) * stride + size_t(ix) * 3;  // (ix, iy); b is the row below
    const uint8_t* b = a + stride;
    for (int c = 0; c < 3; ++c) {
        float sum = w00 * float(a[c]);
        sum += w01 * float(b[c]);
        sum += w10 * float(a[c + 3]);
        sum += w11 * float(b[c + 3]);
        out[c] = uint8_t(clamp255(int(std::lrint(sum))));
    }
}

// x mod d for a 32-bit x and a fixed divisor by two multiplications (Lemire, Kaser and Kurz,
// "Faster remainder by direct computation"): exact for every 32-bit x and d > 0.
struct FastMod {
    uint64_t m;
    uint32_t d;
    explicit FastMod(uint32_t divisor) : m(~uint64_t(0) / divisor + 1), d(divisor) {}
    uint32_t operator()(uint32_t x) const {
        return uint32_t((static_cast<unsigned __int128>(m * x) * d) >> 64);
    }
};

// The wrapped index of sampleInto for one axis: an index below 0 counts back from the far edge,
// one past the end starts again from 0.
inline long long wrapIndex(long long i, long long n, const FastMod& mod) {
    if (i < 0) {
        const unsigned long long k = 0ULL - static_cast<unsigned long long>(i);
        return n - 1 - (k <= 0xFFFFFFFFULL ? mod(uint32_t(k)) : static_cast<long long>(k % static_cast<unsigned long long>(n)));
    }
    if (i > n - 1) return i <= 0xFFFFFFFFLL ? mod(uint32_t(i)) : i % n;
    return i;
}

// sampleInto for source points outside the inner cells, with the remainders taken by FastMod:
// the same weights, indices and sums, so the same bytes.
inline void sampleWrapped(const uint8_t* pixels, size_t stride, long long w, long long h, const FastMod& modW,
                          const FastMod& modH, float sx, float sy, uint8_t* out) {
    const long long ix0 = static_cast<long long>(sx), iy0 = static_cast<long long>(sy);
    float wx0, wx1, wy0, wy1;
    if (sy >= 0) {
        wy1 = sy - float(iy0);
        wy0 = 1 - wy1;
    } else {
        wy0 = float(iy0) - sy;
        wy1 = 1 - wy0;
    }
    if (sx >= 0) {
        wx1 = sx - float(ix0);
        wx0 = 1 - wx1;
    } else {
        wx0 = float(ix0) - sx;
        wx1 = 1 - wx0;
    }
    const long long ix = wrapIndex(ix0, w, modW), iy = wrapIndex(iy0, h, modH);
    const long long col1 = ix + 1 >= w ? w - ix - 1 : ix + 1, row1 = iy + 1 >= h ? h - iy - 1 : iy + 1;
    const uint8_t* p00 = pixels + size_t(iy) * stride + size_t(ix) * 3;
    const uint8_t* p01 = pixels + size_t(row1) * stride + size_t(ix) * 3;
    const uint8_t* p10 = pixels + size_t(iy) * stride + size_t(col1) * 3;
    const uint8_t* p11 = pixels + size_t(row1) * stride + size_t(col1) * 3;
    const float w00 = wx0 * wy0, w01 = wx0 * wy1, w10 = wx1 * wy0, w11 = wx1 * wy1;
    for (int c = 0; c < 3; ++c) {
        float sum = w00 * float(p00[c]);
        sum += w01 * float(p01[c]);
        sum += w10 * float(p10[c]);
        sum += w11 * float(p11[c]);
        out[c] = uint8_t(clamp255(int(std::lrint(sum))));
    }
}

// Source points are worked out for runs of this many pixels at a time, into arrays on the stack.
// 6000 x 4000, one pinned core, input copy included: FishEye(6) 810-1150 ms per pixel, 520-565 ms
// so; Twist(4) 1580-1760 -> 1100 ms (the rest is the library's atanf and sincosf).
constexpr int kRun = 256;

// Remap every output pixel from a source point of the unchanged picture. mapRun(x0, n, y, sx, sy,
// use) fills the source points of pixels x0 .. x0 + n - 1 of row y, use[i] = 0 where the pixel keeps
// its own value. Each output row depends only on the source, so the rows run in parallel; the
// result goes to a new picture (no copy of the source), the alpha plane is carried over.
template <class MapRunFn>
void remapBilinear(Image& img, Progress* progress, MapRunFn mapRun) {
    ProgressScope scope(progress);
    if (!img.is24Bit() || img.empty()) return;
    const int w = img.width(), h = img.height();
    Image out(w, h);
    const Image& src = img;
    const uint8_t* const pixels = src.data();
    const size_t stride = src.stride();
    const float xmax = float(w - 1), ymax = float(h - 1);
    const FastMod modW{uint32_t(w)}, modH{uint32_t(h)};
    forEachRowReporting(h, progress, [&](int y) {
        const uint8_t* in = src.row(y);
        uint8_t* o = out.row(y);
        float sx[kRun], sy[kRun];
        uint8_t use[kRun];
        for (int x0 = 0; x0 < w; x0 += kRun) {
            const int n = std::min(kRun, w - x0);
            mapRun(x0, n, y, sx, sy, use);
            for (int i = 0; i < n; ++i) {
                const size_t at = size_t(x0 + i) * 3;
                if (!use[i]) {
                    o[at] = in[at], o[at + 1] = in[at + 1], o[at + 2] = in[at + 2];
                } else if (sx[i] >= 0 && sy[i] >= 0 && sx[i] < xmax && sy[i] < ymax) {
                    sampleInside(pixels, stride, sx[i], sy[i], o + at);
                } else {
                    sampleWrapped(pixels, stride, w, h, modW, modH, sx[i], sy[i], o + at);
                }
            }
        }
    });
    if (img.hasAlpha()) {
        out.ensureAlpha();
        forEachRow(h, [&](int y) { std::memcpy(out.alphaRow(y), img.alphaRow(y), size_t(w)); });
    }
    img = std::move(out);
}

// The lens's source points for one run of a row: every step is an IEEE single-precision
// operation, so the vectorised loop gives the per-pixel values bit for bit. sampleable() is the
// one comparison below (NaN and infinities fail it).
__attribute__((target_clones("avx2", "default"))) void fishEyeRun(int x0, int n, float dy, float xmid, float ymid,
                                                                  float R, float* sx, float* sy, uint8_t* use) {
    const float dy2 = dy * dy;
    for (int i = 0; i < n; ++i) {
        const float dx = float(x0 + i) - xmid;
        const float r = std::sqrt(dx * dx + dy2);
        const float q = 1 - r / R;
        const float m = (1 / q - 1) * R / 2;
        sx[i] = xmid + dx * m / r;
        sy[i] = ymid + dy * m / r;
        // On the rim (q == 0) the lens maps to infinity: the pixel keeps its value.
        use[i] = uint8_t(int(q != 0) & int(std::fabs(sx[i]) < 1e18f) & int(std::fabs(sy[i]) < 1e18f));
    }
    // The centre itself (r = 0, only on the middle row) samples the centre.
    if (dy2 == 0)
        for (int i = 0; i < n; ++i)
            if (float(x0 + i) - xmid == 0) sx[i] = xmid, sy[i] = ymid, use[i] = 1;
}

// The swirl's source points for one run of a row. The radii and slopes come from a loop the
// compiler vectorises; the arc tangent, sine and cosine are the library's, one pixel at a time.
__attribute__((target_clones("avx2", "default"))) void twistRun(int x0, int n, float dy, float xc, float yc, float T,
                                                                float* sx, float* sy, uint8_t* use) {
    const float pi = std::numbers::pi_v<float>;
    float radius[kRun];
    const float dy2 = dy * dy;
    for (int i = 0; i < n; ++i) {
        const float dx = float(x0 + i) - xc;
        radius[i] = std::sqrt(dx * dx + dy2);
        sx[i] = dy / dx;
        use[i] = 1;  // every source point of the swirl lies inside the circle around the centre
    }
    for (int i = 0; i < n; ++i) {
        const float dx = float(x0 + i) - xc, r = radius[i];
        if (r == 0) {
            sx[i] = xc;
            sy[i] = yc;
            continue;
        }
        float theta;
        if (dx > 0) theta = std::atan(sx[i]);
        else if (dx < 0) theta = std::atan(sx[i]) + pi;
        else theta = dy > 0 ? pi / 2 : -pi / 2;
        const float a = theta - r / T + pi / 2;
        sx[i] = xc + r * std::cos(a);
        sy[i] = yc + r * std::sin(a);
    }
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
    remapBilinear(img, progress, [&](int x0, int n, int y, float* sx, float* sy, uint8_t* use) {
        fishEyeRun(x0, n, float(y) - ymid, xmid, ymid, R, sx, sy, use);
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
    const float xc = float(w - 1) / 2, yc = float(h - 1) / 2;
    remapBilinear(img, progress, [&](int x0, int n, int y, float* sx, float* sy, uint8_t* use) {
        twistRun(x0, n, float(y) - yc, xc, yc, T, sx, sy, use);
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
