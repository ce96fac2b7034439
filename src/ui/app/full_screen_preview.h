#pragma once
// "Náhled plné obrazovky": the picture alone on the whole screen. It always fits the window,
// drawn with linear interpolation; a click, Esc or "Zavřít" closes it.
#include <QDialog>
#include <QImage>

class QAction;
class QMenu;

namespace vx::ui {

class FitImageView;

class FullScreenPreview : public QDialog {
    Q_OBJECT
public:
    explicit FullScreenPreview(QWidget* parent = nullptr);
    /// The colour around the picture (the main view's background).
    void setBackground(const QColor& colour);
    /// Show a copy of `picture` maximized at the screen's top-left corner, modally.
    void showPicture(const QImage& picture);

protected:
    void done(int r) override;
    void contextMenuEvent(QContextMenuEvent*) override;

private:
    FitImageView* pictureView_ = nullptr;  // FSI
    QMenu* contextMenu_ = nullptr;         // PopupMenu1
    QAction* closeAction_ = nullptr;       // N1, "Zavřít"
};

}  // namespace vx::ui
