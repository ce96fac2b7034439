#include "effects_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "core/gallery/thumbnail_job.h"
#include "core/gallery/variant_table.h"
#include "ui/gallery/effect_settings_dialog.h"
#include "ui/gallery/effect_settings_panel.h"
#include "ui/widgets/image_qt.h"
#include "ui/widgets/image_view.h"
#include "ui/widgets/object_name.h"
#include "ui/widgets/thumb_grid.h"
#include "ui/widgets/utf8.h"

namespace vx::ui {

namespace gal = vx::gallery;

namespace {

// The page's own captions; the category, mode and area captions are the engine's tables.
constexpr const char* kHeaderCaption = "Efekty a filtry";
constexpr const char* kAreaLabel = "Použít na...";
constexpr const char* kTransparencyCaption = "Průhlednost";
constexpr const char* kApplyCaption = "ANO";
constexpr const char* kUndoCaption = "Zrušit";
constexpr const char* kSetupCaption = "Nastaveni";

// A category's thumbnail grid, and the settings panels that lie over it in their modes.
constexpr QSize kGridSize(312, 322);
constexpr int kCellWidth = 127;
constexpr int kCellHeight = 96;  // a 3:2 cell picture shows at 119 x 79 inside the cell's margins
constexpr int kGapX = 12, kGapY = 3;
constexpr int kSelectionFrame = 3;
// Seven category captions do not fit one line of the side panel: the tabs take two.
constexpr int kTabsPerLine = 4;

}  // namespace

EffectsPage::EffectsPage(ImageView* view, vx::document::Document& doc, QWidget* parent)
    : QWidget(parent), view_(view), doc_(doc) {
    setObjectName("EffectsPage");
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 6, 6, 6);
    lay->setSpacing(6);

    headerLabel_ = named(new QLabel(u8(kHeaderCaption), this), "EffectsHeader");
    QFont hf = headerLabel_->font();
    hf.setBold(true);
    hf.setPointSizeF(hf.pointSizeF() * 1.3);
    headerLabel_->setFont(hf);
    lay->addWidget(headerLabel_);

    auto* areaRow = new QHBoxLayout;
    areaRow->addWidget(new QLabel(u8(kAreaLabel), this));
    areaList_ = named(new QComboBox(this), "AreaBox");
    for (int a = 0; a < gal::kAreaCount; ++a) areaList_->addItem(u8(gal::areaCaption(a)));
    areaList_->setCurrentIndex(gallery_.area.area);
    areaRow->addWidget(areaList_, 1);
    lay->addLayout(areaRow);

    transparencyCheck_ = named(new QCheckBox(u8(kTransparencyCaption), this), "OpasCheck");
    transparencyCheck_->setChecked(gallery_.area.transparencyChecked);
    lay->addWidget(transparencyCheck_);
    auto* barRow = new QHBoxLayout;
    barRow->addWidget(new QLabel(u8(kTransparencyCaption), this));
    transparencyBar_ = named(new QSlider(Qt::Horizontal, this), "OpasBar");
    transparencyBar_->setRange(0, 255);
    transparencyBar_->setValue(gallery_.area.transparency);
    barRow->addWidget(transparencyBar_, 1);
    lay->addLayout(barRow);

    // MegaTabs keeps the pages; its own tab bar would cut the seven captions to a few letters or
    // hide some behind scroll arrows, so the tabs are buttons on as many lines as they need.
    tabRow_ = new QWidget(this);
    auto* tabLines = new QGridLayout(tabRow_);
    tabLines->setContentsMargins(0, 0, 0, 0);
    tabLines->setSpacing(2);
    tabButtons_ = new QButtonGroup(this);
    tabButtons_->setExclusive(true);
    categoryTabs_ = named(new QTabWidget(this), "MegaTabs");
    for (int k = 0; k < gal::kCategoryCount; ++k) {
        const QString caption = u8(gal::categories()[size_t(k)].caption);
        categoryTabs_->addTab(buildCategoryPage(k), caption);
        auto* tab = new QToolButton(tabRow_);
        tab->setText(caption);
        tab->setCheckable(true);
        tab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        tabButtons_->addButton(tab, k);
        tabLines->addWidget(tab, k / kTabsPerLine, k % kTabsPerLine);
    }
    categoryTabs_->tabBar()->hide();
    categoryTabs_->setCurrentIndex(gallery_.category);
    lay->addWidget(tabRow_);
    lay->addWidget(categoryTabs_);

