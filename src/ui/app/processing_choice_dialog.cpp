/*
 * Lets the user pick one picture from a grid, by button or by double click. The constructor loads
 * the pictures and pairs them with captions purely by position, so the order of the files decides
 * which caption each one gets. Both ways of choosing close the dialog and then emit chosen, after
 * which the receiver can ask selectedCell for the result.
 */
#include "ui/app/processing_choice_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app/modes.h"
#include "core/base/paths.h"
#include "ui/widgets/object_name.h"
#include "ui/widgets/thumb_grid.h"

namespace vx::ui {

ProcessingChoiceDialog::ProcessingChoiceDialog(const QColor& background, QWidget* parent) : QDialog(parent) {
    setObjectName("ProcessingChoiceDialog");
    setWindowTitle(QStringLiteral("Hlavní funkce pro zpracování"));
    setModal(true);
    setFixedSize(644, 474);

    auto* lay = new QVBoxLayout(this);
    choiceGrid_ = named(new ThumbGrid(this), "Grid");
    choiceGrid_->setCellSize(QSize(140, 130));
    choiceGrid_->setScrollBarsShown(false);
    choiceGrid_->setSelectionFrameWidth(3);
    choiceGrid_->setBackground(background);
    choiceGrid_->setCellBorders(false);
    QFont f = choiceGrid_->font();
    f.setPointSize(10);
    choiceGrid_->setCaptionFont(f);
    choiceGrid_->fillFromPattern(QString::fromStdString(vx::programPath("Func/*.jpg")));
    const auto captions = vx::app::choiceCaptions();
    // Stops at the shorter of the two lists: with 10 pictures and 12 captions, the last two
    // captions are unused.
    for (int i = 0; i < choiceGrid_->count() && i < int(captions.size()); ++i)
        choiceGrid_->setCaption(i, QString::fromUtf8(captions[size_t(i)]));
    // Preselects the first cell so that "Vybrat" has a choice from the start; an empty grid keeps
    // no selection.
    if (choiceGrid_->count() > 0) choiceGrid_->setSelectedIndex(0);
    lay->addWidget(choiceGrid_, 1);

    chooseButton_ = named(new QPushButton(QStringLiteral("Vybrat"), this), "sButton1");
    closeButton_ = named(new QPushButton(QStringLiteral("Zavřít"), this), "sButton2");
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(chooseButton_);
    row->addWidget(closeButton_);
    lay->addLayout(row);

    connect(chooseButton_, &QPushButton::clicked, this, [this] {
        // accept comes first, so the dialog is already hidden when the receivers of chosen run.
        accept();
        Q_EMIT chosen();
    });
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(choiceGrid_, &ThumbGrid::cellDoubleClicked, this, [this](int) {
        // The cell passed by the signal is ignored in favour of the selection, which selectedCell
        // also reports; without a selection the dialog stays open.
        if (choiceGrid_->selectedIndex() < 0) return;
        accept();
        Q_EMIT chosen();
    });
}

int ProcessingChoiceDialog::selectedCell() const { return choiceGrid_->selectedIndex(); }

}  // namespace vx::ui
