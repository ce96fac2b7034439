#pragma once
// "Seznam efektů": one picture button per effect category and one for the montage. The pictures
// are the categories' own effects on a sample photo. Every button closes the dialog.
#include <QDialog>

namespace vx::ui {

class EffectCatalogueDialog : public QDialog {
    Q_OBJECT
public:
    explicit EffectCatalogueDialog(QWidget* parent = nullptr);

signals:
    /// A category button: the main window shows that category of the effects page.
    void categoryChosen(int category);
    /// "Montáž": the main window shows the montage page.
    void montageChosen();
};

}  // namespace vx::ui
