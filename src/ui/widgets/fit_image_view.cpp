/*
 * Shows one picture as large as the widget allows, centred on a plain background: the setters
 * store their value and ask for a repaint, and paintEvent draws into whatever pictureRect()
 * returns.
 */
#include "ui/widgets/fit_image_view.h"

#include <QMouseEvent>
#include <QPainter>

namespace vx::ui {

FitImageView::FitImageView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void FitImageView::setPicture(const QImage& img) {
    picture_ = img;
    update();
}

void FitImageView::setBackground(const QColor& c) {
    background_ = c;
    update();
}

QRect FitImageView::pictureRect() const {
    if (picture_.isNull()) return {};
    // Small pictures are enlarged too: 200 x 100 in a 400 x 300 widget becomes 400 x 200, centred
    // with its top at 50.
    const QSize s = picture_.size().scaled(size(), Qt::KeepAspectRatio);
    QRect r(QPoint(0, 0), s);
    r.moveCenter(rect().center());
    return r;
}

void FitImageView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), background_);
    if (picture_.isNull()) return;
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(pictureRect(), picture_);
}

void FitImageView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) Q_EMIT clicked();
}

}  // namespace vx::ui
