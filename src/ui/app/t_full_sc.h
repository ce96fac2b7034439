#pragma once
// `TFullSC`: the full-screen preview. The picture always fits the window, drawn with linear
// interpolation; a click, Esc or "Zavřít" closes it.
#include <QDialog>
#include <QImage>

class QAction;
class QMenu;

namespace vx::ui {

/// `FSI`: shows one picture scaled to fit, on a background colour.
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

class TFullSC : public QDialog {
    Q_OBJECT
public:
    explicit TFullSC(QWidget* parent = nullptr);
    /// Copy `picture` into `FSI`, show maximized at the screen's top-left corner, modally.
    void showPicture(const QImage& picture);

    FitImageView* FSI = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* N1 = nullptr;  // "Zavřít"

protected:
    void done(int r) override;
    void contextMenuEvent(QContextMenuEvent*) override;
};

}  // namespace vx::ui
