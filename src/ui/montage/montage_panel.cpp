/*
 * Puts the blend page and the collage page on two tabs under a bold heading. The blend tab starts
 * as an empty placeholder, which setMixPage() swaps for the real page. Each reported tab change
 * first settles the document through the composer and then emits pageChanged().
 */
#include "ui/montage/montage_panel.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/decor/template_composer.h"
#include "ui/montage/collage_page.h"
#include "ui/widgets/object_name.h"
#include "ui/widgets/utf8.h"

namespace vx::ui {

MontagePanel::MontagePanel(TemplateComposer* composer, QWidget* parent) : QWidget(parent), composer_(composer) {
    setObjectName("MontagePanel");
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    header_ = named(new QLabel(u8("Fotomontáž"), this), "MontageHeader");
    QFont f = header_->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    header_->setFont(f);
    lay->addWidget(header_);
    pages_ = named(new QTabWidget(this), "MontageTabs");
    pages_->addTab(named(new QWidget(pages_), "MixPlaceholder"), u8("Míchat"));
    collage_ = new CollagePage(composer_, pages_);
    pages_->addTab(collage_, u8("Koláž"));
    lay->addWidget(pages_, 1);
    // Connected after both tabs exist, because adding the first one already changes the current
    // index and would commit the document.
    connect(pages_, &QTabWidget::currentChanged, this, &MontagePanel::onPageChanged);
}

void MontagePanel::onPageChanged(int index) {
    // A preview belongs to the page that made it; what was applied becomes the starting point of
    // the next page, so a collage after a montage frames the montage.
    if (composer_->document().previewPending()) composer_->cancel();
    // Must follow the cancel, so that a dropped preview does not become part of the base.
    composer_->document().commitToBase();
    emit pageChanged(index);
}

void MontagePanel::setMixPage(QWidget* page) {
    if (!page) return;
    // Removing and inserting tabs can change the current index; unblocked, that would run
    // onPageChanged() and touch the document.
    const QSignalBlocker block(pages_);
    // Read before the removal, which makes another tab current.
    const bool wasCurrent = pages_->currentIndex() == kMixPage;
    QWidget* old = pages_->widget(kMixPage);
    pages_->removeTab(kMixPage);
    // removeTab() only detaches the page, so it is deleted separately.
    delete old;
    pages_->insertTab(kMixPage, page, u8("Míchat"));
    pages_->setCurrentIndex(wasCurrent ? kMixPage : kCollagePage);
}

QWidget* MontagePanel::mixPage() const { return pages_->widget(kMixPage); }

}  // namespace vx::ui
