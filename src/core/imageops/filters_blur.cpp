// Gaussian blur: a 201-tap integer kernel, run as a horizontal then a vertical pass with 8-bit
// results in between. Both passes are plain integer sums, so the vectorised loops give the same
// bytes as a scalar walk. Measured on the shared 15-core build machine, 6000 x 4000, sigma 5:
// 790 ms single-threaded with the plain loops, 150 ms with the AVX2 path, about 40 ms on all cores.
// On one thread the two passes now share a ring of rows instead of a 72 MB intermediate picture:
// 302-324 -> 261-271 ms in the benchmark (copy of the input included), pinned to one core. On
// several threads each band of rows does the same in place (band_zones.h): the 6000 x 4000 photo
// through vexlane-cli peaks at 135 MB instead of 178 MB.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "core/base/arith.h"
#include "core/base/parallel.h"
#include "band_zones.h"
#include "filters.h"
#include "filters_band_paths.h"

namespace vx::imageops {
namespace {

constexpr int kCentre = 100;
// Outputs per block: the int32 accumulators stay in L1 while the taps stream over them.
constexpr int kBlock = 512;

// out[i] = (w0 c[i] + sum_k wk (c[i - k step] + c[i + k step]) + 32768) >> 16 for i in [0, n).
// The kernel is symmetric, so each pair of taps shares one multiply. `c` must be readable from
// -r step to n - 1 + r step.
__attribute__((target_clones("avx2", "default"))) void convolveRow(const uint8_t* c, uint8_t* out, int n, int step,
                                                                   const int32_t* w, int r) {
    int32_t acc[kBlock];
    for (int i0 = 0; i0 < n; i0 += kBlock) {
        const int len = std::min(kBlock, n - i0);
        const uint8_t* p = c + i0;
        const int32_t w0 = w[0];
        for (int i = 0; i < len; ++i) acc[i] = w0 * p[i] + 32768;
        for (int k = 1; k <= r; ++k) {
            const int32_t wk = w[k];
            const uint8_t* a = p - k * step;
            const uint8_t* b = p + k * step;
            for (int i = 0; i < len; ++i) acc[i] += wk * (a[i] + b[i]);
        }
        uint8_t* o = out + i0;
        for (int i = 0; i < len; ++i) {
            const int32_t v = acc[i] >> 16;
            o[i] = static_cast<uint8_t>(v > 255 ? 255 : v);
        }
    }
}

// The same sum down the columns: rows[r + j] is the (clamped) source row j away from the output row.
__attribute__((target_clones("avx2", "default"))) void convolveColumns(const uint8_t* const* rows, uint8_t* out, int n,
                                                                       const int32_t* w, int r) {
    int32_t acc[kBlock];
    for (int i0 = 0; i0 < n; i0 += kBlock) {
        const int len = std::min(kBlock, n - i0);
        const uint8_t* p = rows[r] + i0;
        const int32_t w0 = w[0];
        for (int i = 0; i < len; ++i) acc[i] = w0 * p[i] + 32768;
        for (int k = 1; k <= r; ++k) {
            const int32_t wk = w[k];
            const uint8_t* a = rows[r - k] + i0;
            const uint8_t* b = rows[r + k] + i0;
            for (int i = 0; i < len; ++i) acc[i] += wk * (a[i] + b[i]);
        }
        uint8_t* o = out + i0;
        for (int i = 0; i < len; ++i) {
            const int32_t v = acc[i] >> 16;
            o[i] = static_cast<uint8_t>(v > 255 ? 255 : v);
        }
    }
}

#if defined(__x86_64__) || defined(__i386__)
// The same sums with AVX2 multiply-adds: two taps per madd on 16-bit pair sums (each at most 510)
// and 16-bit weights, 16 outputs per step with the accumulators in registers. Exact integer
// arithmetic, so the bytes equal the plain loops'. Needs every side weight below 32768 and the
// centre weight below 65535 (split over two 16-bit halves); blurKernel's weights always are,
// except for radii so small that the kernel is a single tap.
__attribute__((target("avx2"))) inline __m256i pairSum(const uint8_t* a, const uint8_t* b) {
    return _mm256_add_epi16(_mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a))),
                            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b))));
}

