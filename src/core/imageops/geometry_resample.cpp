// Resample: nearest pixel, the separable kernels 1..8 and the area-integrating filters 10 and 11.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#include <numbers>
#include <optional>
#include <type_traits>
#include <vector>

#include "core/base/arith.h"
#include "core/base/parallel.h"
#include "geometry.h"
#include "geometry_resample_paths.h"

namespace vx::imageops {

namespace {

// One plane of interleaved bytes: the colour plane (3 channels) or the alpha plane (1 channel).
struct Plane {
    const uint8_t* data;
    size_t stride;
    int width, height, channels;
    const uint8_t* row(int y) const { return data + size_t(y) * stride; }
};

struct OutPlane {
    uint8_t* data;
    size_t stride;
    int width, height, channels;
    Rows mode;  // whether the passes writing this plane use the worker threads
    uint8_t* row(int y) const { return data + size_t(y) * stride; }
};

Plane colourIn(const Image& img) { return {img.data(), img.stride(), img.width(), img.height(), 3}; }
Plane alphaIn(const Image& img) { return {img.alphaRow(0), size_t(img.width()), img.width(), img.height(), 1}; }
OutPlane colourOut(Image& img, Rows mode) { return {img.data(), img.stride(), img.width(), img.height(), 3, mode}; }
OutPlane alphaOut(Image& img, Rows mode) {
    return {img.alphaRow(0), size_t(img.width()), img.width(), img.height(), 1, mode};
}

// Thumbnails and previews cost more to hand out to the worker threads than to compute.
// ---------------------------------------------------------------------------------------------
// Filter 0: nearest pixel.

// Source index of every destination index: Trunc(i * (src / dst)), the ratio taken in floating
// point first. The clamp only guards against a ratio rounded up in the last bit.
std::vector<int> nearestMap(int src, int dst) {
    std::vector<int> m(static_cast<size_t>(dst));
    const double ratio = double(src) / double(dst);
    for (int i = 0; i < dst; ++i) m[size_t(i)] = std::min(Trunc(i * ratio), src - 1);
    return m;
}

void resampleNearest(const Plane& in, const OutPlane& out) {
    const std::vector<int> mx = nearestMap(in.width, out.width);
    const std::vector<int> my = nearestMap(in.height, out.height);
    const int ch = in.channels;
    forEachRow(out.height, [&](int y) {
        const uint8_t* s = in.row(my[size_t(y)]);
        uint8_t* d = out.row(y);
        if (ch == 3) {
            for (int x = 0; x < out.width; ++x) {
                const uint8_t* p = s + size_t(mx[size_t(x)]) * 3;
                d[0] = p[0];
                d[1] = p[1];
                d[2] = p[2];
                d += 3;
            }
        } else {
            for (int x = 0; x < out.width; ++x) d[x] = s[mx[size_t(x)]];
        }
    }, out.mode);
}

// ---------------------------------------------------------------------------------------------
// Filters 1..8: separable kernels with integer weights Round(k * 256).

double sinc(double x) {
    if (x == 0) return 1;
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

double kernelValue(int filter, double t) {
    const double a = std::fabs(t);
    switch (filter) {
        case kFilterTriangle:
        case kFilterLinear: return a < 1 ? 1 - a : 0;
        case kFilterHermite: return a < 1 ? (2 * a - 3) * (a * a) + 1 : 0;
        case kFilterBell:
            if (a < 0.5) return 0.75 - a * a;
            if (a < 1.5) return 0.5 * ((a - 1.5) * (a - 1.5));
            return 0;
        case kFilterBSpline:
            if (a < 1) return (a * a * a) / 2 - a * a + 2.0 / 3.0;
            if (a < 2) {
                const double u = 2 - a;
                return (u * u * u) / 6;
            }
            return 0;
        case kFilterLanczos3: return a < 3 ? sinc(a) * sinc(a / 3) : 0;
        case kFilterMitchell:
            if (a < 1) return (7 * (a * a * a) - 12 * (a * a) + 16.0 / 3.0) / 6;
            if (a < 2) return (-7.0 / 3.0 * (a * a * a) + 12 * (a * a) - 20 * a + 32.0 / 3.0) / 6;
            return 0;
        case kFilterBox: return (t > -0.5 && t <= 0.5) ? 1 : 0;  // half-open on the signed distance
        default: return 0;
    }
}

double kernelSupport(int filter) {
    switch (filter) {
        case kFilterBell: return 1.5;
        case kFilterBSpline:
        case kFilterMitchell: return 2;
        case kFilterLanczos3: return 3;
        default: return 1;
    }
}

bool isKernelFilter(int filter) { return filter >= 1 && filter <= 8; }

// clamp(Σ w·v div Σ w), the division done as a multiply. For d > 0 and 0 < n, d < 2^20,
// floor(n M / 2^40) with M = floor(2^40 / d) + 1 is exactly n div d, because n d < 2^40. A
// quotient at or below 0 clamps to 0 whichever way it is truncated.
class Divider {
public:
    explicit Divider(int d) : d_(d), m_(d > 0 ? (uint64_t(1) << 40) / uint64_t(d) + 1 : 0) {}
    uint8_t operator()(int n) const {
        if (n <= 0 && d_ > 0) return 0;
        if (d_ <= 0 || n >= (1 << 20) || d_ >= (1 << 20)) return uint8_t(clamp255(n / d_));
        const uint64_t q = (uint64_t(n) * m_) >> 40;
        return uint8_t(q > 255 ? 255 : q);
    }

private:
    int d_;
    uint64_t m_;
};

// Contributors of every destination index along one axis, computed once and shared by all rows
// (horizontal pass) or all columns (vertical pass).
struct WeightTable {
    std::vector<int> first;   // per destination index: start in index/weight, size dst + 1
    std::vector<int> index;   // source index, mirrored and clamped
    std::vector<int> weight;  // nonzero integer weight
    std::vector<Divider> divider;  // by the sum of the weights, or by 256 when they cancel to 0
    bool identity = true;     // every destination takes exactly its own source index
};

WeightTable weightTable(int filter, int src, int dst) {
    WeightTable t;
    const double s = kernelSupport(filter);
    const double sc = (src == 1 || dst == 1) ? double(dst) / double(src) : double(dst - 1) / double(src - 1);
    t.first.reserve(size_t(dst) + 1);
    t.divider.reserve(size_t(dst));
    for (int i = 0; i < dst; ++i) {
        t.first.push_back(int(t.index.size()));
        const double c = i / sc;
        const double r = sc >= 1 ? s : s / sc;
        const long lo = long(std::floor(c - r)), hi = long(std::ceil(c + r));
        int sum = 0;
        for (long j = lo; j <= hi; ++j) {
            const long w = sc >= 1 ? Round(kernelValue(filter, c - double(j)) * 256)
                                   : Round(kernelValue(filter, (c - double(j)) * sc) * 256 * sc);
            if (w == 0) continue;
            long m = j;
            if (m < 0) m = -m;
            if (m >= src) m = 2L * src - 1 - m;
            m = std::clamp(m, 0L, long(src - 1));
            t.index.push_back(int(m));
            t.weight.push_back(int(w));
            sum += int(w);
        }
        t.divider.emplace_back(sum == 0 ? 256 : sum);
        const int n = int(t.index.size()) - t.first.back();
        if (!(n == 1 && t.index.back() == i && src == dst)) t.identity = false;
    }
    t.first.push_back(int(t.index.size()));
    return t;
}

template <int CH>
void horizontalPass(const Plane& in, const OutPlane& out, const WeightTable& t) {
    forEachRow(in.height, [&](int y) {
        const uint8_t* s = in.row(y);
        uint8_t* d = out.row(y);
        for (int x = 0; x < out.width; ++x) {
            int acc[CH] = {};
            const int e = t.first[size_t(x) + 1];
            for (int k = t.first[size_t(x)]; k < e; ++k) {
                const uint8_t* p = s + size_t(t.index[size_t(k)]) * CH;
                const int w = t.weight[size_t(k)];
                for (int c = 0; c < CH; ++c) acc[c] += w * p[c];
            }
            const Divider& div = t.divider[size_t(x)];
            for (int c = 0; c < CH; ++c) d[c] = div(acc[c]);
            d += CH;
        }
    }, out.mode);
}

// The same horizontal sums with 16-bit lanes, a block of 8 (or, with AVX2, 16) source pixels at
// a time. Every destination pixel reads a fixed number of whole blocks from its own start, with
// one weight per byte (zero outside its contributors, mirrored contributors added onto the pixel
// they read). Each lane then gathers one channel's products of `blocks` pixels; the table is only
// made when no lane can pass 65535, so the lanes add up to exactly the integer sums of the plain
// pass. Weights below zero (Lanczos, Mitchell) keep the plain pass.
using U16x8 = uint16_t __attribute__((vector_size(16)));
using U8x8 = uint8_t __attribute__((vector_size(8)));
using U32x4 = uint32_t __attribute__((vector_size(16)));

inline U16x8 widen8(const uint8_t* p) {
    U8x8 v;
    std::memcpy(&v, p, sizeof v);
    return __builtin_convertvector(v, U16x8);
}

inline U16x8 load16(const uint16_t* p) {
    U16x8 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline U32x4 low4(U16x8 v) { return __builtin_convertvector(__builtin_shufflevector(v, v, 0, 1, 2, 3), U32x4); }
inline U32x4 high4(U16x8 v) { return __builtin_convertvector(__builtin_shufflevector(v, v, 4, 5, 6, 7), U32x4); }

// The lanes of 8 CH bytes added up per channel, in lanes 0..CH-1, in 32 bits. Lane i of acc[v]
// holds byte 8 v + i, channel (8 v + i) mod CH.
inline U32x4 channelSums(const U16x8* acc, std::integral_constant<int, 1>) {
    const U32x4 s = low4(acc[0]) + high4(acc[0]);
    const U32x4 t = s + __builtin_shufflevector(s, s, 2, 3, 0, 1);
    return t + __builtin_shufflevector(t, t, 1, 0, 3, 2);
}

inline U32x4 channelSums(const U16x8* acc, std::integral_constant<int, 3>) {
    // Bytes 0-3 and 12-15, 4-7 and 16-19, 8-11 and 20-23: together four pixels, B G R B G R ...
    const U32x4 s0 = low4(acc[0]) + high4(acc[1]);
    const U32x4 s1 = high4(acc[0]) + low4(acc[2]);
    const U32x4 s2 = low4(acc[1]) + high4(acc[2]);
    return s0 + __builtin_shufflevector(s0, s1, 3, 4, 5, 0) + __builtin_shufflevector(s1, s2, 2, 3, 4, 0) +
           __builtin_shufflevector(s2, s2, 1, 2, 3, 0);
}

struct PackedWeights {
    int blockPixels = 8;          // 8 or 16
    int blocks = 0;               // blocks read per destination pixel
    std::vector<int> start;       // first source pixel read, per destination pixel
    std::vector<uint16_t> weight; // per destination pixel blocks * blockPixels * channels weights
};

std::optional<PackedWeights> packWeights(const WeightTable& t, int src, int dst, int channels, int blockPixels) {
    int span = 1;
    for (int x = 0; x < dst; ++x) {
        const int b = t.first[size_t(x)], e = t.first[size_t(x) + 1];
        if (b == e) continue;
        const auto [lo, hi] = std::minmax_element(t.index.begin() + b, t.index.begin() + e);
        span = std::max(span, *hi - *lo + 1);
    }
    PackedWeights p;
    p.blockPixels = blockPixels;
    p.blocks = (span + blockPixels - 1) / blockPixels;
    const int pixels = p.blocks * blockPixels;
    if (pixels > src) return std::nullopt;
    const size_t perDst = size_t(pixels) * size_t(channels);
    const long laneLimit = blockPixels == 16 ? 32767 : 65535;  // see packedRow16
    p.start.resize(size_t(dst));
    p.weight.assign(perDst * size_t(dst), 0);
    std::vector<int> folded(static_cast<size_t>(pixels));
    for (int x = 0; x < dst; ++x) {
        const int b = t.first[size_t(x)], e = t.first[size_t(x) + 1];
        const int lo = b == e ? 0 : *std::min_element(t.index.begin() + b, t.index.begin() + e);
        const int start = std::min(lo, src - pixels);  // the blocks stay inside the row
        p.start[size_t(x)] = start;
        std::fill(folded.begin(), folded.end(), 0);
        for (int k = b; k < e; ++k) {
            if (t.weight[size_t(k)] < 0) return std::nullopt;
            folded[size_t(t.index[size_t(k)] - start)] += t.weight[size_t(k)];
        }
        uint16_t* w = p.weight.data() + perDst * size_t(x);
        for (int i = 0; i < pixels; ++i) {
            if (long(folded[size_t(i)]) * 255 * p.blocks > laneLimit) return std::nullopt;
            for (int c = 0; c < channels; ++c) w[size_t(i) * size_t(channels) + size_t(c)] = uint16_t(folded[size_t(i)]);
        }
    }
    return p;
}

template <int CH>
void packedRow8(const uint8_t* s, uint8_t* d, int dstWidth, const WeightTable& t, const PackedWeights& pw) {
    const uint16_t* w = pw.weight.data();
    for (int x = 0; x < dstWidth; ++x) {
        const uint8_t* p = s + size_t(pw.start[size_t(x)]) * CH;
        U16x8 acc[CH] = {};
        for (int b = 0; b < pw.blocks; ++b, p += 8 * CH, w += 8 * CH)
            for (int v = 0; v < CH; ++v) acc[v] += widen8(p + 8 * v) * load16(w + 8 * v);
        const U32x4 sum = channelSums(acc, std::integral_constant<int, CH>{});
        const Divider& div = t.divider[size_t(x)];
        for (int c = 0; c < CH; ++c) d[c] = div(int(sum[c]));
        d += CH;
    }
}

#if defined(__x86_64__) || defined(__i386__)
#define VX_RESAMPLE_WIDE_BLOCKS 1
// The 16-pixel blocks with AVX2: twice the lanes per instruction, the bytes widened as they are
// loaded, and the lanes added up per channel by multiply-adds with 0/1 masks. Those read the lanes
// as signed, so this table keeps every lane under 32768. Compiled for AVX2 and called only where
// the processor has it.
template <int CH>
__attribute__((target("avx2"))) void packedRow16(const uint8_t* s, uint8_t* d, int dstWidth, const WeightTable& t,
                                                 const PackedWeights& pw) {
    // mask[v][c]: 1 in lane i of accumulator v when byte 16 v + i is channel c.
    alignas(32) int16_t masks[CH][CH][16];
    for (int v = 0; v < CH; ++v)
        for (int c = 0; c < CH; ++c)
            for (int i = 0; i < 16; ++i) masks[v][c][i] = int16_t((16 * v + i) % CH == c);
    __m256i mask[CH][CH];
    for (int v = 0; v < CH; ++v)
        for (int c = 0; c < CH; ++c) mask[v][c] = _mm256_load_si256(reinterpret_cast<const __m256i*>(masks[v][c]));
    const uint16_t* w = pw.weight.data();
    for (int x = 0; x < dstWidth; ++x) {
        const uint8_t* p = s + size_t(pw.start[size_t(x)]) * CH;
        __m256i acc[CH];
        for (int v = 0; v < CH; ++v) acc[v] = _mm256_setzero_si256();
        for (int b = 0; b < pw.blocks; ++b, p += 16 * CH, w += 16 * CH)
            for (int v = 0; v < CH; ++v) {
                const __m256i px = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * v)));
                const __m256i wt = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w + 16 * v));
                acc[v] = _mm256_add_epi16(acc[v], _mm256_mullo_epi16(px, wt));
            }
        __m256i sum[3];
        for (int c = 0; c < CH; ++c) {
            sum[c] = _mm256_madd_epi16(acc[0], mask[0][c]);
            for (int v = 1; v < CH; ++v) sum[c] = _mm256_add_epi32(sum[c], _mm256_madd_epi16(acc[v], mask[v][c]));
        }
        for (int c = CH; c < 3; ++c) sum[c] = _mm256_setzero_si256();
        // Within each 128-bit half: [total of c0, c1, c2, c2] of its four lanes; then both halves.
        const __m256i h = _mm256_hadd_epi32(_mm256_hadd_epi32(sum[0], sum[1]), _mm256_hadd_epi32(sum[2], sum[2]));
        const __m128i total = _mm_add_epi32(_mm256_castsi256_si128(h), _mm256_extracti128_si256(h, 1));
        alignas(16) int32_t lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), total);
        const Divider& div = t.divider[size_t(x)];
        for (int c = 0; c < CH; ++c) d[c] = div(lanes[c]);
        d += CH;
    }
}

