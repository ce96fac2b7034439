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

const OpInfo kCellOps[] = {
    {"Mosaic",
     {{"N", ArgKind::Int, 2000},
      {"angle", ArgKind::Real, 0},
      {"smoothing", ArgKind::Bool, 1},
      {"k", ArgKind::Int, 1},
      {"shape", ArgKind::Int, 1}},
     [](Image& img, const Args& a, const OpContext&) {
         Mosaic(img, I(a, 0), a[1].d, a[2].b, I(a, 3), static_cast<MosaicShape>(I(a, 4)));
     }},
    {"Cubism", {{"n", ArgKind::Int, 200}, {"thickness", ArgKind::Int, 0}, {"smoothing", ArgKind::Bool, 1}},
     [](Image& img, const Args& a, const OpContext&) { Cubism(img, I(a, 0), I(a, 1), a[2].b, Seeding::Current); },
     /*drawsRandom=*/true},
};

}  // namespace

std::span<const OpInfo> cellOps() { return kCellOps; }

}  // namespace vx::effects
