#pragma once
// A picture scaled to fit the widget, drawn with linear interpolation on a background colour.
#include <QImage>
#include <QWidget>

namespace vx::ui {

/// One picture scaled to fit, on a background colour; a left click emits clicked().
class FitImageView : public QWidget {
    Q_OBJECT
public:
    explicit FitImageView(QWidget* parent = nullptr);
    void setPicture(const QImage& img);
    const QImage& picture() const { return picture_; }
    void setBackground(const QColor& c);
    QColor background() const { return background_; }
    /// Where the picture lands inside the widget.
    QRect pictureRect() const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QImage picture_;
    QColor background_ = Qt::black;
};

}  // namespace vx::ui
