/*
 * Builds the blend montage's controls and turns their state into one call of applyBlendMontage().
 * The widgets are the only store of the settings: settings() and montagePicture() read them afresh
 * at each run. A pair of radio buttons decides whether the picture comes from the chooser dialog
 * or from the path field. Accepting the chooser starts a run at once, while browsing only fills in
 * the path. A run that applies nothing ends in a message.
 */
#include "ui/montage/montage_mix_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/base/paths.h"
#include "ui/montage/mix_picture_dialog.h"
#include "ui/widgets/image_view.h"
#include "ui/widgets/object_name.h"
#include "ui/widgets/prompts.h"
#include "ui/widgets/utf8.h"

namespace vx::ui {

namespace {

// Searches the montage control table by name. An unknown name falls back to the first row, so the
// table must not be empty.
const vx::montage::MontageControl& control(const char* name) {
    for (const auto& c : vx::montage::montageControls())
        if (QLatin1String(c.name) == QLatin1String(name)) return c;
    return vx::montage::montageControls().front();
}

QSlider* slider(QWidget* parent, const char* name, int tickInterval) {
    const auto& c = control(name);
    auto* s = named(new QSlider(Qt::Horizontal, parent), name);
    // The range has to come before the value, because setValue() clamps to the current range: a
    // default of 150 would be cut to 99 by a new slider's 0 to 99.
    s->setRange(c.min, c.max);
    s->setValue(c.def);
    s->setTickPosition(QSlider::TicksBelow);
    s->setTickInterval(tickInterval);
    return s;
}

// The browse filter of `MixEdit`.
const char* kPictureFilter = "Obrazové soubory (*.jpeg *.jpg *.bmp *.png *.tif)";
constexpr int kMaxPathLength = 255;

}  // namespace

MontageMixPage::MontageMixPage(ImageView* view, vx::document::Document& doc, QWidget* parent)
    : QWidget(parent), view_(view), doc_(doc) {
    setObjectName("MontageMixPage");
    // Supplies the starting state of the mode list, check boxes and radio buttons; the two sliders
    // take theirs from the control table.
    const vx::montage::MontageSettings defaults;

    auto* settingsGroup = new QGroupBox(u8("Nastavení fotomontáže"), this);
    modeList_ = named(new QComboBox(settingsGroup), "MixMethod");
    // Items are added in mode order, so the list index is the mode number and settings() can
    // return it directly.
    for (int m = 0; m < vx::montage::kBlendModeCount; ++m) modeList_->addItem(u8(vx::montage::blendModeCaption(m)));
    modeList_->setCurrentIndex(defaults.mode);
    strengthSlider_ = slider(settingsGroup, "MixOp", 10);
    marginSlider_ = slider(settingsGroup, "MixPole", 1);
    softEdgesCheck_ = named(new QCheckBox(u8("Rozmazat okraje"), settingsGroup), "MixBlur");
    softEdgesCheck_->setChecked(defaults.softEdges);
    lightEdgesCheck_ = named(new QCheckBox(u8("Světlé okraje"), settingsGroup), "MixLa");
    lightEdgesCheck_->setChecked(defaults.lightSurround);
    auto* form = new QFormLayout(settingsGroup);
    form->setRowWrapPolicy(QFormLayout::WrapAllRows);
    form->addRow(u8("Režim míchání"), modeList_);
    form->addRow(u8("Průhlednost"), strengthSlider_);
    form->addRow(u8("Okraje"), marginSlider_);
    form->addRow(softEdgesCheck_);
    form->addRow(lightEdgesCheck_);

    auto* pictureGroup = new QGroupBox(u8("Obrázek pro montáže"), this);
    // Both radio buttons have the same parent, which makes them exclusive in Qt. That is why the
    // rest of the page reads and watches only this one.
    readyRadio_ = named(new QRadioButton(u8("Připraven"), pictureGroup), "MixReady");
    readyRadio_->setChecked(defaults.readyPicture);
    chooseButton_ = named(new QPushButton(u8("Zvolte obrázek pro montáže"), pictureGroup), "MixChoose");
    fileRadio_ = named(new QRadioButton(u8("Ze souboru"), pictureGroup), "MixFile");
    fileRadio_->setChecked(!defaults.readyPicture);
    fileEdit_ = named(new QLineEdit(pictureGroup), "MixEdit");
    fileEdit_->setMaxLength(kMaxPathLength);
    browseButton_ = named(new QToolButton(pictureGroup), "MixEditBrowse");
    browseButton_->setText(QStringLiteral("..."));
    auto* pictureLay = new QVBoxLayout(pictureGroup);
    pictureLay->addWidget(readyRadio_);
    pictureLay->addWidget(chooseButton_);
    pictureLay->addWidget(fileRadio_);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(fileEdit_, 1);
    fileRow->addWidget(browseButton_);
    pictureLay->addLayout(fileRow);

    runButton_ = named(new QPushButton(QStringLiteral("ANO"), this), "sButton6");
    cancelButton_ = named(new QPushButton(u8("Zrušit"), this), "sButton19");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(runButton_);
    buttons->addWidget(cancelButton_);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(settingsGroup);
    lay->addWidget(pictureGroup);
    lay->addLayout(buttons);
    lay->addStretch();

    // Created once with the page and kept, so the selected cell survives between openings and
    // montagePicture() can ask for it even if the dialog was never shown.
    chooser_ = new MixPictureDialog(this);

    // This button toggles whichever of the two is clicked, so one connection covers both
    // directions.
    connect(readyRadio_, &QRadioButton::toggled, this, &MontageMixPage::onSourceToggled);
    connect(chooseButton_, &QPushButton::clicked, this, &MontageMixPage::onChoose);
    connect(browseButton_, &QToolButton::clicked, this, &MontageMixPage::onBrowse);
    connect(runButton_, &QPushButton::clicked, this, &MontageMixPage::runMontage);
    connect(cancelButton_, &QPushButton::clicked, this, &MontageMixPage::cancel);
    // The radio buttons were set before the connection was made, so the matching enabled states
    // are applied here by hand.
    onSourceToggled();
}

vx::montage::MontageSettings MontageMixPage::settings() const {
    // Designated initialisers must follow the order in which the struct declares its members.
    return {.mode = modeList_->currentIndex(),
            .strength = strengthSlider_->value(),
            .marginPercent = marginSlider_->value(),
            .softEdges = softEdgesCheck_->isChecked(),
            .lightSurround = lightEdgesCheck_->isChecked(),
            .readyPicture = readyRadio_->isChecked()};
}

QString MontageMixPage::montagePicture() const {
    // The typed path is returned unchecked, even when empty; a path that cannot be used shows up
    // in the outcome of the run.
    if (!readyRadio_->isChecked()) return fileEdit_->text();
    const QString chosen = chooser_->selectedPicture();
    return chosen.isEmpty() ? QString::fromStdString(vx::programPath(vx::montage::kFallbackMontagePicture)) : chosen;
}

// Enables only the inputs of the chosen source. The path text is kept while disabled and is there
// again when the user switches back.
void MontageMixPage::onSourceToggled() {
    const bool ready = readyRadio_->isChecked();
    chooseButton_->setEnabled(ready);
    fileEdit_->setEnabled(!ready);
    browseButton_->setEnabled(!ready);
}

void MontageMixPage::onChoose() {
    // Closing the dialog without accepting starts no run, but nothing here restores the earlier
    // selection, so a cell clicked meanwhile counts for the next one.
    if (chooser_->choose()) runMontage();
}

void MontageMixPage::onBrowse() {
    QString filter = u8(kPictureFilter);
    // The field's current text is handed over as the starting path, and the single filter serves
    // as both the list and the selected entry.
    const QString file = prompts().openPicture(this, u8("Obrázek pro montáže"), fileEdit_->text(), {filter}, &filter);
    // An empty result means no file was picked, so the path already entered stays.
    if (!file.isEmpty()) fileEdit_->setText(file);
}

// Runs the montage on the document with the controls' present values; progress_ may still be null
// here. Success is silent. A failure that names no file opens a message box, and one that names a
// file goes out through message().
void MontageMixPage::runMontage() {
    const vx::montage::MontageOutcome o =
        vx::montage::applyBlendMontage(doc_, settings(), montagePicture().toStdString(), progress_);
    if (o.applied) return;
    if (o.file.empty()) prompts().information(this, u8(o.message.c_str()));
    else Q_EMIT message(QString::fromStdString(o.message));
}

// Clears the view's objects, drops the document's preview and returns the mouse to scrolling. The
// controls are not reset, so the next run uses the same settings.
void MontageMixPage::cancel() {
    view_->clearObjects();
    doc_.cancelPreview();
    view_->setMouseMode(ImageView::MouseMode::Scroll);
}

}  // namespace vx::ui
