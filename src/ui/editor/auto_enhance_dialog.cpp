/*
 * Shows a grid of thumbnails of the working image, one per enhancement variant, and applies the
 * selected one to the document. Each show event runs activate, which reduces the picture on the
 * background worker, fills the grid with plain copies and then replaces them one by one with
 * corrected ones. pressOk, reached from the button or a double click, computes the full-size
 * result on the worker, commits it to the document and closes the dialog. The grid's selected
 * index doubles as the variant number throughout.
 */
#include "auto_enhance_dialog.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

#include "core/editor/enhance.h"
#include "ui/widgets/background_work.h"
#include "ui/widgets/image_qt.h"
#include "ui/widgets/object_name.h"
#include "ui/widgets/thumb_grid.h"
#include "ui/widgets/utf8.h"

#include "ui/widgets/background_work.h"

namespace vx::ui {

namespace {

// Paint what changed without taking user input: the thumbnails appear one by one and no second
// command can start meanwhile.
void letRepaint(QWidget* w) {
    // repaint draws the widget at once; the event pass after it handles other pending events,
    // while clicks and keys stay queued until the loop is free again.
    w->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

AutoEnhanceDialog::AutoEnhanceDialog(vx::document::Document& doc, QWidget* parent) : QDialog(parent), doc_(doc) {
    setObjectName("AutoEnhanceDialog");
    setWindowTitle(u8(vx::editor::kEnhanceTitle));
    setModal(true);
    auto* lay = new QVBoxLayout(this);
    variantGrid_ = named(new ThumbGrid(this), "MV1");
    variantGrid_->setFixedSize(625, 417);
    variantGrid_->setFrameShape(QFrame::NoFrame);  // flat
    variantGrid_->setCellSize(QSize(vx::editor::kEnhanceThumbSide, vx::editor::kEnhanceThumbSide));
    variantGrid_->setGaps(3, 3);  // three columns and two rows fit without scrolling
    variantGrid_->setCellBorders(true);
    variantGrid_->setSelectionFrameWidth(3);
    variantGrid_->setBackground(Qt::white);
    lay->addWidget(variantGrid_);

    auto* buttonRow = new QWidget(this);
    auto* buttons = new QHBoxLayout(buttonRow);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    okButton_ = named(new QPushButton(u8(vx::editor::kEnhanceApplyCaption), buttonRow), "sButton1");
    okButton_->setDefault(true);
    closeButton_ = named(new QPushButton(u8(vx::editor::kEnhanceCloseCaption), buttonRow), "sButton2");
    buttons->addWidget(okButton_);
    buttons->addWidget(closeButton_);
    lay->addWidget(buttonRow);
    // The label is a child of the button row but in no layout, so pressOk is free to stretch it
    // over both buttons.
    busyLabel_ = named(new QLabel(QStringLiteral("Prosím čekejte..."), buttonRow), "Waita");
    busyLabel_->setAlignment(Qt::AlignCenter);
    busyLabel_->setAutoFillBackground(true);
    busyLabel_->hide();

    connect(okButton_, &QPushButton::clicked, this, &AutoEnhanceDialog::pressOk);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
    // The grid reports a double click only on a cell, which it selects first.
    connect(variantGrid_, &ThumbGrid::cellDoubleClicked, this, [this](int) { pressOk(); });
}

void AutoEnhanceDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    activate();
}

void AutoEnhanceDialog::activate() {
    variantGrid_->setBackground(Qt::white);
    setWindowTitle(u8(vx::editor::kEnhanceBusyTitle));
    letRepaint(this);

    variantGrid_->clear();
    // Reducing a large photo takes a moment: off the GUI thread, like the apply.
    const vx::Image source = backgroundWork().run(
        [working = doc_.workingImage()](vx::effects::Progress*) { return vx::editor::enhanceThumbnailSource(working); });
    const QImage first = toQImage(source);
    // The grid gets its full number of cells first, all with the uncorrected picture, so the loop
    // below can replace them by index.
    for (int k = 0; k < vx::editor::kEnhanceVariantCount; ++k) variantGrid_->appendImage(first);
    variantGrid_->setSelectedIndex(0);
    letRepaint(variantGrid_);

    // The selection runs 1, 1, 2, 3 and so on, so it ends on the last variant, which OK applies
    // unless the user picks another.
    for (int k = 0; k < vx::editor::kEnhanceVariantCount; ++k) {
        // The frame already stands on the next cell while the source's caption is written.
        variantGrid_->setSelectedIndex(k == 0 ? 1 : k);
        variantGrid_->setCaption(k, u8(vx::editor::kEnhanceVariants[size_t(k)].caption));
        // Each variant starts from a fresh copy of the reduced source, so corrections do not add
        // up from cell to cell.
        vx::Image thumb = source;
        vx::editor::runEnhanceVariant(thumb, k);
        variantGrid_->setCellImage(k, toQImage(thumb));
        letRepaint(variantGrid_);
    }
    setWindowTitle(u8(vx::editor::kEnhanceDoneTitle));
}

void AutoEnhanceDialog::pressOk() {
    const int index = variantGrid_->selectedIndex();
    if (index < 0) return;
    // The label covers the whole button row and is painted immediately, without waiting for the
    // event loop, so it is visible before the work starts.
    busyLabel_->setGeometry(busyLabel_->parentWidget()->rect());
    busyLabel_->raise();
    busyLabel_->show();
    busyLabel_->repaint();
    // The selection is copied, so the worker uses its own value and not a pointer into the
    // provider's state.
    std::optional<vx::imageops::Selection> scope;
    if (const vx::imageops::Selection* s = scope_ ? scope_() : nullptr) scope = *s;
    // Stays empty for index 0, where no correction is computed; commitEnhance is still called and
    // gets the index to tell the cases apart.
    vx::Image enhanced;
    if (index > 0 && index < vx::editor::kEnhanceVariantCount)
        enhanced = backgroundWork().run([img = doc_.workingImage(), scope, index](vx::effects::Progress*) mutable {
            return vx::editor::enhancedPicture(std::move(img), index, scope ? &*scope : nullptr);
        });
    vx::editor::commitEnhance(doc_, index, std::move(enhanced));
    busyLabel_->hide();
    accept();
}

}  // namespace vx::ui
