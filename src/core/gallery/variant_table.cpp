/*
 * Describes the gallery's effects as constant tables and runs one of them on a picture. A category
 * index picks a table and a mode index picks its row, which holds the caption, the slot count, the
 * panel, the settings page, the names of the settings read and two functions, one for thumbnails
 * and one for full size. runVariant is the way in: it checks the indices, fills in default
 * settings and calls the matching function, which edits the picture in place and returns an
 * Outcome. The lookups by caption and the settings page queries read the same tables, so a row's
 * position is its identity throughout.
 */
#include "variant_table.h"

#include <sstream>

#include "core/base/arith.h"
#include "core/effects/combination.h"
#include "core/effects/cubism.h"
#include "core/effects/drawing_effects.h"
#include "core/effects/mosaic.h"
#include "core/effects/multi_photo.h"
#include "core/effects/overlay_effects.h"
#include "core/imageops/colour.h"
#include "core/imageops/filters.h"

namespace vx::gallery {

namespace {

using effects::Outcome;
using R = RunContext;
namespace fx = effects;
namespace ops = imageops;

// Dereferences without a check. That holds because runVariant puts the defaults in place of a null
// settings pointer before it calls a table function; calling one directly needs settings that are
// set.
const EffectSettings& set(const R& c) { return *c.settings; }

// Image operations report nothing; wrap them so every run has the same shape.
template <class Fn>
Outcome done(Fn&& fn) {
    // The wrapped call has no way to report failure, so this is a success unless it throws, and an
    // exception passes straight through. Effects that return an Outcome themselves are called
    // without this wrapper, so that their failure or notice reaches the caller.
    fn();
    return Outcome::done();
}

// ---- "Barva" ----------------------------------------------------------------------------------
// Angles run -195, -165, ..., 195; saturation changes -100 .. 160; colour steps 20 .. 150.
const ModeInfo kColour[] = {
    {"Odstín", 14, Panel::None, -1, "", "",
     [](Image& img, int i, const R&) { return done([&] { ops::AdjustTint(img, 30 * i - 195); }); },
     [](Image& img, int a, const R&) { return done([&] { ops::AdjustTint(img, 30 * a - 195); }); }},
    {"Barevnost", 14, Panel::None, -1, "", "",
     [](Image& img, int i, const R&) { return done([&] { ops::Colorize(img, 30 * i - 195, 10 * i + 20, 1.5); }); },
     [](Image& img, int a, const R&) { return done([&] { ops::Colorize(img, 30 * a - 195, 10 * a + 20, 1.5); }); }},
    {"Prolínání", 14, Panel::None, kPageGradient, "", "GradientNat",
     [](Image& img, int i, const R&) { return fx::GradientTint(img, i, true); },
     [](Image& img, int a, const R& c) {
         // Only the full-size run looks at this switch, so turning it on changes the applied
         // picture but not the thumbnails, which keep using GradientTint. The colour lights below
         // follow the same pattern, with 1 instead of 0 as the third argument of NaturalTint.
         if (set(c).gradientNatural) return fx::NaturalTint(img, a, 0, 80, c.progress);
         return fx::GradientTint(img, a, false, c.progress);
     }},
    {"Nasycení", 14, Panel::None, -1, "", "",
     [](Image& img, int i, const R&) { return done([&] { ops::AdjustSaturation(img, 20 * i - 100); }); },
     [](Image& img, int a, const R&) { return done([&] { ops::AdjustSaturation(img, 20 * a - 100); }); }},
    {"Efektový filtr", 14, Panel::None, -1, "", "",
     [](Image& img, int i, const R&) { return done([&] { fx::ColorStep(img, 10 * i + 20); }); },
     [](Image& img, int a, const R& c) { return done([&] { fx::ColorStep(img, 10 * a + 20, c.progress); }); }},
};

// ---- "Osvětlení" ------------------------------------------------------------------------------
// LightOverlay kinds: 1 Lights, 2 SpecLights.
const ModeInfo kLighting[] = {
    {"Noční osvětlení", 18, Panel::None, kPageDark, "", "DarkBrid DarkAllBrid",
     [](Image& img, int i, const R&) { return fx::NightLight(img, i, true, 1, 80); },
     [](Image& img, int a, const R& c) {
         // The thumbnails pass the fixed values 1 and 80 where this run passes the user's
         // brightness and darkness. The cells therefore stay the same when those settings change,
         // which is why the first list of setting names in this row is empty and the second is
         // not.
         return fx::NightLight(img, a, false, set(c).nightBrightness, set(c).nightDarkness, c.progress);
     }},
    {"Standardní osvětlení", 14, Panel::None, kPageLight, "", "SvetMode SvetBrid",
     [](Image& img, int i, const R&) { return fx::LightOverlay(img, 0, i, 50, 1, true); },
     [](Image& img, int a, const R& c) {
         // Mode and brightness come from the settings here, while the thumbnails are fixed at mode
         // 0 and brightness 50. The row after this one differs only in the overlay kind and shares
         // the same two settings.
         return fx::LightOverlay(img, set(c).lightMode, a, set(c).lightBrightness, 1, false, c.progress);
     }},
    {"Speciální osvětlení", 14, Panel::None, kPageLight, "", "SvetMode SvetBrid",
     [](Image& img, int i, const R&) { return fx::LightOverlay(img, 0, i, 50, 2, true); },
     [](Image& img, int a, const R& c) {
         return fx::LightOverlay(img, set(c).lightMode, a, set(c).lightBrightness, 2, false, c.progress);
     }},
    {"Barevné osvětlení", 14, Panel::None, kPageColorLights, "", "ColorNat ColorBrid",
     [](Image& img, int i, const R&) { return fx::ColorLightTint(img, i, true, 0); },
     [](Image& img, int a, const R& c) {
         // With the natural tint chosen, the brightness setting is not used at all; it only
         // matters for the ColorLightTint call below.
         if (set(c).colourLightsNatural) return fx::NaturalTint(img, a, 1, 80, c.progress);
         return fx::ColorLightTint(img, a, false, set(c).colourLightsBrightness, c.progress);
     }},
    {"Bodová světla a záblesky", 14, Panel::None, kPageSpot, "", "SpotDark SpotBrid",
     [](Image& img, int i, const R&) { return fx::SpotLight(img, i, true, 1, 110); },
     [](Image& img, int a, const R& c) {
         return fx::SpotLight(img, a, false, set(c).spotBrightness, set(c).spotDarkness, c.progress);
     }},
};

// ---- "Geometrické" ----------------------------------------------------------------------------
// W is the width of the picture the run is given: the thumbnail cell or the working image.
const ModeInfo kGeometry[] = {
    {"Rybí oko", 16, Panel::None, -1, "", "",
     [](Image& img, int i, const R&) { return done([&] { fx::FishEye(img, i + 1); }); },
     [](Image& img, int a, const R& c) { return done([&] { fx::FishEye(img, a + 1, c.progress); }); }},
    {"Zkroucení", 16, Panel::None, -1, "", "",
     [](Image& img, int i, const R&) { return done([&] { fx::Twist(img, i); }); },
     [](Image& img, int a, const R& c) { return done([&] { fx::Twist(img, a, c.progress); }); }},
    {"Vlna", 16, Panel::None, -1, "", "",
     [](Image& img, int i, const R&) {
         // Held as a double so that the divisions below keep their fraction until Round.
         const double W = img.width();
         // Both sizes shrink as the slot grows. For a thumbnail 200 wide, slot 0 gives 20 and 167,
         // and slot 15 gives 8 and 6.
         return done([&] { ops::Wave(img, int(Round(W / (i + 10))), int(Round(W / (2 * i + 1.2))), 1, false); });
     },
     [](Image& img, int a, const R&) {
         const double W = img.width();
         // The divisors differ from the thumbnail's, and so does the fourth argument, so the
         // full-size wave is not simply the thumbnail scaled up. At a width of 4000, variant 0
         // gives 200 and 2857, and variant 15 gives 114 and 127.
         return done([&] { ops::Wave(img, int(Round(W / (a + 20))), int(Round(W / (2 * a + 1.4))), 0, false); });
     }},
};

// ---- "Základní" -------------------------------------------------------------------------------
// White-balance gains: red 1 + i/25, green 1.4 - i/30, blue 1.7 - i/15.
Outcome whiteBalance(Image& img, int i) {
    // Variant 0 gives gains of 1, 1.4 and 1.7, strongest in blue; variant 11 gives about 1.44,
    // 1.03 and 0.97, strongest in red. The divisors are written as doubles because i is an int and
    // integer division would drop the fractions.
    return done([&] { ops::WhiteBalance_coef(img, 1 + i / 25.0, 1.4 - i / 30.0, 1.7 - i / 15.0); });
}

// Rows with a panel have a slot count of 0 and a null thumbnail function: their full-size run
// ignores the variant number and takes its parameters from the settings. Any new row without
// thumbnails must keep both values, since runVariant relies on the null to refuse a thumbnail run.
const ModeInfo kBasic[] = {
    {"Jas", 12, Panel::None, -1, "", "",
     [](Image& img, int i, const R&) { return done([&] { fx::BrightnessPreset(img, i); }); },
     [](Image& img, int a, const R&) { return done([&] { fx::BrightnessPreset(img, a); }); }},
    {"Odchylka bílé", 12, Panel::None, -1, "", "",
     [](Image& img, int i, const R&) { return whiteBalance(img, i); },
     [](Image& img, int a, const R&) { return whiteBalance(img, a); }},
    {"Překlopit a otočit", 8, Panel::None, -1, "", "",
     [](Image& img, int i, const R& c) { return done([&] { fx::MirrorFlip(img, i, c.background); }); },
     [](Image& img, int a, const R& c) { return done([&] { fx::MirrorFlip(img, a, c.background); }); }},
    {"Efekt rozmazání", 0, Panel::Blur, -1, "", "BlurVal DeFoc", nullptr,
     // SoftBlur mode 0 is the soft lens, 1 the Gaussian.
     [](Image& img, int, const R& c) {
         return done([&] { fx::SoftBlur(img, set(c).blurLevel, set(c).softLens ? 0 : 1, c.progress); });
     }},
    {"Zrnitost", 0, Panel::Noise, -1, "", "NoiseLev NoiseW NoiseB NoiseC", nullptr,
     [](Image& img, int, const R& c) {
         // GrainNoise receives the number behind the enum value, so renumbering that enum would
         // change which noise is drawn.
         return done([&] { fx::GrainNoise(img, set(c).noiseLevel, static_cast<int>(set(c).noise)); });
     }},
};

// ---- "Celek" ----------------------------------------------------------------------------------
const ModeInfo kWhole[] = {
    {"Mozaika", 0, Panel::Mosaic, -1, "", "MosEl MosCont MosQ MosR MosSe MosAA", nullptr,
     [](Image& img, int, const R& c) { return done([&] { fx::applyMosaic(img, set(c).mosaic); }); }},
    {"Kubismus", 0, Panel::Cubism, -1, "", "CubPos", nullptr,
     [](Image& img, int, const R& c) {
         // An unseeded run leaves everything to applyCubism. The seeded branch has to call Cubism
         // itself to pass Seeding::Current, and it must be kept in step if applyCubism ever
         // changes its fixed arguments.
         if (!c.seeded) return done([&] { fx::applyCubism(img, set(c).cubism); });
         // The same call applyCubism makes (thickness 0, smoothing on), from the caller's seed.
         return done([&] { fx::Cubism(img, set(c).cubism.details, 0, true, fx::Seeding::Current); });
     }},
    {"Kombinace", 12, Panel::None, -1, "", "",
     [](Image& img, int i, const R&) { return done([&] { fx::Combination(img, i, true); }); },
     [](Image& img, int a, const R& c) { return done([&] { fx::Combination(img, a, false, c.progress); }); }},
    {"Více fotografií", 12, Panel::None, -1, "", "",
     [](Image& img, int i, const R&) { return done([&] { fx::MultiPhoto(img, i + 1, 1); }); },
     [](Image& img, int a, const R& c) {
         // Presets are counted from 1 in this effect, so variants 0 to 11 become 1 to 12. Only the
         // third argument separates this run from the thumbnail, which passes 1.
         return done([&] { fx::MultiPhoto(img, a + 1, fx::kMultiPhotoFullSize, c.progress); });
     }},
};

// ---- "Umělecký" -------------------------------------------------------------------------------
const ModeInfo kArt[] = {
    {"Staré fotografie", 12, Panel::None, -1, "", "",
     [](Image& img, int i, const R&) { return fx::AncientPhoto(img, i, true); },
     [](Image& img, int a, const R& c) { return fx::AncientPhoto(img, a, false, c.progress); }},
    {"Kamenotisk", 12, Panel::None, -1, "", "",
     [](Image& img, int i, const R&) { return done([&] { fx::Lithograph(img, i); }); },
     [](Image& img, int a, const R&) { return done([&] { fx::Lithograph(img, a); }); }},
    // Reads the "Tma (noc)" page in both runs, so its thumbnails follow those settings.
    {"Efekty textur", 12, Panel::None, -1, "DarkBrid DarkAllBrid", "DarkBrid DarkAllBrid",
     [](Image& img, int i, const R& c) {
         return fx::TextureTint(img, i, true, set(c).nightBrightness, set(c).nightDarkness);
     },
     [](Image& img, int a, const R& c) {
         return fx::TextureTint(img, a, false, set(c).nightBrightness, set(c).nightDarkness, c.progress);
     }},
    {"Kreslící tužka", 0, Panel::Pencil, -1, "", "Pencils PenDBrid PenCola PenDColor PenDText PenDSt ZalCola LoadPText",
     nullptr, [](Image& img, int, const R& c) { return fx::PencilDrawing(img, set(c).pencil, c.progress); }},
    {"Výkon-práce", 0, Panel::Wood, -1, "", "WoodBrid NaDav WoodBase", nullptr,
     [](Image& img, int, const R& c) { return fx::WoodBurning(img, set(c).wood, c.progress); }},
    {"Knižní ilustrace", 0, Panel::Comics, -1, "", "ComxBrid ComxHue ComxMono ComxCont ComxObvod", nullptr,
     [](Image& img, int, const R& c) { return done([&] { fx::BookIllustration(img, set(c).comics); }); }},
    {"Žhnoucí okraje", 0, Panel::Glow, -1, "", "SGlowCont SGlowSoft", nullptr,
     [](Image& img, int, const R& c) { return done([&] { fx::GlowingEdges(img, set(c).glow); }); }},
};

// ---- "Příroda" --------------------------------------------------------------------------------
const ModeInfo kNature[] = {
    {"Měsíc a hvězdy", 12, Panel::None, kPageStars, "", "StarsDark StarsBrid",
     [](Image& img, int i, const R&) { return fx::StarsLight(img, i, true, 1, 80); },
     [](Image& img, int a, const R& c) {
         return fx::StarsLight(img, a, false, set(c).starsBrightness, set(c).starsDarkness, c.progress);
     }},
    {"Déšť a sníh", 12, Panel::None, kPageAtmos, "", "AtmDark",
     [](Image& img, int i, const R&) { return fx::AtmosScreen(img, i, true, 0); },
     [](Image& img, int a, const R& c) { return fx::AtmosScreen(img, a, false, set(c).atmosDarkness, c.progress); }},
    {"Blesk a osvětlení", 12, Panel::None, kPageAtmos, "AtmDark", "AtmDark",
     [](Image& img, int i, const R& c) { return fx::FireLightScreen(img, i, true, set(c).atmosDarkness); },
     [](Image& img, int a, const R& c) { return fx::FireLightScreen(img, a, false, set(c).atmosDarkness, c.progress); }},
    {"Efekt noci", 12, Panel::None, -1, "", "",
     [](Image& img, int i, const R&) { return done([&] { fx::NightTint(img, i); }); },
     [](Image& img, int a, const R&) { return done([&] { fx::NightTint(img, a); }); }},
};

// The row order defines the category index that callers pass as k, so moving a row changes what a
// stored index means. Too many rows do not compile, but too few would leave blank entries at the
// end.
const CategoryInfo kCategories[kCategoryCount] = {
    {"Barva", "ColorModa", "ColorPR", kColour},
    {"Osvětlení", "SvetoModa", "SvetaPR", kLighting},
    {"Geometrické", "GeomModa", "GeomPR", kGeometry},
    {"Základní", "BasaModa", "BasaPR", kBasic},
    {"Celek", "CompModa", "CompPR", kWhole},
    {"Umělecký", "StyleModa", "StylePR", kArt},
    {"Příroda", "NaturModa", "NaturPR", kNature},
};

}  // namespace

// The span points into a table with static storage, so callers may keep it for the life of the
// program.
std::span<const CategoryInfo> categories() { return kCategories; }

// Answers null for an index out of range instead of failing, so callers must test the result. A
// valid pointer refers to the constant table and never needs to be released.
const ModeInfo* findMode(int k, int m) {
    if (k < 0 || k >= kCategoryCount) return nullptr;
    const auto modes = kCategories[k].modes;
    // The test for a negative m comes before the cast below, which would turn it into a huge
    // index.
    if (m < 0 || m >= int(modes.size())) return nullptr;
    return &modes[size_t(m)];
}

// Matches the whole caption byte for byte, so case, accents and text encoding must agree with the
// table. An unknown caption gives -1, which findMode and modeIndex then reject as a category.
int categoryIndex(const std::string& caption) {
    for (int k = 0; k < kCategoryCount; ++k)
        if (caption == kCategories[k].caption) return k;
    return -1;
}

// Looks only inside category k, with the same exact comparison: category 0 and "Nasycení" give 3.
// An invalid category and an unknown caption both give -1.
int modeIndex(int k, const std::string& caption) {
    if (k < 0 || k >= kCategoryCount) return -1;
    const auto modes = kCategories[k].modes;
    for (size_t m = 0; m < modes.size(); ++m)
        if (caption == modes[m].caption) return int(m);
    return -1;
}

int settingsPage(int k, int m) {
    const ModeInfo* mode = findMode(k, m);
    // A mode without a settings page and a mode that does not exist both come out as -1; use
    // findMode where the two must be told apart.
    return mode ? mode->setupPage : -1;
}

bool settingsButtonEnabled(int k, int m) { return settingsPage(k, m) >= 0; }

std::vector<std::string> readsList(const char* reads) {
    std::vector<std::string> out;
    // A null list counts as empty, because building a string from a null pointer is undefined.
    std::istringstream in(reads ? reads : "");
    // Extraction skips any run of whitespace, so "SvetMode SvetBrid" gives two names in their
    // written order and an empty list gives none.
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Every refusal returns before a table function is called, so the picture is still untouched then.
// A failure that comes from the effect itself is passed on as it is, with no promise about the
// picture.
Outcome runVariant(Image& img, int k, int m, int variant, const RunContext& ctx) {
    const ModeInfo* mode = findMode(k, m);
    if (!mode) return Outcome::failed("No such effect mode.");
    if (ctx.thumbnail && !mode->thumbnail) return Outcome::failed("This mode has no thumbnails.");
    // Modes with slots accept 0 up to the count less one, so 14 slots allow 0 to 13. Panel modes
    // have a count of 0 and skip the test, since they ignore the number.
    if (mode->slotCount > 0 && (variant < 0 || variant >= mode->slotCount))
        return Outcome::failed("No such variant: " + std::to_string(variant) + ".");
    // Static, so the pointer stored in the context stays valid and the defaults are built once,
    // even when several threads arrive here together.
    static const EffectSettings kDefaults;
    // Works on a copy because the caller's context is const and its null settings pointer may have
    // to be replaced.
    RunContext c = ctx;
    if (!c.settings) c.settings = &kDefaults;
    return ctx.thumbnail ? mode->thumbnail(img, variant, c) : mode->full(img, variant, c);
}

}  // namespace vx::gallery
