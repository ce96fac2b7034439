/*
 * Builds the border page's controls and turns them into one vx::decor::applyBorder call on the
 * document. The constructor creates and wires the widgets, and settings() reads them afresh for an
 * apply, so the widgets themselves hold the state. The texture file is the exception: it comes
 * from the picker dialog, which is handed in or made on first need. "Ano" and, in the decoration
 * mode, a confirmed texture choice both end in applyBorder(), which has to see to the picker
 * before it calls settings().
 */
#include "border_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>
#include <exception>

#include "ui/gallery/colour_box.h"
#include "ui/widgets/image_view.h"
#include "ui/widgets/object_name.h"
#include "ui/widgets/prompts.h"
#include "ui/widgets/texture_picker_dialog.h"
#include "ui/widgets/utf8.h"

namespace vx::ui {

namespace {

// Said when the texture fill is chosen and the picker has nothing selected.
constexpr const char* kSelectTextureHint = "Please select texture.";

QColor toQColor(vx::Bgr c) { return QColor(c.r, c.g, c.b); }

}  // namespace

BorderPage::BorderPage(ImageView* view, vx::document::Document& doc, QWidget* parent)
    : QWidget(parent), view_(view), doc_(doc) {
    setObjectName("BorderPage");
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 6, 6, 6);
    lay->setSpacing(6);

    auto* widths = new QGridLayout;
    // The table holds the addresses of the slider members, so the loop below creates each slider
    // and stores it in its member in one go.
    const struct {
        QSlider** slider;
        const char* name;
        const char* caption;
    } sliders[] = {{&topSlider_, "BRTop", "Nahoru"},
                   {&bottomSlider_, "BRBot", "Dolů"},
                   {&rightSlider_, "BRR", "Vpravo"},
                   {&leftSlider_, "BRL", "Vlevo"}};
    int row = 0;
    for (const auto& s : sliders) {
        *s.slider = makeWidthSlider(s.name);
        widths->addWidget(new QLabel(u8(s.caption), this), row, 0);
        widths->addWidget(*s.slider, row, 1);
        ++row;
    }
    lay->addLayout(widths);

    auto* fill = named(new QGroupBox(u8("Vyplňte s ..."), this), "BRFill");
    auto* fillLay = new QGridLayout(fill);
    solidRadio_ = named(new QRadioButton(u8("Pevná barva"), fill), "BRSolid");
    solidRadio_->setChecked(true);
    colourBox_ = named(new ColourBox(fill), "BRSO");
    colourBox_->setColour(toQColor(vx::decor::kBorderDefaultColour));
    textureRadio_ = named(new QRadioButton(u8("Textura"), fill), "BRTexture");
    loadTextureButton_ = named(new QPushButton(u8("Nahrát..."), fill), "LoadTe");
    fillLay->addWidget(solidRadio_, 0, 0);
    fillLay->addWidget(colourBox_, 0, 1);
    fillLay->addWidget(textureRadio_, 1, 0);
    fillLay->addWidget(loadTextureButton_, 1, 1);
    auto* group = new QButtonGroup(this);
    group->addButton(solidRadio_);
    group->addButton(textureRadio_);
    lay->addWidget(fill);

    auto* effectRow = new QHBoxLayout;
    effectRow->addWidget(new QLabel(u8("Efekty"), this));
    effectList_ = named(new QComboBox(this), "BorderProc");
    for (const char* caption : vx::decor::kBorderEffectCaptions) effectList_->addItem(u8(caption));
    // A BorderEffect value serves as the list index here, and settings() hands the index back as
    // the effect, so kBorderEffectCaptions must keep the order of the enum.
    effectList_->setCurrentIndex(int(vx::decor::BorderEffect::Plain));
    effectRow->addWidget(effectList_, 1);
    lay->addLayout(effectRow);

    outlineCheck_ = named(new QCheckBox(u8("Přidejte bílý obrys"), this), "BordCont");
    lay->addWidget(outlineCheck_);

