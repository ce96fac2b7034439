// The radial wave distortion and the two noise operations.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/base/arith.h"
#include "core/base/parallel.h"
#include "core/base/random.h"
#include "filters.h"

namespace vx::imageops {
namespace {

// Trunc(v) limited to lo..hi; huge or negative coordinates never reach an int conversion.
int truncInto(double v, int lo, int hi) {
    const double t = std::trunc(v);
    if (t <= lo) return lo;
    if (t >= hi) return hi;
    return static_cast<int>(t);
}

}  // namespace

void Wave(Image& img, int amplitude, int wavelength, int phase, bool reflective) {
    if (!img.is24Bit() || img.empty() || amplitude == 0 || wavelength == 0) return;
    const int W = img.width(), H = img.height();
    const double pi = std::numbers::pi;
    const double cx = (W - 1) / 2.0, cy = (H - 1) / 2.0;
    double sx = 1, sy = 1;
    if (W > H) sy = (W / 2.0) / (H / 2.0);
    else if (W < H) sx = (H / 2.0) / (W / 2.0);
    const double phi = phase * pi / 180;
    const double amp = amplitude;
    const double twoWl = 2.0 * wavelength;
    const Image src = img;

    // k depends on the distance from the centre only, and columns x and W - 1 - x have offsets
    // of exactly opposite sign: the sine is taken once per mirrored pair.
    forEachBand(H, [&](int row0, int row1) {
        std::vector<double> kx(static_cast<size_t>(W));
        for (int row = row0; row < row1; ++row) {
            // Rows count from the bottom in this operation, for the output as for the source point.
            const int y = H - 1 - row;
            const double gy = (y - cy) * sy;
            for (int x = 0; x < W; ++x) {
                if (W - 1 - x < x) {
                    kx[size_t(x)] = kx[size_t(W - 1 - x)];
                    continue;
                }
                const double gx = (x - cx) * sx;
                const double d = std::sqrt(gx * gx + gy * gy);
                const double theta = d / twoWl * 2 * pi;
                kx[size_t(x)] = reflective ? std::fabs(std::sin(theta + phi)) * amp : amp * std::sin(theta + phi);
            }
            uint8_t* out = img.row(row);
            for (int x = 0; x < W; ++x) {
                const double gx = (x - cx) * sx;
                const double k = kx[size_t(x)];
                double X, Y;
                if (!reflective) {
                    X = (k + gx) / sx + cx;
                    Y = (k + gy) / sy + cy;
                } else {
                    X = cx + gx * k / sx;
                    Y = cy + gy * k / sy;
                }
                // Pictures one pixel wide or high have no second column or row to interpolate
                // with: both neighbours are then the one edge pixel.
                const int N = std::max(0, truncInto(X, 0, W - 2));
                const int M = std::max(0, truncInto(Y, 0, H - 2));
                const int N1 = std::min(N + 1, W - 1), M1 = std::min(M + 1, H - 1);
                double fx = X - std::trunc(X);
                if (fx < 0) fx += 1;
                double fy = Y - std::trunc(Y);
                if (fy < 0) fy += 1;
                const uint8_t* r0 = src.row(H - 1 - M);   // bottom-up row M
                const uint8_t* r1 = src.row(H - 1 - M1);  // the row above it
                const uint8_t* p00 = r0 + 3 * N;
                const uint8_t* p10 = r0 + 3 * N1;
                const uint8_t* p01 = r1 + 3 * N;
                const uint8_t* p11 = r1 + 3 * N1;
                for (int c = 0; c < 3; ++c) {
                    const double v =
                        (1 - fy) * ((1 - fx) * p00[c] + fx * p10[c]) + fy * ((1 - fx) * p01[c] + fx * p11[c]);
                    out[3 * x + c] = static_cast<uint8_t>(clamp255(v));
                }
            }
        }
    });
}

void AddColorNoise(Image& img, int amount) {
    if (!img.is24Bit() || img.empty() || amount <= 0) return;
    const int half = amount / 2;
    // Serial: the draws are taken in pixel order (blue, green, red of each pixel), which is what
    // makes a seed reproduce the picture.
    for (int y = 0; y < img.height(); ++y) {
        uint8_t* p = img.row(y);
        for (int x = 0; x < img.width(); ++x, p += 3) {
            const int r1 = randomInt(amount), r2 = randomInt(amount), r3 = randomInt(amount);
            p[0] = static_cast<uint8_t>(clamp255(r1 + p[0] - half));
            p[1] = static_cast<uint8_t>(clamp255(r2 + p[1] - half));
            p[2] = static_cast<uint8_t>(clamp255(r3 + p[2] - half));
        }
    }
}

void AddMonoNoise(Image& img, int amount, bool brighter) {
    if (!img.is24Bit() || img.empty() || amount <= 0) return;
    const int shift = brighter ? amount / 2 : -(amount / 2);
    // Serial: one draw per pixel in row order; a seed reproduces the picture only in that order.
    for (int y = 0; y < img.height(); ++y) {
        uint8_t* p = img.row(y);
        for (int x = 0; x < img.width(); ++x, p += 3) {
            const int k = randomInt(amount) + shift;
            p[0] = static_cast<uint8_t>(clamp255(p[0] + k));
            p[1] = static_cast<uint8_t>(clamp255(p[1] + k));
            p[2] = static_cast<uint8_t>(clamp255(p[2] + k));
        }
    }
}

}  // namespace vx::imageops
