#pragma once
// `IndexMask`: a region label per pixel; 0 is no region (a contour), 1..N the regions.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vx::effects {

class IndexMask {
public:
    /// `Create`: an empty mask.
    IndexMask() = default;

    int Width() const { return width_; }
    int Height() const { return height_; }

    /// `SetSize`(width, height, fill).
    void SetSize(int width, int height, int32_t fill);
    /// `FillCells`(value).
    void FillCells(int32_t value);

    /// Row `row` of `Cells`, indexed by column; read and written directly, no range check.
    int32_t* Cells(int row) { return cells_.data() + size_t(row) * size_t(width_); }
    const int32_t* Cells(int row) const { return cells_.data() + size_t(row) * size_t(width_); }
    int32_t& Cell(int column, int row) { return Cells(row)[column]; }
    int32_t Cell(int column, int row) const { return Cells(row)[column]; }

private:
    int width_ = 0, height_ = 0;
    std::vector<int32_t> cells_;
};

}  // namespace vx::effects
