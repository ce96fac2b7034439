/*
 * Builds a frame around the picture from a piece chosen in a gallery and the values of a few
 * controls. Moving a slider does not touch the document: apply loads the selected piece, collects
 * the values through settings and passes both to the core generator. Failures in loading or
 * framing that are caught here end as a status message instead of the closing one. Cancel takes
 * the document back to its base picture.
 */
#include "frame_generator_page.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <new>
#include <stdexcept>

#include "core/decor/template_library.h"
#include "core/document/picture_io.h"
#include "ui/widgets/object_name.h"
#include "ui/widgets/thumb_grid.h"
#include "ui/widgets/utf8.h"

namespace vx::ui {

using vx::decor::FrameGeneratorSettings;

namespace {

// The range must come before the value: a new QSlider runs from 0 to 99 and cuts what lies
// outside, so a start value of 150 set first would stay at 99. A `tick` of 0 leaves the slider
// without marks.
QSlider* makeSlider(QWidget* parent, const char* name, int lo, int hi, int value, int tick) {
    auto* s = named(new QSlider(Qt::Horizontal, parent), name);
    s->setRange(lo, hi);
    s->setValue(value);
    if (tick > 0) {
        s->setTickInterval(tick);
        s->setTickPosition(QSlider::TicksBelow);
    }
    return s;
}

}  // namespace

FrameGeneratorPage::FrameGeneratorPage(ImageView* view, vx::document::Document& doc, QWidget* parent)
    : QWidget(parent), view_(view), doc_(doc) {
    const FrameGeneratorSettings d;
    thicknessSlider_ = makeSlider(this, "FWid", FrameGeneratorSettings::kMinThickness,
                                  FrameGeneratorSettings::kMaxThickness, d.thickness, 0);
    saturationSlider_ = makeSlider(this, "FSat", FrameGeneratorSettings::kMinColourShift,
                                   FrameGeneratorSettings::kMaxColourShift, d.saturation, 10);
    hueSlider_ = makeSlider(this, "FHue", FrameGeneratorSettings::kMinColourShift,
                            FrameGeneratorSettings::kMaxColourShift, d.hue, 10);
    keepProportionsBox_ = named(new QCheckBox(u8("Zachovat poměr stran"), this), "SaveProp");
    keepProportionsBox_->setChecked(d.keepProportions);
    shadowBox_ = named(new QCheckBox(u8("Přidat stín"), this), "AdShad");
    shadowBox_->setChecked(d.innerShadow);
    pieces_ = named(new ThumbGrid(this), "BFrames");
    const auto src = vx::decor::gallerySource(vx::decor::TemplateKind::FramePiece);
    pieces_->setCellSize(QSize(src.cellWidth, src.cellHeight));
    pieces_->setScrollBarsShown(true);
    applyButton_ = named(new QPushButton(u8("Ano"), this), "sButton9");
    cancelButton_ = named(new QPushButton(u8("Zrušit"), this), "sButton12");

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(u8("Tloušťka"), this), 0, 0);
    grid->addWidget(thicknessSlider_, 0, 1);
    grid->addWidget(new QLabel(u8("Nasycení"), this), 1, 0);
    grid->addWidget(saturationSlider_, 1, 1);
    grid->addWidget(new QLabel(u8("Nastavit odstín"), this), 2, 0);
    grid->addWidget(hueSlider_, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(applyButton_);
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(keepProportionsBox_);
    layout->addWidget(shadowBox_);
    layout->addWidget(pieces_, 1);
    layout->addLayout(buttons);

    connect(keepProportionsBox_, &QCheckBox::toggled, this, [this] { syncShadowEnabled(); });
    connect(applyButton_, &QPushButton::clicked, this, [this] { apply(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { cancel(); });
    connect(pieces_, &ThumbGrid::cellDoubleClicked, this, [this](int) { apply(); });
    // The boxes got their start values before toggled was connected, so the shadow box has to be
    // matched to the proportions box once by hand.
    syncShadowEnabled();
    reloadPieces();
}

void FrameGeneratorPage::setProgress(vx::effects::Progress* progress) { progress_ = progress; }

void FrameGeneratorPage::reloadPieces() {
    pieces_->clear();
    for (const std::string& path : vx::decor::listGallery(vx::decor::TemplateKind::FramePiece))
        pieces_->appendPath(QString::fromStdString(path));
    // The first piece is selected so that apply works without a click. An empty gallery has
    // nothing to select, and apply checks for that itself.
    if (pieces_->count() > 0) pieces_->setSelectedIndex(0);
}

bool FrameGeneratorPage::keepProportions() const { return keepProportionsBox_->isChecked(); }

// When this changes the box, toggled fires and the shadow box is enabled or disabled with it;
// setting the same state again emits nothing.
void FrameGeneratorPage::setKeepProportions(bool on) { keepProportionsBox_->setChecked(on); }

// Disabling the shadow box does not clear its tick. With both boxes ticked the result has
// innerShadow false, and unticking the proportions box brings the shadow back without another
// click. isEnabled is also false while a parent widget is disabled.
FrameGeneratorSettings FrameGeneratorPage::settings() const {
    FrameGeneratorSettings s;
    s.thickness = thicknessSlider_->value();
    s.saturation = saturationSlider_->value();
    s.hue = hueSlider_->value();
    s.keepProportions = keepProportionsBox_->isChecked();
    // The shadow box counts only while it can be used.
    s.innerShadow = shadowBox_->isChecked() && shadowBox_->isEnabled();
    return s;
}

void FrameGeneratorPage::syncShadowEnabled() { shadowBox_->setEnabled(!keepProportionsBox_->isChecked()); }

void FrameGeneratorPage::apply() {
    const int cell = pieces_->selectedIndex();
    if (cell < 0 || cell >= pieces_->count()) return;
    emit message(u8(vx::decor::kFrameWaitMessage));
    // The framing below blocks the event loop, so the wait message is given a chance to be painted
    // first. User input is held back meanwhile; otherwise a second click on the button could start
    // apply again inside this call.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Declared outside the try block because the framing step below needs it. Loading and framing
    // are guarded separately, since they fail with different exceptions.
    vx::Image piece;
    try {
        piece = vx::decor::loadFramePiece(pieces_->path(cell).toStdString());
    } catch (const vx::document::ImageIoError& e) {
        // The picture stays as it was; say why instead of framing with nothing.
        emit message(QString::fromStdString(e.what()));
        return;
    }
    try {
        vx::decor::applyFrameGenerator(doc_, piece, settings(), progress_);
    } catch (const std::out_of_range& e) {
        emit message(QString::fromStdString(e.what()));  // too large a result: the picture stays
        return;
    } catch (const std::bad_alloc&) {
        emit message(QStringLiteral("Not enough memory to frame the picture"));
        return;
    }
    emit message(u8(vx::decor::kFrameDoneMessage));
}

// The sliders, boxes and selected piece keep their state, so the next apply starts from the same
// settings.
void FrameGeneratorPage::cancel() { doc_.revertToBase(); }

}  // namespace vx::ui