    auto* buttons = new QHBoxLayout;
    applyButton_ = named(new QPushButton(u8(kApplyCaption), this), "OkFilter");
    undoButton_ = named(new QPushButton(u8(kUndoCaption), this), "EffectsUndo");
    setupButton_ = named(new QPushButton(u8(kSetupCaption), this), "ButSetup");
    setupButton_->setEnabled(gallery_.settingsButtonEnabled());
    buttons->addWidget(applyButton_);
    buttons->addWidget(undoButton_);
    buttons->addWidget(setupButton_);
    lay->addLayout(buttons);
    lay->addStretch(1);

    // Made once, so its values stay for the whole run.
    settingsDialog_ = new EffectSettingsDialog(gallery_.settings, this);

    connect(areaList_, &QComboBox::currentIndexChanged, this, &EffectsPage::onAreaChanged);
    connect(transparencyCheck_, &QCheckBox::toggled, this, &EffectsPage::onTransparencyToggled);
    connect(transparencyBar_, &QSlider::valueChanged, this, [this](int t) { gallery_.area.transparency = t; });
    connect(tabButtons_, &QButtonGroup::idClicked, categoryTabs_, &QTabWidget::setCurrentIndex);
    connect(categoryTabs_, &QTabWidget::currentChanged, this, &EffectsPage::onTabChanged);
    connect(applyButton_, &QPushButton::clicked, this, &EffectsPage::requestApply);
    connect(undoButton_, &QPushButton::clicked, this, [this] { doc_.undo(); });
    connect(setupButton_, &QPushButton::clicked, this, &EffectsPage::onSetup);

    syncTransparencyControls();
    syncTabButtons();
}

EffectsPage::~EffectsPage() {
    // The jobs call back into this page: all of them are told to stop first, so they wind down
    // together, then each is waited for.
    if (current_.job) current_.job->cancel();
    for (Rebuild& r : cancelled_) r.job->cancel();
    current_ = Rebuild{};
    cancelled_.clear();
    // The panels and the dialog edit the gallery's settings, which end with this page's members,
    // before Qt deletes the children.
    delete settingsDialog_;
    for (auto& panels : panels_) qDeleteAll(panels);
}

QWidget* EffectsPage::buildCategoryPage(int k) {
    const gal::CategoryInfo& info = gal::categories()[size_t(k)];
    auto* page = new QWidget(categoryTabs_);
    auto* lay = new QVBoxLayout(page);
    lay->setContentsMargins(4, 4, 4, 4);

    QComboBox* modes = named(new QComboBox(page), info.modeList);
    for (const gal::ModeInfo& m : info.modes) modes->addItem(u8(m.caption));
    modes->setCurrentIndex(gallery_.mode[size_t(k)]);
    modeLists_[size_t(k)] = modes;
    lay->addWidget(modes);

    // The grid, with the panels of this category lying over it at its size.
    auto* area = new QWidget(page);
    area->setFixedSize(kGridSize);
    ThumbGrid* grid = named(new ThumbGrid(area), info.grid);
    grid->setGeometry(QRect(QPoint(0, 0), kGridSize));
    grid->setFrameShape(QFrame::NoFrame);  // flat
    grid->setCellSize(QSize(kCellWidth, kCellHeight));
    grid->setGaps(kGapX, kGapY);
    grid->setBackground(Qt::white);
    grid->setCellBorders(true);
    grid->setSelectionFrameWidth(kSelectionFrame);
    grid->setScrollBarsShown(true);
    grids_[size_t(k)] = grid;
    for (const gal::ModeInfo& m : info.modes) {
        if (m.panel == gal::Panel::None) continue;
        auto* panel = new EffectSettingsPanel(m.panel, gallery_.settings, area);
        panel->setGeometry(grid->geometry());
        panel->hide();
        connect(panel, &EffectSettingsPanel::applyRequested, this, &EffectsPage::requestApply);
        // A panel control changes the settings only; they are read when a variant is applied.
        panels_[size_t(k)].push_back(panel);
    }
    lay->addWidget(area, 0, Qt::AlignHCenter);
    lay->addStretch(1);

    connect(modes, &QComboBox::currentIndexChanged, this, [this, k](int m) { onModeChanged(k, m); });
    connect(grid, &ThumbGrid::selectionChanged, this, [this, k](int i) {
        if (syncing_ || i < 0 || i >= int(gallery_.grids[size_t(k)].cells.size())) return;
        gallery_.grids[size_t(k)].selected = i;
    });
    // The grid selects the cell before it reports the double click.
    connect(grid, &ThumbGrid::cellDoubleClicked, this, [this](int) { requestApply(); });
    return page;
}

