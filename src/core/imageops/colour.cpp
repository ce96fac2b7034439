#include "colour.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "core/base/arith.h"
#include "core/base/parallel.h"

namespace vx::imageops {
namespace {

// Waking the worker threads costs far more than a pass over a thumbnail, so small pictures (in
// pixels times a rough per-pixel cost) run on the calling thread. Same bytes either way.
inline Rows rowsFor(const Image& img, int cost) { return rowsForWork(double(img.width()) * img.height() * cost); }

template <class Fn>
void eachRow(const Image& img, int cost, Fn&& fn) {
    forEachRow(img.height(), fn, rowsFor(img, cost));
}

// One table per channel, indexed by the stored byte.
struct ChannelLut {
    uint8_t b[256], g[256], r[256];
};

void applyLut(Image& img, const ChannelLut& t) {
    const int w = img.width();
    eachRow(img, 1, [&](int y) {
        const ChannelLut lut = t;  // a local copy: the byte stores below cannot alias it
        uint8_t* p = img.row(y);
        for (auto* const end = p + size_t(w) * 3; p != end; p += 3) {
            p[0] = lut.b[p[0]];
            p[1] = lut.g[p[1]];
            p[2] = lut.r[p[2]];
        }
    });
}

// Whole-picture statistics: rows are cut into a fixed number of bands (independent of the thread
// count) and the band results are combined in band order, so doubles come out the same too.
template <class T, class BandFn>
std::vector<T> perBand(const Image& img, int cost, BandFn&& fn) {
    const int height = img.height();
    const int bands = std::min(height, 64);
    std::vector<T> parts(size_t(std::max(bands, 0)));
    forEachRow(
        bands,
        [&](int b) {
            const int y0 = int(int64_t(height) * b / bands), y1 = int(int64_t(height) * (b + 1) / bands);
            fn(y0, y1, parts[size_t(b)]);
        },
        rowsFor(img, cost));
    return parts;
}

// Per-row channel statistics over 16-pixel blocks: 48 byte lanes whose channel is lane mod 3, so
// the inner loops have no stride and vectorise.
constexpr int kLanes = 48;

void rowChannelSums(const uint8_t* p, int w, int64_t out[3]) {
    out[0] = out[1] = out[2] = 0;
    const int blocks = w / 16;
    for (int b0 = 0; b0 < blocks; b0 += 4096) {  // 4096 * 255 fits a 32-bit lane
        uint32_t lane[kLanes] = {};
        const int b1 = std::min(blocks, b0 + 4096);
        for (int b = b0; b < b1; ++b) {
            const uint8_t* q = p + size_t(b) * kLanes;
            for (int k = 0; k < kLanes; ++k) lane[k] += q[k];
        }
        for (int k = 0; k < kLanes; ++k) out[k % 3] += lane[k];
    }
    const uint8_t* q = p + size_t(blocks) * kLanes;
    for (int x = blocks * 16; x < w; ++x, q += 3)
        for (int c = 0; c < 3; ++c) out[c] += q[c];
}

void rowChannelRange(const uint8_t* p, int w, uint8_t lo[3], uint8_t hi[3]) {
    uint8_t l[kLanes], h[kLanes];
    std::fill_n(l, kLanes, uint8_t(255));
    std::fill_n(h, kLanes, uint8_t(0));
    const int blocks = w / 16;
    for (int b = 0; b < blocks; ++b) {
        const uint8_t* q = p + size_t(b) * kLanes;
        for (int k = 0; k < kLanes; ++k) {  // plain compares: std::min's references defeat the vectoriser
            const uint8_t v = q[k];
            l[k] = v < l[k] ? v : l[k];
            h[k] = v > h[k] ? v : h[k];
        }
    }
    for (int k = 0; k < kLanes; ++k) {
        lo[k % 3] = std::min(lo[k % 3], l[k]);
        hi[k % 3] = std::max(hi[k % 3], h[k]);
    }
    const uint8_t* q = p + size_t(blocks) * kLanes;
    for (int x = blocks * 16; x < w; ++x, q += 3)
        for (int c = 0; c < 3; ++c) {
            lo[c] = std::min(lo[c], q[c]);
            hi[c] = std::max(hi[c], q[c]);
        }
}

bool usable(const Image& img) { return img.is24Bit() && !img.empty(); }

// Round (halves to even) without the library call, for the per-pixel formulas: adding and taking
// away 1.5 * 2^52 leaves a value of magnitude below 2^51 rounded to the nearest integer, ties to
// even, exactly as the default rounding mode does. Larger or non-finite values take Round itself.
inline long roundEven(double x) {
    if (std::fabs(x) < 0x1p51) return static_cast<long>((x + 0x1.8p52) - 0x1.8p52);
    return Round(x);
}

constexpr int clampLong(long long v) { return v < 0 ? 0 : (v > 255 ? 255 : int(v)); }

// Trunc(v * k) clamped, safe for huge or non-finite factors.
int truncClamp(double v) {
    if (std::isnan(v)) return 0;
    return clamp255(v);
}

// greyOf of every pixel of a row: one loop the compiler vectorises (the division by 100 becomes a
// multiplication).
// Division by a small constant as a 16-bit high multiply and a shift, for every numerator up to
// `limit`: what the vectoriser turns into one pmulhuw. Checked for every such numerator below.
constexpr uint16_t divByMul(uint32_t x, uint32_t m, int shift) { return uint16_t(((x * m) >> 16) >> shift); }
constexpr bool divByMulExact(uint32_t d, uint32_t limit, uint32_t m, int shift) {
    for (uint32_t x = 0; x <= limit; ++x)
        if (divByMul(x, m, shift) != x / d) return false;
    return true;
}
// Luma sums reach 100 x 255, 3 x 3 channel sums 9 x 255.
static_assert(divByMulExact(100, 25500, 41944, 6));
static_assert(divByMulExact(9, 2295, 7282, 0));

// greyOf of every pixel of a row, in 16-bit lanes (the weighted sum is at most 25500).
__attribute__((target_clones("avx2", "default"))) void rowLumas(const uint8_t* p, int w, uint8_t* luma) {
    for (int x = 0; x < w; ++x) {
        const uint16_t sum = uint16_t(kGreyWeightR * p[3 * x + 2] + kGreyWeightG * p[3 * x + 1] + kGreyWeightB * p[3 * x]);
        luma[x] = uint8_t(divByMul(sum, 41944, 6));
    }
}
static_assert(kGreyWeightR + kGreyWeightG + kGreyWeightB == 100, "rowLumas divides by 100");

// HistAutoEqualize on 6000 x 4000, one pinned core, input copy included: 480-520 ms with a whole
// output picture copied back, 180-195 ms in place on rolling rows with the masks below.
// The level ranges of the equalisation: a pixel of luma Y whose neighbourhood mean has a luma in
// [lo[Y], hi[Y]] becomes the mean; otherwise its channels go through lo (or hi, above the range).
struct EqualizeTables {
    uint8_t lo[256], hi[256];
};
static_assert(offsetof(EqualizeTables, hi) == 256);

// Row buffers of the stages below, one set per band.
struct EqualizeScratch {
    explicit EqualizeScratch(int w)
        : columns(size_t(w) * 3), mean(size_t(w) * 3), luma(size_t(w)), meanLuma(size_t(w)) {}
    std::vector<uint16_t> columns;
    std::vector<uint8_t> mean, luma, meanLuma;
};

// The 3 x 3 means of a row (edges repeat, each channel's sum divided by 9): three rows added per
// byte, then three neighbouring columns, each a loop the compiler vectorises.
__attribute__((target_clones("avx2", "default"))) void rowMeans3x3(const uint8_t* up, const uint8_t* mid,
                                                                  const uint8_t* down, int w, uint16_t* cs,
                                                                  uint8_t* mean) {
    const int n = w * 3;
    for (int i = 0; i < n; ++i) cs[i] = uint16_t(up[i] + mid[i] + down[i]);
    if (w == 1) {
        for (int c = 0; c < 3; ++c) mean[c] = uint8_t(cs[c] * 3 / 9);
        return;
    }
    for (int c = 0; c < 3; ++c) {
        mean[c] = uint8_t((2 * cs[c] + cs[c + 3]) / 9);
        mean[n - 3 + c] = uint8_t((cs[n - 6 + c] + 2 * cs[n - 3 + c]) / 9);
    }
    for (int i = 3; i < n - 3; ++i) mean[i] = uint8_t(divByMul(uint16_t(cs[i - 3] + cs[i] + cs[i + 3]), 7282, 0));
}

// One output row of the equalisation from the unchanged rows above, at and below it.
void equalizeRow(const uint8_t* up, const uint8_t* mid, const uint8_t* down, int w, const EqualizeTables& t,
                 EqualizeScratch& s, uint8_t* out) {
    rowMeans3x3(up, mid, down, w, s.columns.data(), s.mean.data());
    rowLumas(mid, w, s.luma.data());
    rowLumas(s.mean.data(), w, s.meanLuma.data());
    const uint8_t* m = s.mean.data();
    for (int x = 0; x < w; ++x) {
        const int Y = s.luma[size_t(x)], Yn = s.meanLuma[size_t(x)];
        const int lo = t.lo[Y], hi = t.hi[Y];
        const uint8_t* p = mid + size_t(x) * 3;
        const uint8_t* mp = m + size_t(x) * 3;
        uint8_t* o = out + size_t(x) * 3;
        // Below the range (or a level with no range) the low table, above it the high one, inside
        // it the mean. Masks rather than branches: on a busy picture the choice is unpredictable.
        const int low = int(lo == hi) | int(Yn < lo);
        const int mapped = low | int(Yn > hi);
        const uint8_t* table = t.lo + (256 & (low - 1));  // t.hi follows t.lo
        const uint8_t keep = uint8_t(mapped - 1);           // 0xFF where the mean stays
        o[0] = uint8_t((table[p[0]] & ~keep) | (mp[0] & keep));
        o[1] = uint8_t((table[p[1]] & ~keep) | (mp[1] & keep));
        o[2] = uint8_t((table[p[2]] & ~keep) | (mp[2] & keep));
    }
}

}  // namespace

Bgr channelMeans(const Image& img) {
    if (!usable(img)) return Bgr{};
    const int w = img.width();
    struct Sums {
        int64_t r = 0, g = 0, b = 0;
    };
    // Each row's sum div W first, then the row results summed: the integer mean of row means.
    const auto parts = perBand<Sums>(img, 1, [&](int y0, int y1, Sums& s) {
        for (int y = y0; y < y1; ++y) {
            int64_t sum[3];
            rowChannelSums(img.row(y), w, sum);
            s.b += sum[0] / w;
            s.g += sum[1] / w;
            s.r += sum[2] / w;
        }
    });
    Sums t;
    for (const Sums& s : parts) {
        t.r += s.r;
        t.g += s.g;
        t.b += s.b;
    }
    const int64_t h = img.height();
    return rgb(int(t.r / h), int(t.g / h), int(t.b / h));
}

std::array<uint64_t, 256> greyHistogram(const Image& img) {
    std::array<uint64_t, 256> hist{};
    if (!usable(img)) return hist;
    const int w = img.width();
    const auto parts = perBand<std::array<uint64_t, 256>>(img, 1, [&](int y0, int y1, auto& hb) {
        // Lumas of a row first (vectorised), then four counters in turn, so that runs of one
        // level do not wait on the same counter.
        std::vector<uint8_t> luma(static_cast<size_t>(w));
        std::vector<uint32_t> counts(4 * 256, 0);
        uint32_t* c0 = counts.data();
        uint32_t* c1 = c0 + 256;
        uint32_t* c2 = c1 + 256;
        uint32_t* c3 = c2 + 256;
        hb.fill(0);
        // A counter gains at most w per row: flush into the 64-bit totals before 2^32.
        const int64_t rowsPerFlush = std::max<int64_t>(1, (int64_t(1) << 31) / w);
        int64_t pending = 0;
        for (int y = y0; y < y1; ++y) {
            rowLumas(img.row(y), w, luma.data());
            const uint8_t* l = luma.data();
            int x = 0;
            for (; x + 4 <= w; x += 4) ++c0[l[x]], ++c1[l[x + 1]], ++c2[l[x + 2]], ++c3[l[x + 3]];
            for (; x < w; ++x) ++c0[l[x]];
            if (++pending == rowsPerFlush || y + 1 == y1) {
                pending = 0;
                for (int i = 0; i < 256; ++i) {
                    hb[size_t(i)] += uint64_t(c0[i]) + c1[i] + c2[i] + c3[i];
                    c0[i] = c1[i] = c2[i] = c3[i] = 0;
                }
            }
        }
    });
    for (const auto& hb : parts)
        for (int i = 0; i < 256; ++i) hist[size_t(i)] += hb[size_t(i)];
    return hist;
}

// ---------------------------------------------------------------------------------------------
// HSL

Hsl rgbToHsl(int r, int g, int b) {
    const double R = r / 255.0, G = g / 255.0, B = b / 255.0;
    const double mx = std::max(R, std::max(G, B)), mn = std::min(R, std::min(G, B));
    Hsl o;
    o.l = (mx + mn) / 2;
    if (mx == mn) return o;
    const double d = mx - mn;
    o.s = o.l >= 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
    double h;
    if (mx == R)
        h = (G - B) / d;  // red first: ties go to red, then green
    else if (mx == G)
        h = (B - R) / d + 2;
    else
        h = (R - G) / d + 4;
    o.h = h / 6;
    if (o.h < 0) o.h = o.h + 1;
    return o;
}

namespace {

double hue2rgb(double p, double q, double t) {
    // Both ramps are computed and one is selected: the same values as the branching form, without
    // the mispredictions that dominate on varied pictures.
    t = t < 0 ? t + 1 : (t > 1 ? t - 1 : t);
    const double rising = p + (q - p) * 6 * t;
    const double falling = p + (q - p) * (2.0 / 3 - t) * 6;
    return 6 * t < 1 ? rising : (2 * t < 1 ? q : (3 * t < 2 ? falling : p));
}

uint8_t unitToByte(double v) { return static_cast<uint8_t>(clampLong(Round(v * 255))); }

// unitToByte for the per-pixel loop: the same rounding without the library call.
inline uint8_t unitToByteFast(double v) { return static_cast<uint8_t>(clampLong(roundEven(v * 255))); }

}  // namespace

Bgr hslToRgb(double h, double s, double l) {
    if (h < 0)
        h = h + 1;  // one correction only
    else if (h > 1)
        h = h - 1;
    s = std::clamp(s, 0.0, 1.0);
    l = std::clamp(l, 0.0, 1.0);
    if (s == 0) {
        const uint8_t v = unitToByte(l);
        return Bgr{v, v, v};
    }
    const double q = l > 0.5 ? l + s - l * s : l * (1 + s);
    const double p = 2 * l - q;
    return rgb(unitToByte(hue2rgb(p, q, h + 1.0 / 3)), unitToByte(hue2rgb(p, q, h)),
               unitToByte(hue2rgb(p, q, h - 1.0 / 3)));
}

namespace {

// Everything of the HSL round trip that depends only on a pixel's largest and smallest channel:
// d, and after the shift the clamped S and L with q and p (or the grey when S is 0). The values
// come from the same operations on the same doubles as rgbToHsl / hslToRgb, so the table changes
// the speed and not one byte. Only the hue, which needs the middle channel, is left per pixel.
// 24 bytes, indexed by the triangle max (max + 1) / 2 + min: 790 KB, which stays in L2.
struct HslSpan {
    double d = 0, q = 0, p = 0;  // q < 0 marks S exactly 0 after the shift; p is then the grey
    bool flat() const { return q < 0; }
};

inline size_t spanIndex(int mx, int mn) { return size_t(mx) * size_t(mx + 1) / 2 + size_t(mn); }

double unit(int v) {
    static const auto table = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i) t[size_t(i)] = i / 255.0;
        return t;
    }();
    return table[size_t(v)];
}

