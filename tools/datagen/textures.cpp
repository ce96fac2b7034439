// Tileable textures for borders and paper, the processing-choice pictures and the help page.
#include <cmath>
#include <functional>
#include <numbers>

#include "library.h"
#include "ornaments.h"

namespace vx::datagen {
namespace {

// Computes eighteen textures and twelve small pictograms from formulas and queues one job for
// each, plus one for a help page. An index ties the parts together: makeTextures and makeAppFiles
// turn it into a file name, and the job passes the same index to texture or funcPicture, whose
// switch picks the drawing. Only the order links a name to its picture, so a name table and its
// switch must change together. Textures mix noise with repeating patterns; pictograms combine
// distance functions through min, max and negation.
constexpr float kPi = std::numbers::pi_v<float>;
// Pattern sizes below, such as 4, 8, 32 and 64, divide 256, so those patterns complete whole
// repeats across the tile.
constexpr int kT = 256;  // textures tile with this period

// Periodic fbm: `cells` lattice cells across the tile.
float tfbm(float x, float y, int cells, uint32_t seed, int oct = 4) { return fbm(x * cells / kT, y * cells / kT, seed, oct, cells); }

// n runs from 0 to 17 in the order of the names in makeTextures; the default branch draws the last
// one.
Canvas texture(int n) {
    Canvas c(kT, kT);
    c.shade([&](float x, float y, Rgbf) -> Rgbf {
        switch (n) {
            case 0: return mix(c255(250, 246, 236), c255(225, 215, 195), tfbm(x, y, 32, 1, 3) * 0.5f + tfbm(x, y, 4, 2) * 0.5f);  // paper
            case 1: return mix(c255(240, 220, 175), c255(190, 150, 100), tfbm(x, y, 8, 3, 5));  // parchment
            case 2: {  // canvas weave
                const float a = std::sin(x * 2 * kPi / 4), b = std::sin(y * 2 * kPi / 4);
                // Bands 4 pixels high alternate between a wave along x and a wave along y, which
                // gives the over and under look. Without the noise, v stays between 0.25 and 0.75.
                const float v = 0.5f + 0.25f * (int(y / 4) % 2 ? a : b) + 0.2f * (tfbm(x, y, 16, 4) - 0.5f);
                return mix(c255(200, 190, 170), c255(245, 240, 225), v);
            }
            case 3: {  // linen
                // Scaling one coordinate by 0.05 makes the noise change 20 times more slowly in
                // that direction, drawing it out into threads. The two terms do this along y and
                // along x, with different seeds.
                const float v = 0.5f + 0.3f * (tfbm(x, y * 0.05f, 64, 5, 2) - 0.5f) + 0.3f * (tfbm(x * 0.05f, y, 64, 6, 2) - 0.5f);
                return mix(c255(200, 195, 180), c255(235, 230, 215), v);
            }
            case 4: return mix(c255(165, 125, 85), c255(200, 160, 115), tfbm(x, y, 64, 7, 2) * 0.6f + tfbm(x, y, 8, 8) * 0.4f);  // kraft
            case 5: {  // marble
                // Two full sine cycles fit into 256 pixels, so the bands meet at the edges.
                // Another factor has to be a whole number as well.
                const float t = 0.5f + 0.5f * std::sin((x + y) * 2 * kPi / kT * 2 + tfbm(x, y, 4, 9, 5) * 8);
                // The eighth power confines the dark colour to thin veins: t = 0.5 gives about
                // 0.004.
                return mix(c255(245, 243, 240), c255(140, 140, 150), std::pow(t, 8.f));
            }
            case 6: return mix(c255(90, 90, 95), c255(180, 175, 170), tfbm(x, y, 16, 10, 5) * 0.7f + hash01(int(x), int(y), 11) * 0.3f);  // granite
            case 7: {  // wood planks
                const float ring = 0.5f + 0.5f * std::sin(y * 2 * kPi / kT * 12 + tfbm(x, y, 4, 12, 4) * 6);
                // The edges are given in descending order, so seam falls from 1 at the top of each
                // 64-pixel plank to 0 two pixels below. At its strongest it darkens the wood to 60
                // percent.
                const float seam = smoothstep(2, 0, std::fmod(y, 64.f));
                return mix(c255(190, 135, 80), c255(120, 75, 40), std::pow(ring, 2.f)) * (1 - 0.4f * seam);
            }
            case 8: {  // denim
                const float tw = std::sin((x + y) * 2 * kPi / 8);
                return mix(c255(40, 60, 110), c255(90, 120, 170), 0.5f + 0.3f * tw + 0.2f * (tfbm(x, y, 32, 13, 2) - 0.5f));
            }
            // The narrow range 0.48 to 0.5 makes the second noise act almost as a switch, adding
            // distinct patches over the smooth grain.
            case 9: return mix(c255(90, 50, 30), c255(140, 85, 50), tfbm(x, y, 32, 14, 4) * 0.8f + 0.2f * smoothstep(0.48f, 0.5f, tfbm(x, y, 16, 15, 3)));  // leather
            // Noise runs 50 times more slowly along x than along y, which leaves horizontal
            // streaks.
            case 10: return mix(c255(150, 155, 160), c255(220, 225, 230), 0.5f + 0.4f * (tfbm(x * 0.02f, y, 128, 16, 2) - 0.5f));  // brushed metal
            // Dividing by 3 before the cut to int gives blocks of 3 pixels one shared random
            // value, coarser than the single-pixel grain of sand.
            case 11: return mix(c255(170, 120, 70), c255(210, 165, 110), hash01(int(x / 3), int(y / 3), 17) * 0.5f + tfbm(x, y, 16, 18) * 0.5f);  // cork
            case 12: return mix(c255(220, 195, 150), c255(245, 225, 185), hash01(int(x), int(y), 19) * 0.4f + tfbm(x, y, 8, 20) * 0.6f);  // sand
            case 13: {  // bricks
                const int row = int(y / 32);
                // Odd rows are shifted by half a brick. At y = 40 the row is 1, so x = 33 gives bx
                // = 1 and falls on a joint, while x = 40 gives bx = 8 and falls on brick. Eight
                // rows fit the tile, an even number, so the shift also alternates across the edge.
                const float bx = std::fmod(x + (row % 2) * 32, 64.f), by = std::fmod(y, 32.f);
                // Joints lie along the left and top of each brick only, since the neighbour
                // supplies the other two sides.
                const float mortar = std::max(smoothstep(3, 1, bx), smoothstep(3, 1, by));
                const Rgbf brick = mix(c255(150, 60, 40), c255(190, 90, 60), tfbm(x, y, 16, 21, 3));
                return mix(brick, c255(200, 195, 185), mortar);
            }
            case 14: {  // dots
                // Distance from the centre of a 32-pixel cell; subtracting 6 below makes it the
                // edge of a dot with radius 6.
                const float d = std::hypot(std::fmod(x, 32.f) - 16, std::fmod(y, 32.f) - 16);
                return mix(c255(250, 235, 240), c255(230, 120, 150), coverage(d - 6, 1.2f));
            }
            case 15: {  // stripes
                const float t = std::fmod(x + y, 32.f);
                // The band covers t from 10 to 22, that is 12 of every 32 pixels measured along x.
                return mix(c255(245, 245, 250), c255(120, 170, 220), coverage(std::fabs(t - 16) - 6, 1.2f));
            }
            case 16: return mix(c255(70, 110, 70), c255(120, 160, 100), tfbm(x, y, 16, 22, 4));  // felt
            default: return mix(c255(150, 150, 150), c255(195, 195, 190), tfbm(x, y, 8, 23, 5) * 0.7f + hash01(int(x), int(y), 24) * 0.3f);  // concrete
        }
    });
    return c;
}

// Processing-choice pictures: a pictogram on a soft tile.
Canvas funcPicture(int n) {
    const int w = 132, h = 122;
    Canvas c(w, h);
    static const Rgbf tiles[] = {c255(70, 130, 200), c255(240, 170, 40), c255(170, 90, 210), c255(200, 150, 60), c255(120, 80, 40), c255(220, 80, 120),
                                 c255(60, 160, 150), c255(90, 170, 90), c255(60, 60, 80), c255(240, 120, 50), c255(230, 90, 90), c255(80, 110, 170)};
    const Rgbf t = tiles[n];
    c.shade([&](float x, float y, Rgbf) { return mix(t * 1.15f, t * 0.75f, (x + y) / (w + h)); });
    const float m = w / 2.f, my = h / 2.f;
    const Rgbf ink = grey(1.f);
    // Subtracting r from the distance to a segment yields a thick line with round ends. The
    // painted area is extended by r + 2 to leave room for the soft edge.
    auto line = [&](float x0, float y0, float x1, float y1, float r, Rgbf col) {
        c.paint([=](float x, float y) { return sdSegment(x, y, x0, y0, x1, y1) - r; }, col, std::min(x0, x1) - r - 2, std::min(y0, y1) - r - 2,
                std::max(x0, x1) + r + 2, std::max(y0, y1) + r + 2);
    };
    switch (n) {
        case 0:  // editing: sliders
            for (int k = 0; k < 3; ++k) {
                const float y = 35 + k * 26, kx = 40 + k * 25;
                line(25, y, 107, y, 3, grey(0.9f));
                c.paint([=](float x, float yy) { return sdCircle(x, yy, kx, y, 9); }, ink, kx - 11, y - 11, kx + 11, y + 11);
            }
            break;
        case 1:  // automatic enhancement: magic wand with sparkles
            line(30, 95, 85, 40, 5, grey(0.15f));
            paintStar(c, 92, 33, 18, c255(255, 240, 150), 4);
            paintStar(c, 60, 25, 8, ink, 4);
            paintStar(c, 105, 65, 8, ink, 4);
            break;
        case 2:  // effects: sparkles over a landscape
            c.paint([=](float x, float y) { return std::max(sdBox(x, y, m, my + 10, 45, 32, 6), -1.f); }, grey(0.95f), 15, 30, 117, 100);
            // max of two distances is their intersection; here it limits the triangle to the part
            // above my + 40.
            c.paint([=](float x, float y) { return std::max(sdPolygon(x, y, m - 10, my + 25, 35, 3), y - (my + 40)); }, c255(90, 160, 90), 15, 30, 117, 100);
            c.paint([=](float x, float y) { return sdCircle(x, y, m + 25, my - 5, 9); }, c255(250, 200, 60), 15, 30, 117, 100);
            paintStar(c, m + 42, my - 32, 14, c255(255, 245, 170), 4);
            break;
        case 3:  // frame templates
            // max with a negated distance cuts the inner box out of the outer one, leaving a ring
            // 15 pixels wide at the sides and 14 at the top and bottom.
            c.paint([=](float x, float y) { return std::max(sdBox(x, y, m, my, 45, 38), -sdBox(x, y, m, my, 30, 24)); }, c255(250, 215, 110), 10, 10, 122, 112);
            break;
        case 4:  // frame generator: moulding corner
            // The box cut out has the same size but sits 15 pixels further right and down, so an
            // L-shaped corner remains along the left and top.
            c.paint([=](float x, float y) { return std::max(sdBox(x, y, m + 15, my + 15, 55, 45), -sdBox(x, y, m + 30, my + 30, 55, 45)); }, c255(230, 180, 110), 0, 0, w, h);
            // Runs from (26, 31) to (41, 46), exactly from the outer to the inner corner of the
            // moulding, as its mitre joint.
            line(m - 40, my - 30, m - 25, my - 15, 2, grey(0.3f));
            break;
        case 5:  // card templates
            c.paint([=](float x, float y) { return sdBox(x, y, m, my, 32, 44, 4); }, ink, 10, 10, 122, 112);
            paintHeart(c, m, my - 5, 16, c255(230, 60, 90));
            break;
        case 6:  // borders
            c.paint([=](float x, float y) { return std::max(sdBox(x, y, m, my, 48, 42, 4), -sdBox(x, y, m, my, 36, 30)); }, ink, 0, 0, w, h);
            // Same half sizes as the hole cut above, so the picture fills it without a gap.
            c.paint([=](float x, float y) { return sdBox(x, y, m, my, 36, 30); }, c255(120, 190, 230), 0, 0, w, h);
            break;
        case 7:  // collage: grid of windows
            for (int k = 0; k < 4; ++k) {
                // k % 2 is the column and k / 2, an integer division, the row. The centres are 44
                // and 40 pixels apart and the windows 38 by 34, which leaves gaps of 6. k % 3 is 0
                // for 0 and 3, so the two windows on one diagonal are yellow.
                const float x = m - 22 + (k % 2) * 44, y = my - 20 + (k / 2) * 40;
                c.paint([=](float px, float py) { return sdBox(px, py, x, y, 19, 17, 3); }, k % 3 ? ink : c255(250, 220, 120), x - 21, y - 19, x + 21, y + 19);
            }
            break;
        case 8:  // masks
            c.paint([=](float x, float y) { return sdBox(x, y, m, my, 46, 40); }, grey(0.1f), 0, 0, w, h);
            c.paint([=](float x, float y) { return sdEllipse(x, y, m, my, 34, 30); }, ink, 0, 0, w, h, 1.f, 8.f);
            break;
        case 9:  // accent frames: a glowing band
            c.paint([=](float x, float y) { return sdBox(x, y, m, my, 46, 40); }, c255(120, 180, 230), 0, 0, w, h);
            // The negated distance fills everything outside the inner box, so the glow spreads
            // over the blue panel and on to the tile around it.
            c.paint([=](float x, float y) { return -sdBox(x, y, m, my, 34, 28); }, c255(255, 240, 200), 0, 0, w, h, 0.8f, 10.f);
            break;
        case 10:  // decorations
            paintStar(c, m - 22, my + 10, 26, c255(255, 220, 80));
            paintHeart(c, m + 25, my - 12, 22, c255(240, 240, 255));
            break;
        default:  // captions: a letter T and lines of text
            // min of two distances is their union, which joins the bar and the stem of the letter
            // into one shape.
            c.paint([=](float x, float y) { return std::min(sdBox(x, y, m, 32, 32, 7), sdBox(x, y, m, 60, 7, 30)); }, ink, 0, 0, w, h);
            line(30, 100, 102, 100, 3, grey(0.9f));
    }
    return c;
}

}  // namespace

void makeTextures(Jobs& jobs) {
    static const char* names[] = {"paper", "parchment", "canvas", "linen", "kraft", "marble", "granite", "planks", "denim",
                                  "leather", "brushed_metal", "cork", "sand", "bricks", "dots", "stripes", "felt", "concrete"};
    for (int n = 0; n < 18; ++n) {
        char buf[80];
        std::snprintf(buf, sizeof buf, "Textures/%02d_%s.jpg", n + 1, names[n]);
        // The job keeps its own std::string because buf exists only for this pass of the loop.
        // File numbers start at 1 while n starts at 0.
        jobs.push_back([rel = std::string(buf), n](Library& l) { l.write(rel, texture(n)); });
    }
}

void makeAppFiles(Jobs& jobs) {
    // Same order as the cases in funcPicture and the colours in tiles.
    static const char* names[] = {"editor", "auto_enhance", "effects", "frame_templates", "frame_generator", "card_templates",
                                  "borders", "collage", "masks", "accents", "decorations", "captions"};
    for (int n = 0; n < 12; ++n) {
        char buf[80];
        std::snprintf(buf, sizeof buf, "Func/%02d_%s.jpg", n + 1, names[n]);
        jobs.push_back([rel = std::string(buf), n](Library& l) { l.write(rel, funcPicture(n)); });
    }
    // The raw string ends at the first closing parenthesis followed directly by a double quote, so
    // the page text must not contain that pair.
    jobs.push_back([](Library& l) { l.writeText("Help.html", R"(<!DOCTYPE html>
<html lang="cs"><head><meta charset="utf-8"><title>Vexlane – nápověda</title>
<style>body{font-family:sans-serif;max-width:46em;margin:2em auto;line-height:1.5;color:#222}h1{color:#1f6fb2}</style></head>
<body>
<h1>Vexlane</h1>
<p>Vexlane je program, kterým snadno změníte své fotografie: otevřete fotografii, upravte ji v editoru,
vyberte efekt z galerie náhledů, spojte ji s jiným obrázkem nebo ji vložte do šablony a výsledek uložte,
vytiskněte nebo zkopírujte.</p>
<h2>Postup</h2>
<ol>
<li><b>Otevřít</b> – vyberte fotografii z disku nebo ze seznamu naposledy otevřených.</li>
<li><b>Editor</b> – jas, kontrast, sytost, odstín, barevné vyvážení, otočení a ořez.</li>
<li><b>Efekty</b> – sedm skupin efektů; dvojklik na náhled efekt použije.</li>
<li><b>Montáž</b> – prolnutí s druhým obrázkem a koláže.</li>
<li><b>Dekorace</b> – rámečky, pohlednice, masky, okraje, kliparty a nápisy.</li>
<li><b>Ukládání</b> – uložte výsledek ve formátu JPEG, PNG, BMP, GIF nebo TIFF.</li>
</ol>
<p>Každý krok lze vrátit příkazem <b>Vrátit</b> (Ctrl+Z) a znovu provést příkazem <b>Obnovit</b> (Ctrl+Y).</p>
</body></html>
)"); });
}

}  // namespace vx::datagen
