// The combination and multi-photo effects by name, with the arguments of their tables. On the
// command line no run reports progress, so the thumbnail flag and the marker do not change the
// result.
#include "combination.h"
#include "effect_registry.h"
#include "multi_photo.h"
#include "registry_args.h"

namespace vx::effects {
namespace {

using namespace registry_args;

const OpInfo kCombinationOps[] = {
    {"Combination", {intArg("k", 3, 0, 11), boolArg("thumbnail", false)},
     [](Image& img, const Args& a, const OpContext&) { Combination(img, I(a, 0), a[1].b); }},
    {"MultiPhoto", {intArg("v", 1, 1, 12), choiceArg("marker", kMultiPhotoFullSize, {1, kMultiPhotoFullSize})},
     [](Image& img, const Args& a, const OpContext&) { MultiPhoto(img, I(a, 0), I(a, 1)); }},
};

}  // namespace

std::span<const OpInfo> combinationOps() { return kCombinationOps; }

}  // namespace vx::effects