HslSpan hslSpan(int maxByte, int minByte, double fs, double fl) {
    const double mx = unit(maxByte), mn = unit(minByte);
    double l = (mx + mn) / 2, sat = 0;
    HslSpan e;
    if (mx != mn) {
        e.d = mx - mn;
        sat = l >= 0.5 ? e.d / (2 - mx - mn) : e.d / (mx + mn);
    }
    sat = std::clamp(sat + fs, 0.0, 1.0);
    l = std::clamp(l + fl, 0.0, 1.0);
    if (sat == 0) {
        e.q = -1;
        e.p = unitToByte(l);
        return e;
    }
    e.q = l > 0.5 ? l + sat - l * sat : l * (1 + sat);
    e.p = 2 * l - e.q;
    return e;
}

}  // namespace

void HSLvar(Image& img, int dh, int ds, int dl) {
    if (!usable(img)) return;
    const double fh = dh / 360.0, fs = ds / 100.0, fl = dl / 100.0;
    // 32896 (max, min) pairs: worth tabling once the picture has a few times more pixels.
    const bool tabled = double(img.width()) * img.height() >= double(1 << 17);
    std::vector<HslSpan> spans;
    if (tabled) {
        spans.resize(spanIndex(255, 255) + 1);
        forEachRow(256, [&](int mx) {
            for (int mn = 0; mn <= mx; ++mn) spans[spanIndex(mx, mn)] = hslSpan(mx, mn, fs, fl);
        });
    }
    const int w = img.width();
    eachRow(img, 16, [&](int y) {
        uint8_t* p = img.row(y);
        // Photos repeat neighbouring colours often; reusing the last answer skips the double work.
        int lastKey = -1;
        Bgr last{};
        for (auto* const end = p + size_t(w) * 3; p != end; p += 3) {
            const int key = p[0] | (p[1] << 8) | (p[2] << 16);
            if (key == lastKey) {
                p[0] = last.b, p[1] = last.g, p[2] = last.r;
                continue;
            }
            lastKey = key;
            const int r = p[2], g = p[1], b = p[0];
            if (!tabled) {
                const Hsl c = rgbToHsl(r, g, b);
                last = hslToRgb(c.h + fh, c.s + fs, c.l + fl);
            } else {
                const int mx = std::max(r, std::max(g, b)), mn = std::min(r, std::min(g, b));
                const HslSpan& e = spans[spanIndex(mx, mn)];
                if (e.flat()) {
                    const uint8_t grey = uint8_t(e.p);
                    last = Bgr{grey, grey, grey};
                } else {
                    double hue = 0;
                    if (mx != mn) {
                        const double R = unit(r), G = unit(g), B = unit(b);
                        // Red first: ties go to red, then green. Selected rather than branched;
                        // adding 0 for the red sector leaves the quotient as it is.
                        const bool isR = mx == r, isG = mx == g;
                        const double num = isR ? G - B : (isG ? B - R : R - G);
                        const double off = isR ? 0.0 : (isG ? 2.0 : 4.0);
                        hue = (num / e.d + off) / 6;
                        if (hue < 0) hue = hue + 1;
                    }
                    hue = hue + fh;
                    if (hue < 0)
                        hue = hue + 1;  // one correction only
                    else if (hue > 1)
                        hue = hue - 1;
                    last = rgb(unitToByteFast(hue2rgb(e.p, e.q, hue + 1.0 / 3)), unitToByteFast(hue2rgb(e.p, e.q, hue)),
                               unitToByteFast(hue2rgb(e.p, e.q, hue - 1.0 / 3)));
                }
            }
            p[0] = last.b, p[1] = last.g, p[2] = last.r;
        }
    });
}

