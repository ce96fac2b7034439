#pragma once
// The texture picker: a grid of the pictures in the program folder's `Textures`. Shared by the
// pencil drawing's paper and the border page; the selection is kept between showings.
#include <QDialog>
#include <QString>

class QPushButton;

namespace vx::ui {

class ThumbGrid;

class TexturePickerDialog : public QDialog {
    Q_OBJECT
public:
    explicit TexturePickerDialog(QWidget* parent = nullptr);

    /// Shows the picker modally; true when closed with "ANO" while a texture is selected.
    bool choose();
    /// The selected texture's file, empty when none is selected.
    QString selectedTexture() const;

private:
    void fillGrid();

    ThumbGrid* textureGrid_ = nullptr;     // MV1
    QPushButton* okButton_ = nullptr;      // sButton32, "ANO"
    QPushButton* cancelButton_ = nullptr;  // CancelButton, "Zrušit"
};

}  // namespace vx::ui
