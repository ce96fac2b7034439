#pragma once
// The montage-picture chooser: one grid of the ready pictures in Data/Mix, cell 7 (the eighth
// picture) selected at creation, and "ANO". Only "ANO" closes it with OK.
#include <QDialog>
#include <QString>

class QPushButton;

namespace vx::ui {

class ThumbGrid;

class MixPictureDialog : public QDialog {
    Q_OBJECT
public:
    explicit MixPictureDialog(QWidget* parent = nullptr);

    /// Shows the chooser modally; true when it was closed with "ANO".
    bool choose();
    /// The selected cell's file, empty when no cell is selected.
    QString selectedPicture() const;
    ThumbGrid* grid() const { return pictureGrid_; }

private:
    ThumbGrid* pictureGrid_ = nullptr;  // MV1
    QPushButton* okButton_ = nullptr;   // OkButton, "ANO"
};

}  // namespace vx::ui