// ---------------------------------------------------------------------------------------------
// Table-driven operations

void Contrast(Image& img, int k) {
    if (!usable(img)) return;
    const Bgr m = channelMeans(img);
    // Trunc kept in 64 bits: extreme k must not overflow.
    const long long f = k >= 0 ? static_cast<long long>((k / 10.0 + 1) * 65536)
                               : static_cast<long long>((1 - std::sqrt(-double(k)) / 10) * 65536);
    ChannelLut t;
    for (int v = 0; v < 256; ++v) {
        t.r[v] = uint8_t(clampLong(m.r + (v - m.r) * f / 65536));
        t.g[v] = uint8_t(clampLong(m.g + (v - m.g) * f / 65536));
        t.b[v] = uint8_t(clampLong(m.b + (v - m.b) * f / 65536));
    }
    applyLut(img, t);
}

void IntensityRGBall(Image& img, int dR, int dG, int dB) {
    if (!usable(img)) return;
    ChannelLut t;
    for (int v = 0; v < 256; ++v) {
        t.r[v] = uint8_t(clampLong(v + (long long)dR));
        t.g[v] = uint8_t(clampLong(v + (long long)dG));
        t.b[v] = uint8_t(clampLong(v + (long long)dB));
    }
    applyLut(img, t);
}

