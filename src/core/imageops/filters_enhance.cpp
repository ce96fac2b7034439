// Automatic enhancement: the Wallis local-contrast filter on HSL lightness and the automatic
// colour equalisation computed on a reduced copy.
#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/base/arith.h"
#include "core/base/parallel.h"
#include "colour.h"
#include "filters.h"
#include "geometry.h"

namespace vx::imageops {
namespace {

int truncLimited(double v) { return static_cast<int>(std::clamp(v, -1e9, 1e9)); }

}  // namespace

// The filter is defined on a plane extended by 15 pixels each side whose writes land on the
// clamped picture pixel, the last write winning. Rather than walk the plane and overwrite, each
// picture pixel is computed once, from the plane position that writes it last. The window sums are
// kept exactly, as integers of max + min (= 510 L), so they never drift as the window slides and
// every band of rows can start its own sums: parallel and serial runs give the same bytes.
void WallisFilter(Image& img, int windowWidthPercent, int windowHeightPercent, bool binarise, int sigmaLimit,
                  int alpha, int gainA, int sigmaD, int meanD) {
    if (!img.is24Bit() || img.empty()) return;
    const int W = img.width(), H = img.height();
    constexpr int kBorder = 15;
    const int We = W + 2 * kBorder, He = H + 2 * kBorder;
    const double sigmaMax = double(sigmaLimit) * 6 / 100;
    const double a = alpha / 100.0;
    const double A = gainA;
    const double sd = double(sigmaD) * 3 / 100;
    const double md = meanD / 100.0;

    const int S = std::min(We, He) - 1;
    const int ww = std::max(truncLimited(windowWidthPercent / 100.0 * S), 21);
    const int wh = std::max(truncLimited(windowHeightPercent / 100.0 * S), 21);
    const int hw = (ww + 1) / 2, hh = (wh + 1) / 2;
    const double n = double(ww) * double(wh);

    // Processed plane rows and columns: the window must fit inside the plane.
    const int yFirst = hh, yLast = He - 1 - hh;
    const int xFirst = hw, xLast = We - 1 - hw;
    if (yFirst > yLast || xFirst > xLast) return;

    auto picRow = [&](int j) { return std::clamp(j - kBorder, 0, H - 1); };
    auto picCol = [&](int i) { return std::clamp(i - kBorder, 0, W - 1); };

    // 510 L of every pixel, exact.
    std::vector<uint16_t> lum(size_t(W) * size_t(H));
    forEachRow(H, [&](int y) {
        const uint8_t* p = img.row(y);
        uint16_t* l = lum.data() + size_t(y) * size_t(W);
        for (int x = 0; x < W; ++x, p += 3) {
            const int mx = std::max({p[0], p[1], p[2]}), mn = std::min({p[0], p[1], p[2]});
            l[x] = static_cast<uint16_t>(mx + mn);
        }
    });

    // The plane row whose writes a picture row keeps, or -1 when no processed row reaches it.
    auto lastWriter = [&](int r) {
        int lo, hi;
        if (H == 1) lo = 0, hi = He - 1;
        else if (r == 0) lo = 0, hi = kBorder;
        else if (r == H - 1) lo = H - 1 + kBorder, hi = He - 1;
        else lo = hi = r + kBorder;
        const int y = std::min(hi, yLast);
        return y >= std::max(lo, yFirst) ? y : -1;
    };

    forEachBand(H, [&](int r0, int r1) {
        std::vector<int64_t> cs(static_cast<size_t>(W)), cs2(static_cast<size_t>(W));  // per picture column, over the window rows
        std::vector<int64_t> P(static_cast<size_t>(We)), P2(static_cast<size_t>(We));  // prefix sums over plane columns 0..We-2
        int top = INT_MIN;                                   // first plane row of the window in cs
        auto addRow = [&](int j, int sign) {
            const uint16_t* l = lum.data() + size_t(picRow(j)) * size_t(W);
            for (int c = 0; c < W; ++c) {
                const int64_t v = l[c];
                cs[size_t(c)] += sign * v;
                cs2[size_t(c)] += sign * v * v;
            }
        };
        for (int r = r0; r < r1; ++r) {
            const int y = lastWriter(r);
            if (y < 0) continue;  // no processed plane row writes here: the row keeps its pixels
            const int wantTop = y - hh;
            if (top != INT_MIN && wantTop >= top && wantTop - top <= wh) {
                for (; top < wantTop; ++top) {
                    addRow(top, -1);
                    addRow(top + wh, +1);
                }
            } else {
                std::fill(cs.begin(), cs.end(), 0);
                std::fill(cs2.begin(), cs2.end(), 0);
                for (int j = wantTop; j < wantTop + wh; ++j) addRow(j, +1);
                top = wantTop;
            }
            P[0] = P2[0] = 0;
            for (int i = 0; i < We - 1; ++i) {
                const size_t c = size_t(picCol(i));
                P[size_t(i) + 1] = P[size_t(i)] + cs[c];
                P2[size_t(i) + 1] = P2[size_t(i)] + cs2[c];
            }
            uint8_t* p = img.row(r);
            // The last column is always written last by the unchanged tail of the plane row.
            for (int c = 0; c < W - 1; ++c) {
                const int x = c + kBorder;
                if (x < xFirst || x > xLast) continue;
                const size_t k = size_t(x - hw);
                const int64_t sum = P[k + size_t(ww)] - P[k];
                const int64_t sum2 = P2[k + size_t(ww)] - P2[k];
                const double m = double(sum) / (510.0 * n);
                const double e2 = double(sum2) / (260100.0 * n);
                const double sigma = std::min(std::sqrt(e2 - m * m + 1), sigmaMax);
                const double gain = A * sd / (A * sigma + sd + 0.00001);
                const double offset = (1 - a) * m + a * md;
                uint8_t* px = p + 3 * c;
                const Hsl hsl = rgbToHsl(px[2], px[1], px[0]);
                const double L = std::clamp((hsl.l - m) * gain + offset, 0.0, 1.0);
                Bgr out;
                if (binarise) out = L > 0.5 ? rgb(255, 255, 255) : rgb(0, 0, 0);
                else out = hslToRgb(hsl.h, hsl.s, L);
                px[0] = out.b;
                px[1] = out.g;
                px[2] = out.r;
            }
        }
    });
}

namespace {

// New value of one channel value v from the candidate reduced pixels rows r0..r1, columns
// c0..c1: the nearest reduced value at or above v and the nearest at or below it (the first in row
// order wins ties) give a line from their unenhanced to their enhanced values.
uint8_t enhanceValue(int v, const uint8_t* o, const uint8_t* e, int sw, int r0, int r1, int c0, int c1) {
    int du = INT_MAX, dl = INT_MAX;
    int ou = 255, eu = 255, ol = 0, el = 0;
    for (int ry = r0; ry <= r1; ++ry) {
        const uint8_t* orow = o + size_t(ry) * size_t(sw);
        const uint8_t* erow = e + size_t(ry) * size_t(sw);
        for (int cx = c0; cx <= c1; ++cx) {
            const int ov = orow[cx];
            if (ov >= v && ov - v < du) du = ov - v, ou = ov, eu = erow[cx];
            if (ov <= v && v - ov < dl) dl = v - ov, ol = ov, el = erow[cx];
        }
    }
    const double value = double((eu - el) * (v - ol)) / std::max(1, ou - ol) + el;
    return static_cast<uint8_t>(clamp255(static_cast<int>(Round(value))));
}

}  // namespace

void AutoImageEnhance1(Image& img, int sampleWidth, int slopeAngle, int neighbourhood, int saturationPercent) {
    if (!img.is24Bit() || img.empty()) return;
    const int W = img.width(), H = img.height();
    const double t = std::tan(slopeAngle * std::numbers::pi / 180);
    const double limit = saturationPercent / 100.0 * t * 255;

    // Reduced copy, nearest pixel. A sample width of 0 or below would divide by zero: no reduction.
    const int f = sampleWidth > 0 ? std::max(truncLimited(double(W) / sampleWidth), 1) : 1;
    // A picture lower than f rows still keeps one reduced row (0 would mean "keep the height").
    const int sw = std::max(W / f, 1), sh = std::max(H / f, 1);
    Image reduced = img;
    reduced.dropAlpha();
    if (sw != W || sh != H) Resample(reduced, sw, sh, kFilterNearest);
    if (reduced.width() != sw || reduced.height() != sh) return;
    const size_t N = size_t(sw) * size_t(sh);

    // Channel planes of the reduced copy (blue, green, red).
    std::vector<uint8_t> o[3];
    for (auto& plane : o) plane.resize(N);
    for (int y = 0; y < sh; ++y) {
        const uint8_t* p = reduced.row(y);
        for (int x = 0; x < sw; ++x)
            for (int c = 0; c < 3; ++c) o[c][size_t(y) * size_t(sw) + size_t(x)] = p[3 * x + c];
    }

    // D(|dx|, |dy|), with D(0, 0) taken as 1000000.
    std::vector<double> D(N);
    for (int dy = 0; dy < sh; ++dy)
        for (int dx = 0; dx < sw; ++dx) D[size_t(dy) * size_t(sw) + size_t(dx)] = std::sqrt(double(dx * dx + dy * dy));
    D[0] = 1000000;

    // R per reduced pixel and channel, each a sum over all reduced pixels in row order.
    std::vector<float> R[3];
    for (auto& plane : R) plane.resize(N);
    forEachRow(sh, [&](int py) {
        for (int px = 0; px < sw; ++px) {
            const size_t pi = size_t(py) * size_t(sw) + size_t(px);
            double sum[3] = {0, 0, 0}, maxS[3] = {0, 0, 0};
            for (int qy = 0; qy < sh; ++qy) {
                const double* drow = D.data() + size_t(std::abs(py - qy)) * size_t(sw);
                const size_t qrow = size_t(qy) * size_t(sw);
                for (int qx = 0; qx < sw; ++qx) {
                    const double d = drow[std::abs(px - qx)];
                    for (int c = 0; c < 3; ++c) {
                        double s = (o[c][pi] - o[c][qrow + size_t(qx)]) * t;
                        if (s > limit) s = limit;
                        else if (s < -limit) s = -limit;
                        sum[c] += s / d;
                        maxS[c] = std::max(maxS[c], std::fabs(s));
                    }
                }
            }
            double total[3] = {0, 0, 0};
            for (int qy = 0; qy < sh; ++qy) {
                const double* drow = D.data() + size_t(std::abs(py - qy)) * size_t(sw);
                for (int qx = 0; qx < sw; ++qx) {
                    const double d = drow[std::abs(px - qx)];
                    for (int c = 0; c < 3; ++c) total[c] += maxS[c] / d;
                }
            }
            for (int c = 0; c < 3; ++c) R[c][pi] = static_cast<float>(total[c] == 0 ? sum[c] / 1 : sum[c] / total[c]);
        }
    });

    // Enhanced reduced values. A channel that is flat in the reduced copy has R = 0 everywhere;
    // stretching would turn it black, so it keeps its values (which leaves it unchanged below).
    std::vector<uint8_t> e[3];
    for (int c = 0; c < 3; ++c) {
        const auto [mn, mx] = std::minmax_element(R[c].begin(), R[c].end());
        const double lo = *mn, hi = *mx;
        if (hi == lo) {
            e[c] = o[c];
            continue;
        }
        const double scale = 255 / (hi - lo);
        e[c].resize(N);
        for (size_t i = 0; i < N; ++i)
            e[c][i] = static_cast<uint8_t>(clamp255(static_cast<int>(Round(scale * (double(R[c][i]) - lo)))));
    }

    // Back to full size. Pixels with the same Trunc(x / g), Trunc(y / g) share their candidates,
    // so for large reduction factors a 256-entry table per reduced cell is cheaper than a search
    // per pixel; both use the same enhanceValue.
    const double g = double(W) / sw;
    const int nb = std::max(0, neighbourhood);
    std::vector<int> colKey(static_cast<size_t>(W));
    for (int x = 0; x < W; ++x) colKey[size_t(x)] = Trunc(x / g);
    auto colRange = [&](int key, int& c0, int& c1) {
        c0 = std::max(0, key - nb);
        c1 = std::min(sw - 1, key + nb);
    };
    auto rowRange = [&](int key, int& r0, int& r1) {
        r0 = std::max(0, key - 1);
        r1 = std::min(sh - 1, key + 1);
    };

    if (g <= 16) {
        forEachRow(H, [&](int y) {
            int r0, r1;
            rowRange(Trunc(y / g), r0, r1);
            uint8_t* p = img.row(y);
            for (int x = 0; x < W; ++x) {
                int c0, c1;
                colRange(colKey[size_t(x)], c0, c1);
                for (int c = 0; c < 3; ++c)
                    p[3 * x + c] = enhanceValue(p[3 * x + c], o[c].data(), e[c].data(), sw, r0, r1, c0, c1);
            }
        });
        return;
    }

    // Rows grouped by their key (g >= 1, so the keys of consecutive rows step by at most one).
    const int rowKeys = Trunc((H - 1) / g) + 1;
    std::vector<int> firstRow(size_t(rowKeys) + 1, H);
    for (int y = H - 1; y >= 0; --y) firstRow[size_t(Trunc(y / g))] = y;
    const int colKeys = colKey[size_t(W - 1)] + 1;
    forEachRow(rowKeys, [&](int key) {
        int r0, r1;
        rowRange(key, r0, r1);
        std::vector<uint8_t> lut(size_t(colKeys) * 3 * 256);
        for (int ck = 0; ck < colKeys; ++ck) {
            int c0, c1;
            colRange(ck, c0, c1);
            for (int c = 0; c < 3; ++c) {
                uint8_t* l = lut.data() + (size_t(ck) * 3 + size_t(c)) * 256;
                for (int v = 0; v < 256; ++v) l[v] = enhanceValue(v, o[c].data(), e[c].data(), sw, r0, r1, c0, c1);
            }
        }
        for (int y = firstRow[size_t(key)]; y < firstRow[size_t(key) + 1]; ++y) {
            uint8_t* p = img.row(y);
            for (int x = 0; x < W; ++x) {
                const uint8_t* l = lut.data() + size_t(colKey[size_t(x)]) * 3 * 256;
                p[3 * x] = l[p[3 * x]];
                p[3 * x + 1] = l[256 + p[3 * x + 1]];
                p[3 * x + 2] = l[512 + p[3 * x + 2]];
            }
        }
    });
}

}  // namespace vx::imageops
