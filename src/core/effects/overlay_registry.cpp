// The overlay-picture effects by name. They read their data pictures from the program folder
// (vexlane-cli --home); a picture that cannot be read is a file error naming it.
#include "core/document/picture_io.h"
#include "effect_registry.h"
#include "overlay_effects.h"
#include "registry_args.h"

namespace vx::effects {
namespace {

using namespace registry_args;

void check(const Outcome& o) {
    if (!o.ok()) throw document::ImageIoError(o.file.empty() ? std::string("data picture") : o.file, o.reason);
}

const OpInfo kOverlayOps[] = {
    {"GradientTint", {{"n", ArgKind::Int, 0}, {"thumbnail", ArgKind::Bool, 1}},
     [](Image& img, const Args& a, const OpContext&) { check(GradientTint(img, I(a, 0), a[1].b)); }},
    {"ColorLightTint", {{"n", ArgKind::Int, 0}, {"thumbnail", ArgKind::Bool, 1}, {"b", ArgKind::Int, 0}},
     [](Image& img, const Args& a, const OpContext&) { check(ColorLightTint(img, I(a, 0), a[1].b, I(a, 2))); }},
    {"NaturalTint", {{"n", ArgKind::Int, 0}, {"source", ArgKind::Int, 0}, {"s", ArgKind::Int, 80}},
     [](Image& img, const Args& a, const OpContext&) { check(NaturalTint(img, I(a, 0), I(a, 1), I(a, 2))); }},
    {"NightLight",
     {{"n", ArgKind::Int, 0}, {"thumbnail", ArgKind::Bool, 1}, {"g0", ArgKind::Int, 1}, {"d", ArgKind::Int, 80}},
     [](Image& img, const Args& a, const OpContext&) { check(NightLight(img, I(a, 0), a[1].b, I(a, 2), I(a, 3))); }},
    {"LightOverlay",
     {{"mode", ArgKind::Int, 0},
      {"n", ArgKind::Int, 0},
      {"c", ArgKind::Int, 50},
      {"kind", ArgKind::Int, 1},
      {"thumbnail", ArgKind::Bool, 1}},
     [](Image& img, const Args& a, const OpContext&) {
         check(LightOverlay(img, I(a, 0), I(a, 1), I(a, 2), I(a, 3), a[4].b));
     }},
    {"SpotLight",
     {{"n", ArgKind::Int, 0}, {"thumbnail", ArgKind::Bool, 1}, {"g0", ArgKind::Int, 1}, {"k", ArgKind::Int, 110}},
     [](Image& img, const Args& a, const OpContext&) { check(SpotLight(img, I(a, 0), a[1].b, I(a, 2), I(a, 3))); }},
    {"StarsLight",
     {{"n", ArgKind::Int, 0}, {"thumbnail", ArgKind::Bool, 1}, {"g0", ArgKind::Int, 1}, {"k", ArgKind::Int, 80}},
     [](Image& img, const Args& a, const OpContext&) { check(StarsLight(img, I(a, 0), a[1].b, I(a, 2), I(a, 3))); }},
    {"AtmosScreen", {{"n", ArgKind::Int, 0}, {"thumbnail", ArgKind::Bool, 1}, {"b", ArgKind::Int, 0}},
     [](Image& img, const Args& a, const OpContext&) { check(AtmosScreen(img, I(a, 0), a[1].b, I(a, 2))); }},
    {"FireLightScreen", {{"n", ArgKind::Int, 0}, {"thumbnail", ArgKind::Bool, 1}, {"b", ArgKind::Int, 0}},
     [](Image& img, const Args& a, const OpContext&) { check(FireLightScreen(img, I(a, 0), a[1].b, I(a, 2))); }},
    {"AncientPhoto", {{"n", ArgKind::Int, 0}, {"thumbnail", ArgKind::Bool, 1}},
     [](Image& img, const Args& a, const OpContext&) { check(AncientPhoto(img, I(a, 0), a[1].b)); },
     /*drawsRandom=*/true},
    {"TextureTint",
     {{"n", ArgKind::Int, 0}, {"thumbnail", ArgKind::Bool, 1}, {"g0", ArgKind::Int, 25}, {"c", ArgKind::Int, 80}},
     [](Image& img, const Args& a, const OpContext&) { check(TextureTint(img, I(a, 0), a[1].b, I(a, 2), I(a, 3))); }},
};

}  // namespace

std::span<const imageops::OpInfo> overlayOps() { return kOverlayOps; }

}  // namespace vx::effects