void AdjustBrightnessContrastSaturation(Image& img, int brightness, int contrast, int saturation) {
    if (!usable(img)) return;
    // Trunc in 64 bits: extreme percentages must not overflow.
    const long long b = static_cast<long long>((brightness / 100.0 + 1) * 256);
    const long long s = static_cast<long long>((saturation / 100.0 + 1) * 256);
    // The slope 1/cos reaches infinity at 100 and turns negative beyond; 100 acts as 99 and the
    // argument is held to its range.
    int c = std::clamp(contrast, -100, 100);
    if (c == 100) c = 99;
    const double f = c >= 1 ? 1 / std::cos(c * 0.015707963267948967) : std::cos(c * 0.015708);
    uint8_t ct[256], bc[256];
    for (int i = 0; i < 256; ++i) ct[i] = uint8_t(clampLong(Round((i - 170) * f + 170)));  // pivot 170
    for (int j = 0; j < 256; ++j) {
        const long long t = (b * (j - 1) + 256) / 256;  // div toward zero
        bc[j] = ct[clampLong(t)];
    }
    long long sTab[256];
    for (int k = 0; k < 256; ++k) sTab[k] = ((k + 1) * s) >> 8;  // arithmetic shift
    long long dTab[766];
    for (int m = 0; m < 766; ++m) dTab[m] = m / 3 - sTab[m / 3];
    const int w = img.width();
    eachRow(img, 2, [&](int y) {
        uint8_t* p = img.row(y);
        for (auto* const end = p + size_t(w) * 3; p != end; p += 3) {
            const long long d = dTab[p[0] + p[1] + p[2]];
            const int r2 = clampLong(d + sTab[p[2]]), g2 = clampLong(d + sTab[p[1]]), b2 = clampLong(d + sTab[p[0]]);
            p[0] = bc[b2];
            p[1] = bc[g2];
            p[2] = bc[r2];
        }
    });
}

