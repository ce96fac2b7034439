#pragma once
// "Nastaveni": the settings of the lighting, gradient and nature effects, one page per group with
// no tab row; the page is chosen by the category and mode the button was pressed in.
#include <QDialog>

#include "core/gallery/effect_settings.h"

class QPushButton;
class QTabWidget;

namespace vx::ui {

class SettingsControls;

class EffectSettingsDialog : public QDialog {
    Q_OBJECT
public:
    /// Edits `settings` in place (it must outlive the dialog); created once, so the values stay.
    explicit EffectSettingsDialog(vx::gallery::EffectSettings& settings, QWidget* parent = nullptr);

    /// Shows the page for `category` and `mode` modally. True when closed with "ANO" (the caller
    /// then applies the selected variant); with "Zrušit" the changed values stay, nothing is applied.
    bool ask(int category, int mode);

private:
    vx::gallery::EffectSettings& settings_;
    SettingsControls* controls_ = nullptr;  // the controls of all pages, made from the engine's table
    QTabWidget* pages_ = nullptr;           // SetTabs
    QPushButton* okButton_ = nullptr;       // caption "ANO"
    QPushButton* cancelButton_ = nullptr;   // caption "Zrušit"
};

}  // namespace vx::ui