__attribute__((target("avx2"))) void convolveAvx2(const uint8_t* centre, const uint8_t* const* lo,
                                                  const uint8_t* const* hi, uint8_t* out, int n,
                                                  const int32_t* w, int r) {
    const __m256i round = _mm256_set1_epi32(32768);
    const __m256i wc = _mm256_set1_epi32(((w[0] - w[0] / 2) << 16) | (w[0] / 2));
    __m256i wp[kCentre / 2 + 1];
    for (int k = 1, j = 0; k <= r; k += 2, ++j) {
        const int32_t w2 = k + 1 <= r ? w[k + 1] : 0;
        wp[j] = _mm256_set1_epi32((w2 << 16) | w[k]);
    }
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m256i c = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(centre + i)));
        // Lanes of accLo hold outputs 0..3 and 8..11, accHi 4..7 and 12..15 (in-lane unpacking);
        // the in-lane pack below puts them back in order.
        __m256i accLo = _mm256_add_epi32(round, _mm256_madd_epi16(_mm256_unpacklo_epi16(c, c), wc));
        __m256i accHi = _mm256_add_epi32(round, _mm256_madd_epi16(_mm256_unpackhi_epi16(c, c), wc));
        for (int k = 1, j = 0; k <= r; k += 2, ++j) {
            const __m256i s1 = pairSum(lo[k] + i, hi[k] + i);
            const __m256i s2 = k + 1 <= r ? pairSum(lo[k + 1] + i, hi[k + 1] + i) : zero;
            accLo = _mm256_add_epi32(accLo, _mm256_madd_epi16(_mm256_unpacklo_epi16(s1, s2), wp[j]));
            accHi = _mm256_add_epi32(accHi, _mm256_madd_epi16(_mm256_unpackhi_epi16(s1, s2), wp[j]));
        }
        const __m256i v16 = _mm256_packus_epi32(_mm256_srai_epi32(accLo, 16), _mm256_srai_epi32(accHi, 16));
        const __m256i v8 = _mm256_permute4x64_epi64(_mm256_packus_epi16(v16, v16), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm256_castsi256_si128(v8));
    }
    for (; i < n; ++i) {
        int32_t acc = w[0] * centre[i] + 32768;
        for (int k = 1; k <= r; ++k) acc += w[k] * (lo[k][i] + hi[k][i]);
        acc >>= 16;
        out[i] = static_cast<uint8_t>(acc > 255 ? 255 : acc);
    }
}

bool avx2Usable(const int32_t* w, int r) {
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    if (!hasAvx2 || w[0] > 65534) return false;
    for (int k = 1; k <= r; ++k)
        if (w[k] > 32767) return false;
    return true;
}
#else
bool avx2Usable(const int32_t*, int) { return false; }
void convolveAvx2(const uint8_t*, const uint8_t* const*, const uint8_t* const*, uint8_t*, int, const int32_t*, int) {}
#endif

// blurChannels' `bands` for "one band per thread, or the whole intermediate picture".
constexpr int kBandsFromThreads = -1;

