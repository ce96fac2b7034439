/*
 * Sizes and fills the label grid; a negative width or height counts as zero and gives an empty
 * mask.
 */
#include "index_mask.h"

#include <algorithm>

namespace vx::effects {

void IndexMask::reset(int width, int height, int32_t fill) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    cells_.assign(size_t(width_) * size_t(height_), fill);
}

void IndexMask::fill(int32_t value) { std::fill(cells_.begin(), cells_.end(), value); }

}  // namespace vx::effects