bool wideBlocks() {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}
#else
bool wideBlocks() { return false; }
#endif

template <int CH>
void packedHorizontalPass(const Plane& in, const OutPlane& out, const WeightTable& t, const PackedWeights& pw) {
    forEachRow(in.height, [&](int y) {
#ifdef VX_RESAMPLE_WIDE_BLOCKS
        if (pw.blockPixels == 16) {
            packedRow16<CH>(in.row(y), out.row(y), out.width, t, pw);
            return;
        }
#endif
        packedRow8<CH>(in.row(y), out.row(y), out.width, t, pw);
    }, out.mode);
}

// The block sums a pass may take (none for the plain pass), the widest the processor has.
std::optional<PackedWeights> packedWeightsFor(const WeightTable& t, int src, int dst, int channels,
                                              detail::HorizontalPass pass) {
    using detail::HorizontalPass;
    if (pass == HorizontalPass::Plain) return std::nullopt;
    if (pass != HorizontalPass::Blocks8 && wideBlocks())
        if (std::optional<PackedWeights> p = packWeights(t, src, dst, channels, 16)) return p;
    return packWeights(t, src, dst, channels, 8);
}

// Reads whole rows of the intermediate picture, so the inner loop runs along contiguous memory.
void verticalPass(const Plane& in, const OutPlane& out, const WeightTable& t) {
    const size_t n = size_t(in.width) * size_t(in.channels);
    forEachBand(out.height, [&](int y0, int y1) {
        std::vector<int> acc(n);
        for (int y = y0; y < y1; ++y) {
            std::fill(acc.begin(), acc.end(), 0);
            const int e = t.first[size_t(y) + 1];
            for (int k = t.first[size_t(y)]; k < e; ++k) {
                const uint8_t* s = in.row(t.index[size_t(k)]);
                const int w = t.weight[size_t(k)];
                int* a = acc.data();
                for (size_t i = 0; i < n; ++i) a[i] += w * s[i];
            }
            const Divider div = t.divider[size_t(y)];
            uint8_t* d = out.row(y);
            for (size_t i = 0; i < n; ++i) d[i] = div(acc[i]);
        }
    }, out.mode);
}

