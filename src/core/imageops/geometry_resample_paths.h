#pragma once
// The resampling paths the tests hold against each other.
#include "core/base/image.h"

namespace vx::imageops::detail {

/// `Resample` with the plain horizontal pass only: the 16-bit block sums it otherwise takes for
/// kernels with non-negative weights are left out, so tests can compare the two byte for byte.
void ResampleUnpacked(Image& img, int newWidth, int newHeight, int filter);
/// Whether `Resample` takes the block sums for the horizontal pass from srcWidth to dstWidth
/// pixels of `channels` bytes (3 colour, 1 alpha).
bool horizontalPassUsesBlocks(int filter, int srcWidth, int dstWidth, int channels);

}  // namespace vx::imageops::detail
