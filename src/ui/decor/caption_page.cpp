/*
 * Lets the user place a caption over the picture, adjust it with the page's controls and burn it
 * into the document. A change in a control goes through applySettings() to the selected caption
 * or, with none selected, into defaults_, from which the next caption starts. Captions live in the
 * view as objects until apply() draws them into the working image as an undoable step, or cancel()
 * drops them. The page keeps one in-place editor at most, and finishEditing() closes it before
 * captions are added, burned in or opened for editing.
 */
#include "ui/decor/caption_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/document/document.h"
#include "ui/decor/caption_burn.h"
#include "ui/decor/caption_object.h"
#include "ui/decor/caption_text_editor.h"
#include "ui/gallery/colour_box.h"
#include "ui/widgets/image_view.h"
#include "ui/widgets/object_name.h"
#include "ui/widgets/prompts.h"
#include "ui/widgets/utf8.h"

namespace vx::ui {

using vx::decor::CaptionAlign;
using vx::decor::CaptionSettings;
using vx::decor::CaptionShape;
using vx::decor::CaptionStyle;

namespace {

// The order of the items matters: controlSettings() casts the list index straight to the style,
// shape or alignment enum, so a new entry needs the same position in both.
QComboBox* listBox(QWidget* parent, const char* name, std::initializer_list<const char*> items, int start) {
    auto* box = named(new QComboBox(parent), name);
    for (const char* item : items) box->addItem(u8(item));
    box->setCurrentIndex(start);
    return box;
}

}  // namespace

CaptionPage::CaptionPage(ImageView* view, vx::document::Document& doc, QWidget* parent)
    : QWidget(parent), view_(view), doc_(doc) {
    setObjectName(QStringLiteral("CaptionPage"));
    addButton_ = named(new QPushButton(u8("Přidejte nový titulek"), this), "sButton27");
    QFont bold = addButton_->font();
    bold.setBold(true);
    addButton_->setFont(bold);
    fontBox_ = named(new QComboBox(this), "FontKind");
    sizeSpin_ = named(new QSpinBox(this), "FontSize");
    sizeSpin_->setRange(vx::decor::kCaptionFontSizeMin, vx::decor::kCaptionFontSizeMax);
    sizeSpin_->setValue(defaults_.fontSize);
    styleBox_ = listBox(this, "FontName", {"Standard", "Tučné", "Nakloněné"}, 0);
    shapeBox_ = listBox(this, "FontForma", {"Přímočarý", "Horní oblouk", "Dolní oblouk", "Kosinus"}, 0);
    alignBox_ = listBox(this, "FontPosa", {"Vlevo", "Vpravo", "Na střed", "Zarovnat"}, int(CaptionAlign::Centre));
    colourBox_ = named(new ColourBox(this), "FontColora");
    const vx::Bgr c = defaults_.colour;
    colourBox_->setColour(QColor(c.r, c.g, c.b));
    shadowCheck_ = named(new QCheckBox(u8("Přidat stín"), this), "FontShad");
    applyButton_ = named(new QPushButton(u8("Použít"), this), "sButton25");
    cancelButton_ = named(new QPushButton(u8("Zrušit"), this), "sButton26");

    auto* form = new QFormLayout;
    form->addRow(u8("Název písma"), fontBox_);
    form->addRow(u8("Velikost písma"), sizeSpin_);
    form->addRow(u8("Styl písma"), styleBox_);
    form->addRow(u8("Tvar"), shapeBox_);
    form->addRow(u8("Zarovnat"), alignBox_);
    form->addRow(u8("Barva"), colourBox_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(applyButton_);
    buttons->addWidget(cancelButton_);
    auto* top = new QVBoxLayout(this);
    top->addWidget(addButton_);
    top->addLayout(form);
    top->addWidget(shadowCheck_);
    top->addLayout(buttons);
    top->addStretch(1);

    connect(addButton_, &QPushButton::clicked, this, &CaptionPage::addCaption);
    connect(applyButton_, &QPushButton::clicked, this, &CaptionPage::apply);
    connect(cancelButton_, &QPushButton::clicked, this, &CaptionPage::cancel);
    // Connected after the controls have their start values, so that setting them up does not run
    // applySettings(). The font list is still empty at this point and is filled by fillFontBox().
    for (QComboBox* box : {fontBox_, styleBox_, shapeBox_, alignBox_})
        connect(box, &QComboBox::currentIndexChanged, this, &CaptionPage::applySettings);
    connect(sizeSpin_, &QSpinBox::valueChanged, this, &CaptionPage::applySettings);
    connect(colourBox_, &ColourBox::colourChosen, this, &CaptionPage::applySettings);
    connect(shadowCheck_, &QCheckBox::toggled, this, &CaptionPage::applySettings);
    // The view is used without a null check here and in the methods below, so this page needs one.
    connect(view_, &ImageView::objectDoubleClicked, this, &CaptionPage::editCaption);
}

void CaptionPage::fillFontBox() {
    // Clearing and refilling the list changes its current entry, which would otherwise run
    // applySettings() and give a selected caption another font.
    const QSignalBlocker block(fontBox_);
    fontBox_->clear();
    fontBox_->addItems(QFontDatabase::families());
    const int cyr = fontBox_->findText(QStringLiteral("Times New Roman CYR"));
    if (cyr >= 0) fontBox_->setCurrentIndex(cyr);
    if (fontBox_->currentText() != QLatin1String("Arial")) fontBox_->setCurrentIndex(0);
    // With the signals blocked, applySettings() does not run, so the family has to be stored by
    // hand.
    defaults_.fontFamily = fontBox_->currentText().toStdString();
}

void CaptionPage::repaintFontBox() { fontBox_->update(); }

CaptionSettings CaptionPage::controlSettings() const {
    const QColor c = colourBox_->colour();
    return {.fontFamily = fontBox_->currentText().toStdString(),
            .fontSize = sizeSpin_->value(),
            .style = CaptionStyle(styleBox_->currentIndex()),
            .shape = CaptionShape(shapeBox_->currentIndex()),
            .align = CaptionAlign(alignBox_->currentIndex()),
            .colour = vx::rgb(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue())),
            .shadow = shadowCheck_->isChecked()};
}

void CaptionPage::applySettings() {
    const std::vector<int> selected = view_->selectedObjects();
    // The last index in the selection decides. An object that is not a caption counts as no
    // selection, so the change goes to the defaults.
    CaptionObject* target = selected.empty() ? nullptr : dynamic_cast<CaptionObject*>(view_->object(selected.back()));
    if (!target) {
        defaults_ = controlSettings();
        return;
    }
    // All seven settings are written whichever control changed. The defaults stay untouched in
    // this case.
    target->setSettings(controlSettings());
    // An open editor shows the text in place of the caption, so it has to take up the new settings
    // too.
    if (editor_) editor_->refresh();
    view_->objectChanged();
}

void CaptionPage::addCaption() {
    // The editor works on a caption that clearObjects() is about to remove, so it has to finish
    // first. Earlier captions that were not burned in are dropped as well, which leaves one new
    // caption at a time.
    finishEditing();
    view_->clearObjects();
    view_->setMouseMode(ImageView::MouseMode::Objects);
    const vx::document::LayerStack& layers = doc_.layers();
    const int w = layers.current().image.width(), h = layers.current().image.height();
    // Nothing is selected now, so a changed size travels through applySettings() into defaults_,
    // which the new caption receives below.
    sizeSpin_->setValue(vx::decor::newCaptionFontSize(layers.picture().width()));
    const QMessageBox::StandardButton answer = prompts().question(
        this, QStringLiteral("Potvrdit"), QStringLiteral("Do you want to add two or more string?"),
        QMessageBox::Yes | QMessageBox::No);
    // Anything but Yes makes a single line. The shape list is disabled for a block because shapes
    // bend single lines only.
    const bool block = answer == QMessageBox::Yes;
    shapeBox_->setEnabled(!block);
    const vx::decor::CaptionBox b = vx::decor::newCaptionBox(w, h);
    view_->addObject(std::make_unique<CaptionObject>(block ? CaptionObject::Kind::TextBlock
                                                           : CaptionObject::Kind::SingleLine,
                                                     QRectF(b.left, b.top, b.width(), b.height()), defaults_));
    // The new caption must be selected before applySettings() runs, or the settings would go to
    // defaults_ instead of to it.
    view_->selectAllObjects();
    applySettings();
    Q_EMIT message(QStringLiteral("Double click to edit. If the result is OK press Apply."));
}

void CaptionPage::apply() {
    finishEditing();
    // These pointers are borrowed from the view, so clearObjects() may run only after the burn-in.
    std::vector<const CaptionObject*> captions;
    for (int i = 0; i < view_->objectCount(); ++i)
        if (auto* c = dynamic_cast<const CaptionObject*>(view_->object(i))) captions.push_back(c);
    if (captions.empty()) {
        // A second press after the burn-in would make the captioned picture the undo copy and
        // so lose the way back to the photo without the caption: nothing to draw, no undo step.
        view_->setMouseMode(ImageView::MouseMode::Scroll);
        return;
    }
    // The undo step has to begin while the working image is still without the captions.
    doc_.beginUndoable("Undo Text");
    burnCaptions(doc_.workingImage(), captions, progress_);
    view_->clearObjects();
    view_->setMouseMode(ImageView::MouseMode::Scroll);
    view_->layerChanged(0);
    doc_.notifyImageChanged();
    doc_.requestRepaint();
}

void CaptionPage::cancel() {
    // An open editor closes as the caption goes.
    view_->clearObjects();
    // The document goes back first, and imageChanged() then tells the view about the restored
    // picture. The text of an open editor is not collected, as the caption is discarded anyway.
    doc_.cancelPreview();
    view_->setMouseMode(ImageView::MouseMode::Scroll);
    view_->imageChanged();
}

void CaptionPage::editCaption(int index) {
    // Runs before the index is checked, so the check sees the objects as the finished edit left
    // them. A double click on something other than a caption therefore still ends the current
    // edit.
    finishEditing();
    if (index < 0 || index >= view_->objectCount()) return;
    auto* caption = dynamic_cast<CaptionObject*>(view_->object(index));
    if (!caption) return;
    editor_ = new CaptionTextEditor(view_, caption);
}

void CaptionPage::finishEditing() {
    // Without an open editor this does nothing, so callers need not check. Clearing the pointer
    // keeps a second call from finishing the same editor again.
    if (editor_) editor_->finish();
    editor_ = nullptr;
}

}  // namespace vx::ui
