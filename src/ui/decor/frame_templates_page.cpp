/*
 * Builds the page's controls and turns clicks into calls on the shared TemplateComposer. A preview
 * reads the gallery selection and the portrait box at the moment it is asked for. Apply and cancel
 * bypass the page, since the composer works on the template the document already shows. The
 * gallery stays empty until fillGallery() runs, so that call has to come before there is a cell to
 * preview.
 */
#include "ui/decor/frame_templates_page.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/decor/template_library.h"
#include "ui/decor/template_composer.h"
#include "ui/widgets/object_name.h"
#include "ui/widgets/thumb_grid.h"
#include "ui/widgets/utf8.h"

namespace vx::ui {

void fillGrid(ThumbGrid* grid, const std::vector<std::string>& paths) {
    // Clearing first makes a second fill replace the old cells instead of adding to them.
    grid->clear();
    for (const std::string& p : paths) grid->appendPath(QString::fromStdString(p));
    grid->setSelectedIndex(paths.empty() ? -1 : 0);
    // A grid filled while hidden has a tiny viewport, and selecting scrolled cell 0 out of it.
    grid->verticalScrollBar()->setValue(0);
}

FrameTemplatesPage::FrameTemplatesPage(TemplateComposer* composer, QWidget* parent)
    : QWidget(parent), composer_(composer) {
    setObjectName("FramesTab");
    auto* lay = new QVBoxLayout(this);
    gallery_ = named(new ThumbGrid(this), "MV1");
    const auto src = vx::decor::gallerySource(vx::decor::TemplateKind::FrameTemplate);
    gallery_->setCellSize(QSize(src.cellWidth, src.cellHeight));
    gallery_->setBackground(Qt::white);
    gallery_->setCellBorders(false);
    lay->addWidget(gallery_, 1);
    portrait_ = named(new QCheckBox(u8("Režim rámování portrétu"), this), "PortFrame");
    lay->addWidget(portrait_);
    auto* buttons = new QHBoxLayout;
    previewButton_ = named(new QPushButton(u8("Pohled"), this), "sButton10");
    applyButton_ = named(new QPushButton(u8("Použít"), this), "sButton11");
    cancelButton_ = named(new QPushButton(u8("Zrušit"), this), "sButton2");
    for (QPushButton* b : {previewButton_, applyButton_, cancelButton_}) buttons->addWidget(b);
    lay->addLayout(buttons);

    connect(previewButton_, &QPushButton::clicked, this, &FrameTemplatesPage::preview);
    // preview() takes no argument, so Qt drops what the signal carries and the path comes from the
    // grid's current selection.
    connect(gallery_, &ThumbGrid::cellDoubleClicked, this, &FrameTemplatesPage::preview);
    // The composer is the receiver here, so the connection also ends when the composer is
    // destroyed.
    connect(applyButton_, &QPushButton::clicked, composer_, &TemplateComposer::apply);
    connect(cancelButton_, &QPushButton::clicked, composer_, &TemplateComposer::cancel);
}

void FrameTemplatesPage::fillGallery() { fillGrid(gallery_, vx::decor::listGallery(vx::decor::TemplateKind::FrameTemplate)); }

void FrameTemplatesPage::preview() {
    const int i = gallery_->selectedIndex();
    // Without a selection the index is -1 and an empty path is passed; the composer answers that
    // with its select-a-template message and reads no file.
    composer_->previewCard(i < 0 ? QString() : gallery_->path(i), portrait_->isChecked(), TemplateComposer::CardKind::Frame);
}

}  // namespace vx::ui
