#pragma once
// The montage mode's page "Míchat": the blend montage's settings, the choice of the montage
// picture (a ready one from the chooser or a file), "ANO" and "Zrušit". Changing a setting does
// nothing until "ANO"; every run starts again from the base copy.
#include <QString>
#include <QWidget>

#include "core/document/document.h"
#include "core/effects/progress.h"
#include "core/montage/blend_montage.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QToolButton;

namespace vx::ui {

class ImageView;
class MixPictureDialog;

class MontageMixPage : public QWidget {
    Q_OBJECT
public:
    /// `view` is the main view "Imaga", `doc` its document.
    MontageMixPage(ImageView* view, vx::document::Document& doc, QWidget* parent = nullptr);

    /// The status bar's progress bar for the relief modes' rows; not owned, may be null.
    void setProgress(vx::effects::Progress* progress) { progress_ = progress; }

    /// The controls' values as the headless settings.
    vx::montage::MontageSettings settings() const;
    /// The picture "ANO" would use: the chooser's cell, Data/Mix/7.jpg with no cell selected, or
    /// the `MixEdit` text.
    QString montagePicture() const;
    MixPictureDialog* chooser() const { return chooser_; }

    /// "ANO": run the montage.
    void runMontage();
    /// "Zrušit": the shared cancel of the montage and decoration pages.
    void cancel();

signals:
    /// A text for the first status-bar panel (a montage picture that cannot be read).
    void message(const QString& text);

private:
    void onSourceToggled();
    void onChoose();
    void onBrowse();

    QComboBox* modeList_ = nullptr;         // MixMethod
    QSlider* strengthSlider_ = nullptr;     // MixOp
    QSlider* marginSlider_ = nullptr;       // MixPole
    QCheckBox* softEdgesCheck_ = nullptr;   // MixBlur
    QCheckBox* lightEdgesCheck_ = nullptr;  // MixLa
    QRadioButton* readyRadio_ = nullptr;    // MixReady
    QPushButton* chooseButton_ = nullptr;   // MixChoose
    QRadioButton* fileRadio_ = nullptr;     // MixFile
    QLineEdit* fileEdit_ = nullptr;         // MixEdit
    QToolButton* browseButton_ = nullptr;   // MixEditBrowse, the edit's browse button
    QPushButton* runButton_ = nullptr;      // sButton6, "ANO"
    QPushButton* cancelButton_ = nullptr;   // sButton19, "Zrušit"
    MixPictureDialog* chooser_ = nullptr;   // TSelectMix

    ImageView* view_;
    vx::document::Document& doc_;
    vx::effects::Progress* progress_ = nullptr;
};

}  // namespace vx::ui
