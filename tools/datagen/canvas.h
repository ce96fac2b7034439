#pragma once
// A small floating-point painter for the generated data library: shaded fields, anti-aliased
// shapes from signed distances, and lattice noise. Everything is deterministic: the same seed
// paints the same bytes on every machine and for any thread count.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/base/image.h"
#include "core/base/parallel.h"

namespace vx::datagen {

struct Rgbf {
    float r = 0, g = 0, b = 0;
};
inline Rgbf operator+(Rgbf a, Rgbf b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgbf operator*(Rgbf a, float k) { return {a.r * k, a.g * k, a.b * k}; }
inline Rgbf mix(Rgbf a, Rgbf b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
/// Colour from 0..255 components.
constexpr Rgbf c255(int r, int g, int b) { return {r / 255.f, g / 255.f, b / 255.f}; }
inline Rgbf grey(float v) { return {v, v, v}; }

inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float smoothstep(float e0, float e1, float x) {
    const float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
/// Coverage of a pixel by a shape whose signed distance (pixels, negative inside) is d.
inline float coverage(float d, float soft = 1.f) { return clamp01(0.5f - d / soft); }

// Signed distances in pixels (negative inside).
inline float sdCircle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }
inline float sdBox(float x, float y, float cx, float cy, float hw, float hh, float round = 0) {
    const float qx = std::fabs(x - cx) - hw + round, qy = std::fabs(y - cy) - hh + round;
    return std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - round;
}
/// Ellipse: an approximation good enough for anti-aliasing (exact on the axes).
inline float sdEllipse(float x, float y, float cx, float cy, float rx, float ry) {
    const float px = (x - cx) / rx, py = (y - cy) / ry;
    const float k = std::hypot(px, py);
    if (k < 1e-6f) return -std::min(rx, ry);
    const float gx = px / rx, gy = py / ry;
    return (k - 1) * k / std::max(1e-6f, std::hypot(gx, gy));
}
float sdSegment(float x, float y, float ax, float ay, float bx, float by);
/// Heart of height ~2r centred at (cx, cy), point down.
float sdHeart(float x, float y, float cx, float cy, float r);
/// n-pointed star, outer radius r1, inner radius r2, first point up.
float sdStar(float x, float y, float cx, float cy, float r1, float r2, int n, float rot = 0);
/// Regular polygon (n sides) of circumradius r.
float sdPolygon(float x, float y, float cx, float cy, float r, int n, float rot = 0);

// Deterministic noise.
uint32_t hash32(uint32_t x);
inline uint32_t hash2(int x, int y, uint32_t seed) {
    return hash32(uint32_t(x) * 0x8da6b343u ^ hash32(uint32_t(y) * 0xd8163841u ^ seed));
}
inline float hash01(int x, int y, uint32_t seed) { return float(hash2(x, y, seed) >> 8) * (1.f / 16777216.f); }
/// Smooth value noise in [0, 1]; with period > 0 it tiles with that period (lattice units).
float valueNoise(float x, float y, uint32_t seed, int period = 0);
/// Fractal sum of value noise, normalised to about [0, 1].
float fbm(float x, float y, uint32_t seed, int octaves, int period = 0, float gain = 0.5f);

/// Small seeded generator for placing shapes.
struct Rng {
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint32_t next() {
        s ^= s >> 12;
        s ^= s << 25;
        s ^= s >> 27;
        return uint32_t((s * 0x2545F4914F6CDD1Dull) >> 32);
    }
    float uni() { return float(next() >> 8) * (1.f / 16777216.f); }
    float range(float a, float b) { return a + (b - a) * uni(); }
    int irange(int a, int b) { return a + int(next() % uint32_t(b - a + 1)); }
};

enum class Blend { Over, Add, Screen, Multiply, Max, Min };

class Canvas {
public:
    Canvas(int w, int h, Rgbf fill = {}, bool withAlpha = false, float alpha = 1.f);
    int width() const { return w_; }
    int height() const { return h_; }
    bool hasAlpha() const { return alpha_; }

    Rgbf get(int x, int y) const {
        const float* p = &px_[(size_t(y) * w_ + x) * 4];
        return {p[0], p[1], p[2]};
    }
    float getAlpha(int x, int y) const { return px_[(size_t(y) * w_ + x) * 4 + 3]; }
    void put(int x, int y, Rgbf c, float a = 1.f) {
        float* p = &px_[(size_t(y) * w_ + x) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = a;
    }

    /// Every pixel from f(x, y, current) -> colour (pixel centres, pixel units). Rows in parallel.
    template <class F>
    void shade(F f) {
        forEachRow(h_, [&](int y) {
            for (int x = 0; x < w_; ++x) {
                float* p = &px_[(size_t(y) * w_ + x) * 4];
                const Rgbf c = f(x + 0.5f, y + 0.5f, Rgbf{p[0], p[1], p[2]});
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
            }
        });
    }
    /// Alpha plane from f(x, y, currentAlpha) -> alpha.
    template <class F>
    void shadeAlpha(F f) {
        forEachRow(h_, [&](int y) {
            for (int x = 0; x < w_; ++x) {
                float* p = &px_[(size_t(y) * w_ + x) * 4];
                p[3] = f(x + 0.5f, y + 0.5f, p[3]);
            }
        });
    }

    /// Paint a shape given by its signed distance sdf(x, y) inside the box [x0, x1) x [y0, y1)
    /// with colour col(x, y) and opacity. With alpha, Over also builds up the alpha plane.
    template <class Sdf, class Col>
    void paint(Sdf sdf, Col col, float x0, float y0, float x1, float y1, float opacity = 1.f, float soft = 1.f,
               Blend mode = Blend::Over) {
        const int ix0 = std::max(0, int(std::floor(x0))), iy0 = std::max(0, int(std::floor(y0)));
        const int ix1 = std::min(w_, int(std::ceil(x1)) + 1), iy1 = std::min(h_, int(std::ceil(y1)) + 1);
        if (ix0 >= ix1 || iy0 >= iy1) return;
        forEachRow(iy1 - iy0, [&](int r) {
            const int y = iy0 + r;
            for (int x = ix0; x < ix1; ++x) {
                const float fx = x + 0.5f, fy = y + 0.5f;
                const float k = coverage(sdf(fx, fy), soft) * opacity;
                if (k <= 0) continue;
                compose(x, y, col(fx, fy), k, mode);
            }
        });
    }
    template <class Sdf>
    void paint(Sdf sdf, Rgbf c, float x0, float y0, float x1, float y1, float opacity = 1.f, float soft = 1.f,
               Blend mode = Blend::Over) {
        paint(sdf, [c](float, float) { return c; }, x0, y0, x1, y1, opacity, soft, mode);
    }
    /// A soft round glow: colour scaled by a Gaussian-like falloff of radius r, added or screened.
    void glow(float cx, float cy, float r, Rgbf c, float strength = 1.f, Blend mode = Blend::Add);

    void compose(int x, int y, Rgbf c, float k, Blend mode);

    /// Quantise to the picture format (round half up on 0..255; alpha plane when the canvas has one).
    Image toImage() const;

private:
    int w_, h_;
    bool alpha_;
    std::vector<float> px_;
};

}  // namespace vx::datagen