// Horizontal pass into a W' x H intermediate, then the vertical pass; a pass that would copy
// every pixel to itself is skipped.
void resampleKernel(const Plane& in, const OutPlane& out, const WeightTable& tx, const WeightTable& ty,
                    detail::HorizontalPass pass) {
    const int ch = in.channels;
    Plane mid = in;
    ByteBuffer midBuf;
    if (!tx.identity) {
        midBuf = ByteBuffer(size_t(out.width) * size_t(in.height) * size_t(ch));
        const OutPlane m{midBuf.data(), size_t(out.width) * size_t(ch), out.width, in.height, ch, out.mode};
        const std::optional<PackedWeights> packed = packedWeightsFor(tx, in.width, out.width, ch, pass);
        if (packed && ch == 3) packedHorizontalPass<3>(in, m, tx, *packed);
        else if (packed) packedHorizontalPass<1>(in, m, tx, *packed);
        else if (ch == 3) horizontalPass<3>(in, m, tx);
        else horizontalPass<1>(in, m, tx);
        mid = Plane{midBuf.data(), m.stride, m.width, m.height, ch};
    }
    if (ty.identity) {
        forEachRow(
            out.height, [&](int y) { std::copy_n(mid.row(y), size_t(out.width) * size_t(ch), out.row(y)); }, out.mode);
        return;
    }
    verticalPass(mid, out, ty);
}

