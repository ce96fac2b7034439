#pragma once
// `FullScreenPreview`: the full-screen preview. The picture always fits the window, drawn with linear
// interpolation; a click, Esc or "Zavřít" closes it.
#include <QDialog>
#include <QImage>

#include "ui/widgets/fit_image_view.h"

class QAction;
class QMenu;

namespace vx::ui {

class FullScreenPreview : public QDialog {
    Q_OBJECT
public:
    explicit FullScreenPreview(QWidget* parent = nullptr);
    /// Copy `picture` into `FSI`, show maximized at the screen's top-left corner, modally.
    void showPicture(const QImage& picture);
    void setBackground(const QColor& c);

    FitImageView* FSI = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* N1 = nullptr;  // "Zavřít"

protected:
    void done(int r) override;
    void contextMenuEvent(QContextMenuEvent*) override;
};

}  // namespace vx::ui
