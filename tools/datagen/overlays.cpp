// Overlay pictures for the lighting, night, star, gradient, weather, old-photo and texture
// effects. What each kind must carry is fixed by how its effect reads it:
//   Night: red around the neutral 180 (darker darkens, brighter lightens);
//   Lights, SpecLights: red is light to add, black adds nothing;
//   Spot, Stars: offsets around 180 in all channels, the effect crossing green and blue;
//   Gradients, ColorLights: colour fields the photo takes over;
//   Atmos, FireLight: colour on black, screen-blended;
//   Ancient: light centre, dark worn edges, scratches, stains (red channel);
//   Textures: surface relief around the neutral value of the picture number (red channel).
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "library.h"

namespace vx::datagen {
namespace {

// The painters below place things as shares of this size, but radii and line widths are in pixels,
// so a new size would change the look.
constexpr int kW = 1600, kH = 1200;
constexpr float kPi = std::numbers::pi_v<float>;

// Full brightness near the centre, falling to 1 - strength in the corners: there the scaled
// distance is 0.707 * 1.3 = 0.92, past the upper edge of 0.75. At strength 0.25 a corner keeps
// 0.75.
float vignette(float x, float y, float strength) {
    const float dx = x / kW - 0.5f, dy = y / kH - 0.5f;
    return 1 - strength * smoothstep(0.2f, 0.75f, std::sqrt(dx * dx + dy * dy) * 1.3f);
}

// ---- Night -------------------------------------------------------------------------------------
Canvas night(int n) {
    // All random choices in the picture come from this one sequence, so adding or removing a draw
    // shifts everything placed after it.
    Rng rng(1000 + n);
    const float sky = 0.58f + 0.05f * (n % 5);  // sky value at the top, as a share of the neutral
    Canvas c(kW, kH);
    // Field in "value" units: 180/255 is neutral. Dark sky on top, a little less dark below.
    const float neutral = 180.f / 255;
    c.shade([&](float x, float y, Rgbf) {
        const float t = y / kH;
        // The top row starts at sky times neutral and the square of t keeps the dark part tall.
        // With n = 0 the value climbs from about 104 of 255 at the top to 180 at the bottom,
        // before vignette and clouds.
        float v = neutral * (sky + (1.0f - sky) * t * t);
        v *= vignette(x, y, 0.25f);
        v += (fbm(x / 260, y / 180, 77 + n, 4) - 0.5f) * 0.06f;  // clouds
        return grey(v);
    });
    // Scenes combine the blocks below: 0 is moon and stars, 1 skyline, 2 lamps, 3 moon and
    // skyline, 4 skyline and lamps, 5 lamps and stars. Block order is also paint order, so
    // buildings cover the moon.
    const int scene = n % 6;
    if (scene == 0 || scene == 3) {  // moon with halo
        const float mx = rng.range(0.2f, 0.8f) * kW, my = rng.range(0.12f, 0.3f) * kH, r = rng.range(40, 70);
        c.glow(mx, my, r * 4, grey(0.35f), 1.f, Blend::Add);
        c.paint([&](float x, float y) { return sdCircle(x, y, mx, my, r); }, grey(1.f), mx - r - 2, my - r - 2, mx + r + 2, my + r + 2, 1.f, 1.5f);
    }
    // Buildings are laid from left to right with gaps of up to 30 pixels until the right edge is
    // passed. Their grey of 0.55 is about 140 of 255, under the neutral 180, so they darken the
    // photo.
    if (scene == 1 || scene == 3 || scene == 4) {  // skyline with lit windows
        float x = 0;
        while (x < kW) {
            const float bw = rng.range(90, 220), bh = rng.range(0.2f, 0.5f) * kH;
            const float top = kH - bh;
            c.paint([&](float px, float py) { return sdBox(px, py, x + bw / 2, top + bh / 2, bw / 2, bh / 2); }, grey(0.55f),
                    x - 1, top - 1, x + bw + 1, kH, 1.f);
            // Candidate windows stand on a 30 by 34 pixel grid and about a quarter are lit. Their
            // values of 0.74 to 0.86 lie above the neutral 0.706, so they lighten the photo. The
            // loop limits keep the squares inside the walls.
            for (float wy = top + 20; wy < kH - 20; wy += 34)
                for (float wx = x + 14; wx < x + bw - 24; wx += 30)
                    if (rng.uni() < 0.25f) {
                        // Soft warm squares: on a photo they read as distant lights, not as a grid.
                        const float lum = rng.range(0.74f, 0.86f);
                        c.paint([&](float px, float py) { return sdBox(px, py, wx + 7, wy + 9, 6, 8, 3); }, grey(lum), wx - 4, wy - 4,
                                wx + 19, wy + 23, 1.f, 4.f);
                        c.glow(wx + 7, wy + 9, 26, grey(0.08f), 1.f, Blend::Add);
                    }
            x += bw + rng.range(0, 30);
        }
    }
    if (scene == 2 || scene == 4 || scene == 5) {  // street lamps with pools of light
        const int lamps = 3 + n % 3;
        // One lamp per equal slice of the width, shifted by up to 40 pixels so that the row looks
        // less regular.
        for (int i = 0; i < lamps; ++i) {
            const float lx = (i + 0.5f) * kW / lamps + rng.range(-40, 40), ly = kH * rng.range(0.45f, 0.6f);
            c.paint([&](float px, float py) { return sdSegment(px, py, lx, ly, lx, float(kH)) - 5; }, grey(0.35f), lx - 8, ly, lx + 8, kH);
            // Three glows make one lamp: a wide halo, a small bright core, and a pool of light
            // near the ground at 95% of the height.
            c.glow(lx, ly, 130, grey(0.45f), 1.f, Blend::Add);
            c.glow(lx, ly, 28, grey(0.6f), 1.f, Blend::Add);
            c.glow(lx, kH * 0.95f, 200, grey(0.18f), 1.f, Blend::Add);
        }
    }
    if (scene == 5 || scene == 0) {  // stars in the dark sky
        for (int i = 0; i < 160; ++i) {
            const float sx = rng.uni() * kW, sy = rng.uni() * kH * 0.45f;
            c.glow(sx, sy, rng.range(1.2f, 2.6f), grey(rng.range(0.5f, 0.9f)), 1.f, Blend::Add);
        }
    }
    // Display tint: moonlight blue; the effect reads the red channel only.
    c.shade([](float, float, Rgbf p) { return Rgbf{p.r, p.r * 0.92f + 0.02f, std::min(1.f, p.r * 1.12f + 0.04f)}; });
    return c;
}

// ---- Lights and SpecLights ---------------------------------------------------------------------
Rgbf warm(float v) { return {v, v * 0.88f, v * 0.66f}; }

// Light is added onto a black canvas. With n from 0 to 13 each of the seven looks except the
// paired ones serves two pictures, and n or the seed varies the details.
Canvas lights(int n) {
    Rng rng(2000 + n);
    Canvas c(kW, kH);
    switch (n % 7) {
        case 0: {  // soft spot
            const float x = rng.range(0.3f, 0.7f) * kW, y = rng.range(0.3f, 0.6f) * kH;
            c.glow(x, y, 420, warm(0.9f), 1.f, Blend::Add);
            break;
        }
        case 1: case 4: {  // beams from a top corner
            // Odd n puts the source 160 pixels beyond the left edge, even n the same distance
            // beyond the right; both are 180 pixels above the top.
            const float ox = (n % 2 ? -0.1f : 1.1f) * kW, oy = -0.15f * kH;
            for (int i = 0; i < 7; ++i) {
                // Half of pi points straight down, as y grows downward. The sign leans the beam
                // into the picture from whichever side the source is on.
                const float ang = kPi / 2 + (n % 2 ? -1 : 1) * rng.range(0.25f, 0.75f), wid = rng.range(0.02f, 0.06f), str = rng.range(0.35f, 0.8f);
                c.shade([&](float x, float y, Rgbf p) {
                    // The source lies above the top edge, so all angles fall between 0 and pi and
                    // the plain difference from ang never meets the jump of atan2.
                    const float a = std::atan2(y - oy, x - ox);
                    const float d = std::fabs(a - ang);
                    // Brightness drops to 37% after 2240 pixels, so a beam still shows at the far
                    // side.
                    const float fall = std::exp(-std::hypot(x - ox, y - oy) / (kW * 1.4f));
                    const float k = std::exp(-(d * d) / (wid * wid)) * str * fall;
                    return p + warm(k);
                });
            }
            break;
        }
        case 2: {  // sun rays from a point
            const float ox = rng.range(0.2f, 0.8f) * kW, oy = rng.range(0.1f, 0.3f) * kH;
            const float rays = float(rng.irange(9, 16));
            c.shade([&](float x, float y, Rgbf p) {
                const float a = std::atan2(y - oy, x - ox), r = std::hypot(x - ox, y - oy);
                // The sixth power narrows the rays: halfway between peak and trough the cosine
                // term is 0.5 and the band only 0.016. The noise shifts the phase by up to about 4
                // radians, which makes the spacing uneven.
                const float band = std::pow(0.5f + 0.5f * std::cos(a * rays + fbm(a * 3, 0, 9, 2) * 4), 6.f);
                // Two parts: rays that fade over 900 pixels, and a hot spot about 160 pixels wide
                // around the source.
                return p + warm(band * 0.6f * std::exp(-r / 900) + 0.9f * std::exp(-r * r / (160.f * 160.f)));
            });
            break;
        }
        case 3: case 6: {  // several soft pools
            // Gives four pools for n of 3 and 6, five for 10 and 13.
            for (int i = 0; i < 4 + n % 3; ++i)
                c.glow(rng.uni() * kW, rng.uni() * kH, rng.range(120, 300), warm(rng.range(0.4f, 0.8f)), 1.f, Blend::Add);
            break;
        }
        case 5: {  // window light: parallel slanted shafts
            c.shade([&](float x, float y, Rgbf p) {
                // Lines of equal u run down and to the left, 0.6 pixels sideways per row, and
                // about three shafts fit across the width. The smoothstep then flattens the sine
                // into bright bands with dark gaps.
                const float u = (x + y * 0.6f) / kW;
                const float shaft = smoothstep(0.6f, 0.9f, 0.5f + 0.5f * std::sin(u * 2 * kPi * 3.f + 1.3f));
                // The edges are given in reverse order, so this falls as x grows: 1 up to a tenth
                // of the width, about 0.03 at the right side.
                return p + warm(shaft * 0.7f * smoothstep(1.1f, 0.1f, x / kW));
            });
            break;
        }
    }
    return c;
}

Canvas specLights(int n) {
    Rng rng(3000 + n);
    Canvas c(kW, kH);
    const int kind = n % 7;
    if (kind == 0 || kind == 3) {  // lens flare: bright source, a chain of rings through the centre
        const float sx = rng.range(0.15f, 0.85f) * kW, sy = rng.range(0.1f, 0.4f) * kH;
        c.glow(sx, sy, 60, grey(1.f), 1.5f, Blend::Add);
        c.glow(sx, sy, 260, warm(0.5f), 1.f, Blend::Add);
        for (int i = 1; i <= 6; ++i) {
            // The factor t * 1.2 places each disc on the line from the source through the picture
            // centre, where 1 is the centre itself. It runs 0.36, 0.72, 1.08 and on to 2.16, so
            // the last four lie beyond the centre.
            const float t = i * 0.3f;
            const float fx = sx + (kW / 2.f - sx) * t * 1.2f, fy = sy + (kH / 2.f - sy) * t * 1.2f, r = rng.range(20, 90);
            c.paint([&](float x, float y) { return sdCircle(x, y, fx, fy, r); }, Rgbf{0.25f, 0.22f, 0.3f}, fx - r - 3, fy - r - 3,
                    fx + r + 3, fy + r + 3, 1.f, 6.f, Blend::Add);
        }
        // Starburst streaks.
        for (int k = 0; k < 4; ++k) {
            // Each line runs 500 pixels both ways through the source, so four lines make eight
            // rays. The 0.2 radian turn keeps them off the horizontal and vertical.
            const float a = k * kPi / 4 + 0.2f;
            const float dx = std::cos(a), dy = std::sin(a);
            c.paint([&](float x, float y) { return sdSegment(x, y, sx - dx * 500, sy - dy * 500, sx + dx * 500, sy + dy * 500) - 1.5f; },
                    grey(0.6f), sx - 502, sy - 502, sx + 502, sy + 502, 1.f, 4.f, Blend::Add);
        }
    } else if (kind == 1 || kind == 5) {  // bokeh discs
        for (int i = 0; i < 40; ++i) {
            const float x = rng.uni() * kW, y = rng.uni() * kH, r = rng.range(20, 80), v = rng.range(0.25f, 0.7f);
            // The colour callback brightens each disc from 0.75 v at the centre to v at the rim,
            // as out-of-focus highlights often look.
            c.paint([&](float px, float py) { return sdCircle(px, py, x, y, r); },
                    [&](float px, float py) { return warm(v * (0.75f + 0.25f * std::hypot(px - x, py - y) / r)); }, x - r - 3, y - r - 3,
                    x + r + 3, y + r + 3, 1.f, 3.f, Blend::Add);
        }
    } else if (kind == 2) {  // anamorphic streak
        const float y0 = rng.range(0.3f, 0.7f) * kH;
        c.shade([&](float x, float y, Rgbf p) {
            // The streak is about 10 pixels thick either way. Along x it keeps 0.4 of its strength
            // everywhere and gains the other 0.6 near the middle.
            const float d = (y - y0) / 10;
            return p + Rgbf{0.6f, 0.75f, 1.f} * (std::exp(-d * d) * (0.4f + 0.6f * std::exp(-std::pow((x - kW / 2.f) / 500, 2.f))));
        });
        c.glow(kW / 2.f, y0, 80, grey(1.f), 1.2f, Blend::Add);
    } else if (kind == 4) {  // sparkles
        for (int i = 0; i < 60; ++i) {
            const float x = rng.uni() * kW, y = rng.uni() * kH, s = rng.range(8, 30);
            c.glow(x, y, s * 0.4f, grey(1.f), 1.f, Blend::Add);
            // The smaller of the two segment distances joins them into a single cross, so the
            // middle is not added twice.
            c.paint([&](float px, float py) { return std::min(sdSegment(px, py, x - s, y, x + s, y), sdSegment(px, py, x, y - s, x, y + s)) - 0.8f; },
                    grey(0.8f), x - s - 2, y - s - 2, x + s + 2, y + s + 2, 1.f, 1.5f, Blend::Add);
        }
    } else {  // rainbow ring halo
        const float cx = rng.range(0.3f, 0.7f) * kW, cy = rng.range(0.3f, 0.6f) * kH, R = rng.range(300, 450);
        c.shade([&](float x, float y, Rgbf p) {
            // Distance from the ring in steps of 40 pixels. Red peaks at 1, green at 0 and blue at
            // -1, so red lies outside and blue inside.
            const float d = (std::hypot(x - cx, y - cy) - R) / 40;
            return p + Rgbf{std::exp(-(d - 1) * (d - 1)), std::exp(-d * d), std::exp(-(d + 1) * (d + 1))} * 0.55f;
        });
        c.glow(cx, cy, 90, grey(0.9f), 1.f, Blend::Add);
    }
    return c;
}

// ---- Spot and Stars: offsets around 180, stored with green and blue crossed ---------------------
// `want` is the offset the photo should get per channel (in 0..1 units); the stored picture puts
// the photo's green offset in its blue and the blue offset in its green.
Rgbf crossed(Rgbf want) {
    const float n = 180.f / 255;
    // An offset of {0, 0.1, 0.2} is stored as {0.706, 0.906, 0.806}: the blue 0.2 sits in green
    // and the green 0.1 in blue. A zero offset gives the neutral grey.
    return {n + want.r, n + want.b, n + want.g};
}

Canvas spot(int n) {
    Rng rng(4000 + n);
    Canvas c(kW, kH);
    const Rgbf tints[] = {{0.25f, 0.22f, 0.12f}, {0.28f, 0.28f, 0.28f}, {0.12f, 0.18f, 0.3f}, {0.3f, 0.15f, 0.2f}, {0.2f, 0.28f, 0.12f}};
    // The offset outside the spots, from -0.12 to -0.21 depending on n, so the surroundings
    // darken.
    const float dark = -0.12f - 0.03f * (n % 4);
    // Build the wanted offset field, then store it crossed.
    std::vector<std::array<float, 4>> spots;
    const int count = n < 6 ? 1 : (n < 10 ? 2 : 3);
    // Each entry holds centre x, centre y, radius and the tint index kept as a float. The braces
    // make the draws happen from left to right, so the order of the entries is part of the
    // picture.
    for (int i = 0; i < count; ++i) spots.push_back({rng.range(0.2f, 0.8f) * kW, rng.range(0.25f, 0.7f) * kH, rng.range(220, 420), float(rng.irange(0, 4))});
    c.shade([&](float x, float y, Rgbf) {
        Rgbf w{dark, dark, dark};
        for (auto& s : spots) {
            // Every third picture narrows its spots to 0.7 of their height.
            const float rx = s[2] * (n % 3 == 2 ? 0.7f : 1.f), ry = s[2];
            const float d = std::hypot((x - s[0]) / rx, (y - s[1]) / ry);
            const float k = 1 - smoothstep(0.55f, 1.05f, d);
            const Rgbf t = tints[int(s[3])];
            // Adding the difference from dark makes a lone spot reach exactly its tint where k is
            // 1. Where spots overlap the differences add up, and the result can pass either tint.
            w = w + Rgbf{(t.r - dark) * k, (t.g - dark) * k, (t.b - dark) * k};
        }
        // Crossing comes last, so the mixing above works in the photo's own channel order.
        return crossed(w);
    });
    return c;
}

Canvas stars(int n) {
    Rng rng(5000 + n);
    Canvas c(kW, kH);
    const float dark = -0.08f - 0.02f * (n % 3);
    c.shade([&](float x, float y, Rgbf) {
        const float t = y / kH;
        // The darkening is 1.2 times dark at the top and eases to 0.7 times at the bottom.
        const float d = dark * (1.2f - 0.5f * t);
        // A cloudy band along the line y = 0.5 x + 200, fading over about 260 pixels. It appears
        // only when n % 4 is 1, and the blue offset gets 1.3 times as much.
        const float milky = (n % 4 == 1) ? 0.08f * fbm(x / 300 + y / 500, y / 200, 321 + n, 5) * std::exp(-std::pow((y - x * 0.5f - 200) / 260, 2.f)) : 0;
        return crossed({d + milky, d + milky, d + milky * 1.3f});
    });
    // Adds a round glint, with optional spikes, straight into the stored pixels. The colour is
    // given in the photo's channel order, and the inner lambda swaps green and blue as crossed
    // does.
    auto addGlint = [&](float x, float y, float size, Rgbf col, bool spikes) {
        const Rgbf w = col;
        auto add = [&](float px, float py, float k) {
            const int ix = int(px), iy = int(py);
            // Canvas::get and Canvas::put index the buffer without a bounds test, so parts of a
            // glint beyond the border must be dropped here.
            if (ix < 0 || iy < 0 || ix >= kW || iy >= kH) return;
            Rgbf p = c.get(ix, iy);
            p = p + Rgbf{w.r * k, w.b * k, w.g * k};  // crossed
            c.put(ix, iy, p);
        };
        // At three times size the round part has fallen to exp(-9), about 0.0001, so the square
        // needs to be no larger.
        const int R = int(size * 3) + 1;
        for (int dy = -R; dy <= R; ++dy)
            for (int dx = -R; dx <= R; ++dx) {
                const float d2 = float(dx * dx + dy * dy);
                float k = std::exp(-d2 / (size * size));
                // The first term is 1 on the glint's own row, the second on its own column, and
                // each falls to 0.29 one pixel away. The last factor fades the spikes with
                // distance from the centre.
                if (spikes) k += 0.6f * (std::exp(-float(dy * dy) / 0.8f) + std::exp(-float(dx * dx) / 0.8f)) * std::exp(-std::sqrt(d2) / (size * 2.5f));
                add(x + dx, y + dy, k);
            }
    };
    const int count = 120 + 40 * (n % 4);
    for (int i = 0; i < count; ++i) {
        const float v = rng.range(0.15f, 0.45f);
        // Odd n keeps the faint stars in the upper 70% of the picture.
        addGlint(rng.uni() * kW, rng.uni() * kH * (n % 2 ? 0.7f : 1.f), rng.range(1.f, 2.5f), {v, v, v * 1.1f}, false);
    }
    for (int i = 0; i < 6 + n % 5; ++i) {
        const float v = rng.range(0.4f, 0.6f);
        addGlint(rng.uni() * kW, rng.uni() * kH * 0.8f, rng.range(3.f, 6.f), {v, v * 0.95f, v * 1.1f}, true);
    }
    if (n % 3 == 0) {  // a moon
        const float mx = rng.range(0.2f, 0.8f) * kW, my = rng.range(0.15f, 0.35f) * kH, r = 70;
        c.paint([&](float x, float y) { return sdCircle(x, y, mx, my, r); }, crossed({0.28f, 0.27f, 0.22f}), mx - r - 3, my - r - 3, mx + r + 3,
                my + r + 3, 1.f, 2.f);
        // This colour is added to the stored channels as it stands, not through crossed, so its
        // stronger green raises the blue offset of the photo.
        c.glow(mx, my, 200, Rgbf{0.08f, 0.1f, 0.08f}, 1.f, Blend::Add);
    }
    if (n % 4 == 2) {  // a shooting star
        const float x0 = rng.range(0.1f, 0.5f) * kW, y0 = rng.range(0.1f, 0.3f) * kH, x1 = x0 + 500, y1 = y0 + 220;
        // The trail brightens from a zero offset at the start to 0.3 at the end. The divisor is
        // fixed at 500, so it cannot be zero.
        c.paint([&](float x, float y) { return sdSegment(x, y, x0, y0, x1, y1) - 1.5f; },
                [&](float x, float) { const float t = (x - x0) / (x1 - x0); return crossed({0.3f * t, 0.3f * t, 0.3f * t}); }, x0 - 3,
                y0 - 3, x1 + 3, y1 + 3, 1.f, 3.f);
    }
    return c;
}

// ---- Gradients and ColorLights -----------------------------------------------------------------
Canvas gradient(int n) {
    static const Rgbf stops[14][3] = {
        {c255(255, 200, 90), c255(250, 110, 70), c255(120, 60, 160)},   // sunset
        {c255(90, 200, 255), c255(60, 120, 230), c255(20, 40, 120)},    // sea
        {c255(255, 240, 170), c255(255, 170, 60), c255(200, 80, 30)},   // amber
        {c255(180, 255, 200), c255(60, 200, 140), c255(20, 90, 100)},   // mint
        {c255(255, 180, 220), c255(210, 110, 200), c255(90, 60, 170)},  // rose-violet
        {c255(255, 255, 255), c255(200, 220, 255), c255(120, 150, 220)},  // cold light
        {c255(255, 230, 200), c255(220, 170, 120), c255(130, 90, 60)},  // sepia
        {c255(200, 255, 120), c255(120, 220, 80), c255(40, 120, 60)},   // spring
        {c255(255, 120, 120), c255(200, 60, 90), c255(90, 20, 60)},     // crimson
        {c255(120, 255, 255), c255(80, 180, 255), c255(160, 100, 255)},  // cyan to violet
        {c255(255, 210, 120), c255(120, 200, 220), c255(40, 90, 160)},  // beach
        {c255(250, 250, 210), c255(170, 210, 170), c255(90, 140, 120)},  // sage
        {c255(255, 150, 60), c255(255, 90, 150), c255(120, 80, 255)},   // neon
        {c255(230, 230, 230), c255(170, 170, 190), c255(90, 90, 120)},  // silver
    };
    const Rgbf* s = stops[n % 14];
    // Turns the direction by 37 degrees per picture, wrapped at 180: n = 5 gives 185, which
    // becomes 5 degrees.
    const float ang = (n * 37 % 180) * kPi / 180;
    const float dx = std::cos(ang), dy = std::sin(ang);
    const bool radial = n % 4 == 3;
    Canvas c(kW, kH);
    c.shade([&](float x, float y, Rgbf) {
        float t;
        // The 0.75 is kH / kW and brings the vertical offset to the scale of the horizontal one,
        // so the rings are round. The last colour is reached 1000 pixels from the centre.
        if (radial) t = std::hypot(x / kW - 0.5f, (y / kH - 0.45f) * 0.75f) * 1.6f;
        else t = ((x / kW - 0.5f) * dx + (y / kH - 0.5f) * dy) + 0.5f;
        // Needed for slanted directions, where corners leave the range: at 45 degrees t would run
        // from about -0.21 to 1.21 and the mix would overshoot the end colours.
        t = clamp01(t);
        // Each half of t covers one pair of stops; t = 0.25 is midway between the first two.
        return t < 0.5f ? mix(s[0], s[1], t * 2) : mix(s[1], s[2], (t - 0.5f) * 2);
    });
    return c;
}

Canvas colorLights(int n) {
    Rng rng(6000 + n);
    static const Rgbf palette[] = {c255(255, 80, 80), c255(255, 190, 60), c255(80, 220, 120), c255(70, 160, 255),
                                   c255(200, 90, 255), c255(255, 120, 200), c255(90, 240, 240), c255(255, 255, 140)};
    Canvas c(kW, kH, c255(150, 150, 160));
    const int blobs = 3 + n % 4;
    for (int i = 0; i < blobs; ++i) {
        // Steps of 3 through 8 colours do not repeat within eight blobs, and there are at most
        // six, so every blob in a picture has its own colour.
        const Rgbf col = palette[(n + i * 3) % 8];
        const float x = rng.uni() * kW, y = rng.uni() * kH, r = rng.range(300, 600);
        c.shade([&](float px, float py, Rgbf p) {
            // At its centre a blob replaces 85% of what lies below, at distance r about 31%. Later
            // blobs cover earlier ones, so the loop order matters.
            const float k = std::exp(-((px - x) * (px - x) + (py - y) * (py - y)) / (r * r));
            return mix(p, col, k * 0.85f);
        });
    }
    return c;
}

// ---- Atmos and FireLight (screen-blended, black adds nothing) -----------------------------------
Canvas atmos(int n) {
    Rng rng(7000 + n);
    Canvas c(kW, kH);
    const int kind = n % 6;
    if (kind == 0 || kind == 3) {  // rain
        // The sign chooses the lean: positive moves a drop's lower end to the right, 9 pixels for
        // a length of 50.
        const float slant = kind == 0 ? 0.18f : -0.1f;
        const int drops = kind == 0 ? 2600 : 1500;
        for (int i = 0; i < drops; ++i) {
            const float x = rng.uni() * kW, y = rng.uni() * kH, len = rng.range(25, 70), v = rng.range(0.3f, 0.7f);
            c.paint([&](float px, float py) { return sdSegment(px, py, x, y, x + slant * len, y + len) - 1.3f; }, Rgbf{v * 0.85f, v * 0.9f, v},
                    x - 4, y - 2, x + 4 + std::fabs(slant) * len, y + len + 2, 1.f, 1.2f, Blend::Screen);
        }
        // The sparser rain also gets a mist that grows from nothing at the top toward the bottom.
        if (kind == 3) c.shade([&](float x, float y, Rgbf p) { return p + grey(0.18f * fbm(x / 400, y / 300, 88, 4) * (y / kH)); });
    } else if (kind == 1 || kind == 4) {  // snow
        // The two snow looks trade number for size: 1400 flakes of up to 5 pixels radius, or 700
        // of up to 9.
        const int flakes = kind == 1 ? 1400 : 700;
        for (int i = 0; i < flakes; ++i) {
            const float x = rng.uni() * kW, y = rng.uni() * kH, r = rng.range(1.5f, kind == 1 ? 5.f : 9.f);
            // Softness grows with the radius, from 1.6 pixels at 1.5 to 4.6 at 9, so large flakes
            // look nearer and out of focus.
            c.paint([&](float px, float py) { return sdCircle(px, py, x, y, r); }, grey(rng.range(0.6f, 0.95f)), x - r - 3, y - r - 3,
                    x + r + 3, y + r + 3, 1.f, 1.f + r * 0.4f, Blend::Screen);
        }
    } else if (kind == 2) {  // fog, thicker below
        c.shade([&](float x, float y, Rgbf) {
            // Noise below 0.3 leaves clear gaps. The height factor rises from 0.35 at the top to
            // 0.85 at the bottom.
            const float f = fbm(x / 500, y / 260, 99 + n, 5);
            return grey(clamp01((f - 0.3f) * 1.1f) * (0.35f + 0.5f * y / kH));
        });
    } else {  // lightning
        c.shade([&](float, float y, Rgbf) { return Rgbf{0.05f, 0.06f, 0.12f} * (1 - y / kH); });
        float x = rng.range(0.3f, 0.7f) * kW, y = 0;
        // The bolt goes down in jagged steps from the top edge. Each step descends at least 30
        // pixels, so the loop ends, at the first joint past 1020.
        while (y < kH * 0.85f) {
            const float nx = x + rng.range(-70, 70), ny = y + rng.range(30, 80);
            c.paint([&](float px, float py) { return sdSegment(px, py, x, y, nx, ny) - 2.f; }, Rgbf{0.9f, 0.92f, 1.f}, std::min(x, nx) - 6,
                    y - 6, std::max(x, nx) + 6, ny + 6, 1.f, 2.f, Blend::Screen);
            c.glow(nx, ny, 60, Rgbf{0.12f, 0.12f, 0.25f}, 1.f, Blend::Add);
            // About one joint in five starts a thinner, dimmer side bolt of four segments, which
            // walks on its own bx and by and leaves the main path unchanged.
            if (rng.uni() < 0.2f) {  // a branch
                float bx = nx, by = ny;
                for (int k = 0; k < 4; ++k) {
                    const float ex = bx + rng.range(-60, 60), ey = by + rng.range(20, 60);
                    c.paint([&](float px, float py) { return sdSegment(px, py, bx, by, ex, ey) - 0.9f; }, Rgbf{0.6f, 0.65f, 0.9f},
                            std::min(bx, ex) - 4, by - 4, std::max(bx, ex) + 4, ey + 4, 1.f, 1.5f, Blend::Screen);
                    bx = ex;
                    by = ey;
                }
            }
            // Moved on only after painting, because the segment's distance lambda reads x and y by
            // reference.
            x = nx;
            y = ny;
        }
    }
    return c;
}

Canvas fireLight(int n) {
    Rng rng(8000 + n);
    Canvas c(kW, kH);
    const Rgbf fire{1.f, 0.45f, 0.08f};
    const int kind = n % 4;
    if (kind == 0 || kind == 2) {  // glow rising from below, flame tongues
        c.shade([&](float x, float y, Rgbf) {
            const float t = 1 - y / kH;
            const float flick = fbm(x / 120, (y + 0.f) / 200 + n, 555 + n, 5);
            // Heat, less with height t. For a noise value of 0.5 the flames end at t = 0.68 with
            // the factor 1.5 and at 0.46 with 2.2, so kind 2 burns lower.
            const float h = clamp01(1.4f * (flick - 0.2f) - t * (kind == 0 ? 1.5f : 2.2f) + 0.6f);
            const Rgbf col = mix(Rgbf{0.6f, 0.1f, 0.02f}, Rgbf{1.f, 0.8f, 0.35f}, h);
            // Scaling by h takes cool areas to black, which adds nothing when screened; the mix
            // alone would leave them deep red.
            return col * h;
        });
    } else if (kind == 1) {  // candle glows
        // Each candle is a broad orange halo with a small bright flame 20 pixels above its centre.
        for (int i = 0; i < 5; ++i) {
            const float x = rng.range(0.1f, 0.9f) * kW, y = rng.range(0.4f, 0.9f) * kH;
            c.glow(x, y, 260, fire * 0.45f, 1.f, Blend::Add);
            c.glow(x, y - 20, 30, Rgbf{1.f, 0.85f, 0.5f}, 1.f, Blend::Add);
        }
    } else {  // embers and sparks
        // The cube holds the glow near the bottom: at half height only an eighth of it remains.
        c.shade([&](float, float y, Rgbf) { return fire * (0.25f * std::pow(y / kH, 3.f)); });
        for (int i = 0; i < 500; ++i) {
            const float x = rng.uni() * kW, y = rng.uni() * kH, len = rng.range(8, 40), v = rng.range(0.5f, 1.f);
            c.paint([&](float px, float py) { return sdSegment(px, py, x, y, x + len * 0.3f, y - len) - 2.f; }, Rgbf{v, v * 0.55f, v * 0.15f},
                    x - 3, y - len - 3, x + len * 0.3f + 3, y + 3, 1.f, 1.5f, Blend::Screen);
        }
    }
    return c;
}

// ---- Ancient -----------------------------------------------------------------------------------
Canvas ancient(int n) {
    Rng rng(9000 + n);
    Canvas c(kW, kH);
    const float edge = 0.05f + 0.012f * (n % 5);
    c.shade([&](float x, float y, Rgbf) {
        // Distance from the picture edge, ragged by noise: light centre, worn dark border.
        const float d = std::min(std::min(x / kW, 1 - x / kW), std::min(y / kH, 1 - y / kH) * float(kH) / kW);
        const float rag = (fbm(x / 40, y / 40, 1234 + n, 4) - 0.5f) * 0.05f;
        // With n % 5 at 0 the border brightens between 24 and 128 pixels from the edge, before the
        // noise moves that line by up to about 40 pixels.
        float v = smoothstep(edge * 0.3f, edge * 1.6f, d + rag);
        v *= 0.8f + 0.2f * smoothstep(0.0f, 0.35f, d);  // a soft darkening toward the border
        // Only noise above 0.55 leaves a stain, so they stay separate patches, each at most 0.12
        // darker.
        v -= 0.12f * smoothstep(0.55f, 0.75f, fbm(x / 300, y / 300, 4321 + n, 4));  // stains
        return grey(clamp01(v));
    });
    for (int i = 0; i < 18 + 4 * (n % 4); ++i) {  // scratches
        const float x = rng.uni() * kW, y0 = rng.uni() * kH * 0.5f, len = rng.range(200, 900), dx = rng.range(-40, 40);
        const float dark = rng.range(0.3f, 0.7f);
        c.paint([&](float px, float py) { return sdSegment(px, py, x, y0, x + dx, y0 + len) - 0.7f; }, grey(dark), std::min(x, x + dx) - 3,
                y0 - 3, std::max(x, x + dx) + 3, y0 + len + 3, 0.8f, 1.2f, Blend::Min);
    }
    for (int i = 0; i < 30; ++i) {  // foxing spots
        const float x = rng.uni() * kW, y = rng.uni() * kH, r = rng.range(2, 9);
        c.paint([&](float px, float py) { return sdCircle(px, py, x, y, r); }, grey(0.55f), x - r - 3, y - r - 3, x + r + 3, y + r + 3, 0.7f,
                2.f, Blend::Min);
    }
    // Runs last so that scratches and spots are toned too. Red passes through unchanged, as that
    // is the channel carrying the data.
    c.shade([](float, float, Rgbf p) { return Rgbf{p.r, p.r * 0.9f, p.r * 0.72f}; });  // sepia for the eye
    return c;
}

// ---- Textures (data kind) ----------------------------------------------------------------------
int textureNeutral(int n) { return n == 6 ? 170 : (n == 4 || n >= 7 ? 120 : 190); }

Canvas dataTexture(int n) {
    const float base = textureNeutral(n) / 255.f;
    Canvas c(kW, kH);
    // The pattern repeats every six numbers while the neutral value follows n itself, so 0 and 6
    // are both paper but centre on 190 and 170.
    const int kind = n % 6;
    c.shade([&](float x, float y, Rgbf) {
        float r = 0;
        switch (kind) {
            case 0:  // paper fibres
                r = (fbm(x / 6, y / 6, 11 + n, 3) - 0.5f) * 0.18f + (fbm(x / 90, y / 90, 12 + n, 4) - 0.5f) * 0.12f;
                break;
            case 1: {  // canvas weave
                const float wx = std::sin(x * 0.9f), wy = std::sin(y * 0.9f);
                // The wave across x has a period of about 7 pixels and changes sign every 3.5
                // rows, which gives the over and under look of woven threads.
                r = 0.09f * (wx * (std::fmod(std::floor(y / 3.5f), 2.f) ? 1 : -1)) + 0.05f * wy + (fbm(x / 30, y / 30, 13 + n, 3) - 0.5f) * 0.08f;
                break;
            }
            case 2: {  // stone
                const float f = fbm(x / 140, y / 140, 14 + n, 6);
                // Broad mottling from six octaves, plus a fine grain that differs from pixel to
                // pixel.
                r = (f - 0.5f) * 0.35f + (hash01(int(x), int(y), 15 + n) - 0.5f) * 0.06f;
                break;
            }
            case 3: {  // fabric cross weave
                const float a = std::sin((x + y) * 0.7f), b = std::sin((x - y) * 0.7f);
                r = 0.06f * (a * b) + (fbm(x / 50, y / 50, 16 + n, 3) - 0.5f) * 0.1f;
                break;
            }
            case 4: {  // crackle
                const float f = fbm(x / 60, y / 60, 17 + n, 4);
                // Cracks follow the lines where the noise crosses 0.5. The reversed edges give 1
                // on such a line and 0 from 0.03 away, so the groove is up to 0.25 deep and
                // narrow.
                r = -0.25f * smoothstep(0.03f, 0.0f, std::fabs(f - 0.5f)) + (fbm(x / 200, y / 200, 18 + n, 3) - 0.5f) * 0.1f;
                break;
            }
            default:  // grain
                r = (hash01(int(x), int(y), 19 + n) - 0.5f) * 0.22f + (fbm(x / 120, y / 120, 20 + n, 3) - 0.5f) * 0.1f;
        }
        // The relief r is signed and swings around the base; the clamp keeps deep or high spots in
        // range.
        const float v = clamp01(base + r);
        return Rgbf{v, clamp01(v * 0.97f), clamp01(v * 0.9f)};
    });
    return c;
}

// ---- Wood and pencil ---------------------------------------------------------------------------
Canvas wood(int n, int w, int h) {
    static const Rgbf dark[] = {c255(120, 78, 40), c255(70, 42, 24), c255(170, 120, 70), c255(120, 50, 35),
                                c255(100, 35, 25), c255(40, 28, 22), c255(200, 175, 135), c255(140, 95, 50)};
    static const Rgbf light[] = {c255(200, 150, 95), c255(130, 85, 50), c255(235, 200, 140), c255(190, 105, 70),
                                 c255(165, 70, 45), c255(85, 60, 45), c255(240, 225, 190), c255(205, 150, 90)};
    // Both tables share the index, so entries must be added or moved in pairs.
    const Rgbf d = dark[n % 8], l = light[n % 8];
    Canvas c(w, h);
    const float freq = 0.06f + 0.012f * (n % 3);
    c.shade([&](float x, float y, Rgbf) {
        // Noise stretched far more along x than along y bends the rings gently, by up to about 30
        // pixels, so the grain runs horizontally.
        const float warp = fbm(x / 400.f, y / 60.f, 30 + n, 4) * 30;
        // One ring takes about 67 pixels at the lowest frequency and 48 at the highest.
        const float ring = 0.5f + 0.5f * std::sin((y + warp + 15 * std::sin(x / 300.f + n)) * freq * 6.28f / 4);
        const float fine = (fbm(x / 3.f, y / 40.f, 40 + n, 2) - 0.5f) * 0.25f;
        // The power thins the dark lines: a ring value of 0.5 becomes 0.18, close to the light
        // colour. The clamp is needed because the fine grain can push t out of range.
        const float t = clamp01(std::pow(ring, 2.5f) + fine);
        return mix(l, d, t);
    });
    return c;
}

Canvas pencil() {
    Canvas c(kW, kH, grey(1.f));
    Rng rng(42);
    for (int layer = 0; layer < 2; ++layer) {
        // The first layer rises to the right with slope 0.8, the second falls with slope 0.28, so
        // the strokes cross like hatching.
        const float dir = layer == 0 ? 1.f : -0.35f;
        for (int i = 0; i < 5200; ++i) {
            const float x = rng.uni() * kW, y = rng.uni() * kH, len = rng.range(40, 120);
            const float ex = x + len, ey = y - len * dir * 0.8f;
            const float v = rng.range(0.55f, 0.85f);
            c.paint([&](float px, float py) { return sdSegment(px, py, x, y, ex, ey) - 0.5f; }, grey(v), std::min(x, ex) - 2,
                    std::min(y, ey) - 2, std::max(x, ex) + 2, std::max(y, ey) + 2, layer ? 0.5f : 0.7f, 1.f, Blend::Min);
        }
    }
    // Paper grain over the strokes, darkening by 4% at most.
    c.shade([](float x, float y, Rgbf p) { return p * (0.96f + 0.04f * fbm(x / 5, y / 5, 7, 2)); });
    return c;
}

}  // namespace

// Queues 157 pictures and paints none of them here; each canvas is created inside its job. All but
// the pencil sheet also get a small copy, so a full run of this group writes 313 files.
void makeOverlays(Jobs& jobs) {
    auto overlay = [&jobs](const char* kind, int n, Canvas (*paint)(int)) {
        // Captures by value, since the job runs after this function has returned. The kind pointer
        // stays valid because the callers below pass string literals.
        jobs.push_back([=](Library& l) { l.writeFullAndSmall(kind, n, paint(n)); });
    };
    for (int n = 0; n <= 17; ++n) overlay("Night", n, night);
    for (int n = 0; n <= 13; ++n) {
        overlay("Lights", n, lights);
        overlay("SpecLights", n, specLights);
        overlay("ColorLights", n, colorLights);
        overlay("Spot", n, spot);
        overlay("Gradients", n, gradient);
    }
    for (int n = 0; n <= 11; ++n) {
        overlay("Stars", n, stars);
        overlay("Atmos", n, atmos);
        overlay("FireLight", n, fireLight);
        overlay("Ancient", n, ancient);
        overlay("Textures", n, dataTexture);
    }
    // The small wood copies have a long side of 120 instead of the default 200.
    for (int n = 0; n < 8; ++n) jobs.push_back([n](Library& l) { l.writeFullAndSmall("Wood", n, wood(n, 1600, 1200), 120); });
    jobs.push_back([](Library& l) { l.write("Data/Pencil.jpg", pencil()); });
}

}  // namespace vx::datagen
