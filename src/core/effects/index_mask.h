#pragma once
// `IndexMask`: a region label per pixel; 0 is no region (a contour), 1..N the regions.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vx::effects {

class IndexMask {
public:
    /// An empty mask.
    IndexMask() = default;

    int width() const { return width_; }
    int height() const { return height_; }

    /// Reallocate as width x height with every cell `fill`.
    void reset(int width, int height, int32_t fill);
    /// Every cell := value.
    void fill(int32_t value);

    /// Row y, indexed by column; read and written directly, no range check.
    int32_t* row(int y) { return cells_.data() + size_t(y) * size_t(width_); }
    const int32_t* row(int y) const { return cells_.data() + size_t(y) * size_t(width_); }
    int32_t& cell(int x, int y) { return row(y)[x]; }
    int32_t cell(int x, int y) const { return row(y)[x]; }

private:
    int width_ = 0, height_ = 0;
    std::vector<int32_t> cells_;
};

}  // namespace vx::effects
