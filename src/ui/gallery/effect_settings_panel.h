#pragma once
// A settings panel that lies over a category's thumbnail grid in the modes that have one (blur,
// noise, mosaic, cubism, pencil, wood burning, comics, glowing edges). It edits the gallery's
// settings in place; the values are read when a variant is applied.
#include <QWidget>
#include <functional>

#include "core/gallery/effect_settings.h"

namespace vx::ui {

class EffectSettingsPanel : public QWidget {
    Q_OBJECT
public:
    /// The panel `kind` (object name vx::gallery::panelName(kind)), the size of a thumbnail grid,
    /// its controls showing `settings`, which must outlive the panel.
    EffectSettingsPanel(vx::gallery::Panel kind, vx::gallery::EffectSettings& settings, QWidget* parent = nullptr);

    vx::gallery::Panel kind() const { return kind_; }
    /// The pencil panel's "Nahrát texturu" asks `choose` for a texture file; an empty answer keeps
    /// the selection as it was.
    void setTextureChooser(std::function<QString()> choose);
    /// Shows the values of the settings again (after they were changed elsewhere).
    void showSettings();

signals:
    /// A control changed the settings.
    void settingsChanged();
    /// A double click on the wood grid: apply as "ANO" does.
    void applyRequested();

private:
    vx::gallery::Panel kind_;
    vx::gallery::EffectSettings& settings_;
    std::function<QString()> chooseTexture_;
};

}  // namespace vx::ui
