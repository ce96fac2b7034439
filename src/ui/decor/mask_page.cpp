#include "mask_page.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <exception>

#include "core/decor/template_library.h"
#include "ui/widgets/image_view.h"
#include "ui/widgets/object_name.h"
#include "ui/widgets/prompts.h"
#include "ui/widgets/thumb_grid.h"
#include "ui/widgets/utf8.h"

namespace vx::ui {

namespace {

// The page's hint, also said when "ANO" finds no mask selected.
constexpr const char* kSelectMaskHint = "Please select a mask and press OK";

}  // namespace

MaskPage::MaskPage(ImageView* view, vx::document::Document& doc, QWidget* parent)
    : QWidget(parent), view_(view), doc_(doc) {
    setObjectName("MaskPage");
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 6, 6, 6);
    lay->setSpacing(6);

    const vx::decor::GallerySource source = vx::decor::gallerySource(vx::decor::TemplateKind::Mask);
    maskGrid_ = named(new ThumbGrid(this), "MVM");
    maskGrid_->setCellSize(QSize(source.cellWidth, source.cellHeight));
    maskGrid_->setBackground(Qt::white);
    maskGrid_->setCellBorders(false);
    lay->addWidget(maskGrid_, 1);

    // The effect list sits on this page, beside the gallery it belongs to, so it is at hand
    // whenever a mask can be applied.
    effectList_ = named(new QComboBox(this), "MaskProc");
    for (const char* caption : vx::decor::kMaskEffectCaptions) effectList_->addItem(u8(caption));
    effectList_->setCurrentIndex(int(vx::decor::MaskEffect::Simple));
    lay->addWidget(effectList_);

    auto* buttons = new QHBoxLayout;
    applyButton_ = named(new QPushButton(QStringLiteral("ANO"), this), "sButton15");
    cancelButton_ = named(new QPushButton(u8("Zrušit"), this), "sButton18");
    buttons->addWidget(applyButton_);
    buttons->addWidget(cancelButton_);
    lay->addLayout(buttons);

    connect(applyButton_, &QPushButton::clicked, this, &MaskPage::applySelectedMask);
    connect(maskGrid_, &ThumbGrid::cellDoubleClicked, this, [this](int) { applySelectedMask(); });
    connect(cancelButton_, &QPushButton::clicked, this, &MaskPage::cancel);

    fillGallery();
}

void MaskPage::setProgress(vx::effects::Progress* progress) { progress_ = progress; }

void MaskPage::fillGallery() {
    // Filled once: masks added while the program runs appear after a restart.
    maskGrid_->clear();
    for (const std::string& path : vx::decor::listGallery(vx::decor::TemplateKind::Mask))
        maskGrid_->appendPathInBackground(QString::fromStdString(path));
    maskGrid_->setSelectedIndex(maskGrid_->count() > 0 ? 0 : -1);
    // Selecting before the page has its size scrolls the unsized grid past the first row; the
    // first cell is on the top row, so the top is where the grid belongs.
    maskGrid_->verticalScrollBar()->setValue(0);
}

vx::decor::MaskSettings MaskPage::settings() const {
    vx::decor::MaskSettings s;
    s.effect = effectList_->currentIndex();
    s.maskFile = maskGrid_->path(maskGrid_->selectedIndex()).toStdString();
    return s;
}

void MaskPage::applySelectedMask() {
    if (maskGrid_->selectedIndex() < 0) {
        if (maskGrid_->count() > 0) maskGrid_->setSelectedIndex(0);
        emit message(u8(kSelectMaskHint));
        return;
    }
    try {
        vx::decor::applyMask(doc_, settings(), progress_);
    } catch (const std::exception& e) {  // an unreadable mask, a result past the pixel limit
        prompts().error(this, QStringLiteral("Vexlane"), QString::fromUtf8(e.what()));
    }
}

void MaskPage::cancel() {
    if (view_) view_->clearObjects();
    doc_.cancelPreview();
}

}  // namespace vx::ui
