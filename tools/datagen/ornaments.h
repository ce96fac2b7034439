/*
 * Declares the motif painters and defines the shaded fill they share. The fill probes the caller's
 * distance function around each pixel to find which way the rim faces, then brightens or darkens
 * the base colour before Canvas::paint blends it. It calls the function five more times per
 * covered pixel, so costly shapes are slow.
 */
#pragma once
// Small decorative motifs shared by templates, cards and clip art.
#include "canvas.h"

namespace vx::datagen {

/// Shaded fill: `base` lit from the top left, given the shape's distance function.
template <class Sdf>
void paintShaded(Canvas& c, Sdf sdf, Rgbf base, float x0, float y0, float x1, float y1, float opacity = 1.f, float bevel = 6.f) {
    c.paint(
        sdf,
        [&](float x, float y) {
            const float d = sdf(x, y);
            const float nx = sdf(x + 1, y) - sdf(x - 1, y), ny = sdf(x, y + 1) - sdf(x, y - 1);
            // The floor prevents a division by zero where the distance is flat, as at a shape's
            // centre.
            const float len = std::max(1e-4f, std::hypot(nx, ny));
            const float edge = clamp01(1 + d / bevel);  // 1 at the rim, 0 deeper inside
            // A rim facing the top left gives about 1, the opposite rim about -1, so k runs from
            // 0.65 to 1.35.
            const float light = (-nx - ny) / (len * 1.414f);
            const float k = 1 + 0.35f * light * edge;
            // Adds 0.1 at the top of the box, fading to nothing at its bottom.
            const float sheen = 0.1f * clamp01(1 - (y - y0) / std::max(1.f, y1 - y0));
            return Rgbf{clamp01(base.r * k + sheen), clamp01(base.g * k + sheen), clamp01(base.b * k + sheen)};
        },
        x0, y0, x1, y1, opacity);
}

void paintHeart(Canvas& c, float cx, float cy, float r, Rgbf col, float opacity = 1.f);
void paintStar(Canvas& c, float cx, float cy, float r, Rgbf col, int points = 5, float opacity = 1.f, float rot = 0);
void paintSnowflake(Canvas& c, float cx, float cy, float r, Rgbf col, float opacity = 1.f);
void paintBalloon(Canvas& c, float cx, float cy, float r, Rgbf col, float opacity = 1.f);
void paintFlower(Canvas& c, float cx, float cy, float r, Rgbf petal, Rgbf centre, int petals = 5, float opacity = 1.f);
void paintLeaf(Canvas& c, float cx, float cy, float r, float angle, Rgbf col, float opacity = 1.f);

}  // namespace vx::datagen
