#pragma once
// The texture picker: a grid of the pictures in the program folder's `Textures`. Shared by the
// pencil drawing's paper and the border page; the selection is kept between showings.
#include <QDialog>
#include <QString>

namespace vx::ui {

class TexturePickerDialog : public QDialog {
    Q_OBJECT
public:
    explicit TexturePickerDialog(QWidget* parent = nullptr);

    /// Shows the picker modally; true when closed with "ANO" while a texture is selected.
    bool choose();
    /// The selected texture's file, empty when none is selected.
    QString selectedTexture() const;
};

}  // namespace vx::ui
