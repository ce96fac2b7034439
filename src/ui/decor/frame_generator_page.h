#pragma once
// The frame generator's page of the decoration panel ("Rámečky"): thickness, colour shifts, the
// keep-proportions and shadow boxes, the grid of frame pieces and the two buttons. The page turns
// its controls into FrameGeneratorSettings and makes one headless call.
#include <QWidget>

#include "core/decor/frame_generator.h"
#include "core/document/document.h"

class QCheckBox;
class QPushButton;
class QSlider;

namespace vx::ui {

class ImageView;
class ThumbGrid;

class FrameGeneratorPage : public QWidget {
    Q_OBJECT
public:
    /// `view` is the main view, `doc` its document.
    FrameGeneratorPage(ImageView* view, vx::document::Document& doc, QWidget* parent = nullptr);

    /// The status-bar progress bar for the full-size run (not owned; may be null).
    void setProgress(vx::effects::Progress* progress);
    /// Lists SFrames again from the program folder (first cell selected).
    void reloadPieces();

    /// "Zachovat poměr stran", read from and written to the settings file by the main window.
    bool keepProportions() const;
    void setKeepProportions(bool on);

    vx::decor::FrameGeneratorSettings settings() const;

signals:
    /// A text for the first status-bar panel.
    void message(const QString& text);

private:
    void apply();
    void cancel();
    void syncShadowEnabled();

    [[maybe_unused]] ImageView* view_;  // the main view; the framed picture reaches it through the document
    vx::document::Document& doc_;
    vx::effects::Progress* progress_ = nullptr;

    QSlider* thicknessSlider_ = nullptr;   // FWid
    QSlider* saturationSlider_ = nullptr;  // FSat
    QSlider* hueSlider_ = nullptr;         // FHue
    QCheckBox* keepProportionsBox_ = nullptr;  // SaveProp
    QCheckBox* shadowBox_ = nullptr;       // AdShad
    ThumbGrid* pieces_ = nullptr;          // BFrames
    QPushButton* applyButton_ = nullptr;   // sButton9
    QPushButton* cancelButton_ = nullptr;  // sButton12
};

}  // namespace vx::ui
