/*
 * Lets the user enter a new size and resizes the document's working image on a worker. Each
 * showing reloads the fields from the document through activate(). While the user edits, onWidth()
 * and onHeight() pass the number to the resize settings and copy the computed partner into the
 * other field. pressOk() reads the fields back, turns away a refused size before any resampling,
 * and closes the dialog only when nothing had to change or the commit succeeded.
 */
#include "resize_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/widgets/background_work.h"
#include "ui/widgets/object_name.h"
#include "ui/widgets/prompts.h"
#include "ui/widgets/utf8.h"

namespace vx::ui {

ResizeDialog::ResizeDialog(vx::document::Document& doc, QWidget* parent) : QDialog(parent), doc_(doc) {
    setObjectName("ResizeDialog");
    setWindowTitle(u8(vx::editor::kResizeCaption));
    setModal(true);
    auto* lay = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto spin = [this](const char* name) {
        auto* b = named(new QSpinBox(this), name);
        // The box clamps whatever it is given to this range, including a side computed from the
        // proportion.
        b->setRange(vx::editor::kResizeMinSide, vx::editor::kResizeMaxSide);
        b->setSingleStep(1);
        return b;
    };
    widthBox_ = spin("DW");
    heightBox_ = spin("DH");
    filterList_ = named(new QComboBox(this), "ResFilter");
    // The list position is what the settings store in filterItem, so the order of kResizeFilters
    // matters.
    for (const auto& f : vx::editor::kResizeFilters) filterList_->addItem(u8(f.caption), f.filter);
    filterList_->setCurrentIndex(0);
    keepRatioCheck_ = named(new QCheckBox(u8(vx::editor::kResizeRatioCaption), this), "Ratio");
    keepRatioCheck_->setChecked(true);
    grid->addWidget(new QLabel(QStringLiteral("Šířka"), this), 0, 0);
    grid->addWidget(widthBox_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Výška"), this), 1, 0);
    grid->addWidget(heightBox_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Filtr"), this), 2, 0);
    grid->addWidget(filterList_, 2, 1);
    grid->addWidget(keepRatioCheck_, 3, 0, 1, 2);
    lay->addLayout(grid);

    auto* buttonRow = new QWidget(this);
    auto* buttons = new QHBoxLayout(buttonRow);
    buttons->setContentsMargins(0, 0, 0, 0);
    okButton_ = named(new QPushButton(QStringLiteral("ANO"), buttonRow), "sButton1");
    okButton_->setDefault(true);
    cancelButton_ = named(new QPushButton(QStringLiteral("Zrušit"), buttonRow), "sButton2");
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    lay->addWidget(buttonRow);
    // The busy panel lies over the buttons while the picture is resampled.
    busyLabel_ = named(new QLabel(u8(vx::editor::kBusyCaption), buttonRow), "Waita");
    // The label is a child of the button row but in no layout, so it can cover the buttons without
    // moving them. Its filled background hides what lies beneath.
    busyLabel_->setAlignment(Qt::AlignCenter);
    busyLabel_->setAutoFillBackground(true);
    busyLabel_->hide();

    // The controls got their starting values before the connections below existed, so the settings
    // are set to match by hand.
    s_.filterItem = 0;
    s_.keepRatio = true;
    // valueChanged also fires when code sets a value, which is why the handlers test linking_.
    connect(widthBox_, &QSpinBox::valueChanged, this, &ResizeDialog::onWidth);
    connect(heightBox_, &QSpinBox::valueChanged, this, &ResizeDialog::onHeight);
    connect(keepRatioCheck_, &QCheckBox::toggled, this, [this](bool on) { s_.keepRatio = on; });
    connect(filterList_, &QComboBox::currentIndexChanged, this, [this](int i) { s_.filterItem = i; });
    connect(okButton_, &QPushButton::clicked, this, &ResizeDialog::pressOk);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

void ResizeDialog::showEvent(QShowEvent* e) {
    // The fields are filled before the base class handles the event and before the width is
    // selected below, so the selection covers the new number.
    activate();
    QDialog::showEvent(e);
    // Every opening starts on the width, ready to be typed over; otherwise the focus stays on the
    // button pressed last time, where typing does nothing.
    widthBox_->setFocus(Qt::OtherFocusReason);
    widthBox_->selectAll();
}

void ResizeDialog::activate() {
    vx::editor::activateResize(s_, doc_);
    // The filter and the ratio check are taken from their widgets after the settings are
    // activated, so the user's last choice holds whatever activation put there.
    s_.filterItem = filterList_->currentIndex();
    s_.keepRatio = keepRatioCheck_->isChecked();
    showFields();
}

void ResizeDialog::showFields() {
    // Without the flag, setting the width would run onWidth(), which could replace s_.height
    // before the next line shows it.
    linking_ = true;
    widthBox_->setValue(s_.width);
    heightBox_->setValue(s_.height);
    linking_ = false;
}

void ResizeDialog::onWidth(int v) {
    if (linking_) return;
    vx::editor::setResizeWidth(s_, v);
    // Setting the height fires onHeight(), which returns at once while this is set. Otherwise a
    // rounded height would be turned back into a width and could alter the number being typed.
    linking_ = true;  // only the other field follows; the one being typed in is left alone
    heightBox_->setValue(s_.height);
    linking_ = false;
}

void ResizeDialog::onHeight(int v) {
    if (linking_) return;
    vx::editor::setResizeHeight(s_, v);
    linking_ = true;
    widthBox_->setValue(s_.width);
    linking_ = false;
}

void ResizeDialog::pressOk() {
    // The boxes have the last word: if a linked side was clamped to the box's range, the settings
    // still hold the unclamped number until here.
    s_.width = widthBox_->value();
    s_.height = heightBox_->value();
    s_.filterItem = filterList_->currentIndex();
    const vx::Image& pic = doc_.workingImage();
    // A side of 0 counts as unchanged. For an 800 x 600 picture, 800 and 0 closes the dialog at
    // once, while 800 and 300 goes on to the resize.
    if ((s_.width == 0 || s_.width == pic.width()) && (s_.height == 0 || s_.height == pic.height())) {
        accept();  // the size stays: no work and no undo step that would take back nothing
        return;
    }
    // The row has its final size only once the dialog is laid out, so the label is fitted at each
    // press.
    busyLabel_->setGeometry(busyLabel_->parentWidget()->rect());
    busyLabel_->raise();
    busyLabel_->show();
    // repaint() draws at once instead of waiting for the event loop, so the caption is visible
    // before the work begins.
    busyLabel_->repaint();
    // The fit rule is asked of the main view through the document.
    vx::editor::ResizeResult r;
    if (auto refused = vx::editor::resizeRefusal(doc_.workingImage(), s_)) {
        r = *refused;
    } else {
        vx::Image resized;
        // A negative filter number skips the worker, and commitResize() then receives an empty
        // image along with the settings.
        if (vx::editor::resizeFilterNumber(s_.filterItem) >= 0)
            resized = backgroundWork().run([img = doc_.workingImage(), s = s_](vx::effects::Progress*) mutable {
                return vx::editor::resizedPicture(std::move(img), s);
            });
        r = vx::editor::commitResize(doc_, s_, std::move(resized));
    }
    // The buttons are uncovered before the error is shown, because after a failure the dialog
    // stays open for another try.
    busyLabel_->hide();
    if (!r.done) {
        prompts().error(this, windowTitle(), QString::fromStdString(r.message));
        return;
    }
    accept();
}

}  // namespace vx::ui
