/*
 * Places clips from a gallery on the picture as layers, sets the transparency of the current one,
 * and then flattens or drops them. The work on the layers is done by the core functions on the
 * shared document; the page picks the clip, switches the view's mouse mode and passes on messages.
 * Adding a clip puts the view into layer moving, and both apply and cancel return it to scrolling.
 * The slider and the current layer follow each other, with signals blocked in one direction so
 * that they do not chase each other.
 */
#include "ui/decor/clip_art_page.h"

#include <algorithm>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "core/decor/clip_art.h"
#include "core/decor/template_library.h"
#include "core/document/picture_io.h"
#include "ui/decor/frame_templates_page.h"
#include "ui/widgets/image_view.h"
#include "ui/widgets/object_name.h"
#include "ui/widgets/thumb_grid.h"
#include "ui/widgets/utf8.h"

namespace vx::ui {

namespace decor = vx::decor;

ClipArtPage::ClipArtPage(ImageView* view, vx::document::Document& doc, QWidget* parent)
    : QWidget(parent), view_(view), doc_(doc) {
    setObjectName("ClipArtPage");
    const decor::GallerySource source = decor::gallerySource(decor::TemplateKind::ClipArt);
    clipGrid_ = named(new ThumbGrid(this), "MVC");
    clipGrid_->setCellSize(QSize(source.cellWidth, source.cellHeight));
    clipGrid_->setBackground(Qt::white);
    clipGrid_->setCellBorders(false);
    // Filled once: clips added while the program runs appear after a restart. Filled before the
    // page has its size, so the grid is brought back to its top row, where the selected first
    // clip lies.
    fillGrid(clipGrid_, decor::listGallery(decor::TemplateKind::ClipArt));

    addButton_ = named(new QPushButton(u8("Přidat"), this), "sButton22");
    transparencySlider_ = named(new QSlider(Qt::Horizontal, this), "ClipTR");
    transparencySlider_->setRange(decor::kClipTransparencyMin, decor::kClipTransparencyMax);
    // Range and value are set before valueChanged is connected, so building the page changes no
    // layer's transparency.
    transparencySlider_->setValue(decor::kClipTransparencyDefault);
    applyButton_ = named(new QPushButton(u8("Použít"), this), "sButton23");
    cancelButton_ = named(new QPushButton(u8("Zrušit"), this), "sButton24");

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(clipGrid_, 1);
    lay->addWidget(addButton_);
    auto* form = new QFormLayout;
    form->setRowWrapPolicy(QFormLayout::WrapAllRows);
    form->addRow(u8("Průhlednost"), transparencySlider_);
    lay->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(applyButton_);
    buttons->addWidget(cancelButton_);
    lay->addLayout(buttons);

    connect(addButton_, &QPushButton::clicked, this, &ClipArtPage::addSelectedClip);
    connect(clipGrid_, &ThumbGrid::cellDoubleClicked, this, &ClipArtPage::addSelectedClip);
    connect(transparencySlider_, &QSlider::valueChanged, this, &ClipArtPage::onTransparencyChanged);
    connect(applyButton_, &QPushButton::clicked, this, &ClipArtPage::apply);
    connect(cancelButton_, &QPushButton::clicked, this, &ClipArtPage::cancel);
    // The slider shows the clip it acts on: the one clicked last, or the one just added.
    connect(view_, &ImageView::currentLayerChanged, this, [this](int) { showCurrentClipTransparency(); });
}

void ClipArtPage::showCurrentClipTransparency() {
    const auto& layers = doc_.layers();
    // An index below 1 means that no clip is current, and the slider then keeps its last value.
    if (layers.currentIndex() < 1) return;
    // Without the blocker, setValue would run onTransparencyChanged and write the clamped value
    // back, so merely selecting a clip could alter it.
    const QSignalBlocker quiet(transparencySlider_);
    // The layer counts the opposite way to the slider: a stored 200 becomes 55, which is then held
    // to the slider's range.
    transparencySlider_->setValue(std::clamp(255 - layers.current().transparency, decor::kClipTransparencyMin,
                                             decor::kClipTransparencyMax));
}

void ClipArtPage::addSelectedClip() {
    const int cell = clipGrid_->selectedIndex();
    if (cell < 0) {
        Q_EMIT message(u8(decor::kClipPageHint));
        return;
    }
    view_->setMouseMode(ImageView::MouseMode::MoveLayers);
    view_->setKeepLayerAspect(false);
    // A clip file that cannot be read ends the method here: its reason goes to the status bar, and
    // the layer boxes and the slider are left as they were.
    try {
        decor::addClip(doc_, clipGrid_->path(cell).toStdString());
    } catch (const vx::document::ImageIoError& e) {
        Q_EMIT message(QString::fromStdString(e.what()));
        return;
    }
    view_->setLayerBoxesVisible(true);
    showCurrentClipTransparency();
    Q_EMIT message(u8(decor::kClipAddedHint));
}

void ClipArtPage::onTransparencyChanged(int value) {
    decor::setCurrentClipTransparency(doc_, value);  // the document asks for the repaint
}

void ClipArtPage::apply() {
    // The flatten is one pass over the union extent; the bar shows while it runs.
    if (progress_ && doc_.layers().count() > 1) progress_->rows(0, 1);
    const decor::ClipOutcome o = decor::applyClipArt(doc_);
    // This also runs when there was no clip and the bar was never started, so the call does not
    // depend on the layer count, which may have changed in the flatten.
    if (progress_) progress_->finished();
    view_->setMouseMode(ImageView::MouseMode::Scroll);
    Q_EMIT message(u8(o.message.c_str()));
}

void ClipArtPage::cancel() {
    decor::cancelClipArt(doc_);
    view_->setMouseMode(ImageView::MouseMode::Scroll);
}

// The mouse mode is left alone, unlike in apply and cancel, so the remaining clips can still be
// moved.
void ClipArtPage::deleteCurrentClip() {
    decor::removeCurrentClip(doc_);
}

}  // namespace vx::ui
