// Rotate: exact quarter turns, then a three-shear rotation for what remains (-45..45 degrees).
// 6000 x 4000 by 30 degrees, antialiased, one pinned core, input copy included: 690-750 ms with a
// per-pixel column shear, 400-450 ms with the run-wise SSE2 blend and 2 MB pages for `a`.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <cstdlib>
#include <cstring>
#include <new>
#include <memory>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/base/arith.h"
#include "core/base/parallel.h"
#include "geometry.h"

namespace vx::imageops {

namespace {

// Thumbnails and previews cost more to hand out to the worker threads than to compute.
// Quarter turn, counter-clockwise ((x, y) -> (y, W - 1 - x)) or clockwise ((x, y) -> (H - 1 - y, x)).
// Output rows in parallel, read in tiles so the column walk stays in cache.
void quarterTurn(Image& img, bool counterClockwise) {
    const int W = img.width(), H = img.height();
    Image out(H, W);
    if (img.hasAlpha()) out.ensureAlpha();
    const bool alpha = img.hasAlpha();
    constexpr int kTile = 64;
    const int bands = (W + kTile - 1) / kTile;  // output rows come in tiles of kTile
    forEachRow(bands, [&](int band) {
        const int y0 = band * kTile, y1 = std::min(W, y0 + kTile);
        for (int x0 = 0; x0 < H; x0 += kTile) {
            const int x1 = std::min(H, x0 + kTile);
            for (int oy = y0; oy < y1; ++oy) {
                uint8_t* d = out.row(oy);
                uint8_t* da = alpha ? out.alphaRow(oy) : nullptr;
                // Output (ox, oy) comes from source (sx, sy).
                const int sx = counterClockwise ? W - 1 - oy : oy;
                for (int ox = x0; ox < x1; ++ox) {
                    const int sy = counterClockwise ? ox : H - 1 - ox;
                    const uint8_t* p = img.row(sy) + size_t(sx) * 3;
                    d[size_t(ox) * 3] = p[0];
                    d[size_t(ox) * 3 + 1] = p[1];
                    d[size_t(ox) * 3 + 2] = p[2];
                    if (da) da[ox] = img.alphaRow(sy)[sx];
                }
            }
        }
    }, rowsForWork((double)W * H));
    img = std::move(out);
}

// Blend of the pixel before (weight B) and the current one (weight C = 4096 - B):
// Round((prev B + cur C + 2048) / 4096) with halves to even, clamped. The quotient is an exact
// binary fraction, so integer arithmetic gives the same result as the floating-point formula.
inline uint8_t blend(int prev, int cur, int B) {
    const int n = prev * B + cur * (4096 - B);
    // floor((n + 2048) / 4096) rounded half to even, without a branch:
    // floor((n + 2048 + 2047 + odd(floor((n + 2048) / 4096))) / 4096).
    const int q = (n + 4095 + (((n + 2048) >> 12) & 1)) >> 12;
    return uint8_t(q < 0 ? 0 : (q > 255 ? 255 : q));
}

// d[i] = blend(prev[i], cur[i], B) over a run of bytes: one flat loop, vectorised (AVX2 where the
// processor has it).
__attribute__((target_clones("avx2", "default"))) void blendRun(const uint8_t* prev, const uint8_t* cur, uint8_t* d,
                                                                size_t m, int B) {
    for (size_t i = 0; i < m; ++i) d[i] = blend(prev[i], cur[i], B);
}

template <int CH>
inline void shearPixel(uint8_t* out, const uint8_t* cur, const uint8_t* prev, int B) {
    for (int c = 0; c < CH; ++c) out[c] = blend(prev[c], cur[c], B);
}

template <int CH>
inline void fillPixels(uint8_t* out, int from, int to, const uint8_t* bg) {
    for (int p = from; p < to; ++p)
        for (int c = 0; c < CH; ++c) out[size_t(p) * CH + c] = bg[c];
}

// One row sheared by o: n source pixels written from position o into a line of len pixels, the
// rest background (positions outside the line dropped). With antialiasing each written pixel
// blends with the source pixel before it (the background before the first), and when B > 0 one
// more pixel after the last blends it with the background.
template <int CH>
void shearRow(const uint8_t* src, int n, uint8_t* out, int len, int o, int B, bool antialias, const uint8_t* bg) {
    const int p0 = std::clamp(o, 0, len), p1 = std::clamp(o + n, p0, len);  // positions of source pixels
    fillPixels<CH>(out, 0, p0, bg);
    if (!antialias) {
        std::copy_n(src + size_t(p0 - o) * CH, size_t(p1 - p0) * CH, out + size_t(p0) * CH);
        fillPixels<CH>(out, p1, len, bg);
        return;
    }
    int p = p0;
    if (p < p1 && p == o) {  // the first source pixel follows the background
        shearPixel<CH>(out + size_t(p) * CH, src, bg, B);
        ++p;
    }
    // Every byte blends with the byte one pixel before it: a flat loop the compiler vectorises.
    if (p < p1) {
        const uint8_t* cur = src + size_t(p - o) * CH;
        const uint8_t* prev = cur - CH;
        uint8_t* d = out + size_t(p) * CH;
        blendRun(prev, cur, d, size_t(p1 - p) * CH, B);
    }
    int end = p1;
    if (B > 0 && p1 == o + n && p1 < len) {
        shearPixel<CH>(out + size_t(p1) * CH, bg, src + size_t(n - 1) * CH, B);
        ++end;
    }
    fillPixels<CH>(out, end, len, bg);
}

// Shear 2 where every column has its source pixel and the one above it inside `a`: pixel x of
// the line blends the bytes at a + rowBase + off[x] and one row (rowBytes) before. Neighbouring
// columns with the same offset (a run, ending before runEnd[x]) read neighbouring bytes, so
// they go eight bytes at a time: the bytes of both rows widened to 16 bits and paired, one
// multiply-add per byte with that byte's (B, 4096 - B), then blend's rounding and clamp on 32-bit
// lanes. Exact integer arithmetic, the same bytes as blend. Each step reads and writes eight
// bytes from its first pixel on, past the run's end when the run is shorter: `a` and the line
// are padded, and what lands past the run is written again by the next run or the caller.
template <int CH>
void columnBlend(const uint8_t* __restrict a, ptrdiff_t rowBase, ptrdiff_t rowBytes, const ptrdiff_t* __restrict off,
                 const int* __restrict runEnd, const int* __restrict weight, const int32_t* __restrict pairs, int x0,
                 int x1, bool antialias, uint8_t* __restrict line) {
    constexpr int kStep = 8 / CH;  // whole pixels per eight bytes
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), c2048 = _mm_set1_epi32(2048), c4095 = _mm_set1_epi32(4095);
    const __m128i one = _mm_set1_epi32(1);
#endif
    for (int x = x0; x < x1;) {
        const int end = std::min(runEnd[x], x1);
        const uint8_t* cur = a + (rowBase + off[x]);
        uint8_t* d = line + size_t(x) * CH;
        const int32_t* wp = pairs + size_t(x) * CH;
        for (int i = 0; i < (end - x); i += kStep) {
            const size_t at = size_t(i) * CH;
#if defined(__SSE2__)
            const __m128i c = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cur + at));
            if (!antialias) {
                _mm_storel_epi64(reinterpret_cast<__m128i*>(d + at), c);
                continue;
            }
            const __m128i p = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cur + at - rowBytes));
            const __m128i p16 = _mm_unpacklo_epi8(p, zero), c16 = _mm_unpacklo_epi8(c, zero);
            __m128i n0 = _mm_madd_epi16(_mm_unpacklo_epi16(p16, c16),
                                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(wp + at)));
            __m128i n1 = _mm_madd_epi16(_mm_unpackhi_epi16(p16, c16),
                                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(wp + at + 4)));
            n0 = _mm_srai_epi32(_mm_add_epi32(_mm_add_epi32(n0, c4095),
                                              _mm_and_si128(_mm_srai_epi32(_mm_add_epi32(n0, c2048), 12), one)),
                                12);
            n1 = _mm_srai_epi32(_mm_add_epi32(_mm_add_epi32(n1, c4095),
                                              _mm_and_si128(_mm_srai_epi32(_mm_add_epi32(n1, c2048), 12), one)),
                                12);
            const __m128i v = _mm_packus_epi16(_mm_packs_epi32(n0, n1), zero);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(d + at), v);
