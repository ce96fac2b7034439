// Small-neighbourhood filters: unsharp sharpening, the 3x3 convolution presets and Sobel edges.
// Every output pixel depends only on the unchanged input, so rows run in parallel. Sharpen writes
// over its input band by band (band_zones.h) instead of reading from a whole copy: a 6000 x 4000
// photo through vexlane-cli peaks at 135 MB instead of 178-181 MB.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <type_traits>
#include <vector>

#include "core/base/arith.h"
#include "core/base/parallel.h"
#include "band_zones.h"
#include "filters.h"
#include "filters_band_paths.h"

namespace vx::imageops {

namespace {

// The interior of one Sharpen row, where every window has the same pixel count: bytes i in
// [begin, end) of a row whose window spans span = 3 r bytes each side. P and Q are wrapping prefix
// sums (of the column sums V and of the row itself); a difference of two of them is the exact
// window sum because it is far below 2^32.
__attribute__((target_clones("avx2", "default"))) void sharpenInterior(const uint32_t* P, const uint32_t* Q,
                                                                     const uint32_t* V, const uint8_t* in,
                                                                     uint8_t* out, int begin, int end, int span,
                                                                     double count, double f) {
    for (int i = begin; i < end; ++i) {
        const int a = i - span, b = i + span + 3;
        const int32_t sum = int32_t((P[b] - P[a]) - (Q[b] - Q[a]) - V[i] + in[i]);
        // sum >= 0 and count > 0, both far below 2^53: the double quotient truncates to the exact div.
        const int32_t m = int32_t(double(sum) / count);
        const double v = double(in[i] - m) * f + double(in[i]);
        out[i] = static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : int32_t(v)));
    }
}

}  // namespace

namespace {

// Sharpen's source rows from a whole copy of the picture.
struct CopiedRows {
    const Image& src;
    const uint8_t* take(int y) const { return src.row(y); }
    const uint8_t* at(int y) const { return src.row(y); }
};

// Sharpen's source rows for band b of a picture sharpened in place: rows near the band's ends
// from the zones, its interior rows copied into a ring as they enter the window (before the band
// overwrites them; a row leaves the window r + 1 rows after it is written).
class BandRows {
public:
    BandRows(const Image& img, const BandZones& zones, int band)
        : img_(img), zones_(zones), band_(band), first_(zones.interiorBegin(band)),
          slots_(zones.ringRows(band)), ring_(size_t(slots_) * img.stride()) {}
    // Row y entering the window: taken while the picture still holds its original.
    const uint8_t* take(int y) {
        if (const uint8_t* z = zones_.fromZones(band_, y)) return z;
        uint8_t* slot = ringSlot(y);
        std::copy_n(img_.row(y), img_.stride(), slot);
        return slot;
    }
    // A row taken before and still in the window.
    const uint8_t* at(int y) {
        if (const uint8_t* z = zones_.fromZones(band_, y)) return z;
        return ringSlot(y);
    }

private:
    uint8_t* ringSlot(int y) { return ring_.data() + size_t((y - first_) % slots_) * img_.stride(); }

