/*
 * Draws thick lines into a byte mask through one clipped rectangle fill. drawLine stamps the pen
 * at both ends and then walks the columns or rows between them, with fillRect doing the writing.
 * The pair wholeKnown_ and wholeValue_ records that the mask holds a single value, which lets
 * drawLine return at once when it has nothing to change.
 */
#include "binary_mask.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/base/arith.h"

namespace vx::effects {

void BinaryMask::reset(int width, int height, uint8_t fill) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    cells_.assign(size_t(width_) * size_t(height_), fill);
    wholeKnown_ = true;
    wholeValue_ = fill;
}

void BinaryMask::fill(uint8_t value) {
    std::fill(cells_.begin(), cells_.end(), value);
    wholeKnown_ = true;
    wholeValue_ = value;
}

// The bounds are 64-bit so that end points widened by the pen cannot overflow before they are
// clipped.
void BinaryMask::fillRect(long long x0, long long y0, long long x1, long long y1, uint8_t value) {
    x0 = std::max(x0, 0LL);
    y0 = std::max(y0, 0LL);
    x1 = std::min(x1, (long long)width_ - 1);
    y1 = std::min(y1, (long long)height_ - 1);
    if (x0 > x1 || y0 > y1) return;
    uint8_t* cells = cells_.data();
    for (long long y = y0; y <= y1; ++y)
        std::memset(cells + size_t(y) * size_t(width_) + size_t(x0), value, size_t(x1 - x0 + 1));
    // Covering the whole mask establishes the record. A partial fill with a different value
    // cancels it, while one with the same value leaves it as it was.
    if (x0 == 0 && y0 == 0 && x1 == width_ - 1 && y1 == height_ - 1) {
        wholeKnown_ = true;
        wholeValue_ = value;
    } else if (value != wholeValue_) {
        wholeKnown_ = false;
    }
}

void BinaryMask::drawLine(int x1, int y1, int x2, int y2, int k, uint8_t value) {
    if (wholeKnown_ && wholeValue_ == value) return;
    // The pen covers c + 1 + f cells: k = 3 gives c = 1, f = 1, and k = 4 gives c = 1, f = 2.
    const long long f = k / 2, c = (k - 1) / 2;  // toward zero, so k = 0 gives c = f = 0
    // Every cell the line can set lies in the end points' box widened by the pen; the mosaic
    // lattice draws many lines wholly outside the picture, and those end here.
    if (std::max(x1, x2) + f < 0 || std::max(y1, y2) + f < 0 || std::min(x1, x2) - c >= width_ ||
        std::min(y1, y2) - c >= height_)
        return;

    fillRect(x1 - c, y1 - c, x1 + f, y1 + f, value);
    fillRect(x2 - c, y2 - c, x2 + f, y2 + f, value);

    // Returning here also keeps a line whose end points coincide out of the steep branch, where it
    // would divide by zero.
    if (x1 == x2) {
        fillRect(x1 - c, std::min(y1, y2) - c, x1 + f, std::max(y1, y2) + f, value);
        return;
    }
    // (l, m): the end with the smaller y; g: the other end's x.
    const bool firstIsUpper = y1 <= y2;
    const int l0 = firstIsUpper ? x1 : x2, m = firstIsUpper ? y1 : y2, g0 = firstIsUpper ? x2 : x1;
    const int yTop = m, yBottom = firstIsUpper ? y2 : y1;

    // The walk follows the longer axis, so the runs leave no gaps; exact diagonals count as steep.
    if (std::abs(y2 - y1) < std::abs(x2 - x1)) {
        const double t = double(y2 - y1) / double(x2 - x1);
        const double u = m - l0 * t;
        const long long l = std::min(l0, g0), g = std::max(l0, g0);
        const long long from = std::max(l + c, 0LL), to = std::min(g - c, (long long)width_ - 1);
        for (long long col = from; col <= to; ++col) {
            // n counts from the unclipped start, so clipping at the left edge does not shift the
            // line. From (0, 0) to (10, 5) with k = 3, column 5 has n = 4 and y = 2, filling rows
            // 1 to 3.
            const long long n = col - (l + c);
            const long long y = Round(t * double(l + n) + u);
            fillRect(col, y - c, col, y + f, value);
        }
    } else {
        const double o = double(x2 - x1) / double(y2 - y1);
        const double r = l0 - o * yTop;
        const long long from = std::max((long long)yTop + c, 0LL);
        const long long to = std::min((long long)yBottom - c, (long long)height_ - 1);
        for (long long row = from; row <= to; ++row) {
            const long long n = row - (yTop + c);
            const long long x = Round(o * double(yTop + n) + r);
            fillRect(x - c, row, x + f, row, value);
        }
    }
}

}  // namespace vx::effects
