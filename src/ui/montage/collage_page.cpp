/*
 * Shows the collage templates in a grid above three buttons and passes the user's actions to a
 * shared TemplateComposer. The page keeps no document state itself: previewing sends the selected
 * template's path, while applying and cancelling connect straight to the composer. The grid stays
 * empty until fillGallery() is called.
 */
#include "ui/montage/collage_page.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/decor/template_library.h"
#include "ui/decor/frame_templates_page.h"
#include "ui/decor/template_composer.h"
#include "ui/widgets/object_name.h"
#include "ui/widgets/thumb_grid.h"
#include "ui/widgets/utf8.h"

namespace vx::ui {

namespace {
// The library gives only the cells' width; the height suits the templates' 4:3 pictures.
constexpr int kCellHeight = 110;
}  // namespace

// The composer is used without a null check, so it must exist and outlive the page's use of it.
CollagePage::CollagePage(TemplateComposer* composer, QWidget* parent) : QWidget(parent), composer_(composer) {
    setObjectName("CollagePage");
    auto* lay = new QVBoxLayout(this);
    gallery_ = named(new ThumbGrid(this), "MV");
    gallery_->setCellSize(QSize(vx::decor::gallerySource(vx::decor::TemplateKind::CollageTemplate).cellWidth, kCellHeight));
    gallery_->setBackground(Qt::white);
    gallery_->setCellBorders(false);
    // The stretch factor gives the grid the spare height, so the buttons keep their own.
    lay->addWidget(gallery_, 1);
    auto* buttons = new QHBoxLayout;
    previewButton_ = named(new QPushButton(u8("Náhled"), this), "sButton17");
    applyButton_ = named(new QPushButton(u8("Použít"), this), "sButton28");
    cancelButton_ = named(new QPushButton(u8("Zrušit"), this), "sButton19");
    for (QPushButton* b : {previewButton_, applyButton_, cancelButton_}) buttons->addWidget(b);
    lay->addLayout(buttons);

    connect(previewButton_, &QPushButton::clicked, this, &CollagePage::preview);
    connect(gallery_, &ThumbGrid::cellDoubleClicked, this, &CollagePage::preview);
    connect(applyButton_, &QPushButton::clicked, composer_, &TemplateComposer::apply);
    connect(cancelButton_, &QPushButton::clicked, composer_, &TemplateComposer::cancel);
}

void CollagePage::fillGallery() { fillGrid(gallery_, vx::decor::listGallery(vx::decor::TemplateKind::CollageTemplate)); }

// With no cell selected the index is negative, so path() is not asked and the composer receives an
// empty string instead.
void CollagePage::preview() {
    const int i = gallery_->selectedIndex();
    composer_->previewCollage(i < 0 ? QString() : gallery_->path(i));
}

}  // namespace vx::ui
