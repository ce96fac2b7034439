#pragma once
// The resampling paths the tests hold against each other.
#include "core/base/image.h"

namespace vx::imageops::detail {

/// How the horizontal pass of the kernel filters adds up its products: one by one in 32 bits,
/// or in 16-bit lanes over blocks of 8 or 16 source pixels (kernels with non-negative weights;
/// 16 where the processor has AVX2). Every one gives the same bytes.
enum class HorizontalPass { Plain, Blocks8, Widest };

/// `Resample` with the horizontal pass given.
void ResampleWithPass(Image& img, int newWidth, int newHeight, int filter, HorizontalPass pass);
/// The block width `pass` takes from srcWidth to dstWidth pixels of `channels` bytes (3 colour,
/// 1 alpha): 8 or 16, or 0 for the plain pass.
int horizontalBlockPixels(int filter, int srcWidth, int dstWidth, int channels, HorizontalPass pass);

}  // namespace vx::imageops::detail
