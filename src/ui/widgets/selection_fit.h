#pragma once
// Keeping a selection of fixed proportion inside the picture while the mouse drags past its edges.
#include <QPointF>
#include <QRect>
#include <QRectF>

namespace vx::ui {

/// `wanted` (picture coordinates) brought inside `bounds`. Without a ratio (`aspect` width / height
/// <= 0) it is simply cut at the edges. With one, cutting would break the proportion (a square
/// dragged past the right edge came out 814 x 617), so the rectangle shrinks toward `anchor`, the
/// point the drag keeps fixed (the corner or edge opposite the dragged one), until it fits; the
/// result is in whole pixels with height = Round(width / aspect) and never leaves `bounds`.
QRect fitSelection(const QRectF& wanted, QPointF anchor, const QRect& bounds, double aspect);

}  // namespace vx::ui