// ---------------------------------------------------------------------------------------------
// Filters 10 and 11: area integration with interpolation at each segment's far corner.

// A piece of one axis that lies in one source pixel and one destination pixel.
struct Segment {
    int src;     // source pixel
    int dst;     // destination pixel
    double len;  // length in source pixels
    double f;    // position of the segment's end inside its source pixel, in (0, 1]
};

// Cuts [0, n) at every integer and every multiple of g = n / m. A source boundary within 0.0001
// of the next destination boundary is the same cut, so rounding never leaves a sliver.
std::vector<Segment> segments(int n, int m, double g) {
    std::vector<Segment> segs;
    segs.reserve(size_t(n) + size_t(m));
    double pos = 0;
    int s = 0, d = 0;
    while (d < m && s < n) {
        const double nd = (d + 1) * g;
        const double ns = s + 1;
        if (std::fabs(ns - nd) < 0.0001) {
            segs.push_back({s, d, nd - pos, 1.0});
            pos = nd;
            ++s;
            ++d;
        } else if (ns < nd) {
            segs.push_back({s, d, ns - pos, 1.0});
            pos = ns;
            ++s;
        } else {
            segs.push_back({s, d, nd - pos, nd - s});
            pos = nd;
            ++d;
        }
    }
    return segs;
}

