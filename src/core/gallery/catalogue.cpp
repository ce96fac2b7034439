#include "catalogue.h"

namespace vx::gallery {

namespace {

using T = CatalogueTarget;

const CatalogueButton kButtons[] = {
    {1, 1, "Osvětlení", T::EffectsCategory, 1},   {1, 2, "Barva", T::EffectsCategory, 0},
    {1, 3, "Základní", T::EffectsCategory, 3},    {1, 4, "Geometrické", T::EffectsCategory, 2},
    {2, 1, "Celek", T::EffectsCategory, 4},       {2, 2, "Umělecký", T::EffectsCategory, 5},
    {2, 3, "Příroda", T::EffectsCategory, 6},     {2, 4, "Montáž", T::Montage, -1},
    {3, 4, "Zavřít", T::Close, -1},
};

}  // namespace

std::span<const CatalogueButton> catalogueButtons() { return kButtons; }

}  // namespace vx::gallery
