// Effect-area masks and the montage pictures.
#include <cmath>
#include <string>
#include <vector>

#include "library.h"

namespace vx::datagen {
namespace {

// Area masks: grey pictures, dark where the effect lands, white where the photo is kept.
Canvas areaMask(int kind) {
    const int w = 800, h = 600;
    Canvas c(w, h);
    c.shade([&](float x, float y, Rgbf) {
        const float u = x / w, v = y / h;
        // A kind outside 0 to 4 matches no case and leaves keep at 1, which gives an all-white
        // mask.
        float keep = 1;
        switch (kind) {
            case 0: keep = smoothstep(0.35f, 0.65f, v); break;                                      // Down: effect on top
            case 1: keep = 1 - smoothstep(0.35f, 0.65f, v); break;                                  // Up: effect at the bottom
            // The distance is taken from the middle row, so v from 0.38 to 0.62 is fully dark and
            // rows above 0.2 or below 0.8 are fully white.
            case 2: keep = smoothstep(0.12f, 0.3f, std::fabs(v - 0.5f)); break;                     // Edges: middle band
            // Offsets are doubled so that the middle of each side is at distance 1 and a corner at
            // about 1.41. The oval therefore follows the 4:3 picture and the corners end up fully
            // white.
            case 3: keep = smoothstep(0.55f, 0.95f, std::hypot((u - 0.5f) * 2, (v - 0.5f) * 2)); break;  // VinMax: central oval
            case 4: keep = 1 - smoothstep(0.55f, 1.0f, std::hypot((u - 0.5f) * 2, (v - 0.5f) * 2)); break;  // Center: light oval
        }
        return grey(keep);
    });
    return c;
}

// ---- montage pictures --------------------------------------------------------------------------
constexpr int kW = 1600, kH = 1200;

// The fixed second coordinate turns the noise into a one-dimensional outline, so each column has a
// single height. Taking off 0.5 lets the outline swing both above and below the caller's base
// line.
float ridge(float x, uint32_t seed, float scale, float height) {
    return height * (fbm(x / scale, 0.5f, seed, 6) - 0.5f);
}

// Paints back to front: sky, glow, three ridges, then the lake. n picks the palette by n % 4 but
// seeds the noise by itself, so picture 4 has the colours of picture 0 with other clouds and
// hills. n must not be negative, as it leads to an array index.
Canvas landscape(int n) {
    static const Rgbf skyTop[] = {c255(60, 110, 200), c255(250, 150, 90), c255(20, 30, 70), c255(130, 180, 230)};
    static const Rgbf skyLow[] = {c255(190, 220, 250), c255(255, 215, 150), c255(200, 100, 120), c255(230, 240, 250)};
    static const Rgbf hill[] = {c255(60, 100, 70), c255(110, 70, 90), c255(30, 30, 60), c255(70, 120, 80)};
    const int p = n % 4;
    Canvas c(kW, kH);
    c.shade([&](float x, float y, Rgbf) {
        const float t = y / kH;
        // The gradient reaches its low colour at t = 0.65, which is row 780 of 1200. The rows
        // further down are later covered by the ridges.
        Rgbf col = mix(skyTop[p], skyLow[p], std::pow(t / 0.65f, 0.8f));
        const float cloud = smoothstep(0.55f, 0.8f, fbm(x / 350, y / 120, 500 + n, 5));
        col = mix(col, grey(1.f), cloud * (p == 2 ? 0.15f : 0.6f) * (1 - t));
        return col;
    });
    // The glow has to come before the ridges, so that the hills hide its lower part. Its centre is
    // on row 540, just above the first ridge's base line at 600.
    if (p != 0) c.glow(kW * 0.7f, kH * 0.45f, 160, p == 2 ? c255(255, 160, 120) : c255(255, 230, 180), 0.9f, Blend::Screen);
    // Base lines are at rows 600, 696 and 792. The share of low sky colour falls from 0.55 to 0.30
    // to 0.05, so far ridges look hazy and the nearest one keeps almost its own colour.
    for (int layer = 0; layer < 3; ++layer) {
        const float base = kH * (0.5f + 0.08f * layer);
        const Rgbf col = mix(hill[p], skyLow[p], 0.55f - 0.25f * layer);
        c.shade([&](float x, float y, Rgbf q) {
            // Ten seeds are set aside for each picture, so layers of different pictures never
            // share an outline: n = 4 uses 640 to 642.
            const float top = base + ridge(x, 600 + n * 10 + layer, 500 - 120 * layer, 300 - 60 * layer);
            // Dividing by 2 blends the edge over two pixels instead of leaving a jagged step.
            return y > top ? mix(q, col * (1 - 0.15f * (y - top) / kH), clamp01((y - top) / 2)) : q;
        });
    }
    if (n % 2 == 0) {  // a lake reflecting the sky
        c.shade([&](float x, float y, Rgbf q) {
            if (y < kH * 0.78f) return q;
            // The noise bends the sine, so the ripples are not straight rows. With ripple between
            // 0 and 1 the water covers 55 to 70 percent of the hill behind it.
            const float ripple = 0.5f + 0.5f * std::sin(y * 0.5f + fbm(x / 80, y / 10, 700 + n, 3) * 6);
            return mix(q, mix(skyLow[p], skyTop[p], 0.4f), 0.55f + 0.15f * ripple);
        });
    }
    return c;
}

Canvas sky(int n) {
    Canvas c(kW, kH);
    c.shade([&](float x, float y, Rgbf) {
        const float t = y / kH;
        Rgbf col = mix(c255(40, 90, 190), c255(170, 210, 245), t);
        const float cl = fbm(x / 420, y / 200, 900 + n, 6);
        const float k = smoothstep(0.45f, 0.75f, cl);
        // A second, finer noise sets the cloud grey between 0.75 and 1, apart from the outline in
        // k, so the clouds are not flat white.
        const float shade = 0.75f + 0.25f * smoothstep(0.5f, 0.85f, fbm(x / 200 + 3, y / 100, 901 + n, 4));
        return mix(col, grey(shade), k);
    });
    return c;
}

Canvas bokeh(int n) {
    Rng rng(1100 + n);
    Canvas c(kW, kH);
    c.shade([&](float x, float y, Rgbf) { return mix(c255(20, 10, 40), c255(60, 20, 50), (x + y) / (kW + kH)); });
    static const Rgbf pal[] = {c255(255, 180, 80), c255(255, 90, 120), c255(120, 200, 255), c255(255, 240, 150), c255(180, 120, 255)};
    for (int i = 0; i < 90; ++i) {
        // The generator is seeded from n and drawn in a fixed order, so a picture repeats exactly.
        // An added or moved draw changes the discs that follow.
        const float x = rng.uni() * kW, y = rng.uni() * kH, r = rng.range(25, 110);
        const Rgbf col = pal[(i + n) % 5] * rng.range(0.3f, 0.8f);
        c.paint([&](float px, float py) { return sdPolygon(px, py, x, y, r, 6 + n % 2 * 2, 0.3f); }, col, x - r - 4, y - r - 4, x + r + 4, y + r + 4,
                1.f, 4.f, Blend::Screen);
    }
    return c;
}

Canvas marble(int n) {
    Canvas c(kW, kH);
    const Rgbf a = n % 2 ? c255(235, 230, 225) : c255(40, 60, 70), b = n % 2 ? c255(150, 140, 135) : c255(180, 200, 190);
    c.shade([&](float x, float y, Rgbf) {
        const float t = 0.5f + 0.5f * std::sin((x + y * 0.5f) / 90 + fbm(x / 300, y / 300, 1300 + n, 6) * 9);
        // The sixth power thins the veins: t = 0.5 gives about 0.016 and t = 0.9 about 0.53, so b
        // shows only near the crests of the sine.
        return mix(a, b, std::pow(t, 6.f));
    });
    return c;
}

Canvas aurora(int n) {
    Canvas c(kW, kH);
    c.shade([&](float x, float y, Rgbf) {
        const float t = y / kH;
        Rgbf col = mix(c255(5, 10, 30), c255(10, 40, 60), t);
        // A bell curve around a wavy line between rows 300 and 540; 120 pixels off the line it has
        // dropped to about 0.37. The base of pow can be negative, so the exponent must stay a
        // whole number or the result is NaN.
        const float band = std::exp(-std::pow((y - kH * 0.35f - 120 * std::sin(x / 300 + n)) / 120, 2.f));
        const float curtain = fbm(x / 40, 0.3f, 1400 + n, 4);
        col = col + c255(60, 255, 150) * (band * curtain * 0.9f);
        col = col + c255(150, 60, 200) * (0.3f * std::exp(-std::pow((y - kH * 0.2f) / 150, 2.f)) * curtain);
        // Darkens the ground below row 960. It has to follow both additions, or their light would
        // stay at full strength there.
        if (y > kH * 0.8f) col = col * 0.3f;
        return col;
    });
    return c;
}

Canvas watercolour(int n) {
    Rng rng(1500 + n);
    Canvas c(kW, kH, c255(250, 247, 240));
    static const Rgbf pal[] = {c255(240, 140, 150), c255(130, 170, 230), c255(250, 200, 110), c255(150, 210, 160)};
    for (int i = 0; i < 9; ++i) {
        const float x = rng.uni() * kW, y = rng.uni() * kH, r = rng.range(200, 420);
        const Rgbf col = pal[(i + n) % 4];
        c.shade([&](float px, float py, Rgbf q) {
            const float d = std::hypot(px - x, py - y) / r + (fbm(px / 120, py / 120, 1600 + i, 4) - 0.5f) * 0.6f;
            const float k = clamp01(1 - d) * 0.55f;
            // Multiplying by the wash colour acts like pigment: overlapping washes get darker and
            // never brighter than the paper.
            return mix(q, Rgbf{q.r * col.r, q.g * col.g, q.b * col.b}, k);
        });
    }
    return c;
}

}  // namespace

void makeAreaMasks(Jobs& jobs) {
    static const char* names[] = {"Down", "Up", "Edges", "VinMax", "Center"};
    // k selects both the name and the case in areaMask, so the two lists must keep the same order.
    // The job holds its own copy of k, since it can run after the loop has ended.
    for (int k = 0; k < 5; ++k)
        jobs.push_back([k](Library& l) { l.write(std::string("Area/") + names[k] + ".jpg", areaMask(k)); });
}

void makeMontage(Jobs& jobs) {
    // Plain numbers, as the montage page names its fallback picture (7.jpg) and the chooser counts
    // its cells: 1.jpg, 2.jpg, ... in file-manager order.
    int i = 0;
    // The number comes from the order of the put calls, so a call inserted before the seventh
    // gives 7.jpg another picture. Jobs copy rel, paint and n and keep no reference to i.
    auto put = [&](Canvas (*paint)(int), int n) {
        const std::string rel = "Data/Mix/" + std::to_string(++i) + ".jpg";
        jobs.push_back([rel, paint, n](Library& l) { l.write(rel, paint(n)); });
    };
    put(landscape, 0);    // lakeside
    put(landscape, 1);    // evening hills
    put(landscape, 2);    // dusk
    put(landscape, 3);    // morning valley
    put(sky, 0);          // clouds
    put(sky, 1);          // summer sky
    put(bokeh, 0);        // warm bokeh
    put(bokeh, 1);        // city bokeh
    put(marble, 1);       // white marble
    put(marble, 0);       // green marble
    put(aurora, 0);       // aurora
    put(watercolour, 0);  // watercolour
    put(watercolour, 1);  // pastel wash
    put(landscape, 4);    // mountain lake
}

}  // namespace vx::datagen