// Bicubic weights of the neighbours -1, 0, +1, +2 for a fraction f.
struct Cubic {
    double w[4];
};

Cubic cubicWeights(double f) {
    const double u = std::fabs(f + 1), a = std::fabs(f), b = std::fabs(f - 1), v = std::fabs(f - 2);
    return {{5 * (u * u) - u * u * u - 8 * u + 4, a * a * a - 2 * (a * a) + 1, b * b * b - 2 * (b * b) + 1,
             5 * (v * v) - v * v * v - 8 * v + 4}};
}

inline double clampUnit(double v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

inline double cubicValue(const Cubic& k, double pm, double p0, double p1, double p2) {
    return clampUnit(pm * k.w[0] + p0 * k.w[1] + p1 * k.w[2] + p2 * k.w[3]);
}

struct AreaAxis {
    std::vector<Segment> segs;
    std::vector<Cubic> cubic;  // per segment, bicubic only
    std::vector<int> firstOfDst;  // per destination pixel, first segment; size m + 1
};

AreaAxis areaAxis(int n, int m, double g, bool bicubic) {
    AreaAxis a;
    a.segs = segments(n, m, g);
    if (bicubic) {
        a.cubic.reserve(a.segs.size());
        for (const Segment& s : a.segs) a.cubic.push_back(cubicWeights(s.f));
    }
    a.firstOfDst.assign(size_t(m) + 1, int(a.segs.size()));
    for (size_t i = a.segs.size(); i-- > 0;) a.firstOfDst[size_t(a.segs[i].dst)] = int(i);
    for (size_t d = size_t(m); d-- > 0;) a.firstOfDst[d] = std::min(a.firstOfDst[d], a.firstOfDst[d + 1]);
    return a;
}

void resampleArea(bool bicubic, const Plane& in, const OutPlane& out) {
    const int W = in.width, H = in.height, ch = in.channels;
    const double gx = double(W) / out.width, gy = double(H) / out.height;
    const bool ix = gx < 1, iy = gy < 1;
    const AreaAxis ax = areaAxis(W, out.width, gx, bicubic);
    const AreaAxis ay = areaAxis(H, out.height, gy, bicubic);
    const double norm = gx * gy;
    const size_t nx = ax.segs.size();
    const int lastX = W - 1, lastY = H - 1;

    // Value of row `r` at x segment `i`, interpolated along x when that axis interpolates.
    auto alongX = [&](const uint8_t* r, size_t i, int c) -> double {
        const Segment& s = ax.segs[i];
        const uint8_t* p = r + c;
        if (!ix) return p[size_t(s.src) * ch];
        const int x1 = std::min(s.src + 1, lastX);
        if (!bicubic) return (1 - s.f) * p[size_t(s.src) * ch] + s.f * p[size_t(x1) * ch];
        const int xm = std::max(s.src - 1, 0), x2 = std::min(s.src + 2, lastX);
        return cubicValue(ax.cubic[i], p[size_t(xm) * ch], p[size_t(s.src) * ch], p[size_t(x1) * ch],
                          p[size_t(x2) * ch]);
    };

    forEachBand(out.height, [&](int y0, int y1) {
        std::vector<double> acc(size_t(out.width) * size_t(ch));
        std::vector<double> line(nx * size_t(ch));  // one y segment's values, per x segment
        for (int dy = y0; dy < y1; ++dy) {
            std::fill(acc.begin(), acc.end(), 0.0);
            for (int k = ay.firstOfDst[size_t(dy)]; k < ay.firstOfDst[size_t(dy) + 1]; ++k) {
                const Segment& sy = ay.segs[size_t(k)];
                const uint8_t* r0 = in.row(sy.src);
                if (!iy) {
                    for (size_t i = 0; i < nx; ++i)
                        for (int c = 0; c < ch; ++c) line[i * ch + size_t(c)] = alongX(r0, i, c);
                } else if (!bicubic) {
                    const uint8_t* r1 = in.row(std::min(sy.src + 1, lastY));
                    for (size_t i = 0; i < nx; ++i)
                        for (int c = 0; c < ch; ++c)
                            line[i * ch + size_t(c)] = (1 - sy.f) * alongX(r0, i, c) + sy.f * alongX(r1, i, c);
                } else {
                    const uint8_t* rm = in.row(std::max(sy.src - 1, 0));
                    const uint8_t* r1 = in.row(std::min(sy.src + 1, lastY));
                    const uint8_t* r2 = in.row(std::min(sy.src + 2, lastY));
                    const Cubic& ky = ay.cubic[size_t(k)];
                    for (size_t i = 0; i < nx; ++i)
                        for (int c = 0; c < ch; ++c) {
                            double v[4] = {alongX(rm, i, c), alongX(r0, i, c), alongX(r1, i, c), alongX(r2, i, c)};
                            // Interpolated along both axes: each row's result is cut to an integer first.
                            if (ix)
                                for (double& e : v) e = Trunc(e);
                            line[i * ch + size_t(c)] = cubicValue(ky, v[0], v[1], v[2], v[3]);
                        }
                }
                for (size_t i = 0; i < nx; ++i) {
                    const Segment& sx = ax.segs[i];
                    const double area = sx.len * sy.len;
                    double* a = &acc[size_t(sx.dst) * ch];
                    for (int c = 0; c < ch; ++c) a[c] += area * line[i * ch + size_t(c)];
                }
            }
            uint8_t* d = out.row(dy);
            for (size_t i = 0; i < acc.size(); ++i) d[i] = uint8_t(clamp255(Trunc(acc[i] / norm)));
        }
    }, out.mode);
}

// ---------------------------------------------------------------------------------------------

bool knownFilter(int filter) { return filter == 0 || isKernelFilter(filter) || filter == 10 || filter == 11; }

// The requested side: -1 proportional, 0 keep, other negatives their absolute value, at least 1.
int sideFor(int req, int keep, long long proportional) {
    long long v = req == -1 ? proportional : (req == 0 ? keep : (req < 0 ? -(long long)req : req));
    return int(std::clamp(v, 1LL, (long long)INT32_MAX));
}

}  // namespace

