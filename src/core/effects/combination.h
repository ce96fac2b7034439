#pragma once
// The combination effect of the "Celek" gallery: the photo shrunk into two or four quadrants,
// mirrored (a kaleidoscope) or recoloured in four hues.
#include "core/base/image.h"
#include "progress.h"

namespace vx::effects {

/// `Combination`(k 0..11, thumbnail). With d = round(W / 2) and c = round(H / 2), a quadrant is
/// the picture's top-left (2d - 1) x (2c - 1) part shrunk to d x c by the nearest pixel.
/// 0: the photo and its left-right mirror side by side, 2d x c; 1: the same, mirror first.
/// 2, 3: the same pair on top (2 mirror first) and the top half upside down below, W x H.
/// 4..11: four quadrants recoloured by chained `Colorize` calls (saturation 70), W x H.
/// Where an odd size leaves one row or column that no quadrant covers (H = 2c + 1 or
/// W = 2d + 1), it repeats its neighbour, so no unshrunk photo shows through.
/// Only 24-bit pictures of at least 2 x 2 are changed; other variants leave it alone. Progress
/// is reported (one step per quadrant) for full-size runs given one.
void Combination(Image& img, int k, bool thumbnail, Progress* progress = nullptr);

}  // namespace vx::effects
