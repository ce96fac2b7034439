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

// The picture number: one of the kind's numbered pictures (the two kinds a member may choose
// between, Gradients and ColorLights or Lights and SpecLights, have as many).
ArgSpec picture(DataKind kind) { return intArg("n", 0, 0, pictureCount(kind) - 1); }
ArgSpec thumbnailArg() { return boolArg("thumbnail", true); }
// Strengths and gain settings in percent; the settings dialog goes to 150, the formulas take any.
ArgSpec strength(const char* name, int def) { return intArg(name, def, 0, 1000); }

const OpInfo kOverlayOps[] = {
    {"GradientTint", {picture(DataKind::Gradients), thumbnailArg()},
     [](Image& img, const Args& a, const OpContext&) { check(GradientTint(img, I(a, 0), a[1].b)); }},
    {"ColorLightTint", {picture(DataKind::ColorLights), thumbnailArg(), intArg("b", 0, -80, 80)},
     [](Image& img, const Args& a, const OpContext&) { check(ColorLightTint(img, I(a, 0), a[1].b, I(a, 2))); }},
    {"NaturalTint", {picture(DataKind::Gradients), intArg("source", 0, 0, 1), strength("s", 80)},
     [](Image& img, const Args& a, const OpContext&) { check(NaturalTint(img, I(a, 0), I(a, 1), I(a, 2))); }},
    {"NightLight",
     {picture(DataKind::Night), thumbnailArg(), strength("g0", 1), strength("d", 80)},
     [](Image& img, const Args& a, const OpContext&) { check(NightLight(img, I(a, 0), a[1].b, I(a, 2), I(a, 3))); }},
    {"LightOverlay",
     {intArg("mode", 0, 0, 4), picture(DataKind::Lights), strength("c", 50), intArg("kind", 1, 1, 2), thumbnailArg()},
     [](Image& img, const Args& a, const OpContext&) {
         check(LightOverlay(img, I(a, 0), I(a, 1), I(a, 2), I(a, 3), a[4].b));
     }},
    {"SpotLight",
     {picture(DataKind::Spot), thumbnailArg(), strength("g0", 1), strength("k", 110)},
     [](Image& img, const Args& a, const OpContext&) { check(SpotLight(img, I(a, 0), a[1].b, I(a, 2), I(a, 3))); }},
    {"StarsLight",
     {picture(DataKind::Stars), thumbnailArg(), strength("g0", 1), strength("k", 80)},
     [](Image& img, const Args& a, const OpContext&) { check(StarsLight(img, I(a, 0), a[1].b, I(a, 2), I(a, 3))); }},
    {"AtmosScreen", {picture(DataKind::Atmos), thumbnailArg(), intArg("b", 0, 0, 255)},
     [](Image& img, const Args& a, const OpContext&) { check(AtmosScreen(img, I(a, 0), a[1].b, I(a, 2))); }},
    {"FireLightScreen", {picture(DataKind::FireLight), thumbnailArg(), intArg("b", 0, 0, 255)},
     [](Image& img, const Args& a, const OpContext&) { check(FireLightScreen(img, I(a, 0), a[1].b, I(a, 2))); }},
    {"AncientPhoto", {picture(DataKind::Ancient), thumbnailArg()},
     [](Image& img, const Args& a, const OpContext&) { check(AncientPhoto(img, I(a, 0), a[1].b)); },
     /*drawsRandom=*/true},
    {"TextureTint",
     {picture(DataKind::Textures), thumbnailArg(), strength("g0", 25), strength("c", 80)},
     [](Image& img, const Args& a, const OpContext&) { check(TextureTint(img, I(a, 0), a[1].b, I(a, 2), I(a, 3))); }},
};

}  // namespace

std::span<const imageops::OpInfo> overlayOps() { return kOverlayOps; }

}  // namespace vx::effects
