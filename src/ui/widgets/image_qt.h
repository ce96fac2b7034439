#pragma once
// Conversions between the program's raster and Qt's, for drawing and for the clipboard.
#include <QImage>

#include "core/base/image.h"

namespace vx::ui {

/// A deep copy as QImage: Format_BGR888 for an opaque picture, Format_ARGB32 when it has alpha;
/// a 1-bit picture becomes black and white.
QImage toQImage(const vx::Image& img);
/// A deep copy as a 24-bit raster; an alpha channel is kept when the QImage has one.
vx::Image fromQImage(const QImage& img);
/// A picture for a thumbnail cell: a JPEG read reduced from its coefficients, other files with Qt's
/// scaled decoding when it can, otherwise with the program's own readers; scaled to fit `box`
/// keeping proportions (the size a whole read would give). Null when the file cannot be read.
QImage loadThumbnail(const QString& path, QSize box);

}  // namespace vx::ui
