#pragma once
// The selection scope: an operation runs on the selection's bounding rectangle and its result is
// written back only where the selection's mask is set. The editor's crop rectangle and the accent
// frames' graded band are both such selections.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/base/image.h"

namespace vx::imageops {

struct Selection {
    int x = 0, y = 0, w = 0, h = 0;  ///< bounding rectangle in picture coordinates
    /// Empty, or w * h weights row by row: 255 fully selected, 0 not, graded between.
    std::vector<uint8_t> mask;

    static Selection rect(int x, int y, int w, int h) { return Selection{x, y, w, h, {}}; }
    bool hasMask() const { return !mask.empty(); }
    /// Weight of rectangle cell (cx, cy); 255 without a mask.
    uint8_t weight(int cx, int cy) const { return mask.empty() ? 255 : mask[size_t(cy) * size_t(w) + size_t(cx)]; }
    /// A mask of the wrong size counts as no valid selection.
    bool valid() const { return w > 0 && h > 0 && (mask.empty() || mask.size() == size_t(w) * size_t(h)); }
};

/// A pixel moved from `before` toward `after` by weight/255, rounded to nearest:
/// (before * (255 - w) + after * w + 127) div 255. 255 is odd, so there is never a tie; w = 0 keeps
/// `before`, w = 255 gives `after`.
constexpr uint8_t blendByWeight(int before, int after, int w) {
    return static_cast<uint8_t>((before * (255 - w) + after * w + 127) / 255);
}

/// Runs `op` on a copy of the selection's rectangle (clipped to the picture) and writes the result
/// back by the mask weights; pixels outside the rectangle are untouched. A result in the 1-bit form
/// is written back as black and white. The alpha plane, when both have one, is blended the same
/// way. Returns false (picture unchanged) when the selection is invalid, misses the picture, the
/// picture is not 24-bit, or `op` changed the rectangle's size.
bool applyInSelection(Image& img, const Selection& sel, const std::function<void(Image&)>& op);

/// The clipped rectangle as a picture of its own (with alpha when the picture has one).
Image cropToSelection(const Image& img, const Selection& sel);

}  // namespace vx::imageops
