#pragma once
// The decoration page "Klip art": the clip-art gallery, "Přidat" (and a double click) to place
// the selected clip as a new layer on the main view, `ClipTR` for the current clip's
// transparency, "Použít" to flatten the clips into the picture and "Zrušit" to drop them. The view
// repaints through the document's notifications, as for every page.
#include <QString>
#include <QWidget>

#include "core/document/document.h"
#include "core/effects/progress.h"

class QPushButton;
class QSlider;

namespace vx::ui {

class ImageView;
class ThumbGrid;

class ClipArtPage : public QWidget {
    Q_OBJECT
public:
    /// `view` is the main view "Imaga", `doc` its document.
    ClipArtPage(ImageView* view, vx::document::Document& doc, QWidget* parent = nullptr);

    /// The status bar's progress bar, shown while the clips are flattened; not owned, may be null.
    void setProgress(vx::effects::Progress* progress) { progress_ = progress; }

    /// "Přidat": place the clip selected in the gallery.
    void addSelectedClip();
    /// "Použít".
    void apply();
    /// "Zrušit".
    void cancel();
    /// The Delete key on the view while the clip-art mode is shown: remove the current clip.
    void deleteCurrentClip();

    ThumbGrid* gallery() const { return clipGrid_; }

signals:
    /// A text for the first status-bar panel.
    void message(const QString& text);

private:
    /// Sets ClipTR to the current clip's transparency without changing the clip.
    void showCurrentClipTransparency();
    void onTransparencyChanged(int value);

    ThumbGrid* clipGrid_ = nullptr;             // MVC
    QPushButton* addButton_ = nullptr;          // sButton22, "Přidat"
    QPushButton* applyButton_ = nullptr;        // sButton23, "Použít"
    QPushButton* cancelButton_ = nullptr;       // sButton24, "Zrušit"
    QSlider* transparencySlider_ = nullptr;     // ClipTR

    ImageView* view_;
    vx::document::Document& doc_;
    vx::effects::Progress* progress_ = nullptr;
};

}  // namespace vx::ui
