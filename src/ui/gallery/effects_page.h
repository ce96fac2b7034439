#pragma once
// The "Efekty" page: the effect area and transparency, the seven category pages with their mode
// lists and live thumbnail grids (or settings panels), "ANO", "Zrušit" and "Nastaveni". The
// rules are vx::gallery's; this page turns controls into its calls and shows the cells.
#include <QWidget>
#include <functional>

#include "core/document/document.h"
#include "core/effects/progress.h"
#include "core/gallery/gallery.h"

namespace vx::ui {

class ImageView;

class EffectsPage : public QWidget {
    Q_OBJECT
public:
    /// `view` is the main view, `doc` its document.
    EffectsPage(ImageView* view, vx::document::Document& doc, QWidget* parent = nullptr);
    ~EffectsPage() override;

    /// Where full-size applies report their progress (the status bar's bar); may be null.
    void setProgress(vx::effects::Progress* progress);
    /// Used by the pencil panel's "Nahrát texturu".
    void setTextureChooser(std::function<QString()> choose);
    /// The category page shown first (the settings file's), without a rebuild.
    void setInitialCategory(int category);
    int category() const;
    /// Entering the effects mode: rebuild the current category.
    void enterEffects();
    /// The menu "Efekty" and the catalogue: show category `category`, commit, rebuild.
    void showCategory(int category);
    /// The headless gallery state (settings, modes, the grids' cells).
    const vx::gallery::Gallery& gallery() const;
    /// True while thumbnails are still being computed.
    bool rebuilding() const;

signals:
    /// The shown category changed (it is stored in the settings file).
    void categoryChanged(int category);
    /// A message for the status bar (a missing data picture, nothing to apply, ...).
    void message(const QString& text);
};

}  // namespace vx::ui