// ---- public commands ------------------------------------------------------------------------

void EffectsPage::setProgress(vx::effects::Progress* progress) { progress_ = progress; }

void EffectsPage::setTextureChooser(std::function<QString()> choose) {
    for (auto& panels : panels_)
        for (EffectSettingsPanel* p : panels) p->setTextureChooser(choose);
}

void EffectsPage::setInitialCategory(int category) {
    if (category < 0 || category >= gal::kCategoryCount) return;
    gallery_.category = category;
    syncing_ = true;
    categoryTabs_->setCurrentIndex(category);
    syncing_ = false;
    syncTabButtons();
}

int EffectsPage::category() const { return gallery_.category; }

void EffectsPage::enterEffects() { startRebuild(gallery_.beginRebuildCurrent(doc_)); }

void EffectsPage::showCategory(int category) {
    if (category < 0 || category >= gal::kCategoryCount) return;
    const bool changed = category != gallery_.category;
    syncing_ = true;
    categoryTabs_->setCurrentIndex(category);
    syncing_ = false;
    syncTabButtons();
    startRebuild(gallery_.beginChangePage(doc_, category));
    if (changed) Q_EMIT categoryChanged(category);
}

const vx::gallery::Gallery& EffectsPage::gallery() const { return gallery_; }

bool EffectsPage::rebuilding() const { return current_.job != nullptr; }

// ---- controls -------------------------------------------------------------------------------

void EffectsPage::syncTabButtons() {
    if (QAbstractButton* b = tabButtons_->button(categoryTabs_->currentIndex())) b->setChecked(true);
}

void EffectsPage::onTabChanged(int k) {
    syncTabButtons();
    if (syncing_) return;
    startRebuild(gallery_.beginChangePage(doc_, k));
    Q_EMIT categoryChanged(k);
}

void EffectsPage::onModeChanged(int k, int m) {
    if (syncing_) return;
    startRebuild(gallery_.beginChangeMode(doc_, k, m));
}

void EffectsPage::onAreaChanged(int area) {
    gallery_.area.area = area;
    syncTransparencyControls();
}

void EffectsPage::onTransparencyToggled(bool on) {
    gallery_.area.transparencyChecked = on;
    syncTransparencyControls();
}

void EffectsPage::syncTransparencyControls() {
    transparencyCheck_->setEnabled(gallery_.area.transparencyCheckEnabled());
    transparencyBar_->setEnabled(gallery_.area.transparencySliderEnabled());
}

void EffectsPage::showPanels(int k) {
    const gal::Panel shown = gallery_.panelShown(k);
    for (EffectSettingsPanel* p : panels_[size_t(k)]) {
        p->setVisible(p->kind() == shown);
        if (p->kind() == shown) p->raise();
    }
}

// ---- the rebuild ----------------------------------------------------------------------------
//
// The engine's begin...() has run on this thread: the settings button, the panel, the commit to
// the base copy, the emptied grid and the plan with its settings snapshot. The 200-pixel reduction
// is made here, read straight from the working image (on all cores that costs less than a copy of
// the picture for the job would), and the cells are computed from it by a ThumbnailJob on threads
// of its own; they come back here one
// by one in slot order through queued calls. Each rebuild gets a new generation; a cell that
// arrives with an older one belongs to a rebuild a newer one replaced and is dropped (the engine's
// storeCell refuses it as well). Only this thread touches the document, the engine and the widgets.

