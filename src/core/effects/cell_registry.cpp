// Mosaic and cubism by name, with the arguments of their tables. Cubism draws from the
// process-wide generator as it stands, so `--seed` makes a run repeatable; without it the
// generator starts from the clock and every run differs, as in the gallery.
#include "cubism.h"
#include "effect_registry.h"
#include "mosaic.h"
#include "registry_args.h"

namespace vx::effects {
namespace {

using namespace registry_args;

// The panels give up to 240000 mosaic cells (MosEl 50 on 24 megapixels), contours up to 10 and 400
// cubism lines; the ranges leave room above that while a run on a big photo stays a matter of
// seconds: every line is drawn across the picture with its thickness.
const OpInfo kCellOps[] = {
    {"Mosaic",
     {intArg("N", 2000, 0, 1000000),
      realArg("angle", 0, -360, 360),
      boolArg("smoothing", true),
      intArg("k", 1, 0, 20),
      choiceArg("shape", int(MosaicShape::Hexagon), {int(MosaicShape::Square), int(MosaicShape::Hexagon)})},
     [](Image& img, const Args& a, const OpContext&) {
         Mosaic(img, I(a, 0), a[1].d, a[2].b, I(a, 3), static_cast<MosaicShape>(I(a, 4)));
     }},
    {"Cubism", {intArg("n", 200, 0, 1000), intArg("thickness", 0, 0, 20), boolArg("smoothing", true)},
     [](Image& img, const Args& a, const OpContext&) { Cubism(img, I(a, 0), I(a, 1), a[2].b, Seeding::Current); },
     /*drawsRandom=*/true},
};

}  // namespace

std::span<const OpInfo> cellOps() { return kCellOps; }

}  // namespace vx::effects
