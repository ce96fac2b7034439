// Soft drop shadow and inner shadow, both built from a blurred copy of the alpha channel.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/base/arith.h"
#include "core/base/parallel.h"
#include "filters.h"
#include "geometry.h"

namespace vx::imageops {

// The radius term is limited so an absurd radius cannot overflow the conversion.
int shadowGrowth(double radius, int offX, int offY) {
    const long long e = std::max(std::llabs(offX), std::llabs(offY));
    const double r5 = std::isnan(radius) ? 0.0 : std::clamp(radius * 5, -1e9, 1e9);
    const long long s = 2 * e + static_cast<long long>(r5);
    return static_cast<int>(std::clamp<long long>(s, 1, 1 << 30));
}

namespace {

// A plane moved right by dx and down by dy; the uncovered area becomes 0.
std::vector<uint8_t> shifted(const std::vector<uint8_t>& plane, int w, int h, int dx, int dy) {
    if (dx == 0 && dy == 0) return plane;
    std::vector<uint8_t> out(plane.size(), 0);
    forEachRow(h, [&](int y) {
        const long long sy = (long long)y - dy;
        if (sy < 0 || sy >= h) return;
        const uint8_t* s = plane.data() + size_t(sy) * size_t(w);
        uint8_t* d = out.data() + size_t(y) * size_t(w);
        const long long x0 = std::max<long long>(0, dx), x1 = std::min<long long>(w, (long long)w + dx);
        for (long long x = x0; x < x1; ++x) d[x] = s[x - dx];
    });
    return out;
}

}  // namespace

void AddSoftShadow(Image& img, double radius, int offX, int offY, bool adaptSize, Bgr colour, int intensity) {
    if (!img.is24Bit() || img.empty()) return;
    img.ensureAlpha(255);
    if (adaptSize) {
        const int s = shadowGrowth(radius, offX, offY);
        ImageResize(img, img.width() + s, img.height() + s, kAlignCentre, kAlignCentre, 0, rgb(0, 0, 0));
    }
    const int W = img.width(), H = img.height();
    std::vector<uint8_t> A(size_t(W) * size_t(H));
    for (int y = 0; y < H; ++y) std::copy(img.alphaRow(y), img.alphaRow(y) + W, A.begin() + ptrdiff_t(y) * W);
    std::vector<uint8_t> blurred = A;
    blurPlane(blurred.data(), W, H, size_t(W), radius);
    const std::vector<uint8_t> Q = shifted(blurred, W, H, offX, offY);

    intensity = std::clamp(intensity, 0, 100);
    const double h = 3 - intensity / 100.0 * 2;
    const int S[3] = {colour.b, colour.g, colour.r};

    forEachRow(H, [&](int y) {
        uint8_t* p = img.row(y);
        uint8_t* alpha = img.alphaRow(y);
        const uint8_t* a = A.data() + size_t(y) * size_t(W);
        const uint8_t* q = Q.data() + size_t(y) * size_t(W);
        for (int x = 0; x < W; ++x, p += 3) {
            const int av = a[x], qv = q[x];
            if (av > 0 || av == qv) {
                if (av > 0 && av < 255) {
                    // The shadow shows through a partly transparent pixel: first the shadow over
                    // what lies behind, then the pixel over that.
                    const double u = qv / 255.0;
                    const double v = av / 255.0;
                    for (int c = 0; c < 3; ++c) {
                        const int t = Trunc(S[c] * u + (1 - u) * p[c]);
                        p[c] = static_cast<uint8_t>(Trunc(v * p[c] + (1 - v) * t));
                    }
                    alpha[x] = static_cast<uint8_t>(Trunc((v + u * (1 - v)) * 255));
                } else {
                    alpha[x] = static_cast<uint8_t>(av);
                }
            } else {
                p[0] = colour.b;
                p[1] = colour.g;
                p[2] = colour.r;
                alpha[x] = static_cast<uint8_t>(intensity < 100 ? Trunc(qv / h) : qv);
            }
        }
    });
}

void AddInnerShadow(Image& img, double radius, int offX, int offY, Bgr colour) {
    if (!img.is24Bit() || img.empty()) return;
    img.ensureAlpha(255);
    const int W = img.width(), H = img.height();
    const int s = shadowGrowth(radius, offX, offY);
    const int half = s / 2;
    const int BW = W + s, BH = H + s;
    // B: the alpha channel on a canvas grown by s (centred, new area 0), blurred, then moved.
    std::vector<uint8_t> B(size_t(BW) * size_t(BH), 0);
    for (int y = 0; y < H; ++y)
        std::copy(img.alphaRow(y), img.alphaRow(y) + W, B.begin() + ptrdiff_t(y + half) * BW + half);
    blurPlane(B.data(), BW, BH, size_t(BW), radius);
    B = shifted(B, BW, BH, offX, offY);

    const int S[3] = {colour.b, colour.g, colour.r};
    forEachRow(H, [&](int y) {
        uint8_t* p = img.row(y);
        const uint8_t* q = B.data() + size_t(y + half) * size_t(BW) + half;
        for (int x = 0; x < W; ++x, p += 3) {
            const int k = 255 - q[x];
            // Floor((S - c) (255 - q) / 256): an arithmetic shift floors negative products too.
            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(p[c] + (((S[c] - p[c]) * k) >> 8));
        }
    });
}

}  // namespace vx::imageops