// Blur of `ch` interleaved 8-bit channels, rows `stride` bytes apart, in place. `bands` as in
// detail::BlurInBands, or kBandsFromThreads: one band per thread when the rows run side by side
// (a single one otherwise), the whole intermediate picture where the zones and rings would hold
// as many rows as the picture.
void blurChannels(uint8_t* data, int width, int height, size_t stride, int ch, double sigma, int bands,
                  detail::BandOrder order = detail::BandOrder::TopFirst) {
    if (!(sigma > 0) || width <= 0 || height <= 0) return;
    std::array<int32_t, 201> full{};
    const int r = blurKernel(sigma, full);
    int32_t w[kCentre + 1];  // w[k] = weight k pixels from the centre (the kernel is symmetric)
    for (int k = 0; k <= r; ++k) w[k] = full[size_t(kCentre + k)];

    const bool simd = avx2Usable(w, r);
    const int n = width * ch;
    const int pad = r * ch;

    if (bands == kBandsFromThreads) {
        bands = rowsRunInParallel() ? std::min(threadCount(), height) : 1;
        if (bands > 1 && BandZones(height, bands, r, size_t(n)).extraRows() >= height) bands = 0;
    }

    // One row of the horizontal pass. Edge pixels repeat, so the row is copied into a padded
    // buffer (n + 2 pad bytes) first.
    auto horizontalRow = [&](int y, uint8_t* b, uint8_t* dst) {
        const uint8_t* src = data + size_t(y) * stride;
        for (int x = 0; x < r; ++x) std::memcpy(b + x * ch, src, size_t(ch));
        std::memcpy(b + pad, src, size_t(n));
        for (int x = 0; x < r; ++x) std::memcpy(b + pad + n + x * ch, src + n - ch, size_t(ch));
        if (simd) {
            const uint8_t* lo[kCentre + 1];
            const uint8_t* hi[kCentre + 1];
            for (int k = 1; k <= r; ++k) lo[k] = b + pad - k * ch, hi[k] = b + pad + k * ch;
            convolveAvx2(b + pad, lo, hi, dst, n, w, r);
        } else {
            convolveRow(b + pad, dst, n, ch, w, r);
        }
    };
    // One row of the vertical pass: rows[r + j] is the horizontal result j rows away (clamped).
    auto verticalRow = [&](const uint8_t* const* rows, uint8_t* dst) {
        if (simd) {
            const uint8_t* lo[kCentre + 1];
            const uint8_t* hi[kCentre + 1];
            for (int k = 1; k <= r; ++k) lo[k] = rows[r - k], hi[k] = rows[r + k];
            convolveAvx2(rows[r], lo, hi, dst, n, w, r);
        } else {
            convolveColumns(rows, dst, n, w, r);
        }
    };
    auto paddedRow = [&] { return std::vector<uint8_t>(size_t(n + 2 * pad)); };

    if (bands >= 1) {
        // Each band runs both passes together over a ring of the 2 r + 1 horizontal rows its
        // current output row needs: it stays in the cache, where a whole intermediate picture
        // would go to memory and back. Output row y is written after every source row up to y + r
        // has been read, so the band can take it in place. The horizontal rows within r of a
        // boundary between bands are passed first, into the zones: the neighbouring band
        // overwrites their source rows, and the band on this side reads them from there.
        BandZones zones(height, bands, r, size_t(n));
        zones.fill(paddedRow,
                   [&](int y, uint8_t* dst, std::vector<uint8_t>& buf) { horizontalRow(y, buf.data(), dst); });
        forEachRow(zones.bands(), [&](int i) {
            const int b = order == detail::BandOrder::TopFirst ? i : zones.bands() - 1 - i;
            const int first = zones.interiorBegin(b), end = zones.interiorEnd(b), slots = zones.ringRows(b);
            ByteBuffer ring(size_t(slots) * size_t(n));
            std::vector<uint8_t> buf = paddedRow();
            auto horizontal = [&](int j) -> const uint8_t* {
                if (const uint8_t* z = zones.fromZones(b, j)) return z;
                return ring.data() + size_t((j - first) % slots) * size_t(n);
            };
            int next = first;  // the next interior row to pass horizontally
            const uint8_t* rows[2 * kCentre + 1];
            for (int y = zones.bandBegin(b), y1 = zones.bandBegin(b + 1); y < y1; ++y) {
                for (const int last = std::min(end - 1, y + r); next <= last; ++next)
                    horizontalRow(next, buf.data(), ring.data() + size_t((next - first) % slots) * size_t(n));
                for (int j = -r; j <= r; ++j) rows[r + j] = horizontal(std::clamp(y + j, 0, height - 1));
                verticalRow(rows, data + size_t(y) * stride);
            }
        });
        return;
    }

    // Every byte is written by the horizontal pass before it is read: no need to zero 72 MB.
    ByteBuffer tmpBuf(size_t(n) * size_t(height));
    uint8_t* const tmp = tmpBuf.data();
    forEachBand(height, [&](int y0, int y1) {
        std::vector<uint8_t> buf = paddedRow();
        for (int y = y0; y < y1; ++y) horizontalRow(y, buf.data(), tmp + size_t(y) * size_t(n));
    });
    // Rows above and below the picture repeat its first and last row.
    forEachRow(height, [&](int y) {
        const uint8_t* rows[2 * kCentre + 1];
        for (int j = -r; j <= r; ++j) rows[r + j] = tmp + size_t(std::clamp(y + j, 0, height - 1)) * size_t(n);
        verticalRow(rows, data + size_t(y) * stride);
    });
}

}  // namespace

int blurKernel(double sigma, std::array<int32_t, 201>& weights) {
    double g[201];
    double sum = 0;
    for (int i = 0; i <= 200; ++i) {
        const double t = (i - kCentre) / sigma;
        g[i] = std::exp(-(t * t) / 2);
        sum += g[i];
    }
    for (int i = 0; i <= 200; ++i) weights[size_t(i)] = static_cast<int32_t>(Round(g[i] * 65536 / sum));
    int r = kCentre;
    while (r > 1 && weights[size_t(kCentre + r)] == 0 && weights[size_t(kCentre - r)] == 0) --r;
    return r;
}

void blurPlane(uint8_t* plane, int width, int height, size_t stride, double sigma) {
    blurChannels(plane, width, height, stride, 1, sigma, kBandsFromThreads);
}

void Blur(Image& img, double sigma) {
    if (!img.is24Bit() || img.empty()) return;
    blurChannels(img.data(), img.width(), img.height(), img.stride(), 3, sigma, kBandsFromThreads);
}

namespace detail {

void BlurInBands(Image& img, double sigma, int bands, BandOrder order) {
    if (!img.is24Bit() || img.empty()) return;
    blurChannels(img.data(), img.width(), img.height(), img.stride(), 3, sigma, std::max(0, bands), order);
}

}  // namespace detail

}  // namespace vx::imageops
