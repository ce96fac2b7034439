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

Bgr colourArg(const ArgValue& v, const OpContext& ctx) { return v.isBackground ? ctx.background : v.colour; }

void check(const Outcome& o) {
    // A failure here is always an unreadable file. The texture notice is a hint for the panel's
    // user (op has no texture picker), and the drawing is made all the same.
    if (!o.ok()) throw document::ImageIoError(o.file, o.reason);
}

constexpr double kNavy = double(RGBToColor(rgb(0, 0, 128)));
constexpr double kWhite = double(RGBToColor(rgb(255, 255, 255)));

const OpInfo kDrawingOps[] = {
    {"ColorStep", {{"s", ArgKind::Int, 20}}, [](Image& img, const Args& a, const OpContext&) { ColorStep(img, I(a, 0)); }},
    {"FishEye", {{"b", ArgKind::Real, 1}, {"marker", ArgKind::Int, 0}},
     [](Image& img, const Args& a, const OpContext&) { FishEye(img, a[0].d); }},
    {"Twist", {{"index", ArgKind::Int, 0}, {"marker", ArgKind::Int, 0}},
     [](Image& img, const Args& a, const OpContext&) { Twist(img, I(a, 0)); }},
    {"BrightnessPreset", {{"variant", ArgKind::Int, 0}},
     [](Image& img, const Args& a, const OpContext&) { BrightnessPreset(img, I(a, 0)); }},
    {"MirrorFlip", {{"variant", ArgKind::Int, 0}, {"thumbnail", ArgKind::Bool, 0}},
     [](Image& img, const Args& a, const OpContext& ctx) { MirrorFlip(img, I(a, 0), ctx.background); }},
    {"SoftBlur", {{"level", ArgKind::Int, 2}, {"mode", ArgKind::Int, 0}, {"marker", ArgKind::Int, 0}},
     [](Image& img, const Args& a, const OpContext&) { SoftBlur(img, I(a, 0), I(a, 1)); }},
    {"GrainNoise", {{"level", ArgKind::Int, 45}, {"kind", ArgKind::Int, 0}},
     [](Image& img, const Args& a, const OpContext&) { GrainNoise(img, I(a, 0), I(a, 1)); },
     /*drawsRandom=*/true},
    {"NightTint", {{"variant", ArgKind::Int, 0}},
     [](Image& img, const Args& a, const OpContext&) { NightTint(img, I(a, 0)); }},
    {"Lithograph", {{"variant", ArgKind::Int, 0}, {"thumbnail", ArgKind::Bool, 0}},
     [](Image& img, const Args& a, const OpContext&) { Lithograph(img, I(a, 0)); }},
    {"PencilDrawing",
     {{"style", ArgKind::Int, 0},
      {"thickness", ArgKind::Int, 50},
      {"pencil", ArgKind::Colour, kNavy},
      {"paper", ArgKind::Int, 0},
      {"paperColour", ArgKind::Colour, kWhite}},
     [](Image& img, const Args& a, const OpContext& ctx) {
         PencilSettings s;
         s.style = I(a, 0);
         s.thickness = I(a, 1);
         s.pencilColour = colourArg(a[2], ctx);
         s.paper = I(a, 3) == 1 ? PencilPaper::Texture : I(a, 3) == 2 ? PencilPaper::Hatching : PencilPaper::Colour;
         s.paperColour = colourArg(a[4], ctx);
         check(PencilDrawing(img, s));
     }},
    {"WoodBurning", {{"brightness", ArgKind::Int, 50}, {"realistic", ArgKind::Bool, 0}, {"cell", ArgKind::Int, -1}},
     [](Image& img, const Args& a, const OpContext&) {
         check(WoodBurning(img, WoodSettings{.brightness = I(a, 0), .realistic = a[1].b, .cell = I(a, 2)}));
     }},
    {"BookIllustration",
     {{"saturation", ArgKind::Int, 2},
      {"brightness", ArgKind::Int, 120},
      {"edgeSaturation", ArgKind::Int, 2},
      {"grey", ArgKind::Bool, 0},
      {"outline", ArgKind::Bool, 0}},
     [](Image& img, const Args& a, const OpContext&) {
         BookIllustration(img, I(a, 0), I(a, 1), I(a, 2), a[3].b, a[4].b);
     }},
    {"GlowingEdges", {{"saturationOffset", ArgKind::Int, 2}, {"soft", ArgKind::Bool, 0}},
     [](Image& img, const Args& a, const OpContext&) { GlowingEdges(img, I(a, 0), a[1].b); }},
};

}  // namespace

std::span<const imageops::OpInfo> drawingOps() { return kDrawingOps; }

}  // namespace vx::effects
