/*
 * Lets the user pick a card template from tabbed thumbnail grids and passes the chosen path to the
 * composer. The preview button and a double-click both end in preview, which looks up the active
 * tab's selection at that moment, while apply and cancel go straight to the composer. There is no
 * card to pick until fillGalleries has run. Filling the tabs, swapping the accent controls and
 * showing the panel all end in a fresh size calculation.
 */
#include "ui/decor/cards_panel.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabBar>
#include <algorithm>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/decor/template_library.h"
#include "ui/decor/frame_templates_page.h"
#include "ui/decor/template_composer.h"
#include "ui/widgets/object_name.h"
#include "ui/widgets/thumb_grid.h"
#include "ui/widgets/utf8.h"

namespace vx::ui {

CardsPanel::CardsPanel(TemplateComposer* composer, QWidget* parent) : QFrame(parent), composer_(composer) {
    setObjectName("CardsPanel");
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    categories_ = named(new QTabWidget(this), "TabCards");
    lay->addWidget(categories_, 1);
    auto* buttons = new QHBoxLayout;
    previewButton_ = named(new QPushButton(u8("Pohled"), this), "SeCard");
    applyButton_ = named(new QPushButton(u8("Použít"), this), "CardApply");
    cancelButton_ = named(new QPushButton(u8("Zrušit"), this), "CardCancel");
    for (QPushButton* b : {previewButton_, applyButton_, cancelButton_}) buttons->addWidget(b);
    lay->addLayout(buttons);
    accentArea_ = named(new QWidget(this), "AccentArea");
    accentLayout_ = new QVBoxLayout(accentArea_);
    accentLayout_->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(accentArea_);
    fitContents();

    connect(previewButton_, &QPushButton::clicked, this, &CardsPanel::preview);
    connect(applyButton_, &QPushButton::clicked, composer_, &TemplateComposer::apply);
    connect(cancelButton_, &QPushButton::clicked, composer_, &TemplateComposer::cancel);
}

void CardsPanel::fillGalleries() {
    // removeTab takes a page out of the tab widget without deleting it, so a refill would
    // otherwise leave the old grids behind as children.
    while (categories_->count() > 0) {
        QWidget* w = categories_->widget(0);
        categories_->removeTab(0);
        delete w;
    }
    const std::vector<std::string> names = vx::decor::cardCategories();
    for (size_t n = 0; n < names.size(); ++n) {
        auto* grid = new ThumbGrid(categories_);
        grid->setObjectName(QStringLiteral("Im%1").arg(n));
        grid->setBackground(Qt::white);
        grid->setCellBorders(false);
        fillGrid(grid, vx::decor::listGallery(vx::decor::TemplateKind::CardTemplate, names[n]));
        connect(grid, &ThumbGrid::cellDoubleClicked, this, &CardsPanel::preview);
        categories_->addTab(grid, QString::fromStdString(names[n]));
    }
    // The tab widget makes its first page current by itself, so that one stays in front when no
    // folder has the default name.
    for (int i = 0; i < categories_->count(); ++i)
        if (categories_->tabText(i) == u8(vx::decor::kDefaultCardCategory)) categories_->setCurrentIndex(i);
    fitContents();
}

ThumbGrid* CardsPanel::activeGrid() const { return qobject_cast<ThumbGrid*>(categories_->currentWidget()); }

void CardsPanel::preview() {
    // Without category pages or a selected card there is nothing to show: the page says so.
    ThumbGrid* grid = activeGrid();
    const int i = grid ? grid->selectedIndex() : -1;
    composer_->previewCard(i < 0 ? QString() : grid->path(i), false, TemplateComposer::CardKind::Card);
}

void CardsPanel::setAccentControls(QWidget* controls) {
    // takeAt hands over the layout item, not the widget, so both are deleted, the widget first
    // while the item can still name it. `controls` must not already sit in the area, or it would
    // be deleted here before being added.
    while (QLayoutItem* item = accentLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    accentLayout_->addWidget(controls);
    fitContents();
}

void CardsPanel::showEvent(QShowEvent* e) {
    // Children put in while the panel was hidden count for its size only once they are shown.
    fitContents();
    QFrame::showEvent(e);
}

void CardsPanel::fitContents() {
    // The panel floats over the view outside any layout, so nothing grows it for us: it takes the
    // height its controls ask for, and the card pages keep room for two rows of cards.
    if (const ThumbGrid* grid = activeGrid()) {
        // Two rows with a gap above, between and below: cells 100 high and a gap of 4 give 2 * 104
        // + 4 = 212.
        const int rows = 2 * (grid->cellSize().height() + grid->verticalGap()) + grid->verticalGap();
        categories_->setMinimumHeight(categories_->tabBar()->sizeHint().height() + rows + 2 * grid->frameWidth() + 4);
    }
    // Activating the layout first makes the size hint take in the new minimum height. A hint 300
    // wide still gives a panel of 360, one of 400 gives 400.
    layout()->activate();
    const QSize hint = sizeHint();
    resize(std::max(kPanelWidth, hint.width()), hint.height());
}

}  // namespace vx::ui
