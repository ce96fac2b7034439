// The drawing and graphic-art effects by name, with the arguments of their tables. The markers and
// thumbnail flags are taken as given; on the command line no run reports progress, so they do not
// change the result.
#include "core/document/picture_io.h"
#include "drawing_effects.h"
#include "effect_registry.h"
#include "registry_args.h"

namespace vx::effects {
namespace {

using namespace registry_args;

Bgr colourOf(const ArgValue& v, const OpContext& ctx) { return v.isBackground ? ctx.background : v.colour; }

void check(const Outcome& o) {
    // A failure here is always an unreadable file. The texture notice is a hint for the panel's
    // user (op has no texture picker), and the drawing is made all the same.
    if (!o.ok()) throw document::ImageIoError(o.file, o.reason);
}

// The full-size marker or the thumbnails' 0: nothing else reaches these routines.
ArgSpec markerArg() { return choiceArg("marker", 0, {0, kFullSizeMarker}); }

// Panel values keep their controls' ranges (the book illustration's brightness is `ComxBrid` +
// 120); a wood cell past the pictures the folder holds is a missing data picture, a file error.
constexpr double kNavy = double(RGBToColor(rgb(0, 0, 128)));
constexpr double kWhite = double(RGBToColor(rgb(255, 255, 255)));

const OpInfo kDrawingOps[] = {
    {"ColorStep", {intArg("s", 20, 0, 255)}, [](Image& img, const Args& a, const OpContext&) { ColorStep(img, I(a, 0)); }},
    {"FishEye", {realArg("b", 1, 0, 100), markerArg()},
     [](Image& img, const Args& a, const OpContext&) { FishEye(img, a[0].d); }},
    {"Twist", {intArg("index", 0, 0, 16), markerArg()},
     [](Image& img, const Args& a, const OpContext&) { Twist(img, I(a, 0)); }},
    {"BrightnessPreset", {intArg("variant", 0, 0, 11)},
     [](Image& img, const Args& a, const OpContext&) { BrightnessPreset(img, I(a, 0)); }},
    {"MirrorFlip", {intArg("variant", 0, 0, 7), boolArg("thumbnail", false)},
     [](Image& img, const Args& a, const OpContext& ctx) { MirrorFlip(img, I(a, 0), ctx.background); }},
    {"SoftBlur", {intArg("level", 2, 0, 1000), intArg("mode", 0, 0, 1), markerArg()},
     [](Image& img, const Args& a, const OpContext&) { SoftBlur(img, I(a, 0), I(a, 1)); }},
    {"GrainNoise", {intArg("level", 45, 0, 1000), intArg("kind", 0, 0, 2)},
     [](Image& img, const Args& a, const OpContext&) { GrainNoise(img, I(a, 0), I(a, 1)); },
     /*drawsRandom=*/true},
    {"NightTint", {intArg("variant", 0, 0, 11)},
     [](Image& img, const Args& a, const OpContext&) { NightTint(img, I(a, 0)); }},
    {"Lithograph", {intArg("variant", 0, 0, 11), boolArg("thumbnail", false)},
     [](Image& img, const Args& a, const OpContext&) { Lithograph(img, I(a, 0)); }},
    {"PencilDrawing",
     {intArg("style", 0, 0, 2),
      intArg("thickness", 50, 2, 95),
      colourArg("pencil", kNavy),
      intArg("paper", 0, 0, 2),
      colourArg("paperColour", kWhite)},
     [](Image& img, const Args& a, const OpContext& ctx) {
         PencilSettings s;
         s.style = I(a, 0);
         s.thickness = I(a, 1);
         s.pencilColour = colourOf(a[2], ctx);
         s.paper = I(a, 3) == 1 ? PencilPaper::Texture : I(a, 3) == 2 ? PencilPaper::Hatching : PencilPaper::Colour;
         s.paperColour = colourOf(a[4], ctx);
         check(PencilDrawing(img, s));
     }},
    {"WoodBurning", {intArg("brightness", 50, 2, 95), boolArg("realistic", false), intArg("cell", -1, -1, 9999)},
     [](Image& img, const Args& a, const OpContext&) {
         check(WoodBurning(img, WoodSettings{.brightness = I(a, 0), .realistic = a[1].b, .cell = I(a, 2)}));
     }},
    {"BookIllustration",
     {intArg("saturation", 2, -100, 100),
      intArg("brightness", 120, 20, 220),
      intArg("edgeSaturation", 2, -100, 100),
      boolArg("grey", false),
      boolArg("outline", false)},
     [](Image& img, const Args& a, const OpContext&) {
         BookIllustration(img, I(a, 0), I(a, 1), I(a, 2), a[3].b, a[4].b);
     }},
    {"GlowingEdges", {intArg("saturationOffset", 2, -200, 200), boolArg("soft", false)},
     [](Image& img, const Args& a, const OpContext&) { GlowingEdges(img, I(a, 0), a[1].b); }},
};

}  // namespace

std::span<const imageops::OpInfo> drawingOps() { return kDrawingOps; }

}  // namespace vx::effects
