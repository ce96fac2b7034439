/*
 * Lays out a strip of view controls and reports each use as a signal, without changing the view
 * itself. State flows back through showZoom, setHistoryButtons and setPlacedUnder, which the owner
 * calls to keep the strip in step. The constructor leaves both move buttons unhidden, so
 * setPlacedUnder has to be called once before the strip offers a single direction.
 */
#include "ui/app/view_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include "core/app/fit_rule.h"
#include "ui/widgets/object_name.h"

namespace vx::ui {

ViewPanel::ViewPanel(QWidget* parent) : QFrame(parent) {
    setObjectName("ViewPana");
    setFixedHeight(40);
    setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 6, 2);
    auto* details = named(new QLabel(QStringLiteral("Detaily"), this), "DetailsLabel");
    zoomSlider_ = named(new QSlider(Qt::Horizontal, this), "ISC");
    // The range is set before the value because a slider clamps its value to the current range.
    zoomSlider_->setRange(vx::app::kMinZoom, vx::app::kMaxZoom);
    zoomSlider_->setValue(50);
    zoomSlider_->setMinimumWidth(80);
    fitButton_ = named(new QPushButton(QStringLiteral("Celý obrázek"), this), "FitBT");
    actualSizeButton_ = named(new QPushButton(QStringLiteral("100%   "), this), "ZoomBT");
    auto* separator = named(new QFrame(this), "ViewSeparator");
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    undoButton_ = named(new QPushButton(QStringLiteral("Vrátit"), this), "UndoBT");
    redoButton_ = named(new QPushButton(QStringLiteral("Obnovit"), this), "RedoBT");
    moveUpButton_ = named(new QPushButton(QStringLiteral("Nahoru"), this), "UpBT");
    moveDownButton_ = named(new QPushButton(QStringLiteral("Dolů"), this), "DownBT");
    row->addWidget(details);
    row->addWidget(zoomSlider_);
    row->addWidget(fitButton_);
    row->addWidget(actualSizeButton_);
    row->addWidget(separator);
    row->addWidget(undoButton_);
    row->addWidget(redoButton_);
    row->addStretch();
    row->addWidget(moveUpButton_);
    row->addWidget(moveDownButton_);

    // Connected after the initial value is set, so construction sends no zoomChosen. The signal
    // follows each change of value, including those during a drag.
    connect(zoomSlider_, &QSlider::valueChanged, this, &ViewPanel::zoomChosen);
    connect(fitButton_, &QPushButton::clicked, this, &ViewPanel::fitClicked);
    connect(actualSizeButton_, &QPushButton::clicked, this, &ViewPanel::actualSizeClicked);
    connect(undoButton_, &QPushButton::clicked, this, &ViewPanel::undoClicked);
    connect(redoButton_, &QPushButton::clicked, this, &ViewPanel::redoClicked);
    // "Nahoru" asks for the place over the view, hence false. The buttons do not swap here; that
    // waits for setPlacedUnder.
    connect(moveUpButton_, &QPushButton::clicked, this, [this] { Q_EMIT placeUnderRequested(false); });
    connect(moveDownButton_, &QPushButton::clicked, this, [this] { Q_EMIT placeUnderRequested(true); });
}

void ViewPanel::showZoom(int percent) {
    // Blocks the slider's signals until the function returns; otherwise showing a zoom would come
    // back as zoomChosen, as if the user had picked it. The slider still repaints, and a
    // percentage outside its range is shown at the nearer end.
    const QSignalBlocker quiet(zoomSlider_);
    zoomSlider_->setValue(percent);
}

void ViewPanel::setHistoryButtons(bool undoEnabled, bool redoEnabled) {
    undoButton_->setEnabled(undoEnabled);
    redoButton_->setEnabled(redoEnabled);
}

void ViewPanel::setPlacedUnder(bool under) {
    // Hide before showing: for a moment with both buttons shown the panel's minimum width grows,
    // and the window would widen to it and never narrow again.
    QPushButton* shown = under ? moveUpButton_ : moveDownButton_;
    // The opposite choice to `shown`: under the view, "Dolů" is hidden and "Nahoru" stays.
    QPushButton* hidden = under ? moveDownButton_ : moveUpButton_;
    hidden->setVisible(false);
    shown->setVisible(true);
}

}  // namespace vx::ui
