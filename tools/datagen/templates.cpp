// Frame templates, card templates and collage templates, each with its mask: white where the
// template stays opaque, black where the photo shows through.
#include <cmath>
#include <functional>
#include <numbers>

#include "library.h"
#include "ornaments.h"

namespace vx::datagen {
namespace {

// Draws photo templates as pairs of images, a picture and its mask, and queues one job per pair.
// makeTemplates describes each template as a Design whose window is a signed distance function.
// render evaluates that one function for the rim, the white photo area and the mask, which keeps
// the two images aligned. Ornaments are painted afterwards on the finished picture, and scatter
// consults the same function to keep their centres away from the photo. Each job holds copies of
// its description and uses fixed seeds, so it does not depend on the local tables of makeTemplates
// still existing.
constexpr float kPi = std::numbers::pi_v<float>;

using Sdf = std::function<float(float, float)>;

// A new entry also needs a case in materialAt, whose switch has no default; without one the
// material falls through to the empty colour at the end.
enum class Material { Gold, Wood, Black, Cream, Pink, White, Night, Burgundy, Marble, Stamp, Kraft, Chalk, Silver, Green };

// Colour of the material at one pixel, computed from position and seed alone, so pixels can be
// evaluated in any order. Most cases blend two colours by a noise value; the banded ones feed
// noise into the phase of a sine, which bends otherwise straight bands.
Rgbf materialAt(Material m, float x, float y, uint32_t seed) {
    switch (m) {
        case Material::Gold: {
            const float t = 0.5f + 0.5f * std::sin((x + y) / 23.f + fbm(x / 80, y / 80, seed, 3) * 4);
            return mix(c255(150, 105, 35), c255(250, 215, 120), t);
        }
        case Material::Silver: {
            const float t = 0.5f + 0.5f * std::sin((x - y) / 31.f + fbm(x / 90, y / 90, seed, 3) * 3);
            return mix(c255(120, 125, 135), c255(235, 238, 245), t);
        }
        case Material::Wood: {
            // Bands follow y and repeat about every 56 pixels (2 pi * 9) before the noise shifts
            // them. Squaring ring favours the lighter colour: a mid value of 0.5 becomes 0.25.
            const float ring = 0.5f + 0.5f * std::sin((y + fbm(x / 300, y / 40, seed, 4) * 40) / 9.f);
            return mix(c255(160, 105, 60), c255(95, 55, 30), std::pow(ring, 2.f));
        }
        case Material::Black: return grey(0.07f + 0.03f * fbm(x / 4, y / 4, seed, 2));
        case Material::Cream: {
            const float f = fbm(x / 30, y / 30, seed, 3);
            // The product of sines peaks on a regular grid. The eighth power leaves only those
            // peaks visible: 0.5 drops to about 0.004 while 1 stays 1, so the motif adds at most a
            // quarter of the blend.
            const float motif = 0.5f + 0.5f * std::sin(x / 25.f) * std::sin(y / 25.f);
            return mix(c255(245, 236, 215), c255(225, 205, 170), 0.25f * f + 0.25f * std::pow(motif, 8.f));
        }
        case Material::Pink: return mix(c255(250, 200, 215), c255(240, 150, 180), fbm(x / 200, y / 200, seed, 3));
        case Material::White: return grey(0.97f - 0.03f * fbm(x / 8, y / 8, seed, 2));
        // The gradient is scaled to the 900-pixel height of frames and collages. Cards are 1200
        // high, so there y / 900 passes 1 in the lowest quarter and the clamp holds the end
        // colour.
        case Material::Night: return mix(c255(15, 20, 60), c255(50, 40, 110), clamp01(y / 900.f + 0.2f * fbm(x / 200, y / 200, seed, 3)));
        case Material::Burgundy: return mix(c255(110, 20, 40), c255(150, 40, 60), fbm(x / 6, y / 6, seed, 2));
        case Material::Marble: {
            // Weighting y by 0.4 slants the veins. The seventh power below keeps them thin, since
            // t = 0.5 gives less than 0.01 and only values near 1 turn dark.
            const float t = 0.5f + 0.5f * std::sin((x + y * 0.4f) / 60 + fbm(x / 200, y / 200, seed, 5) * 8);
            return mix(c255(240, 238, 234), c255(150, 145, 150), std::pow(t, 7.f));
        }
        case Material::Stamp: return mix(c255(210, 80, 60), c255(235, 120, 80), fbm(x / 50, y / 50, seed, 3));
        // Two scales are summed, fine fibres and broad blotches, with weights 0.6 and 0.4 that add
        // up to 1. The second layer uses seed + 1 so that it does not repeat the first at another
        // size.
        case Material::Kraft: return mix(c255(190, 150, 105), c255(160, 120, 80), fbm(x / 5, y / 5, seed, 3) * 0.6f + fbm(x / 100, y / 100, seed + 1, 3) * 0.4f);
        case Material::Chalk: return mix(c255(30, 45, 40), c255(55, 75, 65), fbm(x / 60, y / 60, seed, 4));
        case Material::Green: return mix(c255(40, 110, 70), c255(20, 70, 45), fbm(x / 120, y / 120, seed, 4));
    }
    // Reached only for a value outside the enum, since each enumerator returns above.
    return {};
}

// Everything render needs for one template. It is filled by position in the tables below, so the
// order of the fields matters. rimColour is read only when rimFromMaterial is false, which is why
// some entries pass {} for it. The designs here all leave feather at its default.
struct Design {
    Material material;
    Sdf window;               // negative inside the photo window
    float rim = 14;           // bevelled rim around the window
    Rgbf rimColour{1, 1, 1};  // tinted by the material when rimFromMaterial
    bool rimFromMaterial = true;
    float border = 0;         // outer bevel width
    float feather = 1.2f;     // mask softness at the window edge
};

struct Pair {
    Canvas tpl, mask;
};

// Builds the picture and the mask from the same window function. Both are finished when it
// returns; what callers paint later on the picture does not alter the mask.
Pair render(int w, int h, const Design& d, uint32_t seed) {
    Pair p{Canvas(w, h), Canvas(w, h)};
    p.tpl.shade([&](float x, float y, Rgbf) {
        const float s = d.window(x, y);
        Rgbf col = materialAt(d.material, x, y, seed);
        if (s > 0 && s < d.rim) {  // rim: a bevel lit from the top left
            // Central differences give the direction in which the distance grows, that is, away
            // from the window. They are not halved because only the direction counts; the lower
            // limit on len prevents a division by zero where the differences cancel out.
            const float nx = d.window(x + 1, y) - d.window(x - 1, y), ny = d.window(x, y + 1) - d.window(x, y - 1);
            const float len = std::max(1e-4f, std::hypot(nx, ny));
            const float light = (nx + ny) / (len * 1.414f);  // outward normal facing the light
            const Rgbf base = d.rimFromMaterial ? col : d.rimColour;
            // The sine is 0 at both edges of the rim and 1 in its middle, so the shading fades
            // into the flat colour. Left of a rectangular window the normal is (-1, 0), light is
            // about -0.71 and k peaks near 1.32; on the right side it is about 0.68.
            const float k = 1 - 0.45f * light * std::sin(s / d.rim * kPi);
            col = Rgbf{clamp01(base.r * k), clamp01(base.g * k), clamp01(base.b * k)};
        }
        if (s < 0) col = grey(1.f);  // the window itself is covered by the photo
        if (d.border > 0) {
            // Distance to the nearest outer edge of the canvas, independent of the window.
            const float e = std::min(std::min(x, w - x), std::min(y, h - y));
            if (e < d.border) {
                // The test for left or top comes first, so the top right and bottom left corners
                // count as lit. The effect is strongest at the very edge: with border 18, k is
                // 1.25 at e = 0, 1.125 at e = 9 and 1 at e = 18.
                const float side = (x < d.border || y < d.border) ? 1.25f : 0.75f;
                const float k = 1 + (side - 1) * (1 - e / d.border);
                col = Rgbf{clamp01(col.r * k), clamp01(col.g * k), clamp01(col.b * k)};
            }
        }
        return col;
    });
    // Only the window distance enters here, so the rim, the border and the ornaments outside the
    // window stay opaque. feather sets how softly black turns to white.
    p.mask.shade([&](float x, float y, Rgbf) { return grey(1 - coverage(d.window(x, y), d.feather)); });
    return p;
}

// hw and hh are half sizes: rectWindow(600, 450, 480, 340) spans x 120 to 1080 and y 110 to 790.
// The lambda captures by value because it outlives this call.
Sdf rectWindow(float cx, float cy, float hw, float hh, float round = 0) {
    return [=](float x, float y) { return sdBox(x, y, cx, cy, hw, hh, round); };
}
Sdf ovalWindow(float cx, float cy, float rx, float ry) {
    return [=](float x, float y) { return sdEllipse(x, y, cx, cy, rx, ry); };
}

// Scatter motifs over the template outside the window (and its rim).
template <class F>
void scatter(Canvas& c, const Sdf& window, float clearance, int count, uint64_t seed, F motif) {
    Rng rng(seed);
    // Rejection sampling: tries grows on each pass, i only when a motif is placed. The cap of 20
    // tries per motif ends the loop even if hardly any room is left, in which case fewer than
    // count motifs appear. For count = 26 that is 520 tries.
    for (int i = 0, tries = 0; i < count && tries < count * 20; ++tries) {
        const float x = rng.uni() * c.width(), y = rng.uni() * c.height();
        // Only the centre is tested, so clearance has to allow for the rim and for the part of the
        // motif that reaches towards the window.
        if (window(x, y) < clearance) continue;
        // The motif draws its size and colour from the same generator, so changing how many
        // numbers it takes moves all later motifs.
        motif(rng, x, y);
        ++i;
    }
}

// Paints a row of light holes between y0 and y1. On a 1200-pixel canvas x runs from 20 to 1160 in
// steps of 60, which gives 20 holes, each 28 wide and centred on x + 15.
void sprockets(Canvas& c, float y0, float y1) {
    const float h = y1 - y0;
    for (float x = 20; x < c.width() - 20; x += 60)
        c.paint([&](float px, float py) { return sdBox(px, py, x + 15, y0 + h / 2, 14, h * 0.28f, 4); }, grey(0.95f), x, y0, x + 32, y1);
}

// Punches white circles centred on the canvas edges, so only the inner half of each is visible.
// With step 44 and width 1200 the centres run from 22 to 1166. The mask is accepted but
// deliberately left as it is.
void stampPerforation(Canvas& c, Canvas& mask, float r, float step) {
    const int w = c.width(), h = c.height();
    auto hole = [&](float x, float y) {
        c.paint([&](float px, float py) { return sdCircle(px, py, x, y, r); }, grey(1.f), x - r - 2, y - r - 2, x + r + 2, y + r + 2);
        // Perforation holes stay opaque white paper in the mask (the template shows them).
    };
    for (float x = step / 2; x < w; x += step) {
        hole(x, 0);
        hole(x, float(h));
    }
    for (float y = step / 2; y < h; y += step) {
        hole(0, y);
        hole(float(w), y);
    }
    (void)mask;
}

}  // namespace

// Only fills the job list; the drawing happens when a job is called with a Library. The three
// sections differ in canvas size, in the source of the window and in where the mask is stored.
void makeTemplates(Jobs& jobs) {
    // ---- frame templates (TempFrames) ----
    const int W = 1200, H = 900;
    // extra paints ornaments after render and may be empty, which the job checks before calling
    // it. It receives the Design so that it can test positions against the window.
    struct Frame {
        const char* name;
        Design d;
        std::function<void(Canvas&, Canvas&, const Design&)> extra;
    };
    std::vector<Frame> frames = {
        {"Gilded", {Material::Gold, rectWindow(600, 450, 480, 340), 26, {}, true, 18}, [](Canvas& c, Canvas&, const Design& d) {
             auto bead = [&](float x, float y) {
                 // With this window the nearest bead centre lies 50 pixels outside, so all beads
                 // pass; the test starts to matter if the window is enlarged.
                 if (d.window(x, y) > 20)
                     paintShaded(c, [=](float px, float py) { return sdCircle(px, py, x, y, 9); }, c255(245, 205, 110), x - 11, y - 11, x + 11, y + 11, 1.f, 4.f);
             };
             for (float x = 60; x <= 1140; x += 30) {
                 bead(x, 60);
                 bead(x, 840);
             }
             // Starts at 90 and stops before 840 because the rows above have already placed the
             // four corner beads.
             for (float y = 90; y < 840; y += 30) {
                 bead(60, y);
                 bead(1140, y);
             }
             // Painted after the beads, so the corner flowers cover those beneath them. Only the
             // first element names std::pair; the other braces take their type from it.
             for (auto [x, y] : {std::pair{50.f, 50.f}, {1150.f, 50.f}, {50.f, 850.f}, {1150.f, 850.f}})
                 paintFlower(c, x, y, 42, c255(240, 200, 100), c255(180, 120, 40), 6);
         }},
        {"Wooden", {Material::Wood, rectWindow(600, 450, 500, 360), 18, {}, true, 16}, nullptr},
        {"FilmStrip", {Material::Black, rectWindow(600, 450, 560, 330, 10), 3, c255(40, 40, 40), false, 0},
         [](Canvas& c, Canvas&, const Design&) {
             // The window spans y 120 to 780, so strips at 12 to 108 and 792 to 888 stay clear of
             // it and of its 3-pixel rim.
             sprockets(c, 12, 108);
             sprockets(c, 792, 888);
         }},
        {"Oval", {Material::Cream, ovalWindow(600, 450, 420, 330), 22, c255(215, 175, 90), false, 10},
         [](Canvas& c, Canvas&, const Design& d) {
             scatter(c, d.window, 40, 26, 77, [&](Rng& r, float x, float y) { paintFlower(c, x, y, r.range(14, 26), c255(235, 170, 160), c255(240, 215, 120), 5, 0.8f); });
         }},
        {"Heart", {Material::Pink, [](float x, float y) { return sdHeart(x, y, 600, 470, 360); }, 16, c255(255, 245, 250), false, 0},
         [](Canvas& c, Canvas&, const Design& d) {
             scatter(c, d.window, 30, 40, 78, [&](Rng& r, float x, float y) { paintHeart(c, x, y, r.range(12, 30), c255(230, 70, 110), r.range(0.6f, 1.f)); });
         }},
        {"Polaroid", {Material::White, rectWindow(600, 400, 500, 330), 2, c255(200, 200, 200), false, 6}, nullptr},
        {"StarryNight", {Material::Night, [](float x, float y) { return sdStar(x, y, 600, 470, 420, 230, 5); }, 14, c255(255, 230, 150), false, 0},
         [](Canvas& c, Canvas&, const Design& d) {
             scatter(c, d.window, 24, 90, 79, [&](Rng& r, float x, float y) { paintStar(c, x, y, r.range(4, 14), c255(255, 240, 180), 5, r.range(0.5f, 1.f)); });
         }},
        {"DoubleMat", {Material::Burgundy, rectWindow(600, 450, 430, 310), 40, c255(245, 238, 220), false, 20}, nullptr},
        {"Circle", {Material::Marble, [](float x, float y) { return sdCircle(x, y, 600, 450, 360); }, 20, c255(200, 170, 110), false, 14}, nullptr},
        {"Stamp", {Material::Stamp, rectWindow(600, 450, 480, 340), 8, c255(250, 245, 235), false, 0},
         [](Canvas& c, Canvas& m, const Design&) { stampPerforation(c, m, 16, 44); }},
        {"Chalkboard", {Material::Chalk, rectWindow(600, 450, 470, 330, 30), 30, c255(170, 120, 70), false, 24},
         [](Canvas& c, Canvas&, const Design& d) {
             scatter(c, d.window, 50, 30, 81, [&](Rng& r, float x, float y) { paintSnowflake(c, x, y, r.range(10, 24), grey(0.9f), 0.7f); });
         }},
        {"Silver", {Material::Silver, rectWindow(600, 450, 490, 350, 60), 24, {}, true, 18}, nullptr},
    };
    // f must stay a reference into the vector: the seed is its index, found by subtracting
    // addresses, and a copy would have an unrelated address. Reordering the table therefore
    // changes the material noise of the frames that move.
    for (const Frame& f : frames)
        jobs.push_back([f, seed = 3000 + uint32_t(&f - frames.data())](Library& l) {
            Pair p = render(W, H, f.d, seed);
            if (f.extra) f.extra(p.tpl, p.mask, f.d);
            const std::string base = std::string("TempFrames/") + f.name + ".jpg";
            l.write(base, p.tpl);
            // The mask name is the full picture name plus a second extension, for example
            // TempFrames/Oval.jpg and TempFrames/Oval.jpg.jpeg.
            l.write(base + ".jpeg", p.mask);
        });

    // ---- card templates (Cards/<category>) ----
    struct Category {
        const char* name;
        std::vector<Material> materials;
        std::function<void(Canvas&, const Sdf&, int)> decorate;
    };
    const std::vector<Category> cats = {
        {"Универсальные", {Material::Cream, Material::Gold, Material::Marble, Material::Kraft, Material::Silver, Material::Green},
         [](Canvas& c, const Sdf& win, int i) {
             // Seed bases in this table are ten apart, so the six cards of one scatter call never
             // share a seed with another call.
             scatter(c, win, 40, 22, 900 + i, [&](Rng& r, float x, float y) {
                 if (i % 2) paintLeaf(c, x, y, r.range(16, 30), r.range(0, kPi), c255(90, 140, 80), 0.9f);
                 else paintFlower(c, x, y, r.range(16, 30), c255(240, 240, 250), c255(240, 200, 90), 6, 0.9f);
             });
         }},
        {"Narozeniny", {Material::Pink, Material::Cream, Material::White, Material::Night, Material::Kraft, Material::Green},
         [](Canvas& c, const Sdf& win, int i) {
             static const Rgbf bal[] = {c255(230, 60, 70), c255(60, 130, 230), c255(250, 200, 50), c255(90, 190, 110), c255(200, 90, 220)};
             scatter(c, win, 30, 60, 910 + i, [&](Rng& r, float x, float y) {
                 c.paint([&](float px, float py) { return sdBox(px, py, x, y, 5, 3, 1); }, bal[r.irange(0, 4)], x - 7, y - 7, x + 7, y + 7, 0.9f);
             });
             // Balloons come after the confetti and so lie on top. They are much larger, up to 48
             // against 5, and therefore need the wider clearance of 80.
             scatter(c, win, 80, 7, 920 + i, [&](Rng& r, float x, float y) { paintBalloon(c, x, y, r.range(30, 48), bal[r.irange(0, 4)]); });
         }},
        {"Vánoce", {Material::Burgundy, Material::Green, Material::Night, Material::White, Material::Chalk, Material::Gold},
         [](Canvas& c, const Sdf& win, int i) {
             scatter(c, win, 30, 40, 930 + i, [&](Rng& r, float x, float y) { paintSnowflake(c, x, y, r.range(10, 30), grey(0.97f), 0.85f); });
             scatter(c, win, 40, 8, 940 + i, [&](Rng& r, float x, float y) { paintStar(c, x, y, r.range(14, 26), c255(250, 210, 80)); });
         }},
        {"Láska", {Material::Pink, Material::Burgundy, Material::Cream, Material::White, Material::Night, Material::Marble},
         [](Canvas& c, const Sdf& win, int i) {
             scatter(c, win, 30, 45, 950 + i, [&](Rng& r, float x, float y) { paintHeart(c, x, y, r.range(10, 34), i % 2 ? c255(240, 90, 130) : c255(200, 30, 60), r.range(0.6f, 1.f)); });
         }},
    };
    const int CW = 900, CH = 1200;
    for (const auto& cat : cats) {
        // i selects the material, the window shape, the seed and the ornaments, so equal numbers
        // in different categories have the same window.
        for (int i = 0; i < 6; ++i) jobs.push_back([cat, i](Library& l) {
            Sdf win;
            switch (i) {
                case 0: win = rectWindow(450, 560, 340, 420, 12); break;
                case 1: win = ovalWindow(450, 580, 330, 430); break;
                case 2: win = [](float x, float y) { return sdHeart(x, y, 450, 600, 360); }; break;
                case 3: win = rectWindow(450, 520, 360, 360, 180); break;
                case 4: win = [](float x, float y) { return sdCircle(x, y, 450, 600, 360); }; break;
                default: win = rectWindow(450, 600, 330, 440); break;
            }
            // Even i shades the rim from the material itself; odd i uses the cream colour instead.
            Design d{cat.materials[i], win, 16, c255(250, 245, 230), i % 2 == 0, 10};
            Pair p = render(CW, CH, d, 5000 + i);
            // Has to follow render, which sets each pixel of the picture and would wipe out the
            // ornaments.
            cat.decorate(p.tpl, win, i);
            const std::string base = std::string("Cards/") + cat.name + "/" + std::to_string(i + 1) + ".jpg";
            l.write(base, p.tpl);
            l.write(base + ".jpeg", p.mask);
        });
    }

    // ---- collage templates (Custom): one photo window, a description file, a mask ----
    struct Collage {
        const char* name;
        Material material;
        int x0, y0, x1, y1;  // window: left, top, width, height
        int shape;           // 0 rectangle, 1 oval, 2 heart, 3 rounded, 4 tilted card
    };
    const Collage collages[] = {
        {"Postcard", Material::Kraft, 90, 120, 620, 660, 0},     {"Easel", Material::Wood, 330, 110, 540, 600, 0},
        {"HeartGarden", Material::Green, 290, 140, 620, 620, 2}, {"Cameo", Material::Burgundy, 360, 100, 480, 640, 1},
        {"Screen", Material::Black, 150, 110, 900, 560, 3},      {"Gallery", Material::Marble, 400, 150, 400, 500, 0},
        {"NightSky", Material::Night, 300, 130, 600, 600, 1},    {"Album", Material::Cream, 140, 160, 520, 560, 4},
        {"Blackboard", Material::Chalk, 260, 150, 680, 520, 3},  {"Vintage", Material::Gold, 330, 120, 540, 620, 1},
        {"Valentine", Material::Pink, 300, 150, 600, 560, 2},
    };
    for (const Collage& k : collages) jobs.push_back([k, seed = 7000 + uint32_t(&k - collages)](Library& l) {
        const float cx = k.x0 + k.x1 / 2.f, cy = k.y0 + k.y1 / 2.f, hw = k.x1 / 2.f, hh = k.y1 / 2.f;
        Sdf win;
        switch (k.shape) {
            case 1: win = ovalWindow(cx, cy, hw, hh); break;
            // The smaller half size sets the scale, so a wide window does not enlarge the heart.
            // For Valentine, with halves 300 and 280, the size is 260.4 and the centre moves down
            // by 11.2.
            case 2: win = [=](float x, float y) { return sdHeart(x, y, cx, cy + hh * 0.04f, std::min(hw, hh) * 0.93f); }; break;
            case 3: win = rectWindow(cx, cy, hw, hh, 26); break;
            // Takes shapes 0 and 4: the tilted card has a plain rectangular window and differs
            // only by the corners painted below.
            default: win = rectWindow(cx, cy, hw, hh); break;
        }
        Design d{k.material, win, 18, c255(250, 246, 236), false, 12};
        Pair p = render(W, H, d, seed);
        // These three tests are independent, so one collage can match several: HeartGarden is both
        // shape 2 and Green and gets hearts first, then flowers.
        if (k.shape == 2) scatter(p.tpl, win, 40, 30, 990, [&](Rng& r, float x, float y) { paintHeart(p.tpl, x, y, r.range(10, 26), c255(235, 80, 120), 0.85f); });
        if (k.material == Material::Night) scatter(p.tpl, win, 30, 70, 991, [&](Rng& r, float x, float y) { paintStar(p.tpl, x, y, r.range(4, 12), c255(255, 240, 190)); });
        if (k.material == Material::Green) scatter(p.tpl, win, 40, 20, 992, [&](Rng& r, float x, float y) { paintFlower(p.tpl, x, y, r.range(18, 30), c255(250, 250, 255), c255(250, 200, 60)); });
        if (k.shape == 4) {  // a photo corner in each corner of the window
            // Plain variables, not structured bindings: capturing a binding in a lambda is C++20
            // that clang 14 does not implement.
            struct Corner {
                float x, y, turns;
            };
            // Far corners are x0 + x1 and y0 + y1; for Album they lie at 660 and 720. Each patch
            // is centred on its corner and overlaps the window, but the mask is already drawn, so
            // the photo still shows through there.
            for (const Corner c : {Corner{float(k.x0), float(k.y0), 0.f}, Corner{float(k.x0 + k.x1), float(k.y0), 1.f},
                                   Corner{float(k.x0), float(k.y0 + k.y1), 3.f}, Corner{float(k.x0 + k.x1), float(k.y0 + k.y1), 2.f}}) {
                const float x = c.x, y = c.y, a = c.turns;
                p.tpl.paint([&](float px, float py) { return sdPolygon(px, py, x, y, 46, 4, a * kPi / 2 + kPi / 4); }, grey(0.12f), x - 50, y - 50, x + 50, y + 50);
            }
        }
        const std::string name = k.name;
        l.write("Custom/" + name + ".jpg", p.tpl);
        l.write("Custom/InMask/" + name + ".jpg", p.mask);
        // Writes the window as stored, so x1 and y1 in the file are width and height too. Lines
        // end in CR LF.
        l.writeText("Custom/" + name + ".INI", "[Frame]\r\nx0=" + std::to_string(k.x0) + "\r\ny0=" + std::to_string(k.y0) + "\r\nx1=" +
                                                   std::to_string(k.x1) + "\r\ny1=" + std::to_string(k.y1) + "\r\n");
    });
}

}  // namespace vx::datagen
