/*
 * Describes the effect controls in one table and reads or changes an EffectSettings by control
 * name. findControl finds the row, and the row's get and put functions reach the field, so numeric
 * controls share the same code for lookup, clamping and storing. Text input enters through
 * setControlText, which parses and checks it before passing numbers to setControl and colours to
 * setColourControl. Colour and text rows have null functions and are handled by name or kind
 * instead. The caller owns the settings; nothing here keeps changeable state.
 */
#include "effect_settings.h"

#include <algorithm>
#include <charconv>
#include <climits>

namespace vx::gallery {

using effects::MosaicSettings;
using effects::PencilPaper;

// The switch has no default, so a compiler can warn when a new Panel lacks a name; the return
// after it answers a value cast from outside the enum.
const char* panelName(Panel p) {
    switch (p) {
        case Panel::None: return "";
        case Panel::Blur: return "BlurPana";
        case Panel::Noise: return "NoisePana";
        case Panel::Mosaic: return "MosPanel";
        case Panel::Cubism: return "CubPanel";
        case Panel::Pencil: return "PenPan";
        case Panel::Wood: return "FirePan";
        case Panel::Comics: return "ComixPanel";
        case Panel::Glow: return "GlowSPanel";
    }
    return "";
}

// The captions are indexed by page number, so their order must follow SetupPage: kPageSpot is 4
// and gives "Tečka". The limit of 7 is the length of the list and has to grow with it; -1, the
// page of a panel control, gives "".
const char* setupPageCaption(int page) {
    static const char* const kCaptions[] = {"Světlo", "Tma (noc)", "ColorLights", "Prolínání",
                                            "Tečka",  "Hvězdy",    "Atmos"};
    return page >= 0 && page < 7 ? kCaptions[page] : "";
}

namespace {

using K = ControlKind;
constexpr Panel kDialog = Panel::None;
using S = EffectSettings;
using MC = MosaicSettings::Cells;

// One row per control: what it is, where it sits, its range and default, and how its value is
// read and set (none for colours and files, which have their own setters).
const ControlInfo kControls[] = {
    {"SvetMode", K::List, "Režim", kPageLight, kDialog, 0, 4, 1,
     [](const S& s) { return s.lightMode; }, [](S& s, int v) { s.lightMode = v; }},
    {"SvetBrid", K::Slider, "Jas", kPageLight, kDialog, 1, 100, 30,
     [](const S& s) { return s.lightBrightness; }, [](S& s, int v) { s.lightBrightness = v; }},
    {"DarkBrid", K::Slider, "Stmívání", kPageDark, kDialog, 40, 100, 80,
     [](const S& s) { return s.nightDarkness; }, [](S& s, int v) { s.nightDarkness = v; }},
    {"DarkAllBrid", K::Slider, "Jas", kPageDark, kDialog, 25, 100, 25,
     [](const S& s) { return s.nightBrightness; }, [](S& s, int v) { s.nightBrightness = v; }},
    {"ColorBrid", K::Slider, "Jas", kPageColorLights, kDialog, -80, 80, 0,
     [](const S& s) { return s.colourLightsBrightness; }, [](S& s, int v) { s.colourLightsBrightness = v; }},
    {"ColorNat", K::Check, "Uložit přírodní barvy", kPageColorLights, kDialog, 0, 1, 0,
     [](const S& s) { return int(s.colourLightsNatural); }, [](S& s, int v) { s.colourLightsNatural = v != 0; }},
    {"GradientNat", K::Check, "Sklon průhlednosti", kPageGradient, kDialog, 0, 1, 0,
     [](const S& s) { return int(s.gradientNatural); }, [](S& s, int v) { s.gradientNatural = v != 0; }},
    {"SpotDark", K::Slider, "Stmívání", kPageSpot, kDialog, 40, 150, 110,
     [](const S& s) { return s.spotDarkness; }, [](S& s, int v) { s.spotDarkness = v; }},
    {"SpotBrid", K::Slider, "Jas", kPageSpot, kDialog, 25, 100, 25,
     [](const S& s) { return s.spotBrightness; }, [](S& s, int v) { s.spotBrightness = v; }},
    {"StarsDark", K::Slider, "Stmívání", kPageStars, kDialog, 40, 150, 70,
     [](const S& s) { return s.starsDarkness; }, [](S& s, int v) { s.starsDarkness = v; }},
    {"StarsBrid", K::Slider, "Jas", kPageStars, kDialog, 25, 100, 25,
     [](const S& s) { return s.starsBrightness; }, [](S& s, int v) { s.starsBrightness = v; }},
    {"AtmDark", K::Slider, "Stmívání", kPageAtmos, kDialog, 0, 150, 0,
     [](const S& s) { return s.atmosDarkness; }, [](S& s, int v) { s.atmosDarkness = v; }},

    {"BlurVal", K::Slider, "Úroveň", -1, Panel::Blur, 2, 25, 2,
     [](const S& s) { return s.blurLevel; }, [](S& s, int v) { s.blurLevel = v; }},
    {"DeFoc", K::Check, "Měkce kreslící objektiv", -1, Panel::Blur, 0, 1, 1,
     [](const S& s) { return int(s.softLens); }, [](S& s, int v) { s.softLens = v != 0; }},
    {"NoiseLev", K::Slider, "Úroveň", -1, Panel::Noise, 2, 225, 45,
     [](const S& s) { return s.noiseLevel; }, [](S& s, int v) { s.noiseLevel = v; }},
    {"NoiseW", K::Radio, "Bílá", -1, Panel::Noise, 0, 1, 1,
     [](const S& s) { return int(s.noise == NoiseKind::White); },
     [](S& s, int v) { if (v) s.noise = NoiseKind::White; }},
    {"NoiseB", K::Radio, "Černá", -1, Panel::Noise, 0, 1, 0,
     [](const S& s) { return int(s.noise == NoiseKind::Black); },
     [](S& s, int v) { if (v) s.noise = NoiseKind::Black; }},
    {"NoiseC", K::Radio, "Barva", -1, Panel::Noise, 0, 1, 0,
     [](const S& s) { return int(s.noise == NoiseKind::Colour); },
     [](S& s, int v) { if (v) s.noise = NoiseKind::Colour; }},
    {"MosEl", K::Slider, "Prvky", -1, Panel::Mosaic, 1, 50, 25,
     [](const S& s) { return s.mosaic.elements; }, [](S& s, int v) { s.mosaic.elements = v; }},
    {"MosCont", K::Slider, "Kontura", -1, Panel::Mosaic, 0, 10, 1,
     [](const S& s) { return s.mosaic.contour; }, [](S& s, int v) { s.mosaic.contour = v; }},
    {"MosQ", K::Radio, "Čtverec", -1, Panel::Mosaic, 0, 1, 0,
     [](const S& s) { return int(s.mosaic.cells == MC::Square); },
     [](S& s, int v) { if (v) s.mosaic.cells = MC::Square; }},
    {"MosR", K::Radio, "Diamant", -1, Panel::Mosaic, 0, 1, 0,
     [](const S& s) { return int(s.mosaic.cells == MC::Diamond); },
     [](S& s, int v) { if (v) s.mosaic.cells = MC::Diamond; }},
    {"MosSe", K::Radio, "Šestiúhelník", -1, Panel::Mosaic, 0, 1, 1,
     [](const S& s) { return int(s.mosaic.cells == MC::Hexagon); },
     [](S& s, int v) { if (v) s.mosaic.cells = MC::Hexagon; }},
    {"MosAA", K::Check, "Vyhlazení čar", -1, Panel::Mosaic, 0, 1, 1,
     [](const S& s) { return int(s.mosaic.smoothing); }, [](S& s, int v) { s.mosaic.smoothing = v != 0; }},
    {"CubPos", K::Slider, "Detaily", -1, Panel::Cubism, 5, 400, 200,
     [](const S& s) { return s.cubism.details; }, [](S& s, int v) { s.cubism.details = v; }},
    {"Pencils", K::List, "Styl", -1, Panel::Pencil, 0, 2, 0,
     [](const S& s) { return s.pencil.style; }, [](S& s, int v) { s.pencil.style = v; }},
    {"PenDBrid", K::Slider, "Tloušťka", -1, Panel::Pencil, 2, 95, 50,
     [](const S& s) { return s.pencil.thickness; }, [](S& s, int v) { s.pencil.thickness = v; }},
    {"PenCola", K::Colour, "Barva", -1, Panel::Pencil, 0, 0, 0, nullptr, nullptr},
    {"PenDColor", K::Radio, "Barva", -1, Panel::Pencil, 0, 1, 1,
     [](const S& s) { return int(s.pencil.paper == PencilPaper::Colour); },
     [](S& s, int v) { if (v) s.pencil.paper = PencilPaper::Colour; }},
    {"ZalCola", K::Colour, "", -1, Panel::Pencil, 0, 0, 0, nullptr, nullptr},
    {"PenDText", K::Radio, "Textura", -1, Panel::Pencil, 0, 1, 0,
     [](const S& s) { return int(s.pencil.paper == PencilPaper::Texture); },
     [](S& s, int v) { if (v) s.pencil.paper = PencilPaper::Texture; }},
    {"LoadPText", K::Text, "Nahrát texturu", -1, Panel::Pencil, 0, 0, 0, nullptr, nullptr},
    {"PenDSt", K::Radio, "Přidat šrafování", -1, Panel::Pencil, 0, 1, 0,
     [](const S& s) { return int(s.pencil.paper == PencilPaper::Hatching); },
     [](S& s, int v) { if (v) s.pencil.paper = PencilPaper::Hatching; }},
    {"WoodBrid", K::Slider, "Jas", -1, Panel::Wood, 2, 95, 50,
     [](const S& s) { return s.wood.brightness; }, [](S& s, int v) { s.wood.brightness = v; }},
    {"NaDav", K::Check, "Realističtější", -1, Panel::Wood, 0, 1, 0,
     [](const S& s) { return int(s.wood.realistic); }, [](S& s, int v) { s.wood.realistic = v != 0; }},
    {"WoodBase", K::Cell, "", -1, Panel::Wood, -1, INT_MAX, -1,
     [](const S& s) { return s.wood.cell; }, [](S& s, int v) { s.wood.cell = v; }},
    {"ComixPreset", K::List, "Předvolby", -1, Panel::Comics, 0, effects::kComicsPresetCount - 1, 0,
     [](const S& s) { return s.comicsPreset; },
     [](S& s, int v) {
         // A preset replaces the whole comics struct, so values tuned earlier are lost, even when
         // the same preset is chosen again. Order therefore matters: ComixPreset followed by
         // ComxBrid 20 ends with brightness 20, the reverse with the preset's own brightness.
         // Moving a slider afterwards leaves comicsPreset alone, so that field does not prove that
         // the values still match the preset.
         s.comicsPreset = v;
         s.comics = effects::comicsPreset(v);
     }},
    {"ComxBrid", K::Slider, "Jas", -1, Panel::Comics, -100, 100, 0,
     [](const S& s) { return s.comics.brightness; }, [](S& s, int v) { s.comics.brightness = v; }},
    {"ComxHue", K::Slider, "Nasycení", -1, Panel::Comics, -100, 100, 2,
     [](const S& s) { return s.comics.saturation; }, [](S& s, int v) { s.comics.saturation = v; }},
    {"ComxMono", K::Check, "Šedá škála", -1, Panel::Comics, 0, 1, 0,
     [](const S& s) { return int(s.comics.grey); }, [](S& s, int v) { s.comics.grey = v != 0; }},
    {"ComxCont", K::Slider, "Nasycení", -1, Panel::Comics, -100, 100, 2,
     [](const S& s) { return s.comics.edgeSaturation; }, [](S& s, int v) { s.comics.edgeSaturation = v; }},
    {"ComxObvod", K::Check, "Barvení", -1, Panel::Comics, 0, 1, 0,
     [](const S& s) { return int(s.comics.outline); }, [](S& s, int v) { s.comics.outline = v != 0; }},
    {"SGlowCont", K::Slider, "Kontrast", -1, Panel::Glow, -200, 200, 2,
     [](const S& s) { return s.glow.contrast; }, [](S& s, int v) { s.glow.contrast = v; }},
    {"SGlowSoft", K::Check, "Jemné okraje", -1, Panel::Glow, 0, 1, 0,
     [](const S& s) { return int(s.glow.soft); }, [](S& s, int v) { s.glow.soft = v != 0; }},
};


// The number must fill the text to its end. from_chars skips no blanks and takes no plus sign, so
// " 5", "+5", "5px" and "" fail while "-5" passes; a number too large for int fails too. After a
// false result v may already be overwritten, as "5px" leaves 5 in it.
bool parseInt(const std::string& t, int& v) {
    const char* b = t.data();
    const char* e = b + t.size();
    auto [p, ec] = std::from_chars(b, e, v);
    return ec == std::errc() && p == e && !t.empty();
}

}  // namespace

std::span<const ControlInfo> controls() { return kControls; }

// Linear search for the exact, case-sensitive object name; labels would not do, since "Jas" stands
// in several rows. The first match wins, so names must stay unique. The pointer leads into the
// static table and stays valid.
const ControlInfo* findControl(const std::string& name) {
    for (const ControlInfo& c : kControls)
        if (name == c.name) return &c;
    return nullptr;
}

// A radio row compares the field its group shares with its own choice: with noise at Black, NoiseB
// gives 1 and NoiseW and NoiseC give 0.
std::optional<int> controlValue(const EffectSettings& s, const std::string& name) {
    const ControlInfo* c = findControl(name);
    if (!c || !c->get) return std::nullopt;
    return c->get(s);
}

// The result tells whether the name was usable, not whether anything changed: a radio set to 0
// returns true and leaves its group as it was.
bool setControl(EffectSettings& s, const std::string& name, int value) {
    const ControlInfo* c = findControl(name);
    if (!c || !c->put) return false;
    // The put functions store numbers without a range check, so this clamp is what keeps the
    // fields in range. DarkBrid runs from 40 to 100: 30 is stored as 40 and 120 as 100. std::clamp
    // needs min <= max, so a new row must have its limits in order.
    c->put(s, std::clamp(value, c->min, c->max));
    return true;
}

// Colours have no put function in the table, so the names are matched by hand; a new colour
// control needs a branch here and in colourControlValue besides its row.
bool setColourControl(EffectSettings& s, const std::string& name, Bgr c) {
    if (name == "PenCola") s.pencil.pencilColour = c;
    else if (name == "ZalCola") s.pencil.paperColour = c;
    else return false;
    return true;
}

std::optional<Bgr> colourControlValue(const EffectSettings& s, const std::string& name) {
    if (name == "PenCola") return s.pencil.pencilColour;
    if (name == "ZalCola") return s.pencil.paperColour;
    return std::nullopt;
}

std::string setControlText(EffectSettings& s, const std::string& name, const std::string& text,
                           OutOfRange outOfRange) {
    const ControlInfo* c = findControl(name);
    if (!c) return "unknown setting '" + name + "'";
    // Text rows share one target, pencil.texture, which works because LoadPText is the sole row of
    // that kind. The file is not opened here, so a wrong path is not noticed at this point.
    if (c->kind == ControlKind::Text) {
        s.pencil.texture = text;
        return {};
    }
    if (c->kind == ControlKind::Colour) {
        int v[3];
        size_t start = 0;
        for (int k = 0; k < 3; ++k) {
            // The first two numbers end at a comma, the third at the end of the text. "255,128,0"
            // has commas at 3 and 7 and gives 255, 128 and 0. "1,2" finds no comma for its second
            // number, and "1,2,3,4" fails because the third piece is "3,4".
            const size_t comma = k < 2 ? text.find(',', start) : text.size();
            if (comma == std::string::npos || !parseInt(text.substr(start, comma - start), v[k]) || v[k] < 0 ||
                v[k] > 255)
                return name + " needs R,G,B (0..255 each), got '" + text + "'";
            start = comma + 1;
        }
        // Reached after three good numbers, so a bad component leaves the old colour in place.
        setColourControl(s, name, rgb(uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2])));
        return {};
    }
    int v = 0;
    if (!parseInt(text, v)) return name + " needs a whole number, got '" + text + "'";
    // Refuse has to look at the raw number before setControl clamps it: 30 for DarkBrid is an
    // error here but becomes 40 under Clamp. WoodBase has INT_MAX as its maximum, so it refuses
    // just the numbers below -1.
    if (outOfRange == OutOfRange::Refuse && (v < c->min || v > c->max))
        return name + " needs a whole number from " + std::to_string(c->min) + " to " + std::to_string(c->max) +
               ", got '" + text + "'";
    setControl(s, name, v);
    return {};
}

}  // namespace vx::gallery