#else
            const int len = std::min(kStep, end - x - i) * CH;
            for (int j = 0; j < len; ++j)
                d[at + size_t(j)] = antialias ? blend(cur[at + size_t(j) - size_t(rowBytes)], cur[at + size_t(j)],
                                                      weight[x + (i * CH + j) / CH])
                                              : cur[at + size_t(j)];
#endif
        }
        x = end;
    }
    (void)weight;
}

// The row-sheared intermediate picture. Shear 2 walks it along diagonals, one row every column
// or two, so on 4 KB pages nearly every read is another page: where the system allows, it lives
// on 2 MB pages (also fewer page faults for a fresh 85 MB buffer).
class ShearScratch {
public:
    explicit ShearScratch(size_t n) {
        constexpr size_t kHuge = size_t(2) << 20;
        const size_t size = (n + kHuge - 1) / kHuge * kHuge;
        data_.reset(static_cast<uint8_t*>(std::aligned_alloc(kHuge, size)));
        if (!data_) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        madvise(data_.get(), size, MADV_HUGEPAGE);  // advice only: without it, ordinary pages
#endif
    }
    uint8_t* data() { return data_.get(); }
    const uint8_t* data() const { return data_.get(); }

private:
    struct Free {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<uint8_t, Free> data_;
};

struct ShearGeometry {
    double t, s;
    bool positive;
    int W, H, W1, g, Hs, l, H2, W2;
};

ShearGeometry shearGeometry(double c, int W, int H) {
    ShearGeometry q{};
    const double theta = c * std::numbers::pi / 180;
    q.t = std::fabs(std::sin(theta / 2) / std::cos(theta / 2));
    q.s = std::fabs(std::sin(theta));
    q.positive = theta > 0;
    q.W = W;
    q.H = H;
    q.W1 = int(Round(H * q.t + W + 1));
    q.g = int(Round((q.W1 - W) * q.s));
    q.Hs = int(Round(q.s * q.W1 + H + 1));
    q.l = int(Round(q.t * (q.Hs - H - q.g)));
    q.H2 = q.Hs - 2 * q.g;
    q.W2 = int(Round(q.t * q.H2 + q.W1 + 1 - 2 * q.l));
    return q;
}

// The three shears on a CH-channel interleaved picture (colour, plus alpha as a fourth channel).
// The first shear runs when it is made, into `a`, after which the source is no longer read; the
// other two, fused, make any band of output rows on demand.
template <int CH>
class ThreeShear {
public:
    ThreeShear(const ShearGeometry& q, const std::vector<const uint8_t*>& rows, const uint8_t* alpha, size_t alphaStride,
               const uint8_t* bg, bool antialias)
        : q_(q), antialias_(antialias), mode_(rowsForWork((double)q.W2 * q.H2)),
          // Eight spare bytes: the column blend reads eight bytes from a pixel on.
          a_(size_t(q.W1) * size_t(q.H) * CH + 8) {
        for (int c = 0; c < CH; ++c) bg_[c] = bg[c];
        const int W = q.W, H = q.H, W1 = q.W1;
        // Shear 1: rows into W1 x H. The fraction's weight is truncated here, rounded in shears 2 and 3.
        forEachBand(H, [&](int y0, int y1) {
            std::vector<uint8_t> in(size_t(W) * CH);
            for (int y = y0; y < y1; ++y) {
                const uint8_t* src = rows[size_t(y)];
                if (CH == 4) {
                    const uint8_t* al = alpha + size_t(y) * alphaStride;
                    for (int x = 0; x < W; ++x) {
                        in[size_t(x) * 4] = src[3 * x];
                        in[size_t(x) * 4 + 1] = src[3 * x + 1];
                        in[size_t(x) * 4 + 2] = src[3 * x + 2];
                        in[size_t(x) * 4 + 3] = al[x];
                    }
                    src = in.data();
                }
                const double skew = q.positive ? q.t * y : q.t * (H - y);
                const int o = int(Round(skew));
                const int B = Trunc((skew - o) * 4096);
                shearRow<CH>(src, W, a_.data() + size_t(y) * W1 * CH, W1, o, B, antialias, bg_);
            }
        }, mode_);

        // Shear 2 (columns, W1 x H2) and shear 3 (rows, W2 x H2) fused: each output row builds its
        // row of the column-sheared picture in a scratch line, then shears that line.
        o2_.resize(size_t(W1));
        b2_.resize(size_t(W1));
        for (int x = 0; x < W1; ++x) {
            const double skew = q.positive ? q.s * (W1 - x) : q.s * x;
            const long r = Round(skew);
            o2_[size_t(x)] = int(r) - q.g;
            b2_[size_t(x)] = int(Round((skew - double(r)) * 4096));
        }
        // Where a column's source row k has a row above it (0 < k < H) the pixel is a plain blend of
        // two bytes of `a` one row apart: colOffset[x] = x - o2[x] W1 locates it without branches.
        // Those columns form one stretch per row (k moves monotonically with x), so the test is
        // predictable; the few others take the general rule.
        colOffset_.resize(size_t(W1));
        for (int x = 0; x < W1; ++x) colOffset_[size_t(x)] = (ptrdiff_t(x) - ptrdiff_t(o2_[size_t(x)]) * W1) * CH;
        // runEnd[x]: the first column after x with another offset. pairs: per byte (with eight bytes of
        // slack) the 16-bit weights (B, 4096 - B) of its column, as madd takes them.
        runEnd_.resize(size_t(W1));
        for (int x = W1 - 1; x >= 0; --x)
            runEnd_[size_t(x)] = x + 1 < W1 && o2_[size_t(x + 1)] == o2_[size_t(x)] ? runEnd_[size_t(x + 1)] : x + 1;
        pairs_.assign(size_t(W1) * CH + 8, 0);
        for (int x = 0; x < W1; ++x)
            for (int c = 0; c < CH; ++c) {
                const int B = b2_[size_t(x)];
                pairs_[size_t(x) * CH + size_t(c)] = int32_t(uint32_t(B & 0xFFFF) | (uint32_t(4096 - B) << 16));
            }
    }

