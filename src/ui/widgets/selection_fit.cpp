/*
 * Fits a dragged rectangle into the picture in two stages: it is first scaled about the anchor in
 * real numbers, then turned into whole pixels, with the height derived from the width.
 */
#include "ui/widgets/selection_fit.h"

#include <algorithm>
#include <cmath>

namespace vx::ui {

QRect fitSelection(const QRectF& wanted, QPointF anchor, const QRect& bounds, double aspect) {
    const QRectF r = wanted.normalized();
    if (aspect <= 0 || bounds.isEmpty()) return r.toRect().intersected(bounds);
    // Picture pixels cover [left, left + width): the edges as real numbers.
    const double bl = bounds.left(), bt = bounds.top(), br = bl + bounds.width(), bb = bt + bounds.height();
    const double ax = std::clamp(anchor.x(), bl, br), ay = std::clamp(anchor.y(), bt, bb);
    double l = r.left(), t = r.top(), rr = r.left() + r.width(), b = r.top() + r.height();
    // The strictest side decides the scale. With bounds 0..800, the anchor at 200 and a wanted
    // right edge of 1000, s = 600 / 800 = 0.75; using it for all sides keeps the proportion.
    double s = 1;
    if (l < bl && ax > l) s = std::min(s, (ax - bl) / (ax - l));
    if (rr > br && rr > ax) s = std::min(s, (br - ax) / (rr - ax));
    if (t < bt && ay > t) s = std::min(s, (ay - bt) / (ay - t));
    if (b > bb && b > ay) s = std::min(s, (bb - ay) / (b - ay));
    s = std::max(s, 0.0);
    l = ax + (l - ax) * s;
    rr = ax + (rr - ax) * s;
    t = ay + (t - ay) * s;
    b = ay + (b - ay) * s;

    // Whole pixels with the proportion kept, as large as still fits.
    int w = int(std::floor(rr - l + 1e-9));
    int h = int(std::lround(w / aspect));
    const int maxH = int(std::floor(b - t + 0.5));
    while (w > 0 && h > std::max(maxH, 1) && h > bounds.height()) h = int(std::lround(--w / aspect));
    // A drag wholly outside can shrink to nothing: anchor 800 on the right edge and wanted
    // 800..900 give s = 0 and w = 0, so one pixel is kept and x is moved to 799.
    w = std::clamp(w, 1, bounds.width());
    h = std::clamp(h, 1, bounds.height());
    // The side at the anchor stays where it is.
    int x = (ax - l) <= (rr - ax) ? int(std::lround(l)) : int(std::lround(rr)) - w;
    int y = (ay - t) <= (b - ay) ? int(std::lround(t)) : int(std::lround(b)) - h;
    x = std::clamp(x, bounds.left(), bounds.left() + bounds.width() - w);
    y = std::clamp(y, bounds.top(), bounds.top() + bounds.height() - h);
    return QRect(x, y, w, h);
}

}  // namespace vx::ui
