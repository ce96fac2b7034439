// Frame-generator pieces, shape masks and clip art.
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "library.h"
#include "ornaments.h"

namespace vx::datagen {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A moulding piece: the profile runs across the rows (row 0 = outer edge), an ornament repeats
// along the columns with a period that divides the side, so pieces tile seamlessly.
Canvas piece(int n) {
    // Every ornament period has to divide this side: beads 16, leaves 24, flutes 12, rope 16 and
    // grain 48 pixels. Another size must be a multiple of 16 and 24, as beads and leaves are
    // measured in pixels.
    const int s = 96;
    // dark and light are the two ends of the shading ramp, ornament selects the case in the switch
    // below, and gloss scales the highlight.
    struct Style {
        Rgbf dark, light;
        int ornament;  // 0 none, 1 beads, 2 flutes, 3 leaves, 4 rope, 5 grain
        float gloss;
    };
    // The order must match the names in makePieces, which are looked up by the same n % 12.
    static const Style styles[] = {
        {c255(120, 80, 20), c255(250, 215, 110), 1, 0.9f},  {c255(110, 70, 35), c255(190, 130, 75), 5, 0.3f},
        {c255(90, 95, 105), c255(235, 238, 245), 2, 1.f},    {c255(100, 60, 25), c255(220, 160, 80), 3, 0.6f},
        {c255(60, 20, 20), c255(170, 50, 50), 0, 0.5f},      {c255(20, 40, 90), c255(80, 120, 200), 4, 0.5f},
        {c255(20, 20, 20), c255(90, 90, 90), 2, 0.8f},       {c255(150, 140, 120), c255(250, 245, 230), 3, 0.4f},
        {c255(30, 80, 40), c255(90, 170, 100), 1, 0.5f},     {c255(130, 60, 20), c255(235, 140, 60), 4, 0.7f},
        {c255(90, 50, 25), c255(160, 100, 55), 5, 0.2f},     {c255(140, 110, 40), c255(255, 235, 150), 2, 1.f},
    };
    // For n = 13 this takes style 1, and the division below gives variant 1: the walnut colours
    // with the second profile.
    const Style& st = styles[n % 12];
    const int variant = n / 12;  // a second profile family for the second dozen
    Canvas c(s, s);
    c.shade([&](float x, float y, Rgbf) {
        const float t = y / s;  // 0 outer edge .. 1 inner edge
        // Profile height: a raised outer lip, a cove, a bead, a flat and an inner step.
        float h = variant ? 0.6f + 0.4f * std::sin(t * kPi * 2.5f) : 0.5f + 0.5f * std::cos(t * kPi * 3.f);
        // Lowers the profile by 0.3 near the inner edge, between t = 0.82 and 0.9, which forms the
        // inner step.
        h -= 0.3f * smoothstep(0.82f, 0.9f, t);
        // The slope of the profile gives the light: rising surfaces face the top-left lamp.
        const float dt = 1.f / s;
        // The same profile one row further in. Both the formula and the step below must stay
        // identical to those for h, or the difference would no longer be a slope.
        float h2 = variant ? 0.6f + 0.4f * std::sin((t + dt) * kPi * 2.5f) : 0.5f + 0.5f * std::cos((t + dt) * kPi * 3.f);
        h2 -= 0.3f * smoothstep(0.82f, 0.9f, t + dt);
        // Positive where the height falls towards the inner edge, which brightens the pixel.
        // Multiplying by s cancels the one-row distance dt, so the strength does not depend on the
        // picture size.
        float slope = (h - h2) * s * 0.25f;
        float orn = 0;
        // A window over the middle of the moulding: 1 from t = 0.42 to 0.62 and 0 outside 0.35 to
        // 0.69. It keeps flutes and rope off the lip and the inner step.
        const float zone = smoothstep(0.35f, 0.42f, t) * (1 - smoothstep(0.62f, 0.69f, t));
        // Ornament 0 has no case, so orn stays 0 and only the profile shapes the light.
        switch (st.ornament) {
            case 1: {  // beads
                // Puts a centre in the middle of each 16-pixel cell, which makes six beads along
                // the side. With a radius of 7 no bead reaches its cell border, so none is cut
                // where pieces meet.
                const float cx = std::fmod(x, 16.f) - 8, cy = (t - 0.52f) * s;
                const float r = std::hypot(cx, cy);
                if (r < 7) {
                    // The height of a half sphere, 1 in the centre and 0 at the rim. The test on r
                    // also keeps the root from going negative.
                    orn = std::sqrt(1 - r * r / 49);
                    // Offsets up and to the left are negative, so they raise the slope and light
                    // that side of the bead.
                    slope += -cy / 7 * 0.8f - cx / 14;
                }
                break;
            }
            case 2: orn = zone * (0.5f + 0.5f * std::cos(x / s * 2 * kPi * 8)); slope += zone * std::sin(x / s * 2 * kPi * 8) * 0.5f; break;
            case 3: {
                // Four leaves of 24 pixels. At a cell border u - 0.5 is 0.5 in size, and times 2.2
                // that is 1.1, so the leaf has already fallen to 0 and leaves no seam.
                const float u = std::fmod(x, 24.f) / 24.f, v = (t - 0.52f) * 4;
                const float leaf = std::max(0.f, 1 - std::hypot((u - 0.5f) * 2.2f, v * 1.3f + (u - 0.5f)));
                orn = leaf;
                slope += leaf * (0.5f - u);
                break;
            }
            // Adding 1.5 times y to x slants the strands. The cosine is the matching slope of the
            // sine, so each strand is lit on one side.
            case 4: orn = zone * (0.5f + 0.5f * std::sin((x + y * 1.5f) / s * 2 * kPi * 6)); slope += zone * 0.4f * std::cos((x + y * 1.5f) / s * 2 * kPi * 6); break;
            case 5: orn = 0.15f * std::sin(y * 0.9f + 3 * std::sin(x / s * 2 * kPi * 2)); break;
        }
        const float light = clamp01(0.5f + 0.5f * h + 0.25f * orn + 0.35f * slope);
        Rgbf col = mix(st.dark, st.light, light);
        // The power narrows the highlight to steep places: a slope of 1 gives 1, 0.5 gives about
        // 0.05 and a flat surface almost nothing. The clamp matters because a negative base would
        // also turn bright under an even power.
        const float specular = std::pow(clamp01(slope * 0.8f + 0.2f), 6.f) * st.gloss;
        col = col + grey(specular * 0.5f);
        col = col * (0.95f + 0.05f * fbm(x / 3, y / 3, 50 + n, 2));
        // The highlight is added after mixing and can push a channel past 1, so the channels are
        // clamped last.
        return Rgbf{clamp01(col.r), clamp01(col.g), clamp01(col.b)};
    });
    return c;
}

// Shape masks: white keeps the photo, black gives way to paper.
Canvas shapeMask(int n) {
    const int w = 800, h = 800;
    Canvas c(w, h);
    // Each case stores one signed distance, negative inside the shape, and the shared pass at the
    // end turns it into grey. min joins shapes, max with a negated distance cuts one out, and
    // noise added to the distance roughens the edge.
    std::function<float(float, float)> sdf;
    // The width of the edge. 1.5 only smooths the pixels; cases that want a visible fade, such as
    // the soft vignette with 160, raise it.
    float soft = 1.5f;
    const float cx = 400, cy = 400;
    switch (n) {
        case 0: sdf = [=](float x, float y) { return sdEllipse(x, y, cx, cy, 340, 380); }; break;
        case 1: sdf = [=](float x, float y) { return sdHeart(x, y, cx, cy + 20, 340); }; break;
        case 2: sdf = [=](float x, float y) { return sdStar(x, y, cx, cy + 20, 390, 170, 5); }; break;
        case 3: sdf = [=](float x, float y) { return sdEllipse(x, y, cx, cy, 300, 340); }; soft = 160; break;  // soft vignette
        case 4: sdf = [=](float x, float y) { return sdBox(x, y, cx, cy, 330, 330) + (fbm(x / 14, y / 14, 61, 4) - 0.5f) * 50; }; break;  // torn paper
        case 5: sdf = [=](float x, float y) {  // brush stroke
                    // The centre line of the stroke swings 40 pixels up and down across the width.
                    const float wave = 40 * std::sin(x / 90);
                    // The half height varies between 115 and 230 pixels along the stroke. The
                    // noise changes much faster across x than down y. Beyond 330 pixels from the
                    // centre each pixel adds 3 to the distance, which quickly tapers the ends.
                    return std::fabs(y - cy - wave) - 230 * (0.75f + 0.25f * std::sin(x / 200)) + (fbm(x / 6, y / 40, 62, 3) - 0.5f) * 70 +
                           std::max(0.f, std::fabs(x - cx) - 330) * 3;
                };
            break;
        case 6: sdf = [=](float x, float y) { return sdCircle(x, y, cx, cy, 370); }; break;
        case 7: sdf = [=](float x, float y) { return sdBox(x, y, cx, cy, 340, 340, 80); }; break;
        case 8: sdf = [=](float x, float y) {  // cloud
                    float d = sdBox(x, y, cx, cy + 90, 280, 110, 100);
                    // Taking the smallest distance merges the three puffs with the flat box below
                    // them into one outline without inner edges.
                    for (auto [ox, oy, r] : {std::tuple{-170.f, 20.f, 140.f}, {0.f, -60.f, 200.f}, {170.f, 0.f, 150.f}}) d = std::min(d, sdCircle(x, y, cx + ox, cy + oy, r));
                    return d;
                };
            break;
        case 9: sdf = [=](float x, float y) { return sdPolygon(x, y, cx, cy, 390, 4); }; break;  // diamond
        case 10: sdf = [=](float x, float y) { return sdPolygon(x, y, cx, cy, 380, 6, kPi / 6); }; break;
        case 11: sdf = [=](float x, float y) {  // flower
                     const float a = std::atan2(y - cy, x - cx);
                     // The radius runs between 200 and 360 pixels with six petals. The factor 6
                     // must stay a whole number, or the outline would break on the left, where
                     // atan2 jumps from pi to -pi.
                     return std::hypot(x - cx, y - cy) - (280 + 80 * std::cos(6 * a));
                 };
            break;
        case 12: sdf = [=](float x, float y) {  // ink splatter
                     const float a = std::atan2(y - cy, x - cx);
                     // The angle times 3 lies between about -9.4 and 9.4, so adding 10 keeps the
                     // noise coordinate positive all the way round.
                     return std::hypot(x - cx, y - cy) - (300 + 60 * (fbm(a * 3 + 10, 0.5f, 63, 4) - 0.5f) * 4);
                 };
            break;
        case 13: sdf = [=](float x, float y) { return sdBox(x, y, cx, cy, 330, 330) + 60 * (fbm(x / 60, y / 60, 64, 5) - 0.5f); }; soft = 40; break;  // film burn
        case 14: sdf = [=](float x, float y) { return sdEllipse(x, y, cx, cy, 380, 260); }; soft = 90; break;
        default: sdf = [=](float x, float y) {  // butterfly
                     // Taking the absolute x distance mirrors the picture, so one upper and one
                     // lower wing describe all four.
                     const float dx = std::fabs(x - cx), dy = y - cy;
                     return std::min(sdEllipse(dx, dy, 170, -120, 190, 220), sdEllipse(dx, dy, 150, 170, 140, 160));
                 };
    }
    c.shade([&](float x, float y, Rgbf) { return grey(coverage(sdf(x, y), soft)); });
    return c;
}

// Clip art with alpha.
Canvas clip(int n) {
    const int s = 400;
    Canvas c(s, s, grey(1.f), true, 0.f);
    const float m = s / 2.f;
    static const Rgbf cols[] = {c255(230, 50, 80), c255(250, 200, 40), c255(80, 170, 240), c255(120, 200, 90), c255(200, 100, 230), c255(250, 140, 60)};
    // Only the arrow reads this, and 13 % 6 picks the second colour. The other cases name their
    // own, and the confetti goes through cols itself.
    const Rgbf col = cols[n % 6];
    // Later paint covers earlier paint, so the order inside a case matters. The case numbers must
    // match the clips names in makeShapes.
    switch (n) {
        case 0: paintHeart(c, m, m, 160, c255(225, 40, 70)); break;
        case 1: paintStar(c, m, m + 10, 180, c255(250, 205, 50)); break;
        case 2: paintFlower(c, m, m, 170, c255(245, 130, 170), c255(250, 210, 70), 5); break;
        case 3: paintBalloon(c, m, m - 70, 110, c255(230, 50, 60)); break;
        case 4: {  // speech bubble
            auto sdf = [=](float x, float y) { return std::min(sdEllipse(x, y, m, m - 30, 175, 125), sdPolygon(x, y, m - 80, m + 110, 45, 3, 0.4f)); };
            // Taking 6 off the distance grows the bubble by 6 pixels. This dark copy goes first,
            // and the white one on top leaves just its rim as an outline.
            c.paint([&](float x, float y) { return sdf(x, y) - 6; }, grey(0.15f), 0, 0, s, s);
            c.paint(sdf, grey(1.f), 0, 0, s, s);
            break;
        }
        case 5: {  // ribbon bow
            paintShaded(c, [=](float x, float y) { return sdEllipse(std::fabs(x - m), y, 95, m, 90, 60); }, c255(220, 40, 60), 0, 0, s, s);
            // The distance to a line less 22 gives a round-ended band 44 pixels wide. The absolute
            // x distance draws both tails at once, and the knot painted last hides where they meet
            // the loops.
            paintShaded(c, [=](float x, float y) { return sdSegment(std::fabs(x - m), y, 30, m + 20, 110, m + 150) - 22; }, c255(200, 30, 50), 0, 0, s, s);
            paintShaded(c, [=](float x, float y) { return sdCircle(x, y, m, m, 38); }, c255(240, 70, 90), 0, 0, s, s);
            break;
        }
        case 6: {  // butterfly
            for (float sgn : {-1.f, 1.f}) {
                paintShaded(c, [=](float x, float y) { return sdEllipse((x - m) * sgn, y, 85, m - 60, 95, 110); }, c255(90, 150, 240), 0, 0, s, s);
                paintShaded(c, [=](float x, float y) { return sdEllipse((x - m) * sgn, y, 70, m + 80, 70, 75); }, c255(250, 170, 50), 0, 0, s, s);
            }
            // The body is painted after the wings so that it covers the line where the left and
            // right halves meet.
            paintShaded(c, [=](float x, float y) { return sdEllipse(x, y, m, m, 14, 120); }, grey(0.2f), 0, 0, s, s);
            break;
        }
        case 7: paintSnowflake(c, m, m, 180, c255(150, 200, 250)); break;
        case 8: {  // sun
            c.paint([=](float x, float y) { return sdStar(x, y, m, m, 190, 130, 12); }, c255(255, 170, 30), 0, 0, s, s);
            paintShaded(c, [=](float x, float y) { return sdCircle(x, y, m, m, 115); }, c255(255, 215, 60), 0, 0, s, s);
            break;
        }
        // A crescent: the inside of the first circle without the part covered by the second, as
        // the negated distance cuts that part away.
        case 9: paintShaded(c, [=](float x, float y) { return std::max(sdCircle(x, y, m, m, 170), -sdCircle(x, y, m + 80, m - 50, 150)); }, c255(250, 230, 140), 0, 0, s, s); break;
        case 10: paintLeaf(c, m, m, 170, kPi / 4, c255(80, 170, 70)); break;
        case 11: {  // gift box
            paintShaded(c, [=](float x, float y) { return sdBox(x, y, m, m + 50, 140, 120, 8); }, c255(70, 140, 230), 0, 0, s, s);
            paintShaded(c, [=](float x, float y) { return sdBox(x, y, m, m - 85, 160, 30, 6); }, c255(90, 160, 245), 0, 0, s, s);
            // The ribbon is painted over box and lid, so it must come after them. Its upright band
            // ends on row 370, level with the bottom of the box.
            c.paint([=](float x, float y) { return std::min(sdBox(x, y, m, m + 20, 22, 150), sdBox(x, y, m, m - 85, 160, 12)); }, c255(240, 60, 70), 0, 0, s, s);
            for (float sgn : {-1.f, 1.f}) paintShaded(c, [=](float x, float y) { return sdEllipse(x, y, m + sgn * 45, m - 140, 50, 30); }, c255(230, 50, 60), 0, 0, s, s);
            break;
        }
        case 12: {  // crown
            paintShaded(c, [=](float x, float y) {
                const float base = sdBox(x, y, m, m + 90, 160, 40, 6);
                const float spikes = std::min({sdPolygon(x, y, m - 120, m - 10, 70, 3), sdPolygon(x, y, m, m - 40, 90, 3), sdPolygon(x, y, m + 120, m - 10, 70, 3)});
                // Cuts the three triangles off below row 300. That lies inside the base, which
                // spans rows 250 to 330, so the cut does not show.
                return std::min(base, std::max(spikes, y - (m + 100)));
            }, c255(250, 200, 50), 0, 0, s, s);
            for (float dx : {-100.f, 0.f, 100.f}) paintShaded(c, [=](float x, float y) { return sdCircle(x, y, m + dx, m + 90, 16); }, c255(220, 40, 70), 0, 0, s, s);
            break;
        }
        case 13: paintShaded(c, [=](float x, float y) { return std::min(sdSegment(x, y, 70, m, 260, m) - 30, sdPolygon(x, y, 290, m, 90, 3, kPi / 2)); }, col, 0, 0, s, s); break;  // arrow
        case 14: {  // cloud
            paintShaded(c, [=](float x, float y) {
                float d = sdBox(x, y, m, m + 50, 150, 55, 55);
                for (auto [ox, oy, r] : {std::tuple{-80.f, 10.f, 80.f}, {20.f, -40.f, 110.f}, {110.f, 10.f, 75.f}}) d = std::min(d, sdCircle(x, y, m + ox, m + oy, r));
                return d;
            }, c255(215, 230, 250), 0, 0, s, s);
            break;
        }
        case 15: {  // music note
            paintShaded(c, [=](float x, float y) {
                return std::min({sdEllipse(x, y, m - 50, m + 110, 62, 46), sdBox(x, y, m + 5, m - 20, 12, 140), sdBox(x, y, m + 55, m - 140, 60, 18)});
            }, grey(0.15f), 0, 0, s, s);
            break;
        }
        case 16: {  // four-leaf clover
            // Quarter turns put the four hearts 70 pixels to the right, below, left and above the
            // centre.
            for (int k = 0; k < 4; ++k) paintHeart(c, m + std::cos(k * kPi / 2) * 70, m + std::sin(k * kPi / 2) * 70, 70, c255(70, 170, 80));
            break;
        }
        case 17: paintShaded(c, [=](float x, float y) { return std::max(sdPolygon(x, y, m, m + 20, 170, 6), y - (m + 110)); }, c255(120, 200, 250), 0, 0, s, s, 1.f, 30.f); break;  // gem
        case 18: {  // sparkle
            paintStar(c, m, m, 180, c255(255, 240, 150), 4);
            paintStar(c, m + 120, m - 120, 50, c255(255, 250, 200), 4);
            break;
        }
        case 19: {  // rainbow
            static const Rgbf bands[] = {c255(230, 50, 50), c255(250, 150, 40), c255(250, 230, 60), c255(80, 190, 80), c255(60, 120, 230), c255(140, 70, 200)};
            for (int k = 0; k < 6; ++k) {
                // Each band is 22 pixels wide and r is its outer edge: the first covers radii 158
                // to 180, the second 136 to 158. The step here and the two 11s below have to
                // change together, or gaps or overlaps appear.
                const float r = 180 - k * 22;
                c.paint([=](float x, float y) { return std::max(std::fabs(sdCircle(x, y, m, m + 90, r - 11)) - 11, y - (m + 90)); }, bands[k], 0, 0, s, s);
            }
            break;
        }
        case 20: {  // candy
            paintShaded(c, [=](float x, float y) { return sdCircle(x, y, m, m, 100); }, c255(240, 80, 140), 0, 0, s, s);
            for (float sgn : {-1.f, 1.f}) paintShaded(c, [=](float x, float y) { return sdPolygon(x, y, m + sgn * 150, m, 70, 3, sgn * kPi / 2); }, c255(250, 150, 190), 0, 0, s, s);
            break;
        }
        case 21: {  // bell
            paintShaded(c, [=](float x, float y) {
                // The ellipse is cut off at row 300, and the rim box centred on that row hides the
                // straight cut.
                return std::min(std::max(sdEllipse(x, y, m, m, 120, 160), y - (m + 100)), sdBox(x, y, m, m + 100, 150, 18, 10));
            }, c255(245, 195, 60), 0, 0, s, s);
            paintShaded(c, [=](float x, float y) { return sdCircle(x, y, m, m + 135, 28); }, c255(220, 160, 40), 0, 0, s, s);
            break;
        }
        case 22: {  // rose
            // Radii run 170, 125, 80. The largest goes first because each smaller flower is
            // painted over it, and the colour lightens from dark red to pink towards the centre.
            for (int k = 0; k < 3; ++k) paintFlower(c, m, m, 170 - k * 45, mix(c255(200, 30, 60), c255(250, 110, 130), k / 2.f), c255(160, 20, 50), 6 - k, 1.f);
            break;
        }
        case 23: {  // confetti
            // A fixed seed scatters the pieces the same way on each run.
            Rng rng(23);
            for (int k = 0; k < 40; ++k) {
                const float x = rng.range(40, 360), y = rng.range(40, 360), a = rng.range(0, kPi);
                c.paint([=](float px, float py) {
                    // Turns the pixel's offset back by the angle a into the piece's own axes, so a
                    // plain upright box can describe a tilted piece.
                    const float u = (px - x) * std::cos(a) + (py - y) * std::sin(a), v = -(px - x) * std::sin(a) + (py - y) * std::cos(a);
                    // The half sizes 14 and 6 give a half diagonal of about 15.2, so the painted
                    // area of 18 pixels around the centre holds the piece at any angle. Larger
                    // pieces need a larger area.
                    return sdBox(u, v, 0, 0, 14, 6, 2);
                }, cols[k % 6], x - 18, y - 18, x + 18, y + 18);
            }
            break;
        }
        case 24: {  // moon and stars
            paintShaded(c, [=](float x, float y) { return std::max(sdCircle(x, y, m - 30, m, 150), -sdCircle(x, y, m + 40, m - 40, 130)); }, c255(250, 225, 120), 0, 0, s, s);
            paintStar(c, m + 120, m + 60, 40, c255(250, 235, 150));
            paintStar(c, m + 80, m - 120, 28, c255(250, 235, 150));
            break;
        }
        // Number 25 arrives here, and so would any number without a case. The second heart is
        // painted over the first.
        default: {  // double heart
            paintHeart(c, m - 50, m + 20, 110, c255(240, 120, 160));
            paintHeart(c, m + 60, m - 20, 110, c255(220, 40, 80));
        }
    }
    return c;
}

}  // namespace

