#pragma once
// The decoration page "Titulky": adds a caption to the main view, edits it in place, gives it
// font, size, style, shape, alignment, colour and shadow, and burns it into the photo.
#include <QPointer>
#include <QWidget>

#include "core/decor/caption_layout.h"
#include "core/effects/progress.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;

namespace vx::document {
class Document;
}

namespace vx::ui {

class CaptionObject;
class CaptionTextEditor;
class ColourBox;
class ImageView;

class CaptionPage : public QWidget {
    Q_OBJECT
public:
    CaptionPage(ImageView* view, vx::document::Document& doc, QWidget* parent = nullptr);

    /// Where the burn-in reports its progress (the status bar's); none by default.
    void setProgress(vx::effects::Progress* progress) { progress_ = progress; }
    /// Start-up: fills the font box with the installed families. A "Times New Roman CYR" in the
    /// list is picked, then the first entry unless the pick is "Arial": in effect the box starts
    /// at its first font.
    void fillFontBox();
    /// Entering the page: repaint the font box.
    void repaintFontBox();

    /// The settings the controls give now.
    vx::decor::CaptionSettings controlSettings() const;
    /// What the next caption starts with before the controls are applied to it.
    const vx::decor::CaptionSettings& nextCaptionDefaults() const { return defaults_; }

    /// "Přidejte nový titulek": replaces any caption with a new one (asks single line or block).
    void addCaption();
    /// The settings to the last selected caption, or to the next caption's defaults.
    void applySettings();
    /// "Použít": burns every caption into the working image as the step "Undo Text". Without a
    /// caption it records no step, so Undo still removes the caption burnt in last.
    void apply();
    /// "Zrušit": the shared cancel of the decoration pages.
    void cancel();
    /// Opens the in-place editor over caption `index` of the view.
    void editCaption(int index);
    /// Ends in-place editing, if any, keeping the typed text.
    void finishEditing();

signals:
    /// A hint for the first status-bar panel.
    void message(const QString& text);

private:
    ImageView* view_;
    vx::document::Document& doc_;
    vx::decor::CaptionSettings defaults_;
    QPointer<CaptionTextEditor> editor_;
    vx::effects::Progress* progress_ = nullptr;

    QPushButton* addButton_;      // sButton27
    QComboBox* fontBox_;          // FontKind
    QSpinBox* sizeSpin_;          // FontSize
    QComboBox* styleBox_;         // FontName
    QComboBox* shapeBox_;         // FontForma
    QComboBox* alignBox_;         // FontPosa
    ColourBox* colourBox_;        // FontColora
    QCheckBox* shadowCheck_;      // FontShad
    QPushButton* applyButton_;    // sButton25
    QPushButton* cancelButton_;   // sButton26
};

}  // namespace vx::ui
