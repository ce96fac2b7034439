#pragma once
// `EditorPage`: page 1 of `MegaTab` ("Foto editor"). The preview `PrevCB`, the five tabs of
// `EditPanel` with their track bars, the angle box, the crop proportion and the two buttons. The
// page keeps the editor's headless state and turns every control change into one call on it; the
// crop rectangle lives on the main view while the crop tab is open.
#include <QWidget>
#include <array>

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
    /// The picture `PrevCB` shows (the 220-pixel copy), after any pending preview has run.
    const vx::Image& previewPicture();
    QSlider* slider(vx::editor::Slider s) const { return sliders_[static_cast<size_t>(s)]; }

    // ---- controls (their object names are the same) ---------------------------------------------
    QLabel* Header = nullptr;
    QLabel* PrevCB = nullptr;
    QTabWidget* EditPanel = nullptr;
    QSlider* EBrid = nullptr;
    QSlider* ECont = nullptr;
    QSlider* ESat = nullptr;
    QSlider* EHue = nullptr;
    QSlider* ELight = nullptr;
    QSlider* ERed = nullptr;
    QSlider* EGreen = nullptr;
    QSlider* EBlue = nullptr;
    QSlider* ALV = nullptr;
    QLineEdit* Angle = nullptr;
    QPushButton* sBitBtn1 = nullptr;  // "90 CCW "
    QPushButton* sBitBtn2 = nullptr;  // "90 CW"
    QComboBox* Props = nullptr;
    QCheckBox* AsPort = nullptr;
    QPushButton* sButton3 = nullptr;  // "Použít"
    QPushButton* sButton4 = nullptr;  // "Obnovit"

signals:
    /// "Použít" changed the working image (one undo step made).
    void applied();

protected:
    void hideEvent(QHideEvent*) override;

private:
    void buildSliderTab(QWidget* tab, std::initializer_list<vx::editor::Slider> which);
    QWidget* buildRotateTab();
    QWidget* buildCropTab();
    void onSlider(vx::editor::Slider which, int value);
    void onAngleEdited(const QString& text);
    void onTabChanged(int tab);
    void onPropsChanged(int item);
    void onAsPortToggled(bool on);
    void onViewSelectionChanged();
    void onApply();
    void onReset();
    void runPendingPreview();
    void pushAspectToView();
    void leaveCropOnView();
    void syncControls();
    void showPreview();

    ImageView* view_;
    vx::document::Document& doc_;
    vx::editor::EditorState st_;
    std::array<QSlider*, vx::editor::kSliderCount> sliders_{};
    QTimer* rotateTimer_ = nullptr;  // the antialiased rotation preview, coalesced
    bool syncing_ = false;           // controls being set from the state: no handlers
    bool typingAngle_ = false;       // ALV follows the angle box: the box is not rewritten
};

}  // namespace vx::ui