void AdjustSaturation(Image& img, int s) {
    if (!usable(img)) return;
    const double f = (s + 100) / 100.0;
    // The products of a channel value with a weight, tabled once: the same doubles the formula makes.
    double r30[256], g59[256], b11[256], r70[256], g41[256], b89[256];
    for (int v = 0; v < 256; ++v) {
        r30[v] = 0.3 * v;
        g59[v] = 0.59 * v;
        b11[v] = 0.11 * v;
        r70[v] = 0.7 * v;
        g41[v] = 0.41 * v;
        b89[v] = 0.89 * v;
    }
    const int w = img.width();
    eachRow(img, 4, [&](int y) {
        uint8_t* p = img.row(y);
        for (auto* const end = p + size_t(w) * 3; p != end; p += 3) {
            const int B = p[0], G = p[1], R = p[2];
            const double Y = r30[R] + g59[G] + b11[B];
            const long nr = roundEven((r70[R] - g59[G] - b11[B]) * f + Y);
            const long ng = roundEven((-r30[R] + g41[G] - b11[B]) * f + Y);
            const long nb = roundEven((-r30[R] - g59[G] + b89[B]) * f + Y);
            p[0] = uint8_t(clampLong(nb));
            p[1] = uint8_t(clampLong(ng));
            p[2] = uint8_t(clampLong(nr));
        }
    });
}