    const Image& img_;
    const BandZones& zones_;
    const int band_, first_, slots_;
    ByteBuffer ring_;
};

// Sharpen rows [y0, y1) of img, reading the source rows from `rows` (CopiedRows or BandRows).
// T holds the column sums and prefix sums: uint32_t (wrapping; a difference of two prefix sums is
// exact while the window sum stays below 2^31) or int64_t for windows too large for that.
template <class T, class RowSource>
void sharpenBand(RowSource& rows, Image& img, int r, double f, int y0, int y1) {
    const int W = img.width(), H = img.height();
    const size_t n = size_t(W) * 3;
    // V = column sums over the window's rows (slid down exactly, so any band start gives the same
    // sums); prefix sums of V and of the pixel's own row give each window's sum and its own-row
    // part, V itself its own-column part. The row leaving the window is taken off before the one
    // entering is added: the sums are exact either way, and the window never holds more than
    // 2 r + 1 rows, which is what a band's ring keeps.
    std::vector<T> V(n, 0), P(n + 3), Q(n + 3);
    int top = std::max(0, y0 - r), bottom = std::min(H - 1, y0 + r);
    for (int yy = top; yy <= bottom; ++yy) {
        const uint8_t* s = rows.take(yy);
        for (size_t i = 0; i < n; ++i) V[i] += s[i];
    }
    for (int y = y0; y < y1; ++y) {
        const int wy0 = std::max(0, y - r), wy1 = std::min(H - 1, y + r);
        while (top < wy0) {
            const uint8_t* s = rows.at(top++);
            for (size_t i = 0; i < n; ++i) V[i] -= s[i];
        }
        while (bottom < wy1) {
            const uint8_t* s = rows.take(++bottom);
            for (size_t i = 0; i < n; ++i) V[i] += s[i];
        }
        const uint8_t* in = rows.at(y);
        P[0] = P[1] = P[2] = 0;
        Q[0] = Q[1] = Q[2] = 0;
        for (size_t i = 0; i < n; ++i) {
            P[i + 3] = P[i] + V[i];
            Q[i + 3] = Q[i] + in[i];
        }
        const int64_t windowRows = wy1 - wy0 + 1;
        uint8_t* out = img.row(y);
        auto column = [&](int x) {
            const int x0 = std::max(0, x - r), x1 = std::min(W - 1, x + r);
            const int64_t count = int64_t(x1 - x0) * (windowRows - 1);
            const size_t a = size_t(x0) * 3, b = size_t(x1 + 1) * 3, i = size_t(x) * 3;
            for (int c = 0; c < 3; ++c) {
                const int64_t cv = in[i + c];
                const int64_t sum = int64_t(T((P[b + c] - P[a + c]) - (Q[b + c] - Q[a + c]) - V[i + c] + T(cv)));
                // sum >= 0 and count > 0, both below 2^53: the double quotient truncates to the
                // exact div.
                const int64_t m = count > 0 ? static_cast<int64_t>(double(sum) / double(count)) : sum;
                out[i + c] = static_cast<uint8_t>(clamp255(double(cv - m) * f + double(cv)));
            }
        };
        // Columns whose window the picture's sides cut; the interior shares one pixel count.
        const int xIn0 = r, xIn1 = W - 1 - r;
        const int64_t interiorCount = int64_t(2 * r) * (windowRows - 1);
        if constexpr (std::is_same_v<T, uint32_t>) {
            if (xIn0 <= xIn1 && interiorCount > 0) {
                for (int x = 0; x < xIn0; ++x) column(x);
                sharpenInterior(P.data(), Q.data(), V.data(), in, out, 3 * xIn0, 3 * (xIn1 + 1), 3 * r,
                                double(interiorCount), f);
                for (int x = xIn1 + 1; x < W; ++x) column(x);
                continue;
            }
        }
        for (int x = 0; x < W; ++x) column(x);
    }
}

int sharpenRadius(const Image& img, int neighbourhood) {
    return std::clamp(neighbourhood / 2, 0, std::max(img.width(), img.height()));
}

template <class T>
void sharpenWithBands(Image& img, int r, double f, int bands, detail::BandOrder order) {
    if (bands <= 0) {
        // The whole picture copied once, every band reading from the copy.
        const Image src = img;
        CopiedRows rows{src};
        forEachBand(img.height(), [&](int y0, int y1) { sharpenBand<T>(rows, img, r, f, y0, y1); });
        return;
    }
    BandZones zones(img.height(), bands, r, img.stride());
    zones.fill([] { return 0; }, [&](int y, uint8_t* dst, int) { std::copy_n(img.row(y), img.stride(), dst); });
    forEachRow(zones.bands(), [&](int i) {
        const int b = order == detail::BandOrder::TopFirst ? i : zones.bands() - 1 - i;
        BandRows rows(img, zones, b);
        sharpenBand<T>(rows, img, r, f, zones.bandBegin(b), zones.bandBegin(b + 1));
    });
}

}  // namespace

namespace detail {

void SharpenInBands(Image& img, int intensity, int neighbourhood, int bands, BandOrder order) {
    if (!img.is24Bit() || img.empty()) return;
    const int W = img.width(), H = img.height();
    const int r = sharpenRadius(img, neighbourhood);
    const double f = intensity / 10.0;
    const int64_t windowW = std::min<int64_t>(2 * int64_t(r) + 1, W), windowH = std::min<int64_t>(2 * int64_t(r) + 1, H);
    if (255 * windowW * windowH < (int64_t(1) << 31)) sharpenWithBands<uint32_t>(img, r, f, bands, order);
    else sharpenWithBands<int64_t>(img, r, f, bands, order);
}

}  // namespace detail

void Sharpen(Image& img, int intensity, int neighbourhood) {
    if (!img.is24Bit() || img.empty()) return;
    // One band per thread, each sharpening its rows in place; a single band when the rows run
    // serially. Where the zones and rings would hold as many rows as the picture (neighbourhoods
    // that reach across several bands), one whole copy serves every band instead.
    const int H = img.height();
    const int bands = rowsRunInParallel() ? std::min(threadCount(), H) : 1;
    const bool inPlace =
        bands == 1 || BandZones(H, bands, sharpenRadius(img, neighbourhood), img.stride()).extraRows() < H;
    detail::SharpenInBands(img, intensity, neighbourhood, inPlace ? bands : 0);
}

