#pragma once
// "Hlavní funkce pro zpracování": a grid of the twelve main functions; the chosen cell leads to a
// working mode (see vx::app::modeForChoiceCell).
#include <QDialog>

class QPushButton;

namespace vx::ui {

class ThumbGrid;

class ProcessingChoiceDialog : public QDialog {
    Q_OBJECT
public:
    /// Fills the grid from `Func/*.jpg` of the program folder on a `background` colour, with the
    /// captions of vx::app::choiceCaptions.
    explicit ProcessingChoiceDialog(const QColor& background, QWidget* parent = nullptr);

    /// The grid's selected cell; -1 for none.
    int selectedCell() const;

signals:
    /// The dialog closed with a choice: start the processing-choice timer.
    void chosen();

private:
    ThumbGrid* choiceGrid_ = nullptr;      // Grid
    QPushButton* chooseButton_ = nullptr;  // sButton1, "Vybrat"
    QPushButton* closeButton_ = nullptr;   // sButton2, "Zavřít"
};

}  // namespace vx::ui
