#include <algorithm>

#include "geometry.h"
#include "registry.h"

namespace vx::imageops {

namespace {

Bgr colourOf(const ArgValue& v, const OpContext& ctx) { return v.isBackground ? ctx.background : v.colour; }

void callResample(Image& img, const std::vector<ArgValue>& a, const OpContext&) {
    Resample(img, int(a[0].i), int(a[1].i), int(a[2].i));
}
void callRotate(Image& img, const std::vector<ArgValue>& a, const OpContext& ctx) {
    Rotate(img, a[0].d, a[1].b, colourOf(a[2], ctx));
}
void callRotateAndCrop(Image& img, const std::vector<ArgValue>& a, const OpContext& ctx) {
    RotateAndCrop(img, a[0].d, a[1].b, colourOf(a[2], ctx));
}
void callImageResize(Image& img, const std::vector<ArgValue>& a, const OpContext& ctx) {
    ImageResize(img, int(a[0].i), int(a[1].i), int(a[2].i), int(a[3].i), uint8_t(std::clamp(a[4].i, 0LL, 255LL)),
                colourOf(a[5], ctx));
}
void callFlip(Image& img, const std::vector<ArgValue>& a, const OpContext&) { Flip(img, int(a[0].i)); }
// No selection exists on the command line, so this leaves the picture as it is.
void callCropSel(Image& img, const std::vector<ArgValue>&, const OpContext& ctx) {
    CropSel(img, std::nullopt, ctx.background);
}
void callTile(Image& img, const std::vector<ArgValue>& a, const OpContext&) { Tile(img, int(a[0].i)); }

const OpInfo kOps[] = {
    {"Resample", {{"width", ArgKind::Int, 220}, {"height", ArgKind::Int, -1}, {"filter", ArgKind::Int, 8}},
     callResample},
    {"Rotate", {{"angle", ArgKind::Real, 30}, {"antialias", ArgKind::Bool, 1}, {"background", ArgKind::Colour, -1}},
     callRotate},
    {"RotateAndCrop",
     {{"angle", ArgKind::Real, 30}, {"antialias", ArgKind::Bool, 1}, {"background", ArgKind::Colour, -1}},
     callRotateAndCrop},
    {"ImageResize",
     {{"width", ArgKind::Int, 300},
      {"height", ArgKind::Int, 200},
      {"halign", ArgKind::Int, 1},
      {"valign", ArgKind::Int, 1},
      {"fillalpha", ArgKind::Int, 255},
      {"fill", ArgKind::Colour, -1}},
     callImageResize},
    {"Flip", {{"direction", ArgKind::Int, 0}}, callFlip},
    {"CropSel", {}, callCropSel},
    {"Tile", {{"size", ArgKind::Int, 20}}, callTile},
};

}  // namespace

std::span<const OpInfo> geometryOps() { return kOps; }

}  // namespace vx::imageops