namespace {

// One ApplyFilter row: s = sum of weight * neighbour over the three padded rows, then
// clamp(|s| div divisor) as (|s| * magic) >> 16, which equals the div for every |s| the preset can
// reach (checked when the magic is made); magic 0 means divide plainly.
__attribute__((target_clones("avx2", "default"))) void convolve3x3Row(const uint8_t* const* rows,
                                                                     const int32_t* w, uint8_t* __restrict out,
                                                                     int n, uint32_t magic, uint32_t divisor) {
    const uint8_t* __restrict r0 = rows[0];
    const uint8_t* __restrict r1 = rows[1];
    const uint8_t* __restrict r2 = rows[2];
    const int32_t w0 = w[0], w1 = w[1], w2 = w[2], w3 = w[3], w4 = w[4], w5 = w[5], w6 = w[6], w7 = w[7], w8 = w[8];
    auto sum = [&](int i) {
        const int32_t s = w0 * r0[i - 3] + w1 * r0[i] + w2 * r0[i + 3] + w3 * r1[i - 3] + w4 * r1[i] + w5 * r1[i + 3] +
                          w6 * r2[i - 3] + w7 * r2[i] + w8 * r2[i + 3];
        return uint32_t(s < 0 ? -s : s);
    };
    if (magic) {
        for (int i = 0; i < n; ++i) {
            const uint32_t q = (sum(i) * magic) >> 16;
            out[i] = static_cast<uint8_t>(q > 255 ? 255 : q);
        }
    } else {
        for (int i = 0; i < n; ++i) {
            const uint32_t q = sum(i) / divisor;
            out[i] = static_cast<uint8_t>(q > 255 ? 255 : q);
        }
    }
}

}  // namespace

void ApplyFilter(Image& img, int preset) {
    if (!img.is24Bit() || img.empty()) return;
    if (preset < 0 || preset >= int(kFilterPresets.size())) return;
    const FilterPreset& p = kFilterPresets[size_t(preset)];
    const uint32_t divisor = p.divisor == 0 ? 1 : uint32_t(p.divisor);
    int32_t w[9];
    uint32_t reach = 0;
    for (int j = 0; j < 9; ++j) {
        w[j] = p.weights[size_t(j)];
        reach += uint32_t(std::abs(w[j]));
    }
    // |s| <= 255 * reach (at most 4335 for the table): a 16-bit reciprocal, rounded up, divides
    // every such |s| exactly for divisors up to 16, and the product stays below 2^32.
    uint32_t magic = ((1u << 16) + divisor - 1) / divisor;
    for (uint32_t a = 0; a <= 255 * reach && magic; ++a)
        if (((a * magic) >> 16) != a / divisor) magic = 0;

    const int W = img.width(), H = img.height();
    const int n = W * 3;
    const Image src = img;
    forEachBand(H, [&](int y0, int y1) {
        // Three padded rows: the edge pixels repeated one pixel beyond each side.
        std::vector<uint8_t> pad(static_cast<size_t>(3) * static_cast<size_t>(n + 6));
        for (int y = y0; y < y1; ++y) {
            const uint8_t* rows[3];
            for (int j = 0; j < 3; ++j) {
                const uint8_t* s = src.row(std::clamp(y + j - 1, 0, H - 1));
                uint8_t* d = pad.data() + size_t(j) * size_t(n + 6);
                std::copy(s, s + 3, d);
                std::copy(s, s + n, d + 3);
                std::copy(s + n - 3, s + n, d + 3 + n);
                rows[j] = d + 3;
            }
            convolve3x3Row(rows, w, img.row(y), n, magic, divisor);
        }
    });
}

void Sobel(Image& img) {
    if (!img.is24Bit() || img.empty()) return;
    const int W = img.width(), H = img.height();
    std::vector<uint8_t> grey(size_t(W) * size_t(H));
    forEachRow(H, [&](int y) {
        const uint8_t* s = img.row(y);
        uint8_t* g = grey.data() + size_t(y) * size_t(W);
        for (int x = 0; x < W; ++x) g[x] = static_cast<uint8_t>(greyOf(s[3 * x + 2], s[3 * x + 1], s[3 * x]));
    });
    forEachBand(H, [&](int y0, int y1) {
        std::vector<uint8_t> v(size_t(W), 0);
        for (int y = y0; y < y1; ++y) {
            uint8_t* out = img.row(y);
            if (y == 0 || y == H - 1 || W < 3) {
                std::fill(out, out + size_t(W) * 3, uint8_t(0));
                continue;
            }
            const uint8_t* t = grey.data() + size_t(y - 1) * size_t(W);
            const uint8_t* m = t + W;
            const uint8_t* b = m + W;
            for (int x = 1; x < W - 1; ++x) {
                const int gx = (t[x + 1] + 2 * m[x + 1] + b[x + 1]) - (t[x - 1] + 2 * m[x - 1] + b[x - 1]);
                const int gy = (b[x - 1] + 2 * b[x] + b[x + 1]) - (t[x - 1] + 2 * t[x] + t[x + 1]);
                // Up to 360 where both gradients are extreme: clamped to the byte.
                const int value = Trunc(std::sqrt(double(gx * gx + gy * gy)) / 4);
                v[size_t(x)] = static_cast<uint8_t>(value > 255 ? 255 : value);
            }
            v[0] = v[size_t(W - 1)] = 0;
            for (int x = 0; x < W; ++x) out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = v[size_t(x)];
        }
    });
}

}  // namespace vx::imageops
