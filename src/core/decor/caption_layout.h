#pragma once
// The rules of a text caption that need no font engine: the box a new caption gets, its starting
// font size, the shape curves the text is laid along, and where each glyph sits on such a curve.
#include <string>
#include <vector>

#include "core/base/rgb.h"

namespace vx::decor {

/// Style list: "Standard", "Tučné", "Nakloněné".
enum class CaptionStyle { Regular = 0, Bold = 1, Italic = 2 };
/// Shape list: "Přímočarý", "Horní oblouk", "Dolní oblouk", "Kosinus".
enum class CaptionShape { Straight = 0, UpperArc = 1, LowerArc = 2, Cosine = 3 };
/// Alignment list: "Vlevo", "Vpravo", "Na střed", "Zarovnat".
enum class CaptionAlign { Left = 0, Right = 1, Centre = 2, Justify = 3 };

/// Everything the caption page's controls give a caption, with the controls' defaults.
struct CaptionSettings {
    std::string fontFamily;  ///< empty: the platform's default family
    int fontSize = 14;       ///< points, 8..800
    CaptionStyle style = CaptionStyle::Regular;
    CaptionShape shape = CaptionShape::Straight;
    CaptionAlign align = CaptionAlign::Centre;
    Bgr colour = rgb(255, 115, 47);
    bool shadow = false;
    friend bool operator==(const CaptionSettings&, const CaptionSettings&) = default;
};

constexpr int kCaptionFontSizeMin = 8, kCaptionFontSizeMax = 800;
/// The text a new caption shows until it is edited.
inline constexpr const char* kCaptionPlaceholder = "DOUBLE CLICK TO EDIT";

struct CaptionBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    friend bool operator==(const CaptionBox&, const CaptionBox&) = default;
};

/// The box of a new caption on a W x H layer: round(0.1 W), round(0.7 H), round(0.9 W), round(0.8 H),
/// halves to even.
CaptionBox newCaptionBox(int width, int height);

/// The font size a new caption starts with: round(W / 100) + 14, halves to even (250 gives 16,
/// 350 gives 18), kept inside the size control's range 8..800.
int newCaptionFontSize(int layerWidth);

/// Pixels of a font of `points` points: the view shows pictures at 96 pixels per inch, whatever
/// the screen, so a caption looks the same in the view, in the picture and on the command line.
double captionPixelSize(int points);

struct CurvePoint {
    double x = 0, y = 0;
    friend bool operator==(const CurvePoint&, const CurvePoint&) = default;
};

/// The curve of a shape in box-relative coordinates (x 0..1 left to right, y 0..1 top to bottom),
/// in the direction the text runs. Straight gives no points. The angles step by one degree:
/// the arcs have 181 points, the cosine 361 (its last point lies at x = 361/360).
std::vector<CurvePoint> captionCurve(CaptionShape shape);

/// The line the middles of the glyphs run along, in absolute coordinates: the shape's curve laid
/// into the baseline box (left, top, width, height) and moved by `rise`, half a glyph's height, to
/// the glyphs' side: an upper arc grows by it (the glyphs stand outside), a lower arc shrinks by it
/// (they stand inside the bowl, so its narrow ends stay free of loops), the wave moves up. Straight
/// gives the two ends of a horizontal line `rise` above the baseline box's bottom edge.
std::vector<CurvePoint> captionMidline(CaptionShape shape, double left, double top, double width, double height,
                                       double rise);

/// One glyph placed on a curve: its baseline origin and the direction of the curve there.
struct GlyphPlacement {
    double x = 0, y = 0;   ///< where the glyph's baseline starts
    double angle = 0;      ///< degrees, clockwise on screen (y down), 0 = running right
};

/// Places glyphs of the given advances one after another along the glyph middle line `midline`:
/// each glyph covers its advance of the line's length, turned to the chord between its start and
/// its end, with its baseline `rise` below the line (to the right of the running direction).
/// Measuring along the middles keeps neighbours from overlapping on either side of a bend. Left
/// starts at the line's start, Right ends at its end, Centre centres the text; Justify spreads the
/// spare length evenly between the glyphs when the text is shorter than the line. Text longer than
/// the line runs on along the tangents of its ends.
std::vector<GlyphPlacement> placeAlongCurve(const std::vector<CurvePoint>& midline, const std::vector<double>& advances,
                                            CaptionAlign align, double rise);

/// Length of a polyline.
double curveLength(const std::vector<CurvePoint>& curve);

}  // namespace vx::decor
