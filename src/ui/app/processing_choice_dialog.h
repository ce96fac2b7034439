#pragma once
// `ProcessingChoiceDialog`: the processing-choice dialog, a grid of the twelve main functions.
#include <QDialog>

class QPushButton;

namespace vx::ui {

class ThumbGrid;

class ProcessingChoiceDialog : public QDialog {
    Q_OBJECT
public:
    /// Fills the grid from `Func/*.jpg` of the program folder on a `background` colour.
    explicit ProcessingChoiceDialog(const QColor& background, QWidget* parent = nullptr);

    /// The twelve captions, cell by cell.
    static QStringList captions();
    /// The mode index a cell chooses; -1 for cell 1 (the enhancement dialog, no mode change) and
    /// for cells beyond the table.
    static int modeFor(int cell);

    /// The selected cell, -1 when none.
    int selectedCell() const;

    ThumbGrid* Grid = nullptr;
    QPushButton* sButton1 = nullptr;  // "Vybrat"
    QPushButton* sButton2 = nullptr;  // "Zavřít"

signals:
    /// The dialog closed with a choice: start the processing-choice timer.
    void chosen();
};

}  // namespace vx::ui