    /// Output rows y0 .. y1 - 1, row y at out + (y - y0) * outStride.
    void render(int y0, int y1, uint8_t* out, size_t outStride) const {
        const int H = q_.H, W1 = q_.W1, H2 = q_.H2, W2 = q_.W2;
        const ptrdiff_t rowBytes = ptrdiff_t(W1) * CH;
        const uint8_t* a = a_.data();
        const std::vector<int>& o2 = o2_;
        const std::vector<int>& b2 = b2_;
        const bool antialias = antialias_;
        const uint8_t* bg = bg_;
        forEachBand(y1 - y0, [&](int i0, int i1) {
            std::vector<uint8_t> line(size_t(W1) * CH + 8);  // room for the column blend's overrun
            for (int y = y0 + i0; y < y0 + i1; ++y) {
                const ptrdiff_t rowBase = ptrdiff_t(y) * rowBytes;
                // The stretch [xa, xb) of columns whose k lies in [1, H - 1]: o2 is monotonic in x.
                int xa, xb;
                if (q_.positive) {  // o2 falls as x grows
                    xa = int(std::partition_point(o2.begin(), o2.end(), [&](int v) { return v > y - 1; }) - o2.begin());
                    xb = int(std::partition_point(o2.begin(), o2.end(), [&](int v) { return v >= y - H + 1; }) - o2.begin());
                } else {
                    xa = int(std::partition_point(o2.begin(), o2.end(), [&](int v) { return v < y - H + 1; }) - o2.begin());
                    xb = int(std::partition_point(o2.begin(), o2.end(), [&](int v) { return v <= y - 1; }) - o2.begin());
                }
                xb = std::max(xa, xb);
                columnBlend<CH>(a, rowBase, rowBytes, colOffset_.data(), runEnd_.data(), b2.data(), pairs_.data(), xa, xb,
                                antialias, line.data());
                for (int x = 0; x < W1; ++x) {
                    if (x == xa) x = xb;
                    if (x >= W1) break;
                    uint8_t* d = line.data() + size_t(x) * CH;
                    const int k = y - o2[size_t(x)];  // source row of this column landing on row y
                    const uint8_t* cur = nullptr;
                    const uint8_t* prev = bg;
                    if (k >= 0 && k < H) {
                        cur = a + (size_t(k) * W1 + x) * CH;
                        if (k > 0) prev = cur - size_t(W1) * CH;
                    } else if (antialias && k == H && b2[size_t(x)] > 0) {
                        cur = bg;
                        prev = a + (size_t(H - 1) * W1 + x) * CH;
                    }
                    if (!cur) {
                        for (int c = 0; c < CH; ++c) d[c] = bg[c];
                    } else if (!antialias) {
                        for (int c = 0; c < CH; ++c) d[c] = cur[c];
                    } else {
                        shearPixel<CH>(d, cur, prev, b2[size_t(x)]);
                    }
                }
                const double skew = q_.positive ? q_.t * y : q_.t * (H2 - y);
                const long r = Round(skew);
                const int B = int(Round((skew - double(r)) * 4096));
                shearRow<CH>(line.data(), W1, out + size_t(y - y0) * outStride, W2, int(r) - q_.l, B, antialias, bg);
            }
        }, mode_);
    }

private:
    ShearGeometry q_;
    bool antialias_;
    Rows mode_;
    uint8_t bg_[CH];
    ShearScratch a_;
    std::vector<int> o2_, b2_, runEnd_;
    std::vector<ptrdiff_t> colOffset_;
    std::vector<int32_t> pairs_;
};

// The angle left after the exact quarter turns (applied to img), within -45..45; 0 when nothing
// is left to do.
double turnQuarters(Image& img, double angle) {
    // Thousandths of a degree, sign kept.
    const double milli = std::trunc(angle * 1000);
    if (!std::isfinite(milli)) return 0;
    double c = std::fmod(milli, 360000.0) / 1000;
    while (c > 45) {
        quarterTurn(img, true);
        c -= 90;
    }
    while (c < -45) {
        quarterTurn(img, false);
        c += 90;
    }
    return c;
}

std::vector<const uint8_t*> rowPointers(const Image& img) {
    std::vector<const uint8_t*> rows(size_t(img.height()));
    for (int y = 0; y < img.height(); ++y) rows[size_t(y)] = img.row(y);
    return rows;
}

// A rotation of an opaque picture, its last two shears made band by band.
class RotatedRows : public BandedPicture {
public:
    RotatedRows(const ShearGeometry& q, const Image& img, const uint8_t bg[3], bool antialias)
        : q_(q), shear_(q, rowPointers(img), nullptr, 0, bg, antialias) {}
    int width() const override { return q_.W2; }
    int height() const override { return q_.H2; }
    void render(int firstRow, int count, Image& band) override {
        shear_.render(firstRow, firstRow + count, band.data(), band.stride());
    }

private:
    ShearGeometry q_;
    ThreeShear<3> shear_;
};

}  // namespace

