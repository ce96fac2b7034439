/*
 * Computes the zoom that fits a picture into the view, then rounds and limits it.
 */
#include "fit_rule.h"

#include <algorithm>

#include "core/base/arith.h"

namespace vx::app {

double fitZoom(int imageW, int imageH, int viewW, int viewH) {
    if (imageW < 1 || imageH < 1) return 100.0;
    if (viewW >= imageW && viewH >= imageH) return 100.0;
    const double f = 100.0 * std::min(static_cast<double>(viewH) / imageH, static_cast<double>(viewW) / imageW);
    return f - 1.0;
}

int fitZoomPercent(int imageW, int imageH, int viewW, int viewH) {
    const long z = Round(fitZoom(imageW, imageH, viewW, viewH));
    // 100000 pixels across an 800 wide view give 0.8 - 1 = -0.2, rounded to 0 and raised to 1.
    return static_cast<int>(std::clamp<long>(z, kMinZoom, kMaxZoom));
}

}  // namespace vx::app
