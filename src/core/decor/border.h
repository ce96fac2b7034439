#pragma once
// Borders: the photo on a larger background of one colour or a tiled texture, with its own width
// on each side, optionally with a thin white outline and a soft drop shadow or glow.
#include <array>
#include <string>

#include "core/base/image.h"
#include "core/base/rgb.h"
#include "core/document/document.h"
#include "core/effects/progress.h"

namespace vx::decor {

/// Items of the effect list `BorderProc`.
enum class BorderEffect : int {
    Plain = 0,        ///< "Jednoduché okraje"
    RightShadow = 1,  ///< "Stín zprava": a drop shadow down and to the right
    Glow = 2,         ///< "Směr stínu": a shadow all round, no offset
};
inline constexpr int kBorderEffectCount = 3;
inline constexpr std::array<const char*, kBorderEffectCount> kBorderEffectCaptions = {
    "Jednoduché okraje", "Stín zprava", "Směr stínu"};

/// The four width sliders `BRTop`, `BRBot`, `BRR`, `BRL`: in units of photo width / 400 on every
/// side (the top and bottom too), so the default 30 is 7.5 % of the photo's width.
inline constexpr int kBorderWidthMin = 5;
inline constexpr int kBorderWidthMax = 95;
inline constexpr int kBorderWidthTick = 10;
inline constexpr int kBorderWidthDefault = 30;
/// `BRSO`: R 155, G 201, B 247.
inline constexpr Bgr kBorderDefaultColour = rgb(155, 201, 247);

inline constexpr const char* kUndoBorders = "Undo Borders";

struct BorderSettings {
    int top = kBorderWidthDefault;     ///< `BRTop`
    int bottom = kBorderWidthDefault;  ///< `BRBot`
    int right = kBorderWidthDefault;   ///< `BRR`
    int left = kBorderWidthDefault;    ///< `BRL`
    bool texture = false;              ///< `BRTexture` checked (otherwise `BRSolid`)
    Bgr colour = kBorderDefaultColour; ///< `BRSO`
    int effect = int(BorderEffect::Plain);  ///< `BorderProc` item index, 0..2
    bool outline = false;              ///< `BordCont`, "Přidejte bílý obrys"
    std::string textureFile;           ///< the texture picker's selection; empty: none
};

/// Why settings cannot be applied: "" when they can, otherwise the first control out of its range.
std::string borderSettingsError(const BorderSettings& s);

/// Border widths in pixels for a photo `width` wide: Round(width x slider / 400) on each side
/// (800 wide at 30: 60; 800 wide with top 95 and bottom 5: 190 and 10).
struct BorderWidths {
    int left = 0, right = 0, top = 0, bottom = 0;
    friend bool operator==(const BorderWidths&, const BorderWidths&) = default;
};
BorderWidths borderWidths(const BorderSettings& s, int width);

/// The white outline: n = Round(W / 800) and n + 1 nested one-pixel rectangles from the edge
/// inwards, so it is n + 1 pixels thick (1600 wide: 3; 300 wide: 1).
int outlineThickness(int width);
void drawOutline(Image& photo);

/// The soft shadow of `effect` on a W x H photo and where the shadowed photo goes relative to
/// (Lp, Tp): "Stín zprava" radius d = Round((W + H) / 120), offsets Round(0.8 d), placed 3d up and
/// left; "Směr stínu" radius x = Round((W + H) / 80), offsets 0, placed Round(2.5 x) up and left.
struct BorderShadow {
    int radius = 0, offset = 0, shift = 0;
    friend bool operator==(const BorderShadow&, const BorderShadow&) = default;
};
BorderShadow borderShadow(BorderEffect effect, int width, int height);

/// The bordered photo: the canvas (W + Lp + Rp) x (H + Tp + Bp) filled with the colour or the
/// texture tiled from the top-left corner, the photo (outlined, shadowed) laid over it at its
/// place, and the two flattened; where the shadowed photo reaches beyond the canvas the
/// picture grows and the uncovered parts show `background`. `texture` is used when
/// s.texture is set and must then not be empty.
Image borderedPicture(const Image& photo, const BorderSettings& s, const Image& texture, Bgr background,
                      vx::effects::Progress* progress = nullptr);

/// Applies the border to the document, starting again from the base copy: the texture is read
/// first (ImageIoError leaves the document as it was), then "Undo Borders" is recorded and the
/// working image becomes the bordered base copy in one step (flattened with the view's
/// background; layer 0 then locked and not selectable); repaint and fit. Returns false and
/// changes nothing when the texture is chosen but none is selected; settings out of range throw
/// std::invalid_argument and a result past the readers' pixel limit std::out_of_range, both
/// before anything changes.
bool applyBorder(vx::document::Document& doc, const BorderSettings& s, vx::effects::Progress* progress = nullptr);

}  // namespace vx::decor
