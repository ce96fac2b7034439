/*
 * Gathers the settings of an accent frame and runs it on the document. Moving a control changes
 * nothing in the picture: apply reads the controls through settings at the moment of the click and
 * passes them on with the document and the progress object. cancel reverts the document and leaves
 * the controls as they are, so the same settings can be applied again.
 */
#include "accent_controls.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include "ui/widgets/object_name.h"
#include "ui/widgets/utf8.h"

namespace vx::ui {

using vx::decor::AccentEdge;
using vx::decor::AccentSettings;

AccentControls::AccentControls(ImageView* view, vx::document::Document& doc, QWidget* parent)
    : QWidget(parent), view_(view), doc_(doc) {
    // A default-constructed settings object supplies the starting kind and width, so those
    // defaults are kept in one place.
    const AccentSettings d;
    kindBox_ = named(new QComboBox(this), "AcKind");
    // Items keep the order of kAccentKinds because the row number itself is used as `kind`, both
    // here and in settings.
    for (const char* item : vx::decor::kAccentKinds) kindBox_->addItem(u8(item));
    kindBox_->setCurrentIndex(d.kind);
    widthSlider_ = named(new QSlider(Qt::Horizontal, this), "AccWidth");
    widthSlider_->setRange(AccentSettings::kMinWidth, AccentSettings::kMaxWidth);
    widthSlider_->setValue(d.width);
    sharpButton_ = named(new QRadioButton(u8("Standardní režim"), this), "sRadioButton2");
    outlineButton_ = named(new QRadioButton(u8("Přidat obrys rámečku"), this), "AcCont");
    featherButton_ = named(new QRadioButton(u8("Rozšíření oblasti působnosti"), this), "AcBlur");
    // Radio buttons with the same parent exclude each other, so checking one here is enough to
    // start with a single choice.
    outlineButton_->setChecked(true);
    applyButton_ = named(new QPushButton(u8("Pohled"), this), "sButton14");
    cancelButton_ = named(new QPushButton(u8("Zrušit"), this), "sButton16");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(applyButton_);
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u8("Typ efektu"), this));
    layout->addWidget(kindBox_);
    layout->addWidget(new QLabel(u8("Tloušťka rámu"), this));
    layout->addWidget(widthSlider_);
    layout->addWidget(sharpButton_);
    layout->addWidget(outlineButton_);
    layout->addWidget(featherButton_);
    layout->addLayout(buttons);
    layout->addStretch(1);  // the card panel may be taller than the controls: keep them together

    connect(applyButton_, &QPushButton::clicked, this, [this] { apply(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { cancel(); });
}

// Keeps the bare pointer and reads it at each apply, so it may be set after construction but must
// stay valid while it is set here.
void AccentControls::setProgress(vx::effects::Progress* progress) { progress_ = progress; }

AccentSettings AccentControls::settings() const {
    AccentSettings s;
    s.kind = kindBox_->currentIndex();
    s.width = widthSlider_->value();
    // Outline is the fallback when neither of the other two buttons is checked.
    s.edge = featherButton_->isChecked() ? AccentEdge::Feathered
             : sharpButton_->isChecked() ? AccentEdge::Sharp
                                         : AccentEdge::Outline;
    return s;
}

void AccentControls::apply() { vx::decor::applyAccentFrame(doc_, settings(), progress_); }

void AccentControls::cancel() { doc_.revertToBase(); }

}  // namespace vx::ui