void AdjustTint(Image& img, int angle) {
    if (!usable(img)) return;
    // The angle and the two rotation factors are held in single precision, with pi as 3.14159.
    const float theta = static_cast<float>(angle * 3.14159 / 180);
    const float C = static_cast<float>(std::cos(double(theta)) * 256);
    const float S = static_cast<float>(std::sin(double(theta)) * 256);
    const double c = C, s = S;
    const int w = img.width();
    eachRow(img, 4, [&](int y) {
        uint8_t* p = img.row(y);
        for (auto* const end = p + size_t(w) * 3; p != end; p += 3) {
            const int B = p[0], G = p[1], R = p[2];
            const long q = roundEven((70 * R - 59 * G - 11 * B) / 100.0);
            const long pp = roundEven((-30 * R - 59 * G + 89 * B) / 100.0);
            const long yy = roundEven((30 * R + 59 * G + 11 * B) / 100.0);
            const long u = roundEven((double(pp) * c - double(q) * s) / 256);
            const long v = roundEven((double(pp) * s + double(q) * c) / 256);
            const long wv = roundEven((-51 * v - 19 * u) / 100.0);
            p[0] = uint8_t(clampLong(yy + u));
            p[1] = uint8_t(clampLong(yy + wv));
            p[2] = uint8_t(clampLong(yy + v));
        }
    });
}

