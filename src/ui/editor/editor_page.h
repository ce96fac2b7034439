#pragma once
// The photo editor's page of the right-hand panel ("Foto editor", page 1 of "MegaTab"): the
// preview, the five tabs with their track bars, the angle box, the crop proportion and the two
// buttons. The page keeps the editor's headless state and turns every control change into one
// call on it; the crop rectangle lives on the main view while the crop tab is open.
#include <QWidget>
#include <initializer_list>

#include "core/document/document.h"
#include "core/editor/edit.h"
#include "core/imageops/selection.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTabWidget;
class QTimer;

namespace vx::ui {

class ImageView;

class EditorPage : public QWidget {
    Q_OBJECT
public:
    /// `view` is the main view "Imaga" (the crop selection is made on it); `doc` its document.
    EditorPage(ImageView* view, vx::document::Document& doc, QWidget* parent = nullptr);
    ~EditorPage() override;

    /// The editor mode was entered: settle the document, reset the sliders, build the preview from
    /// layer 0, show tab 0 and drop any selection of the main view.
    void enterEditor();
    /// Build the preview again from the working image's current layer (after Undo / Redo, Restore
    /// source and the image-menu commands in the editor mode).
    void refreshPreview();

    /// The selection colour commands are confined to: the crop rectangle while "Ořez" is open.
    const vx::imageops::Selection* cropScope();

    const vx::editor::EditorState& state() const { return st_; }
    /// The picture the preview label shows (the 220-pixel copy), after any pending preview has run.
    const vx::Image& previewPicture();

signals:
    /// "Použít" changed the working image (one undo step made).
    void applied();

protected:
    void hideEvent(QHideEvent*) override;

private:
    /// The member holding the track bar of `s`, so the nine can be built and walked by the
    /// editor's slider index.
    QSlider*& sliderFor(vx::editor::Slider s);
    void buildSliderTab(QWidget* tab, std::initializer_list<vx::editor::Slider> which);
    QWidget* buildRotateTab();
    QWidget* buildCropTab();
    void onSlider(vx::editor::Slider which, int value);
    void onAngleEdited(const QString& text);
    void onTabChanged(int tab);
    void onProportionChanged(int item);
    void onPortraitToggled(bool on);
    void onViewSelectionChanged();
    void onApply();
    void onReset();
    void runPendingPreview();
    void pushAspectToView();
    void leaveCropOnView();
    void syncControls();
    void showPreview();

    QLabel* headerLabel_ = nullptr;           // EditHeader
    QLabel* previewLabel_ = nullptr;          // PrevCB
    QTabWidget* tabs_ = nullptr;              // EditPanel
    QSlider* brightnessSlider_ = nullptr;     // EBrid
    QSlider* contrastSlider_ = nullptr;       // ECont
    QSlider* saturationSlider_ = nullptr;     // ESat
    QSlider* hueSlider_ = nullptr;            // EHue
    QSlider* lightnessSlider_ = nullptr;      // ELight
    QSlider* redSlider_ = nullptr;            // ERed
    QSlider* greenSlider_ = nullptr;          // EGreen
    QSlider* blueSlider_ = nullptr;           // EBlue
    QSlider* angleSlider_ = nullptr;          // ALV
    QLineEdit* angleEdit_ = nullptr;          // Angle
    QPushButton* turnLeftButton_ = nullptr;   // sBitBtn1, "90 CCW "
    QPushButton* turnRightButton_ = nullptr;  // sBitBtn2, "90 CW"
    QComboBox* proportionList_ = nullptr;     // Props
    QCheckBox* portraitCheck_ = nullptr;      // AsPort
    QPushButton* applyButton_ = nullptr;      // sButton3, "Použít"
    QPushButton* resetButton_ = nullptr;      // sButton4, "Obnovit"

    ImageView* view_;
    vx::document::Document& doc_;
    vx::editor::EditorState st_;
    QTimer* rotateTimer_ = nullptr;  // the antialiased rotation preview, coalesced
    bool syncing_ = false;           // controls being set from the state: no handlers
    bool typingAngle_ = false;       // the angle bar follows the angle box: the box is not rewritten
};

}  // namespace vx::ui
