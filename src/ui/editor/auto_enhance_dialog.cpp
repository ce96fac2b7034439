#include "auto_enhance_dialog.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/editor/enhance.h"
#include "ui/widgets/image_qt.h"
#include "ui/widgets/thumb_grid.h"

namespace vx::ui {

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// Paint what changed without taking user input: the thumbnails appear one by one and no second
// command can start meanwhile.
void letRepaint(QWidget* w) {
    w->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

AutoEnhanceDialog::AutoEnhanceDialog(vx::document::Document& doc, QWidget* parent) : QDialog(parent), doc_(doc) {
    setObjectName("AutoEnhanceDialog");
    setWindowTitle(u8(vx::editor::kEnhanceTitle));
    setModal(true);
    auto* lay = new QVBoxLayout(this);
    MV1 = new ThumbGrid(this);
    MV1->setObjectName("MV1");
    MV1->setFixedSize(625, 417);
    MV1->setFrameShape(QFrame::NoFrame);  // flat
    MV1->setCellSize(QSize(vx::editor::kEnhanceThumbSide, vx::editor::kEnhanceThumbSide));
    MV1->setGaps(3, 3);  // three columns and two rows fit without scrolling
    MV1->setCellBorders(true);
    MV1->setSelectionFrameWidth(3);
    MV1->setBackground(Qt::white);
    lay->addWidget(MV1);

    auto* buttonRow = new QWidget(this);
    auto* buttons = new QHBoxLayout(buttonRow);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    sButton1 = new QPushButton(u8(vx::editor::kEnhanceApplyCaption), buttonRow);
    sButton1->setObjectName("sButton1");
    sButton1->setDefault(true);
    sButton2 = new QPushButton(u8(vx::editor::kEnhanceCloseCaption), buttonRow);
    sButton2->setObjectName("sButton2");
    buttons->addWidget(sButton1);
    buttons->addWidget(sButton2);
    lay->addWidget(buttonRow);
    Waita = new QLabel(QStringLiteral("Prosím čekejte..."), buttonRow);
    Waita->setObjectName("Waita");
    Waita->setAlignment(Qt::AlignCenter);
    Waita->setAutoFillBackground(true);
    Waita->hide();

    connect(sButton1, &QPushButton::clicked, this, &AutoEnhanceDialog::pressOk);
    connect(sButton2, &QPushButton::clicked, this, &QDialog::reject);
    // The grid reports a double click only on a cell, which it selects first.
    connect(MV1, &ThumbGrid::cellDoubleClicked, this, [this](int) { pressOk(); });
}

void AutoEnhanceDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    activate();
}

void AutoEnhanceDialog::activate() {
    MV1->setBackground(Qt::white);
    setWindowTitle(u8(vx::editor::kEnhanceBusyTitle));
    letRepaint(this);

    MV1->clear();
    const vx::Image source = vx::editor::enhanceThumbnailSource(doc_.workingImage());
    const QImage first = toQImage(source);
    for (int k = 0; k < vx::editor::kEnhanceVariantCount; ++k) MV1->appendImage(first);
    MV1->setSelectedIndex(0);
    letRepaint(MV1);

    for (int k = 0; k < vx::editor::kEnhanceVariantCount; ++k) {
        // The frame already stands on the next cell while the source's caption is written.
        MV1->setSelectedIndex(k == 0 ? 1 : k);
        MV1->setCaption(k, u8(vx::editor::kEnhanceVariants[size_t(k)].caption));
        vx::Image thumb = source;
        vx::editor::runEnhanceVariant(thumb, k);
        MV1->setCellImage(k, toQImage(thumb));
        letRepaint(MV1);
    }
    setWindowTitle(u8(vx::editor::kEnhanceDoneTitle));
}

void AutoEnhanceDialog::pressOk() {
    const int index = MV1->selectedIndex();
    if (index < 0) return;
    Waita->setGeometry(Waita->parentWidget()->rect());
    Waita->raise();
    Waita->show();
    Waita->repaint();
    vx::editor::applyEnhance(doc_, index, scope_ ? scope_() : nullptr);
    Waita->hide();
    accept();
}

}  // namespace vx::ui
