#pragma once
// "Seznam efektů": one picture button per effect category and one for the montage. The pictures
// are the categories' own effects on a sample photo. Every button closes the dialog.
#include <QDialog>
#include <QList>

class QFrame;
class QPushButton;
class QToolButton;

namespace vx::ui {

class EffectCatalogueDialog : public QDialog {
    Q_OBJECT
public:
    /// Computes the eight pictures (thumbnail runs on the sample photo) once, here.
    explicit EffectCatalogueDialog(QWidget* parent = nullptr);

signals:
    /// A category button: the main window shows that category of the effects page.
    void categoryChosen(int category);
    /// "Montáž": the main window shows the montage page.
    void montageChosen();

private:
    /// The eight picture buttons in the order of vx::gallery::catalogueButtons(): CategoryButton<k>
    /// for category k ("CategoryButton1" is "Osvětlení"), then MontageButton.
    QList<QToolButton*> pictureButtons_;
    QFrame* separator_ = nullptr;         // Bevel1
    QPushButton* closeButton_ = nullptr;  // CloseButton, "Zavřít"
};

}  // namespace vx::ui