void Colorize(Image& img, int hue, int saturation, double luminosity) {
    if (!usable(img)) return;
    // One wrap covers -360..719; beyond that the sector arithmetic would leave 0..99, so the hue
    // is brought into a turn fully (the same answer inside the range).
    if (hue < 0)
        hue += 360;
    else if (hue >= 360)
        hue -= 360;
    if (hue < 0 || hue >= 360) hue = ((hue % 360) + 360) % 360;
    const int sat = saturation < 0 ? 0 : (saturation >= 100 ? 99 : saturation);
    // The output depends only on the luma index (21 R + 71 G + 8 B) shr 8, which is 0..99.
    Bgr tab[100];
    for (int idx = 0; idx < 100; ++idx) {
        const double lv = luminosity * idx;
        int V = std::isnan(lv) ? 0 : (lv < 0 ? 0 : (lv >= 100 ? 99 : Trunc(lv)));
        int r, g, b;
        if (sat == 0) {
            r = g = b = V;
        } else {
            const int hm = hue % 60;
            const int rising = V - sat * V * (60 - hm) / 5940;
            const int falling = V - sat * V * hm / 5940;
            const int low = V - sat * V / 99;
            switch (hue / 60) {
                case 0:
                    r = V, g = rising, b = low;
                    break;
                case 1:
                    r = falling, g = V, b = low;
                    break;
                case 2:
                    r = low, g = V, b = rising;
                    break;
                case 3:
                    r = low, g = falling, b = V;
                    break;
                case 4:
                    r = rising, g = low, b = V;
                    break;
                default:
                    r = V, g = low, b = falling;
                    break;
            }
        }
        auto toByte = [](int v) { return clampLong(Round(v / 99.0 * 255)); };
        tab[idx] = rgb(toByte(r), toByte(g), toByte(b));
    }
    const int w = img.width();
    eachRow(img, 1, [&](int y) {
        uint8_t* p = img.row(y);
        for (auto* const end = p + size_t(w) * 3; p != end; p += 3) {
            const Bgr o = tab[(21 * p[2] + 71 * p[1] + 8 * p[0]) >> 8];
            p[0] = o.b;
            p[1] = o.g;
            p[2] = o.r;
        }
    });
}

void ConvertToGray(Image& img) {
    if (!usable(img)) return;
    const int w = img.width();
    eachRow(img, 1, [&](int y) {
        uint8_t* p = img.row(y);
        for (auto* const end = p + size_t(w) * 3; p != end; p += 3)
            p[0] = p[1] = p[2] = uint8_t(greyOf(p[2], p[1], p[0]));
    });
}

void Negative(Image& img) {
    if (img.empty()) return;
    if (img.isBW()) {
        const int w = img.width();
        eachRow(img, 1, [&](int y) {
            uint8_t* p = img.row(y);
            const int width = w;  // a local bound: byte stores cannot alias it
            for (int x = 0; x < width; ++x) p[x] = p[x] ? 0 : 1;
        });
        return;
    }
    if (!img.is24Bit()) return;
    const size_t n = img.stride();
    eachRow(img, 1, [&](int y) {
        uint8_t* p = img.row(y);
        const size_t bytes = n;  // a local bound: byte stores cannot alias it
        for (size_t i = 0; i < bytes; ++i) p[i] = uint8_t(255 - p[i]);
    });
}

void WhiteBalance_coef(Image& img, double kR, double kG, double kB) {
    if (!usable(img)) return;
    ChannelLut t;
    for (int v = 0; v < 256; ++v) {
        t.r[v] = uint8_t(truncClamp(v * kR));
        t.g[v] = uint8_t(truncClamp(v * kG));
        t.b[v] = uint8_t(truncClamp(v * kB));
    }
    applyLut(img, t);
}

namespace {
bool inBand(double h, double lo, double hi) { return h >= lo && h <= hi; }
}  // namespace

void WhiteBalance_AutoWhite(Image& img) {
    if (!usable(img)) return;
    const int w = img.width();
    struct Samples {
        int64_t n = 0, r = 0, g = 0, b = 0;
    };
    const auto parts = perBand<Samples>(img, 2, [&](int y0, int y1, Samples& s) {
        for (int y = y0; y < y1; ++y) {
            const uint8_t* p = img.row(y);
            for (auto* const end = p + size_t(w) * 3; p != end; p += 3) {
                const int B = p[0], G = p[1], R = p[2];
                // L > 0.7 needs max + min > 357; far below that the exact test cannot pass.
                if (std::max({R, G, B}) + std::min({R, G, B}) < 350) continue;
                const Hsl c = rgbToHsl(R, G, B);
                if (!(c.s < 0.3 && c.l > 0.7)) continue;
                if (inBand(c.h, 0.01, 0.04) || inBand(c.h, 0.35, 0.5) || inBand(c.h, 0.57, 0.59)) continue;
                ++s.n;
                s.r += R;
                s.g += G;
                s.b += B;
            }
        }
    });
    Samples t;
    for (const Samples& s : parts) {
        t.n += s.n;
        t.r += s.r;
        t.g += s.g;
        t.b += s.b;
    }
    if (t.n == 0) return;  // every channel would get 255 / 255
    const double mr = double(t.r) / double(t.n), mg = double(t.g) / double(t.n), mb = double(t.b) / double(t.n);
    WhiteBalance_coef(img, 255 / mr, 255 / mg, 255 / mb);
}

