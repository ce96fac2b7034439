#pragma once
// The multi-photo effect of the "Celek" gallery: the photo as a grid of small square copies,
// for most variants seen through a strong magnifying lens centred on the picture.
#include "core/base/image.h"
#include "progress.h"

namespace vx::effects {

/// The marker of a full-size multi-photo run; thumbnails pass 1.
inline constexpr int kMultiPhotoFullSize = 33;

/// `MultiPhoto`(v 1..12, marker). Tiles of s = min(W div 2, round(W / (v + 5)), H div 2) (`Tile`);
/// then, except for v = 5 and 6, the lens of radius R = (0.05 v + 0.6) max(W, H) about the
/// picture's centre in single precision, sampling the tiled picture bilinearly with wrap-around.
/// Where the lens mapping runs off to infinity (a pixel on the rim l = R, or so near it that the
/// source point leaves the integer range) the centre is sampled instead. A picture too small
/// for a tile (s < 1), other variants and pictures that are not 24-bit are left alone. The lens
/// rows run on all cores and report progress for full-size runs given a Progress.
void MultiPhoto(Image& img, int v, int marker, Progress* progress = nullptr);

}  // namespace vx::effects
