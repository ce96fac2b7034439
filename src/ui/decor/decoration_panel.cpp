#include "ui/decor/decoration_panel.h"

#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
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
    lay->setSpacing(0);
    tabs_ = named(new QTabBar(this), "GoldTabs");
    tabs_->setExpanding(false);
    stack_ = named(new QStackedWidget(this), "GoldPages");
    frameTemplates_ = new FrameTemplatesPage(composer, stack_);
    stack_->addWidget(frameTemplates_);
    for (int i = 1; i < kPageCount; ++i) {
        tabs_->addTab(u8(kCaptions[i]));
        stack_->addWidget(named(new QWidget(stack_), kPlaceholderNames[i]));
    }
    lay->addWidget(tabs_);
    lay->addWidget(stack_, 1);
    stack_->setCurrentIndex(0);
    // Every click counts: on the frame templates the bar still marks the tab shown last.
    connect(tabs_, &QTabBar::tabBarClicked, this, [this](int tab) {
        if (tab >= 0) setCurrentPage(tab + 1);
    });
}

int DecorationPanel::currentPage() const { return stack_->currentIndex(); }

void DecorationPanel::show(int index) {
    const QSignalBlocker block(tabs_);
    stack_->setCurrentIndex(index);
    if (index >= 1) tabs_->setCurrentIndex(index - 1);
}

void DecorationPanel::setCurrentPage(int index) {
    if (index < 0 || index >= kPageCount || index == currentPage()) return;
    show(index);
    emit pageChanged(index);
}

void DecorationPanel::showPageQuietly(int index) {
    if (index >= 0 && index < kPageCount) show(index);
}

void DecorationPanel::setPage(int index, QWidget* page) {
    if (index < 1 || index >= kPageCount || !page) return;
    const bool wasCurrent = currentPage() == index;
    QWidget* old = stack_->widget(index);
    stack_->removeWidget(old);
    delete old;
    stack_->insertWidget(index, page);
    if (wasCurrent) stack_->setCurrentIndex(index);
}

QWidget* DecorationPanel::page(int index) const { return stack_->widget(index); }

}  // namespace vx::ui
