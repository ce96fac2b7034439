// The gallery's mode table has a field named `slots`, which Qt's keyword macro would swallow:
// it is read before any Qt header.
#include "core/gallery/variant_table.h"

#include "ui/gallery/effect_settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/gallery/settings_controls.h"
#include "ui/widgets/utf8.h"

namespace vx::ui {

namespace {

constexpr int kPageCount = 7;
// The client area the dialog was drawn for; it holds two rows of controls with the buttons.
constexpr QSize kClientSize(380, 166);

}  // namespace

EffectSettingsDialog::EffectSettingsDialog(vx::gallery::EffectSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings), controls_(new SettingsControls(settings, this)) {
    setObjectName("EffectSettingsDialog");
    setWindowTitle(u8("Nastaveni"));
    setModal(true);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(8, 8, 8, 8);
    pages_ = new QTabWidget(this);
    pages_->setObjectName("SetTabs");
    // Every page holds the controls the engine's table puts on it, in the table's order.
    for (int p = 0; p < kPageCount; ++p) {
        auto* page = new QWidget(pages_);
        auto* grid = new QGridLayout(page);
        grid->setContentsMargins(10, 10, 10, 10);
        grid->setHorizontalSpacing(10);
        grid->setColumnStretch(1, 1);
        int row = 0;
        for (const vx::gallery::ControlInfo& c : vx::gallery::controls()) {
            if (c.page != p) continue;
            switch (c.kind) {
            case vx::gallery::ControlKind::Slider: {
                QSlider* s = controls_->slider(c.name, page);
                grid->addWidget(new QLabel(u8(c.label), page), row, 0);
                grid->addWidget(s, row, 1);
                grid->addWidget(controls_->readout(s, page), row, 2);
                break;
            }
            case vx::gallery::ControlKind::List:
                grid->addWidget(new QLabel(u8(c.label), page), row, 0);
                grid->addWidget(controls_->list(c.name, page), row, 1, 1, 2);
                break;
            case vx::gallery::ControlKind::Check: grid->addWidget(controls_->check(c.name, page), row, 0, 1, 3); break;
            default: qFatal("the settings dialog has no %s control", c.name);
            }
            ++row;
        }
        grid->setRowStretch(row, 1);
        pages_->addTab(page, u8(vx::gallery::setupPageCaption(p)));
    }
    lay->addWidget(pages_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    okButton_ = new QPushButton(u8("ANO"), this);
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton(u8("Zrušit"), this);
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    lay->addLayout(buttons);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

    pages_->tabBar()->hide();
    // The drawn size, unless the fonts in use need more: then the least that holds every page.
    setFixedSize(kClientSize.expandedTo(sizeHint()));
}

bool EffectSettingsDialog::ask(int category, int mode) {
    const int page = vx::gallery::settingsPage(category, mode);
    if (page < 0) return false;  // the mode has no settings: its button is disabled
    pages_->tabBar()->hide();
    pages_->setCurrentIndex(page);
    controls_->showSettings();
    return exec() == QDialog::Accepted;
}

}  // namespace vx::ui