ResampleSize resampleSize(int width, int height, int newWidth, int newHeight) {
    if (width < 1 || height < 1 || (newWidth < 0 && newHeight < 0)) return {width, height};
    const int nw = sideFor(newWidth, width, (long long)newHeight * width / height);
    return {nw, sideFor(newHeight, height, (long long)nw * height / width)};
}

namespace {

// Whether Resample changes the picture at all, and to which size.
bool resampleApplies(const Image& img, int newWidth, int newHeight, int filter, ResampleSize& size) {
    if (!img.is24Bit() || img.empty() || !knownFilter(filter)) return false;
    if (newWidth < 0 && newHeight < 0) return false;
    size = resampleSize(img.width(), img.height(), newWidth, newHeight);
    return !(isKernelFilter(filter) && img.width() < 2 && img.height() < 2);
}

Rows rowsFor(const Image& img, ResampleSize size) {
    return rowsForWork((double)std::max((long long)img.width() * img.height(), (long long)size.width * size.height));
}

// The new picture from `img`, whose colour under alpha 0 is already grey.
Image resampledPicture(const Image& img, ResampleSize size, int filter, detail::HorizontalPass pass) {
    const int W = img.width(), H = img.height();
    const int nw = size.width, nh = size.height;
    const Rows mode = rowsFor(img, size);
    Image out(nw, nh);
    if (img.hasAlpha()) out.ensureAlpha();
    auto run = [&](const Plane& in, const OutPlane& o, const WeightTable* tx, const WeightTable* ty) {
        if (filter == kFilterNearest) resampleNearest(in, o);
        else if (isKernelFilter(filter)) resampleKernel(in, o, *tx, *ty, pass);
        else resampleArea(filter == kFilterBicubic, in, o);
    };
    if (isKernelFilter(filter)) {
        const WeightTable tx = weightTable(filter, W, nw), ty = weightTable(filter, H, nh);
        run(colourIn(img), colourOut(out, mode), &tx, &ty);
        if (img.hasAlpha()) run(alphaIn(img), alphaOut(out, mode), &tx, &ty);
    } else {
        run(colourIn(img), colourOut(out, mode), nullptr, nullptr);
        if (img.hasAlpha()) run(alphaIn(img), alphaOut(out, mode), nullptr, nullptr);
    }
    return out;
}

void resample(Image& img, int newWidth, int newHeight, int filter, detail::HorizontalPass pass) {
    ResampleSize size{};
    if (!resampleApplies(img, newWidth, newHeight, filter, size)) return;
    // Colour under fully transparent pixels is meaningless; grey keeps it from bleeding into
    // the visible edge.
    if (img.hasAlpha()) {
        const int W = img.width();
        forEachRow(img.height(), [&](int y) {
            const uint8_t* a = img.alphaRow(y);
            uint8_t* p = img.row(y);
            for (int x = 0; x < W; ++x)
                if (a[x] == 0) p[3 * x] = p[3 * x + 1] = p[3 * x + 2] = 128;
        }, rowsFor(img, size));
    }
    img = resampledPicture(img, size, filter, pass);
}

}  // namespace

