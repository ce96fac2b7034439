/*
 * Gathers the groups' tables into one list of pointers, which stay valid only while those tables
 * live.
 */
#include "effect_registry.h"

namespace vx::effects {

std::vector<const imageops::OpInfo*> effectOps() {
    std::vector<const imageops::OpInfo*> all;
    for (auto group : {overlayOps(), drawingOps(), combinationOps(), cellOps()})
        for (const imageops::OpInfo& op : group) all.push_back(&op);
    return all;
}

}  // namespace vx::effects