void makePieces(Jobs& jobs) {
    static const char* names[] = {"gilded_beads", "walnut", "silver_flutes", "golden_leaves", "red_lacquer", "blue_rope",
                                  "black_flutes", "ivory_leaves", "green_beads", "copper_rope", "oak", "brass_flutes"};
    // Two rounds through the 12 styles, so the count must stay at twice the number of names.
    for (int n = 0; n < 24; ++n) {
        char buf[80];
        // Numbers start at 1 with two digits, so names sort in order: n = 12 gives
        // SFrames/13_gilded_beads_wide.bmp.
        std::snprintf(buf, sizeof buf, "SFrames/%02d_%s%s.bmp", n + 1, names[n % 12], n >= 12 ? "_wide" : "");
        // The path is copied into a string the job owns, because buf is gone after each turn of
        // the loop.
        jobs.push_back([rel = std::string(buf), n](Library& l) { l.write(rel, piece(n)); });
    }
}

void makeShapes(Jobs& jobs) {
    // The order must follow the cases in shapeMask; the last name belongs to its default case.
    static const char* masks[] = {"oval", "heart", "star", "soft_vignette", "torn_paper", "brush_stroke", "circle", "rounded",
                                  "cloud", "diamond", "hexagon", "flower", "splatter", "film_burn", "soft_oval", "butterfly"};
    for (int n = 0; n < 16; ++n) {
        char buf[80];
        // The formats alternate: n = 0 gives Masks/01_oval.jpg and n = 1 gives Masks/02_heart.png.
        // Moving a mask to another place can therefore change its file type too.
        std::snprintf(buf, sizeof buf, "Masks/%02d_%s.%s", n + 1, masks[n], n % 2 ? "png" : "jpg");
        jobs.push_back([rel = std::string(buf), n](Library& l) { l.write(rel, shapeMask(n)); });
    }
    static const char* clips[] = {"heart", "star", "flower", "balloon", "speech_bubble", "ribbon", "butterfly", "snowflake", "sun",
                                  "moon", "leaf", "gift", "crown", "arrow", "cloud", "music_note", "clover", "gem", "sparkle",
                                  "rainbow", "candy", "bell", "rose", "confetti", "night", "two_hearts"};
    // Must equal the number of names above: a larger count would read past the end of clips, and a
    // smaller one would drop the last pictures.
    for (int n = 0; n < 26; ++n) {
        char buf[80];
        std::snprintf(buf, sizeof buf, "Decor/%02d_%s.png", n + 1, clips[n]);
        jobs.push_back([rel = std::string(buf), n](Library& l) { l.write(rel, clip(n)); });
    }
}

}  // namespace vx::datagen
