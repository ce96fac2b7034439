/*
 * Paints small motifs onto a canvas by describing each one as a signed distance function and
 * filling it inside a bounding box. Most go through paintShaded, which adds the lit rim; the
 * snowflake and the balloon string are flat fills. Sizes scale with r, and the boxes must enclose
 * the whole shape because nothing outside them is painted. Motifs made of several parts rely on
 * paint order, later parts covering earlier ones.
 */
#include "ornaments.h"

#include <cmath>
#include <numbers>

namespace vx::datagen {

void paintHeart(Canvas& c, float cx, float cy, float r, Rgbf col, float opacity) {
    paintShaded(c, [=](float x, float y) { return sdHeart(x, y, cx, cy, r); }, col, cx - 1.4f * r, cy - 1.4f * r, cx + 1.4f * r,
                cy + 1.4f * r, opacity, r * 0.4f);
}

void paintStar(Canvas& c, float cx, float cy, float r, Rgbf col, int points, float opacity, float rot) {
    // The inner radius of 0.45 r sets how deep the notches are; the two extra pixels in the box
    // leave room for the soft edge.
    paintShaded(c, [=](float x, float y) { return sdStar(x, y, cx, cy, r, r * 0.45f, points, rot); }, col, cx - r - 2, cy - r - 2,
                cx + r + 2, cy + r + 2, opacity, r * 0.3f);
}

// Each of the six arms is a spoke with two pairs of twigs at 45 degrees. The smallest distance to
// any of these 30 segments joins them into one shape, so overlaps are not painted twice.
void paintSnowflake(Canvas& c, float cx, float cy, float r, Rgbf col, float opacity) {
    const float pi = std::numbers::pi_v<float>;
    auto sdf = [=](float x, float y) {
        float d = 1e9f;
        for (int k = 0; k < 6; ++k) {
            const float a = k * pi / 3, dx = std::sin(a), dy = -std::cos(a);
            d = std::min(d, sdSegment(x, y, cx, cy, cx + dx * r, cy + dy * r));
            for (float t : {0.45f, 0.7f}) {
                // Twigs shorten outward: 0.182 r long at 0.45 of the spoke, 0.112 r at 0.7.
                const float bx = cx + dx * r * t, by = cy + dy * r * t, br = r * 0.28f * (1.1f - t);
                for (float s : {-1.f, 1.f}) {
                    const float b = a + s * pi / 4;
                    d = std::min(d, sdSegment(x, y, bx, by, bx + std::sin(b) * br, by - std::cos(b) * br));
                }
            }
        }
        // Half the line width, held at 1 pixel or more so that small flakes stay visible; 0.06 r
        // takes over above r of about 17.
        return d - std::max(1.f, r * 0.06f);
    };
    c.paint(sdf, col, cx - r - 3, cy - r - 3, cx + r + 3, cy + r + 3, opacity, 1.2f);
}

void paintBalloon(Canvas& c, float cx, float cy, float r, Rgbf col, float opacity) {
    // The string goes first so that the body and its knot cover the upper end.
    c.paint([=](float x, float y) { return sdSegment(x, y, cx, cy + r * 1.2f, cx + r * 0.2f, cy + r * 3.f) - 1.f; }, grey(0.35f),
            cx - 3, cy + r, cx + r * 0.2f + 3, cy + r * 3 + 3, opacity);
    paintShaded(c, [=](float x, float y) { return std::min(sdEllipse(x, y, cx, cy, r, r * 1.2f), sdPolygon(x, y, cx, cy + r * 1.22f, r * 0.15f, 3)); },
                col, cx - r - 2, cy - r * 1.3f, cx + r + 2, cy + r * 1.5f, opacity, r * 0.6f);
    c.glow(cx - r * 0.35f, cy - r * 0.45f, r * 0.18f, grey(0.8f), 0.8f * opacity, Blend::Screen);
}

void paintFlower(Canvas& c, float cx, float cy, float r, Rgbf petal, Rgbf centre, int petals, float opacity) {
    const float pi = std::numbers::pi_v<float>;
    for (int k = 0; k < petals; ++k) {
        const float a = k * 2 * pi / petals;
        const float px = cx + std::sin(a) * r * 0.55f, py = cy - std::cos(a) * r * 0.55f;
        auto sdf = [=](float x, float y) {
            // A petal: an ellipse along its ray.
            const float dx = x - px, dy = y - py;
            // Turns the offset into the petal's own frame, u along the ray and v across it. The
            // centre sits at 0.55 r and the half length is 0.45 r, so a petal spans 0.1 r to r.
            const float u = dx * std::sin(a) - dy * std::cos(a), v = dx * std::cos(a) + dy * std::sin(a);
            return sdEllipse(u, v, 0, 0, r * 0.45f, r * 0.26f);
        };
        paintShaded(c, sdf, petal, px - r * 0.5f, py - r * 0.5f, px + r * 0.5f, py + r * 0.5f, opacity, r * 0.2f);
    }
    // Painted last to hide the inner petal ends, which start at 0.1 r.
    paintShaded(c, [=](float x, float y) { return sdCircle(x, y, cx, cy, r * 0.22f); }, centre, cx - r * 0.3f, cy - r * 0.3f, cx + r * 0.3f,
                cy + r * 0.3f, opacity, r * 0.1f);
}

// The circles of radius r sit 0.6 r to either side of the long axis. Their overlap is 0.8 r wide
// on each side of the centre; the tips lie at 0.8 r along the axis, the flanks at 0.4 r across it.
void paintLeaf(Canvas& c, float cx, float cy, float r, float angle, Rgbf col, float opacity) {
    auto sdf = [=](float x, float y) {
        const float dx = x - cx, dy = y - cy;
        const float u = dx * std::cos(angle) + dy * std::sin(angle), v = -dx * std::sin(angle) + dy * std::cos(angle);
        // Two circle arcs intersected make a leaf.
        return std::max(sdCircle(u, v, 0, r * 0.6f, r), sdCircle(u, v, 0, -r * 0.6f, r));
    };
    paintShaded(c, sdf, col, cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2, opacity, r * 0.3f);
}

}  // namespace vx::datagen
