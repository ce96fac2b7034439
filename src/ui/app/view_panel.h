#pragma once
// The strip under (or over) the main view: the zoom slider, whole picture and 100 %, Undo and
// Redo, and the button that moves the strip to the other side of the view.
#include <QFrame>

class QPushButton;
class QSlider;

namespace vx::ui {

class ViewPanel : public QFrame {
    Q_OBJECT
public:
    explicit ViewPanel(QWidget* parent = nullptr);

    /// The zoom slider's position, without sending zoomChosen.
    void showZoom(int percent);
    void setHistoryButtons(bool undoEnabled, bool redoEnabled);
    /// Under the view the strip offers "Nahoru", over it "Dolů".
    void setPlacedUnder(bool under);

signals:
    void zoomChosen(int percent);
    void fitClicked();
    void actualSizeClicked();
    void undoClicked();
    void redoClicked();
    /// The user asked to place the strip under (true) or over (false) the view.
    void placeUnderRequested(bool under);

private:
    QSlider* zoomSlider_ = nullptr;        // ISC
    QPushButton* fitButton_ = nullptr;     // FitBT
    QPushButton* actualSizeButton_ = nullptr;  // ZoomBT
    QPushButton* undoButton_ = nullptr;    // UndoBT
    QPushButton* redoButton_ = nullptr;    // RedoBT
    QPushButton* moveUpButton_ = nullptr;  // UpBT
    QPushButton* moveDownButton_ = nullptr;  // DownBT
};

}  // namespace vx::ui
