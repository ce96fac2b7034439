/*
 * Drawing helpers for generated pictures: distances to shapes, repeatable noise, and a float
 * canvas that blends colours and converts them to 8 bits. The heart, polygon and star distances
 * are negative inside and positive outside, in the units of the coordinates passed in, with y
 * growing downwards. Canvas keeps four floats per pixel; blending may push colours outside 0..1,
 * and they are clamped only in toImage(). glow() works out a weight per pixel and leaves the
 * blending to compose().
 */
#include "canvas.h"

#include <numbers>

namespace vx::datagen {

// Projects the point onto the line and clamps the position to the segment, so beyond an end the
// distance is to that end point. A segment of zero length gives h = 0 and thus the distance to a.
float sdSegment(float x, float y, float ax, float ay, float bx, float by) {
    const float pax = x - ax, pay = y - ay, bax = bx - ax, bay = by - ay;
    const float den = bax * bax + bay * bay;
    const float h = den > 0 ? clamp01((pax * bax + pay * bay) / den) : 0.f;
    return std::hypot(pax - bax * h, pay - bay * h);
}

float sdHeart(float x, float y, float cx, float cy, float r) {
    // Exact distance to a heart made of two round lobes and a pointed tip; in its own units the
    // tip sits at the origin and the lobes' tops at 1.104, so r (half the height) sets the scale.
    const float s = 2 * r / 1.104f;
    // Mirrors the left half onto the right, so one lobe is enough. Vertically, y = cy + r gives 0
    // (the tip) and y = cy - r gives 1.104.
    float px = std::fabs(x - cx) / s;
    const float py = (cy + r - y) / s;
    auto dot2 = [](float u, float v) { return u * u + v * v; };
    float d;
    if (py + px > 1.f) {
        // Near the lobe the outline is a circle around (0.25, 0.75) with radius sqrt(2)/4.
        d = std::sqrt(dot2(px - 0.25f, py - 0.75f)) - std::sqrt(2.f) / 4;
    } else {
        const float m = 0.5f * std::max(px + py, 0.f);
        // Below the lobe the nearest outline point is either the notch at (0, 1) or the foot (m,
        // m) on the diagonal side. Points under the diagonal are outside and get the positive
        // sign.
        d = std::sqrt(std::min(dot2(px, py - 1.f), dot2(px - m, py - m))) * (px - py > 0 ? 1.f : -1.f);
    }
    return d * s;
}

// r reaches the corners, and with rot = 0 a flat side faces up. Outside near a corner the value is
// the distance to the side's line, which is shorter than the true distance.
float sdPolygon(float x, float y, float cx, float cy, float r, int n, float rot) {
    const float pi = std::numbers::pi_v<float>;
    const float an = pi / n;
    float a = std::atan2(x - cx, -(y - cy)) - rot;
    const float d = std::hypot(x - cx, y - cy);
    // Folds the angle into one sector, -an to an around the middle of a side. The eight added
    // turns keep the argument of fmod positive for moderate negative angles and vanish in the
    // modulo.
    a = std::fmod(a + 2 * pi * 8 + an, 2 * an) - an;
    return d * std::cos(a) - r * std::cos(an);
}

float sdStar(float x, float y, float cx, float cy, float r1, float r2, int n, float rot) {
    // Distance to the star outline: the nearest of its 2n edges, signed by a point-in-wedge test.
    const float pi = std::numbers::pi_v<float>;
    const float an = pi / n;
    float a = std::atan2(x - cx, -(y - cy)) - rot;
    const float d = std::hypot(x - cx, y - cy);
    a = std::fmod(a + 2 * pi * 8, 2 * an);
    // Mirrors the second half of the sector onto the first, so a single edge from tip to inner
    // corner stands for all 2n. With rot = 0 a tip points up.
    if (a > an) a = 2 * an - a;
    const float px = d * std::sin(a), py = d * std::cos(a);
    // Edge from the outer point (0, r1) to the inner point (r2 sin an, r2 cos an).
    const float ax = 0, ay = r1, bx = r2 * std::sin(an), by = r2 * std::cos(an);
    const float dist = sdSegment(px, py, ax, ay, bx, by);
    // The side of the edge on which the point lies. The centre gives -bx * r1, which is negative,
    // so inside comes out as a negative distance.
    const float cross = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    return cross > 0 ? dist : -dist;
}

// Unsigned arithmetic wraps by definition, so the result is the same everywhere. Each step can be
// undone, so different inputs never collide; 0 stays 0.
uint32_t hash32(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

float valueNoise(float x, float y, uint32_t seed, int period) {
    const float fx = std::floor(x), fy = std::floor(y);
    int x0 = int(fx), y0 = int(fy);
    const float tx = x - fx, ty = y - fy;
    // Smoothed weights have zero slope at 0 and 1, which hides the grid lines a plain linear blend
    // would show.
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    int x1 = x0 + 1, y1 = y0 + 1;
    if (period > 0) {
        // C++ remainders can be negative, hence the second step: with period 4, -1 becomes 3. Cell
        // 3 has 4 as its right neighbour, which wraps to 0, so the noise tiles.
        auto wrap = [period](int v) { return ((v % period) + period) % period; };
        x0 = wrap(x0);
        x1 = wrap(x1);
        y0 = wrap(y0);
        y1 = wrap(y1);
    }
    const float a = hash01(x0, y0, seed), b = hash01(x1, y0, seed), c = hash01(x0, y1, seed), d = hash01(x1, y1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Adds octaves of doubling frequency and divides by the sum of their weights, 1.75 for three
// octaves with gain 0.5. At least one octave is needed, or that sum is 0.
float fbm(float x, float y, uint32_t seed, int octaves, int period, float gain) {
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * valueNoise(x, y, seed + uint32_t(o) * 7919u, period);
        norm += amp;
        amp *= gain;
        x *= 2;
        y *= 2;
        // Doubles along with the coordinates, so that every octave repeats over the same stretch
        // of the original input.
        if (period > 0) period *= 2;
    }
    return sum / norm;
}

// `alpha` counts only when withAlpha is set; otherwise the fourth value is 1. The cast makes the
// size computation run in size_t and not in int.
Canvas::Canvas(int w, int h, Rgbf fill, bool withAlpha, float alpha) : w_(w), h_(h), alpha_(withAlpha), px_(size_t(w) * h * 4) {
    for (size_t i = 0; i < px_.size(); i += 4) {
        px_[i] = fill.r;
        px_[i + 1] = fill.g;
        px_[i + 2] = fill.b;
        px_[i + 3] = withAlpha ? alpha : 1.f;
    }
}

// Does no range check: x and y must lie inside the canvas. On a canvas with alpha only Over
// changes the opacity; the other modes touch the colour alone.
void Canvas::compose(int x, int y, Rgbf c, float k, Blend mode) {
    float* p = &px_[(size_t(y) * w_ + x) * 4];
    auto one = [&](float& d, float s) {
        switch (mode) {
            case Blend::Over: d = d + (s - d) * k; break;
            case Blend::Add: d = d + s * k; break;
            case Blend::Screen: d = 1 - (1 - d) * (1 - clamp01(s * k)); break;
            case Blend::Multiply: d = d + (d * s - d) * k; break;
            case Blend::Max: d = std::max(d, d + (s - d) * k); break;
            case Blend::Min: d = std::min(d, d + (s - d) * k); break;
        }
    };
    if (alpha_ && mode == Blend::Over) {
        // Straight alpha "over": the new colour weighs by its share of the resulting opacity.
        const float a0 = p[3], a = k + a0 * (1 - k);
        // With a0 = 0.5 and k = 0.5 the opacity is 0.75, so the new colour weighs 2/3 and the old
        // one 1/3. At zero opacity the colour is left alone, which avoids a division by zero.
        if (a > 0) {
            p[0] = (c.r * k + p[0] * a0 * (1 - k)) / a;
            p[1] = (c.g * k + p[1] * a0 * (1 - k)) / a;
            p[2] = (c.b * k + p[2] * a0 * (1 - k)) / a;
        }
        p[3] = a;
        return;
    }
    one(p[0], c.r);
    one(p[1], c.g);
    one(p[2], c.b);
}

void Canvas::glow(float cx, float cy, float r, Rgbf c, float strength, Blend mode) {
    // At three radii the falloff is exp(-9), about 0.00012, so at strength 1 the box ends close to
    // where the 1e-4 cut-off below takes over.
    const float reach = r * 3;
    const int x0 = std::max(0, int(cx - reach)), x1 = std::min(w_, int(cx + reach) + 1);
    const int y0 = std::max(0, int(cy - reach)), y1 = std::min(h_, int(cy + reach) + 1);
    if (x0 >= x1 || y0 >= y1) return;
    const float inv = 1.f / (r * r);
    // Rows are counted from 0 within the box, hence y0 + rr. Each call writes only to its own row,
    // so the rows do not depend on one another.
    forEachRow(y1 - y0, [&](int rr) {
        const int y = y0 + rr;
        for (int x = x0; x < x1; ++x) {
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            const float k = std::exp(-(dx * dx + dy * dy) * inv) * strength;
            if (k < 1e-4f) continue;
            // Add may go above 1 for an overexposed core. The other modes blend towards a target
            // and would overshoot it, so their weight is capped.
            compose(x, y, c, mode == Blend::Add ? k : std::min(k, 1.f), mode);
        }
    });
}

Image Canvas::toImage() const {
    Image img(w_, h_);
    if (alpha_) img.ensureAlpha();
    forEachRow(h_, [&](int y) {
        uint8_t* row = img.row(y);
        const float* p = &px_[size_t(y) * w_ * 4];
        for (int x = 0; x < w_; ++x, p += 4) {
            // Image rows hold blue first while the canvas holds red first, so the order is
            // reversed. Adding 0.5 rounds to nearest: 0.5 becomes 128.
            row[3 * x] = uint8_t(clamp01(p[2]) * 255.f + 0.5f);
            row[3 * x + 1] = uint8_t(clamp01(p[1]) * 255.f + 0.5f);
            row[3 * x + 2] = uint8_t(clamp01(p[0]) * 255.f + 0.5f);
        }
        if (alpha_) {
            uint8_t* a = img.alphaRow(y);
            // The colour loop has moved p to the end of the row, so it is set back to the start
            // for the alpha pass.
            p = &px_[size_t(y) * w_ * 4];
            for (int x = 0; x < w_; ++x, p += 4) a[x] = uint8_t(clamp01(p[3]) * 255.f + 0.5f);
        }
    });
    return img;
}

}  // namespace vx::datagen
