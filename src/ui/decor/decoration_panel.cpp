#include "ui/decor/decoration_panel.h"

#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/decor/frame_templates_page.h"
#include "ui/widgets/object_name.h"
#include "ui/widgets/utf8.h"

namespace vx::ui {

namespace {
const char* const kCaptions[DecorationPanel::kPageCount] = {"", "Rámečky", "Masky", "Ohraničení", "Klip art", "Titulky"};
// Names of the stand-in pages until the real ones are put in.
const char* const kPlaceholderNames[DecorationPanel::kPageCount] = {
    "", "FrameGeneratorPlaceholder", "MasksPlaceholder", "BordersPlaceholder", "ClipArtPlaceholder", "CaptionsPlaceholder"};
}  // namespace

const char* DecorationPanel::pageCaption(int index) {
    return index >= 0 && index < kPageCount ? kCaptions[index] : "";
}

DecorationPanel::DecorationPanel(TemplateComposer* composer, QWidget* parent) : QWidget(parent) {
    setObjectName("DecorationPanel");
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    pages_ = named(new QTabWidget(this), "GoldTabs");
    frameTemplates_ = new FrameTemplatesPage(composer, pages_);
    pages_->addTab(frameTemplates_, QString());
    for (int i = 1; i < kPageCount; ++i) pages_->addTab(named(new QWidget(pages_), kPlaceholderNames[i]), u8(kCaptions[i]));
    // The frame templates have no tab. Hiding the current tab moves the selection on, so the
    // first page is chosen again afterwards: a hidden tab can still be the current one, and then
    // no tab is marked.
    pages_->setTabVisible(0, false);
    pages_->setCurrentIndex(0);
    lay->addWidget(pages_);
    connect(pages_, &QTabWidget::currentChanged, this, &DecorationPanel::pageChanged);
}

int DecorationPanel::currentPage() const { return pages_->currentIndex(); }

void DecorationPanel::setCurrentPage(int index) {
    if (index >= 0 && index < kPageCount) pages_->setCurrentIndex(index);
}

void DecorationPanel::showPageQuietly(int index) {
    if (index < 0 || index >= kPageCount) return;
    const QSignalBlocker block(pages_);
    pages_->setCurrentIndex(index);
}

void DecorationPanel::setPage(int index, QWidget* page) {
    if (index < 1 || index >= kPageCount || !page) return;
    const QSignalBlocker block(pages_);
    const int current = pages_->currentIndex();
    QWidget* old = pages_->widget(index);
    pages_->removeTab(index);
    delete old;
    pages_->insertTab(index, page, u8(kCaptions[index]));
    pages_->setCurrentIndex(current);
}

QWidget* DecorationPanel::page(int index) const { return pages_->widget(index); }

}  // namespace vx::ui