namespace {

// A picture already made, handed out band by band.
class PictureRows : public BandedPicture {
public:
    explicit PictureRows(Image&& img) : img_(std::move(img)) {}
    int width() const override { return img_.width(); }
    int height() const override { return img_.height(); }
    void render(int firstRow, int count, Image& band) override {
        for (int i = 0; i < count; ++i) std::memcpy(band.row(i), img_.row(firstRow + i), img_.stride());
    }

private:
    Image img_;
};

}  // namespace

std::unique_ptr<BandedPicture> rotateInBands(Image& img, double angle, bool antialias, Bgr background) {
    if (!img.is24Bit() || img.empty() || angle == 0 || img.hasAlpha()) return nullptr;
    const double c = turnQuarters(img, angle);
    const ShearGeometry q = shearGeometry(c, img.width(), img.height());
    if (c == 0 || q.W1 < 1 || q.H2 < 1 || q.W2 < 1) {
        auto whole = std::make_unique<PictureRows>(std::move(img));
        img = Image();
        return whole;
    }
    const uint8_t bg[3] = {background.b, background.g, background.r};
    auto rows = std::make_unique<RotatedRows>(q, img, bg, antialias);
    img = Image();  // the first shear holds all the rest needs
    return rows;
}

void Rotate(Image& img, double angle, bool antialias, Bgr background) {
    if (!img.is24Bit() || img.empty() || angle == 0) return;
    const double c = turnQuarters(img, angle);
    if (c == 0) return;
    const ShearGeometry q = shearGeometry(c, img.width(), img.height());
    if (q.W1 < 1 || q.H2 < 1 || q.W2 < 1) return;
    if (!img.hasAlpha()) {
        const uint8_t bg[3] = {background.b, background.g, background.r};
        RotatedRows rows(q, img, bg, antialias);
        img = Image();  // freed before the result is allocated
        Image out(q.W2, q.H2);
        rows.render(0, q.H2, out);
        img = std::move(out);
        return;
    }
    // Uncovered area is transparent.
    const uint8_t bg[4] = {background.b, background.g, background.r, 0};
    ByteBuffer r(size_t(q.W2) * size_t(q.H2) * 4);
    ThreeShear<4>(q, rowPointers(img), img.alphaRow(0), size_t(img.width()), bg, antialias)
        .render(0, q.H2, r.data(), size_t(q.W2) * 4);
    Image out(q.W2, q.H2);
    out.ensureAlpha();
    forEachRow(q.H2, [&](int y) {
        const uint8_t* s = r.data() + size_t(y) * q.W2 * 4;
        uint8_t* d = out.row(y);
        uint8_t* da = out.alphaRow(y);
        for (int x = 0; x < q.W2; ++x) {
            d[3 * x] = s[4 * x];
            d[3 * x + 1] = s[4 * x + 1];
            d[3 * x + 2] = s[4 * x + 2];
            da[x] = s[4 * x + 3];
        }
    }, rowsForWork((double)q.W2 * q.H2));
    img = std::move(out);
}

}  // namespace vx::imageops