void EffectsPage::startRebuild(const std::optional<gal::CellPlan>& plan) {
    // Nothing was handed back in between: begin...() and this call run without the event loop.
    cancelRebuild();
    if (!plan) return;
    const int k = plan->category;
    if (view_) view_->setFocus();  // the keyboard goes to the main view, as with every rebuild
    setupButton_->setEnabled(gallery_.settingsButtonEnabled());
    showPanels(k);
    if (plan->slotCount == 0) return;  // a panel mode (the old cells stay behind it) or no picture

    grids_[size_t(k)]->clear();
    plan_ = plan;
    const quint64 generation = ++generation_;
    current_.generation = generation;
    current_.job = std::make_unique<gal::ThumbnailJob>(
        gal::ThumbnailJob::Reduced{gal::thumbnailSource(doc_.workingImage())}, *plan,
        // On a job thread, under its lock: hand the cell over and return.
        [this, generation](gal::ReadyCell cell) {
            auto ready = std::make_shared<gal::ReadyCell>(std::move(cell));
            QMetaObject::invokeMethod(
                this, [this, generation, ready] { onCellReady(generation, ready); }, Qt::QueuedConnection);
        },
        [this, generation](bool) {
            QMetaObject::invokeMethod(this, [this, generation] { onRebuildFinished(generation); }, Qt::QueuedConnection);
        });
}

void EffectsPage::cancelRebuild() {
    applyWhenBuilt_.reset();
    plan_.reset();
    if (!current_.job) return;
    current_.job->cancel();
    cancelled_.push_back(std::move(current_));
    current_ = Rebuild{};
}

void EffectsPage::onCellReady(quint64 generation, const std::shared_ptr<gal::ReadyCell>& cell) {
    if (generation != generation_ || !plan_) return;
    const int k = plan_->category;
    if (!gallery_.storeCell(*plan_, cell->slot, std::move(cell->picture))) return;
    const gal::ThumbGrid& cells = gallery_.grids[size_t(k)];
    ThumbGrid* grid = grids_[size_t(k)];
    grid->appendImage(toQImage(cells.cells.back()));
    syncing_ = true;
    grid->setSelectedIndex(cells.selected);
    syncing_ = false;
    if (!cell->message.empty()) sayOutcome(cell->message);
}

void EffectsPage::onRebuildFinished(quint64 generation) {
    // Its cells were queued before this call, so every one of them has been seen.
    if (current_.job && current_.generation == generation) {
        current_.job->wait();
        current_ = Rebuild{};
        plan_.reset();
        if (const std::optional<int> cell = std::exchange(applyWhenBuilt_, std::nullopt)) {
            if (*cell >= 0) {
                gallery_.grids[size_t(gallery_.category)].selected = *cell;
                syncing_ = true;
                grids_[size_t(gallery_.category)]->setSelectedIndex(*cell);
                syncing_ = false;
            }
            apply();
        }
        return;
    }
    for (auto it = cancelled_.begin(); it != cancelled_.end(); ++it)
        if (it->generation == generation) {
            it->job->wait();
            cancelled_.erase(it);
            return;
        }
}

// ---- applying -------------------------------------------------------------------------------

void EffectsPage::requestApply() {
    // The grid being filled is the active one: the apply waits for its last cell, with the cell
    // the user chose meanwhile (the frame moves on with every cell that comes in).
    if (current_.job && plan_ && plan_->category == gallery_.category) {
        applyWhenBuilt_ = gallery_.grids[size_t(gallery_.category)].selected;
        return;
    }
    apply();
}

void EffectsPage::apply() {
    // The full-size run stays on this thread: it changes the document, and the progress bar lets
    // the window paint meanwhile.
    // A failure and a notice (a drawing made without the chosen texture) both have their say.
    const vx::effects::Outcome o = gallery_.apply(doc_, progress_);
    if (!o.message.empty()) sayOutcome(o.message);
}

void EffectsPage::onSetup() {
    if (settingsDialog_->ask(gallery_.category, gallery_.mode[size_t(gallery_.category)])) requestApply();
}

void EffectsPage::sayOutcome(const std::string& text) { Q_EMIT message(QString::fromStdString(text)); }

}  // namespace vx::ui
