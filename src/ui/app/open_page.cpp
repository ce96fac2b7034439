/*
 * Builds a page of links, recent photos and mode buttons and turns clicks on them into signals;
 * the page itself opens nothing. showRecent refills the grid from a list, and both ways of picking
 * a photo then read the grid's selection through selectedRecentPath. The mode group is built with
 * the rest but stays hidden until showModePanel is called. alignModeButtons adjusts widths
 * afterwards, from the size hints of two of the buttons.
 */
#include "ui/app/open_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/app/link_label.h"
#include "ui/app/tool_icons.h"
#include "ui/widgets/object_name.h"
#include "ui/widgets/thumb_grid.h"

namespace vx::ui {

OpenPage::OpenPage(QWidget* parent) : QWidget(parent) {
    setObjectName("OpenPage");
    auto* lay = new QVBoxLayout(this);
    header_ = named(new QLabel(QStringLiteral("Otevřít fotografie  "), this), "OpenHeader");
    QFont headerFont = header_->font();
    headerFont.setBold(true);
    // The heading scales with the inherited font, so a 10-point default gives 13 points.
    headerFont.setPointSizeF(headerFont.pointSizeF() * 1.3);
    header_->setFont(headerFont);
    lay->addWidget(header_);
    openFileLink_ = named(new LinkLabel(QStringLiteral("Otevřít nový soubor"), this), "OpenNewLink");
    helpLink_ = named(new LinkLabel(QStringLiteral("Otevřít nápovědu"), this), "OpenHelpLink");
    webLink_ = named(new LinkLabel(QStringLiteral("Navštívit webovou stránku"), this), "WebLink");
    connect(openFileLink_, &LinkLabel::activated, this, &OpenPage::openFileRequested);
    connect(helpLink_, &LinkLabel::activated, this, &OpenPage::helpRequested);
    connect(webLink_, &LinkLabel::activated, this, &OpenPage::webPageRequested);
    lay->addWidget(openFileLink_);
    lay->addWidget(helpLink_);
    lay->addWidget(webLink_);
    lay->addSpacing(8);

    recentLabel_ = named(new QLabel(QStringLiteral("Poslední soubory:"), this), "RecentLabel");
    lay->addWidget(recentLabel_);
    recentGrid_ = named(new ThumbGrid(this), "RecentPhoto");
    // The fixed size has room for three 90-pixel columns (270 of 297) and three 80-pixel rows (240
    // of 265). With the scroll bars off, a change to the cell size needs a matching change here.
    recentGrid_->setFixedSize(297, 265);
    recentGrid_->setCellSize(QSize(90, 80));
    recentGrid_->setBackground(Qt::white);
    recentGrid_->setCellBorders(true);
    recentGrid_->setSelectionFrameWidth(3);
    recentGrid_->setScrollBarsShown(false);
    lay->addWidget(recentGrid_, 0, Qt::AlignHCenter);
    openSelectedButton_ = named(new QPushButton(QStringLiteral("Otevřít vybrané soubory"), this), "OpenSelected");
    // Stays disabled until showRecent has put cells in the grid.
    openSelectedButton_->setEnabled(false);
    lay->addWidget(openSelectedButton_);
    lay->addSpacing(8);
    // Shared by the double click and the button, so both act on the selected cell. An empty path
    // means no selection and sends nothing.
    auto chooseRecent = [this] {
        const QString path = selectedRecentPath();
        if (!path.isEmpty()) Q_EMIT recentChosen(path);
    };
    // The lambda takes no arguments, so Qt drops the one the signal carries; the path comes from
    // the selection, not from the clicked cell.
    connect(recentGrid_, &ThumbGrid::cellDoubleClicked, this, chooseRecent);
    connect(openSelectedButton_, &QPushButton::clicked, this, chooseRecent);

    modePanel_ = named(new QGroupBox(QStringLiteral("Vybrat režim"), this), "MainModa");
    auto* grid = new QGridLayout(modePanel_);
    editorButton_ = named(new QPushButton(QStringLiteral("Editor      "), modePanel_), "ModaEditor");
    effectsButton_ = named(new QPushButton(QStringLiteral("Efekty"), modePanel_), "ModaEffects");
    montageButton_ = named(new QPushButton(QStringLiteral("Montáž"), modePanel_), "ModaMontage");
    decorationButton_ = named(new QPushButton(QStringLiteral("Dekorace"), modePanel_), "ModaDecor");
    using vx::app::WorkButton;
    const struct {
        QPushButton* button;
        const char* icon;
        WorkButton work;
    } buttons[] = {{editorButton_, "edit", WorkButton::Editor},
                   {effectsButton_, "effects", WorkButton::Effects},
                   {montageButton_, "montage", WorkButton::Montage},
                   {decorationButton_, "decor", WorkButton::Decoration}};
    for (const auto& b : buttons) {
        // Icons are drawn at 32 pixels and shown at up to 28, so they are scaled down slightly
        // rather than up.
        b.button->setIcon(toolIcon(b.icon, 32));
        b.button->setIconSize(QSize(28, 28));
        b.button->setMinimumHeight(40);
        // Copied out because `b` refers to a table that is gone once the constructor returns,
        // while the connection lives on.
        const WorkButton work = b.work;
        connect(b.button, &QPushButton::clicked, this, [this, work] { Q_EMIT workButtonClicked(work); });
    }
    // Two columns: Editor over Montáž, Efekty over Dekorace.
    grid->addWidget(editorButton_, 0, 0, Qt::AlignLeft);
    grid->addWidget(effectsButton_, 0, 1, Qt::AlignLeft);
    grid->addWidget(montageButton_, 1, 0, Qt::AlignLeft);
    grid->addWidget(decorationButton_, 1, 1, Qt::AlignLeft);
    // The explicit hide is what makes modePanelShown return false until showModePanel runs.
    modePanel_->hide();
    lay->addWidget(modePanel_);
    lay->addStretch();
}

void OpenPage::showRecent(const vx::document::RecentList& recent) {
    // Old cells go first, so repeated calls replace the list. Each new cell is selected as it is
    // appended, so after three paths the third is the selected one.
    recentGrid_->clear();
    // Recent.lst may name anything (huge photos, files on a slow share): the thumbnails are read
    // off the GUI thread, within the grid's pixel budget.
    for (const std::string& p : recent.paths())
        recentGrid_->setSelectedIndex(recentGrid_->appendPathInBackground(QString::fromStdString(p)));
    // Depends on the number of cells, so an empty list disables the button again.
    openSelectedButton_->setEnabled(recentGrid_->count() > 0);
}

// A negative index means no selection and gives an empty string, which the choosing lambda tests
// for.
QString OpenPage::selectedRecentPath() const {
    const int i = recentGrid_->selectedIndex();
    return i < 0 ? QString() : recentGrid_->path(i);
}

void OpenPage::showModePanel() { modePanel_->show(); }
// isHidden reports the panel's own state; isVisible would also be false while the page or its
// window is not on screen.
bool OpenPage::modePanelShown() const { return !modePanel_->isHidden(); }

void OpenPage::alignModeButtons(bool skinsOn) {
    editorButton_->setMinimumWidth(0);
    decorationButton_->setMinimumWidth(0);
    if (skinsOn) {
        // Each follower copies the button in its own grid column: "Efekty" sits over "Dekorace",
        // and "Montáž" under "Editor". The hints depend on font and style, so call this after the
        // skin has been applied.
        effectsButton_->setFixedWidth(decorationButton_->sizeHint().width());
        montageButton_->setFixedWidth(editorButton_->sizeHint().width());
    }
    effectsButton_->update();
    montageButton_->update();
}

}  // namespace vx::ui