    auto* buttons = new QHBoxLayout;
    applyButton_ = named(new QPushButton(QStringLiteral("Ano"), this), "sButton20");
    cancelButton_ = named(new QPushButton(u8("Zrušit"), this), "sButton21");
    buttons->addWidget(applyButton_);
    buttons->addWidget(cancelButton_);
    lay->addLayout(buttons);
    lay->addStretch(1);

    connect(solidRadio_, &QRadioButton::toggled, this, &BorderPage::syncTextureButton);
    connect(textureRadio_, &QRadioButton::toggled, this, &BorderPage::syncTextureButton);
    connect(loadTextureButton_, &QPushButton::clicked, this, &BorderPage::chooseTexture);
    connect(applyButton_, &QPushButton::clicked, this, &BorderPage::applyBorder);
    connect(cancelButton_, &QPushButton::clicked, this, &BorderPage::cancel);
    // The solid fill was checked before the signals were connected, so this call is what disables
    // the texture button at the start.
    syncTextureButton();
}

QSlider* BorderPage::makeWidthSlider(const char* name) {
    auto* s = named(new QSlider(Qt::Horizontal, this), name);
    // The range goes in before the value: a QSlider clamps a value to the range it has at that
    // moment, 0 to 99 for a new one.
    s->setRange(vx::decor::kBorderWidthMin, vx::decor::kBorderWidthMax);
    s->setTickInterval(vx::decor::kBorderWidthTick);
    s->setTickPosition(QSlider::TicksBelow);
    s->setValue(vx::decor::kBorderWidthDefault);
    return s;
}

void BorderPage::setProgress(vx::effects::Progress* progress) { progress_ = progress; }
void BorderPage::setTexturePicker(TexturePickerDialog* picker) { picker_ = picker; }
void BorderPage::setDecorationModeActive(bool active) { decorationModeActive_ = active; }

void BorderPage::syncTextureButton() { loadTextureButton_->setEnabled(textureRadio_->isChecked()); }

TexturePickerDialog* BorderPage::picker() {
    // Reached from chooseTexture() and from an apply with the texture fill. The dialog made here
    // belongs to the top-level window and is kept, so its selection lasts from one apply to the
    // next.
    if (!picker_) picker_ = new TexturePickerDialog(window());
    return picker_;
}

vx::decor::BorderSettings BorderPage::settings() const {
    vx::decor::BorderSettings s;
    s.top = topSlider_->value();
    s.bottom = bottomSlider_->value();
    s.right = rightSlider_->value();
    s.left = leftSlider_->value();
    s.texture = textureRadio_->isChecked();
    const QColor c = colourBox_->colour();
    s.colour = vx::rgb(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
    s.effect = effectList_->currentIndex();
    s.outline = outlineCheck_->isChecked();
    // This method is const and does not make a picker; without one textureFile keeps its default
    // value.
    if (s.texture && picker_) s.textureFile = picker_->selectedTexture().toStdString();
    return s;
}

void BorderPage::applyBorder() {
    // The picker's first texture is selected from the start, so the texture fill works before
    // "Nahrát..." was ever pressed.
    if (textureRadio_->isChecked()) picker();
    const vx::decor::BorderSettings s = settings();
    try {
        // A false result becomes a hint in the status bar, an exception a dialog with its text.
        if (!vx::decor::applyBorder(doc_, s, progress_)) emit message(u8(kSelectTextureHint));
    } catch (const std::exception& e) {  // an unreadable texture, a result past the pixel limit
        prompts().error(this, QStringLiteral("Vexlane"), QString::fromUtf8(e.what()));
    }
}

void BorderPage::chooseTexture() {
    // A choice that is not confirmed changes nothing. applyBorder() looks at the radio buttons
    // again, and the button leading here is enabled just while the texture fill is checked.
    if (picker()->choose() && decorationModeActive_) applyBorder();
}

void BorderPage::cancel() {
    if (view_) view_->clearObjects();
    doc_.cancelPreview();
}

}  // namespace vx::ui
