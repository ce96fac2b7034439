#pragma once
// The accent-frame controls of the card panel: the operation, the band width, the three edge
// choices and the two buttons. The main window places this widget on the card panel.
#include <QWidget>

#include "core/decor/accent_frame.h"
#include "core/document/document.h"

class QComboBox;
class QPushButton;
class QRadioButton;
class QSlider;

namespace vx::ui {

class ImageView;

class AccentControls : public QWidget {
    Q_OBJECT
public:
    /// `view` is the main view, `doc` its document.
    AccentControls(ImageView* view, vx::document::Document& doc, QWidget* parent = nullptr);

    /// The status-bar progress bar for the full-size run (not owned; may be null).
    void setProgress(vx::effects::Progress* progress);

    vx::decor::AccentSettings settings() const;

signals:
    /// A text for the first status-bar panel.
    void message(const QString& text);

private:
    void apply();
    void cancel();

    [[maybe_unused]] ImageView* view_;  // the main view; the result reaches it through the document
    vx::document::Document& doc_;
    vx::effects::Progress* progress_ = nullptr;

    QComboBox* kindBox_ = nullptr;         // AcKind
    QSlider* widthSlider_ = nullptr;       // AccWidth
    QRadioButton* sharpButton_ = nullptr;  // sRadioButton2
    QRadioButton* outlineButton_ = nullptr;  // AcCont
    QRadioButton* featherButton_ = nullptr;  // AcBlur
    QPushButton* applyButton_ = nullptr;   // sButton14
    QPushButton* cancelButton_ = nullptr;  // sButton16
};

}  // namespace vx::ui
