// The thumbnails of image_qt.h, apart from the conversions so that those need no picture reader
// (the caption module of vexlane-cli draws with them).
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "core/document/picture_io.h"
#include "core/document/picture_size.h"
#include "ui/widgets/image_qt.h"

namespace vx::ui {
namespace {

// The upright size of the whole picture, for a JPEG read reduced to `reduced`: the header tells the
// stored size, the reduced read is upright, so a side swap means the file is stored turned.
QSize uprightFullSize(const QString& path, QSize reduced) {
    const auto stored = vx::document::readImageSize(QFile::encodeName(path).toStdString());
    if (!stored) return reduced;
    const auto fits = [&](uint32_t w, uint32_t h) {
        for (uint32_t d : {1u, 2u, 4u, 8u})
            if (int((w + d - 1) / d) == reduced.width() && int((h + d - 1) / d) == reduced.height()) return true;
        return false;
    };
    if (fits(stored->width, stored->height)) return QSize(int(stored->width), int(stored->height));
    if (fits(stored->height, stored->width)) return QSize(int(stored->height), int(stored->width));
    return reduced;
}

// JPEG thumbnails come from the coefficients at 1/2, 1/4 or 1/8 of the size, then are smoothed to
// the size the whole picture would fit the box at, so the cell is the same as a full read gives.
QImage loadJpegThumbnail(const QString& path, QSize box) {
    vx::Image reduced;
    try {
        reduced = vx::document::readImageScaled(QFile::encodeName(path).toStdString(), box.width(), box.height());
    } catch (const std::exception&) {
        return {};
    }
    QImage pic = toQImage(reduced);
    if (pic.isNull()) return {};
    const QSize full = uprightFullSize(path, pic.size());
    if (full.width() <= box.width() && full.height() <= box.height()) return pic;
    const QSize target = full.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    if (pic.size() == target) return pic;
    return pic.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

QImage loadThumbnail(const QString& path, QSize box) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) return {};
    QImage pic;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (reader.format() == "jpeg") {
        pic = loadJpegThumbnail(path, box);
        if (!pic.isNull()) return pic;
    }
    if (reader.canRead()) {
        QSize s = reader.size();
        if (s.isValid() && (s.width() > box.width() || s.height() > box.height()))
            reader.setScaledSize(s.scaled(box, Qt::KeepAspectRatio));
        pic = reader.read();
    }
    if (pic.isNull()) {
        try {
            pic = toQImage(vx::document::readImage(path.toStdString()));
        } catch (const std::exception&) {
            return {};
        }
    }
    if (pic.width() > box.width() || pic.height() > box.height())
        pic = pic.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return pic;
}

}  // namespace vx::ui