void Resample(Image& img, int newWidth, int newHeight, int filter) { resample(img, newWidth, newHeight, filter, detail::HorizontalPass::Widest); }

Image Resampled(const Image& img, int newWidth, int newHeight, int filter) {
    ResampleSize size{};
    if (!resampleApplies(img, newWidth, newHeight, filter, size)) return img;
    if (img.hasAlpha()) {  // the grey under alpha 0 is written into the source first
        Image copy = img;
        resample(copy, newWidth, newHeight, filter, detail::HorizontalPass::Widest);
        return copy;
    }
    return resampledPicture(img, size, filter, detail::HorizontalPass::Widest);
}

namespace detail {
void ResampleWithPass(Image& img, int newWidth, int newHeight, int filter, HorizontalPass pass) {
    resample(img, newWidth, newHeight, filter, pass);
}

int horizontalBlockPixels(int filter, int srcWidth, int dstWidth, int channels, HorizontalPass pass) {
    if (!isKernelFilter(filter) || srcWidth < 1 || dstWidth < 1) return 0;
    const WeightTable t = weightTable(filter, srcWidth, dstWidth);
    if (t.identity) return 0;
    const std::optional<PackedWeights> p = packedWeightsFor(t, srcWidth, dstWidth, channels, pass);
    return p ? p->blockPixels : 0;
}
}  // namespace detail

}  // namespace vx::imageops
