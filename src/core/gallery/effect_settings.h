#pragma once
// The adjustable values of the effects: the seven pages of the effect settings dialog and the
// settings panels that replace the thumbnail grid in some modes. One field per control with the
// control's default; every control is also described as data (name, place, range, default) so the
// dialog, the panels and `vexlane-cli effect --set Name=Value` set them the same way, clamped to
// the control's range.
#include <optional>
#include <span>
#include <string>

#include "core/base/rgb.h"
#include "core/effects/cubism.h"
#include "core/effects/drawing_effects.h"
#include "core/effects/mosaic.h"

namespace vx::gallery {

/// The settings panels lying over a category's grid (object names `BlurPana`, `NoisePana`, ...).
enum class Panel { None, Blur, Noise, Mosaic, Cubism, Pencil, Wood, Comics, Glow };
/// The panel's object name ("BlurPana", ...); "" for Panel::None.
const char* panelName(Panel p);

/// Pages of the effect settings dialog.
enum SetupPage : int {
    kPageLight = 0,        ///< "Světlo"
    kPageDark = 1,         ///< "Tma (noc)"
    kPageColorLights = 2,  ///< "ColorLights"
    kPageGradient = 3,     ///< "Prolínání"
    kPageSpot = 4,         ///< "Tečka"
    kPageStars = 5,        ///< "Hvězdy"
    kPageAtmos = 6,        ///< "Atmos"
};
/// The caption of a settings dialog page; "" outside 0..6.
const char* setupPageCaption(int page);

enum class NoiseKind : int { White = 0, Black = 1, Colour = 2 };  ///< `NoiseW`, `NoiseB`, `NoiseC`

struct EffectSettings {
    // ---- the settings dialog; the control's object name in backticks ----
    int lightMode = 1;                ///< `SvetMode` "Režim": the blend mode of the full-size lighting runs
    int lightBrightness = 30;         ///< `SvetBrid` 1..100
    int nightDarkness = 80;           ///< `DarkBrid` 40..100 "Stmívání": strength of the night offset
    int nightBrightness = 25;         ///< `DarkAllBrid` 25..100 "Jas": the gain (also read by the texture tints)
    int colourLightsBrightness = 0;   ///< `ColorBrid` -80..80
    bool colourLightsNatural = false; ///< `ColorNat`: the natural tint instead of the colour lights
    bool gradientNatural = false;     ///< `GradientNat`: the natural tint instead of the gradient tint
    int spotDarkness = 110;           ///< `SpotDark` 40..150
    int spotBrightness = 25;          ///< `SpotBrid` 25..100
    int starsDarkness = 70;           ///< `StarsDark` 40..150
    int starsBrightness = 25;         ///< `StarsBrid` 25..100
    int atmosDarkness = 0;            ///< `AtmDark` 0..150

    // ---- panels ----
    int blurLevel = 2;                ///< `BlurVal` 2..25
    bool softLens = true;             ///< `DeFoc`: soft lens when checked, Gaussian otherwise
    int noiseLevel = 45;              ///< `NoiseLev` 2..225
    NoiseKind noise = NoiseKind::White;
    effects::MosaicSettings mosaic;
    effects::CubismSettings cubism;
    effects::PencilSettings pencil;
    effects::WoodSettings wood;       ///< wood.cell: the selected cell of the wood picture grid
    int comicsPreset = 0;             ///< `ComixPreset`: the preset list item last chosen
    effects::ComicsSettings comics;
    effects::GlowSettings glow;
};

/// What a control is, for the dialog, the panels and the command line.
enum class ControlKind {
    Slider,  ///< track bar, whole numbers min..max
    Check,   ///< check box, 0 or 1
    List,    ///< drop-down list, item index min..max
    Radio,   ///< one button of a radio group: set to 1 to choose it; 0 is ignored (a radio
             ///< button cannot be unchosen on its own)
    Colour,  ///< colour box, R,G,B
    Text,    ///< a file chosen elsewhere (the texture picker's selection for `LoadPText`)
    Cell,    ///< the selected cell of a grid (-1 none)
};

struct ControlInfo {
    const char* name;   ///< the control's object name (`DarkBrid`)
    ControlKind kind;
    const char* label;  ///< its caption or label as shown
    int page;           ///< settings dialog page, or -1 for a panel control
    Panel panel;        ///< the panel, or Panel::None for a dialog control
    int min, max, def;  ///< range and default (colours and texts: 0)
    int (*get)(const EffectSettings&);   ///< numeric controls; null for colours and texts
    void (*put)(EffectSettings&, int);   ///< the value already clamped; null for colours and texts
};

/// Every control, dialog pages first (page order), then the panels.
std::span<const ControlInfo> controls();
const ControlInfo* findControl(const std::string& name);

/// Current value of a numeric control (Radio: 1 when it is the chosen button); nullopt for an
/// unknown name or a colour/text control.
std::optional<int> controlValue(const EffectSettings& s, const std::string& name);
/// Set a numeric control, clamped to its range. Choosing a `ComixPreset` item also sets the five
/// comics controls from the preset table. False for an unknown name or a colour/text control.
bool setControl(EffectSettings& s, const std::string& name, int value);
/// Set a colour control (`PenCola`, `ZalCola`). False for any other name.
bool setColourControl(EffectSettings& s, const std::string& name, Bgr c);
/// Current value of a colour control; nullopt for any other name.
std::optional<Bgr> colourControlValue(const EffectSettings& s, const std::string& name);
/// What setControlText does with a number outside the control's range: clamp it as the track bar
/// does, or refuse it (the command line, where such a number is a usage error).
enum class OutOfRange { Clamp, Refuse };
/// Set any control from text: numbers for numeric controls (clamped or refused), "R,G,B" for
/// colours, the file for `LoadPText`. Returns an error message, empty on success; a refused
/// value leaves the settings as they were.
std::string setControlText(EffectSettings& s, const std::string& name, const std::string& text,
                           OutOfRange outOfRange = OutOfRange::Clamp);

/// The enabled states of the pencil panel's paper choice: the texture button (`LoadPText`) with
/// "Textura" chosen, the paper colour box (`ZalCola`) with "Barva" chosen.
inline bool textureButtonEnabled(const EffectSettings& s) { return s.pencil.paper == effects::PencilPaper::Texture; }
inline bool paperColourEnabled(const EffectSettings& s) { return s.pencil.paper == effects::PencilPaper::Colour; }

}  // namespace vx::gallery