void AdjustGainOffset(Image& img) {
    if (!usable(img)) return;
    const int w = img.width();
    struct Range {
        uint8_t lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    };
    const auto parts = perBand<Range>(img, 1, [&](int y0, int y1, Range& rg) {
        for (int y = y0; y < y1; ++y) {
            rowChannelRange(img.row(y), w, rg.lo, rg.hi);
        }
    });
    Range all;
    for (const Range& rg : parts)
        for (int c = 0; c < 3; ++c) {
            all.lo[c] = std::min(all.lo[c], rg.lo[c]);
            all.hi[c] = std::max(all.hi[c], rg.hi[c]);
        }
    ChannelLut t;
    uint8_t* tabs[3] = {t.b, t.g, t.r};
    for (int c = 0; c < 3; ++c) {
        const int lo = all.lo[c], hi = all.hi[c];
        if (hi == lo) {  // a flat channel has nothing to stretch: left as it is
            for (int v = 0; v < 256; ++v) tabs[c][v] = uint8_t(v);
            continue;
        }
        const double factor = 255.0 / (hi - lo);
        for (int v = 0; v < 256; ++v) tabs[c][v] = uint8_t(truncClamp((v - lo) * factor));
    }
    applyLut(img, t);
}

void HistAutoEqualize(Image& img) {
    if (!usable(img)) return;
    const int w = img.width(), h = img.height();
    const auto hist = greyHistogram(img);
    const double q = double(w) * double(h) / 256;
    int lo[256], hi[256];
    double a = 0;
    long long i = 0;
    for (int k = 0; k < 256; ++k) {
        lo[k] = clampLong(i);
        a = a + double(hist[size_t(k)]);
        while (a > q) {
            a = a - q;
            ++i;
        }
        hi[k] = clampLong(i);
    }
    EqualizeTables t;
    for (int k = 0; k < 256; ++k) t.lo[k] = uint8_t(lo[k]), t.hi[k] = uint8_t(hi[k]);
    // In place, in bands of rows. Every pixel reads its unchanged neighbours: the rows just above
    // and below a band belong to other bands, so they are saved before any band starts; inside a
    // band the row above and the row itself are kept as copies while the row is overwritten.
    constexpr int kBandRows = 32;
    const int bands = (h + kBandRows - 1) / kBandRows;
    const size_t bytes = img.stride();
    ByteBuffer edges(size_t(bands) * 2 * bytes);  // per band: the row above it, the row below it
    auto above = [&](int b) { return edges.data() + size_t(b) * 2 * bytes; };
    auto below = [&](int b) { return edges.data() + (size_t(b) * 2 + 1) * bytes; };
    const Rows mode = rowsFor(img, 8);
    forEachRow(bands, [&](int b) {
        const int y0 = b * kBandRows, y1 = std::min(h, y0 + kBandRows);
        std::copy_n(img.row(std::max(y0 - 1, 0)), bytes, above(b));
        std::copy_n(img.row(std::min(y1, h - 1)), bytes, below(b));
    }, mode);
    forEachRow(bands, [&](int b) {
        const int y0 = b * kBandRows, y1 = std::min(h, y0 + kBandRows);
        EqualizeScratch scratch(w);
        std::vector<uint8_t> upCopy(bytes), midCopy(bytes);
        const uint8_t* up = above(b);
        for (int y = y0; y < y1; ++y) {
            uint8_t* row = img.row(y);
            std::copy_n(row, bytes, midCopy.data());
            const uint8_t* down = y + 1 < y1 ? img.row(y + 1) : below(b);
            equalizeRow(up, midCopy.data(), down, w, t, scratch, row);
            upCopy.swap(midCopy);
            up = upCopy.data();
        }
    }, mode);
}

void Fill(Image& img, Bgr colour) {
    if (!usable(img)) return;
    // One row of the colour, copied into every row.
    std::vector<uint8_t> line(img.stride());
    for (size_t i = 0; i < line.size(); i += 3) line[i] = colour.b, line[i + 1] = colour.g, line[i + 2] = colour.r;
    eachRow(img, 1, [&](int y) { std::copy(line.begin(), line.end(), img.row(y)); });
}

void Fill(Image& img, Color colour) { Fill(img, ColorToTriple(colour)); }

}  // namespace vx::imageops
