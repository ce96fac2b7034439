#pragma once
// `BinaryMask`: a byte per pixel, 255 open, 0 contour. The cell effects draw their contour
// lattice on it with thick lines and then grow regions over the open pixels.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vx::effects {

class BinaryMask {
public:
    static constexpr uint8_t kOpen = 255;   ///< not yet given to a region
    static constexpr uint8_t kContour = 0;

    /// An empty mask.
    BinaryMask() = default;

    int width() const { return width_; }
    int height() const { return height_; }

    /// Reallocate as width x height with every cell `fill`.
    void reset(int width, int height, uint8_t fill);
    /// Every cell := value.
    void fill(uint8_t value);

    /// Row y, indexed by column. Taking a writable row forgets drawLine's record of a mask filled
    /// whole, so write through it before drawing further lines, not after.
    uint8_t* row(int y) {
        wholeKnown_ = false;
        return cells_.data() + size_t(y) * size_t(width_);
    }
    const uint8_t* row(int y) const { return cells_.data() + size_t(y) * size_t(width_); }

    /// Cell (x, y) := value; ignored outside the mask.
    void setCell(int x, int y, uint8_t value) {
        if (x >= 0 && y >= 0 && x < width_ && y < height_) {
            row(y)[x] = value;
            if (value != wholeValue_) wholeKnown_ = false;
        }
    }
    /// Cell (x, y); no range check.
    uint8_t cell(int x, int y) const { return row(y)[x]; }

    /// A line from (x1, y1) to (x2, y2) drawn with a k-cell pen reaching c = (k - 1) div 2 up and
    /// left and f = k div 2 down and right (k = 0 draws like 1): a pen square at both ends, then a
    /// band for a vertical line, else runs of k cells per column (flat lines) or per row (steep
    /// ones). The y of the n-th column of a flat walk that starts at column l + c is that of column
    /// l + n, so thick lines lag c pixels behind their true course; steep lines likewise. Parts
    /// outside the mask are dropped.
    void drawLine(int x1, int y1, int x2, int y2, int k, uint8_t value);

private:
    /// Cells (x0..x1, y0..y1), bounds inclusive, clipped to the mask.
    void fillRect(long long x0, long long y0, long long x1, long long y1, uint8_t value);

    int width_ = 0, height_ = 0;
    std::vector<uint8_t> cells_;
    // Every cell is known to hold wholeValue_: a pen wider than the picture fills it whole at the
    // first line, and the thousands of lines after it have nothing left to change.
    bool wholeKnown_ = false;
    uint8_t wholeValue_ = 0;
};

}  // namespace vx::effects
