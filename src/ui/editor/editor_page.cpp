/*
 * Turns slider, angle, tab and crop changes into calls on one editor state, st_, and shows the
 * resulting small preview. Colour sliders update the preview at once, while a rotation waits for a
 * short timer that every other preview path stops first. The full-size picture is computed only in
 * onApply, on the background worker, and then committed to the document. The crop rectangle is
 * drawn on the main view and mirrored into st_ while the crop tab is open. Whenever code sets
 * controls or the view from the state, syncing_ is raised so that their signals do not come back
 * as user input.
 */
#include "editor_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <string>

#include "ui/widgets/background_work.h"
#include "ui/widgets/image_qt.h"
#include "ui/widgets/image_view.h"
#include "ui/widgets/object_name.h"
#include "ui/widgets/utf8.h"

namespace vx::ui {

using vx::editor::kTabBasic;
using vx::editor::kTabColours;
using vx::editor::kTabCrop;
using vx::editor::kTabHue;
using vx::editor::kTabRotate;
using vx::editor::Slider;

namespace {

constexpr int kPreviewW = 313, kPreviewH = 201;
// The antialiased rotation is the one preview worth coalescing while the bar is dragged.
constexpr int kRotatePreviewDelayMs = 40;

vx::imageops::Selection toSelection(const QRect& r) {
    return vx::imageops::Selection::rect(r.x(), r.y(), r.width(), r.height());
}

}  // namespace

EditorPage::EditorPage(ImageView* view, vx::document::Document& doc, QWidget* parent)
    : QWidget(parent), view_(view), doc_(doc) {
    setObjectName("EditorPage");
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 6, 6, 6);
    lay->setSpacing(6);

    headerLabel_ = named(new QLabel(u8(vx::editor::kEditorHeader), this), "EditHeader");
    QFont hf = headerLabel_->font();
    hf.setBold(true);
    hf.setPointSizeF(hf.pointSizeF() * 1.3);
    headerLabel_->setFont(hf);
    lay->addWidget(headerLabel_);

    // The preview starts with the main view's background, as the rotation fills with it.
    const QColor bg = view_ ? view_->background() : QColor(Qt::white);
    st_.preview.background = vx::rgb(bg.red(), bg.green(), bg.blue());
    previewLabel_ = named(new QLabel(this), "PrevCB");
    previewLabel_->setFixedSize(kPreviewW, kPreviewH);
    previewLabel_->setAlignment(Qt::AlignCenter);
    previewLabel_->setAutoFillBackground(true);
    QPalette pal = previewLabel_->palette();
    pal.setColor(QPalette::Window, bg);
    previewLabel_->setPalette(pal);
    lay->addWidget(previewLabel_, 0, Qt::AlignHCenter);

    tabs_ = named(new QTabWidget(this), "EditPanel");
    // All five tabs must fit the side panel's width: a hidden "Ořez" behind scroll arrows is easy
    // to miss. Narrower tab padding (cascading over any skin) does it.
    tabs_->setUsesScrollButtons(false);
    tabs_->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 4px 6px; }"));
    // Tabs are added in index order, so the widget's tab index and st_.settings.tab are the same
    // number; onTabChanged and syncControls rely on that.
    for (int t = 0; t < vx::editor::kTabCount; ++t) {
        QWidget* tab = nullptr;
        switch (t) {
            case kTabBasic:
                tab = new QWidget(tabs_);
                buildSliderTab(tab, {Slider::Brightness, Slider::Contrast, Slider::Saturation});
                break;
            case kTabHue:
                tab = new QWidget(tabs_);
                buildSliderTab(tab, {Slider::Hue, Slider::Lightness});
                break;
            case kTabColours:
                tab = new QWidget(tabs_);
                buildSliderTab(tab, {Slider::Red, Slider::Green, Slider::Blue});
                break;
            case kTabRotate: tab = buildRotateTab(); break;
            default: tab = buildCropTab(); break;
        }
        tabs_->addTab(tab, u8(vx::editor::kTabCaptions[size_t(t)]));
    }
    lay->addWidget(tabs_);

    auto* buttons = new QHBoxLayout;
    applyButton_ = named(new QPushButton(u8(vx::editor::kApplyCaption), this), "sButton3");
    resetButton_ = named(new QPushButton(u8(vx::editor::kResetCaption), this), "sButton4");
    buttons->addWidget(applyButton_);
    buttons->addWidget(resetButton_);
    lay->addLayout(buttons);
    lay->addStretch(1);

    rotateTimer_ = new QTimer(this);
    rotateTimer_->setSingleShot(true);
    rotateTimer_->setInterval(kRotatePreviewDelayMs);
    connect(rotateTimer_, &QTimer::timeout, this, &EditorPage::runPendingPreview);

    // The bars are connected only after all the tabs are built: sliderFor would give null before
    // that, and the ranges and start values set by the builders reach no handler.
    for (int i = 0; i < vx::editor::kSliderCount; ++i) {
        const auto which = static_cast<Slider>(i);
        connect(sliderFor(which), &QSlider::valueChanged, this, [this, which](int v) { onSlider(which, v); });
    }
    connect(angleEdit_, &QLineEdit::textEdited, this, &EditorPage::onAngleEdited);
    // The turn buttons set an absolute angle and do not add to the current one. They go through
    // the bar's valueChanged like a drag, so pressing one when the bar already stands at that
    // angle does nothing.
    connect(turnLeftButton_, &QPushButton::clicked, this, [this] { angleSlider_->setValue(-90); });
    connect(turnRightButton_, &QPushButton::clicked, this, [this] { angleSlider_->setValue(90); });
    connect(tabs_, &QTabWidget::currentChanged, this, &EditorPage::onTabChanged);
    connect(proportionList_, &QComboBox::currentIndexChanged, this, &EditorPage::onProportionChanged);
    connect(portraitCheck_, &QCheckBox::toggled, this, &EditorPage::onPortraitToggled);
    connect(applyButton_, &QPushButton::clicked, this, &EditorPage::onApply);
    connect(resetButton_, &QPushButton::clicked, this, &EditorPage::onReset);
    // The view may be null; the page then works without a crop rectangle, and each method that
    // touches the view checks for it or runs only from this connection.
    if (view_) connect(view_, &ImageView::selectionChanged, this, &EditorPage::onViewSelectionChanged);

    syncControls();
    refreshPreview();
}

EditorPage::~EditorPage() = default;

// Returns a reference to the member itself, so buildSliderTab can store a new bar through it;
// until then the pointer read here is null.
QSlider*& EditorPage::sliderFor(Slider s) {
    switch (s) {
        case Slider::Brightness: return brightnessSlider_;
        case Slider::Contrast: return contrastSlider_;
        case Slider::Saturation: return saturationSlider_;
        case Slider::Hue: return hueSlider_;
        case Slider::Lightness: return lightnessSlider_;
        case Slider::Red: return redSlider_;
        case Slider::Green: return greenSlider_;
        case Slider::Blue: return blueSlider_;
        case Slider::Angle: return angleSlider_;
    }
    return angleSlider_;  // not reached: every slider is listed above
}

// Lays out one bar per slider and registers it through sliderFor. A slider with a right label
// takes one row of three columns; the others take two rows, label above bar. Three of the latter
// fill rows 0 to 5 and leave row 6 for the stretch.
void EditorPage::buildSliderTab(QWidget* tab, std::initializer_list<Slider> which) {
    auto* grid = new QGridLayout(tab);
    int row = 0;
    for (Slider s : which) {
        const vx::editor::SliderInfo& info = vx::editor::sliderInfo(s);
        auto* bar = named(new QSlider(Qt::Horizontal, tab), info.name);
        bar->setRange(info.min, info.max);
        bar->setValue(0);
        sliderFor(s) = bar;
        auto* left = new QLabel(u8(info.label), tab);
        if (*info.rightLabel) {
            // Colour balance: the bar between its two colours.
            grid->addWidget(left, row, 0);
            grid->addWidget(bar, row, 1);
            grid->addWidget(new QLabel(u8(info.rightLabel), tab), row, 2);
            ++row;
        } else {
            grid->addWidget(left, row++, 0, 1, 3);
            grid->addWidget(bar, row++, 0, 1, 3);
        }
    }
    // row is now the first unused one; giving it the spare height keeps the bars together at the
    // top.
    grid->setRowStretch(row, 1);
}

// The angle bar is made here and not in buildSliderTab because it shares its row with the text
// box. Both edit the same angle: onSlider writes the box and onAngleEdited moves the bar.
QWidget* EditorPage::buildRotateTab() {
    auto* tab = new QWidget(tabs_);
    auto* grid = new QGridLayout(tab);
    const vx::editor::SliderInfo& info = vx::editor::sliderInfo(Slider::Angle);
    angleSlider_ = named(new QSlider(Qt::Horizontal, tab), info.name);
    angleSlider_->setRange(info.min, info.max);
    angleEdit_ = named(new QLineEdit(QString::fromStdString(st_.angleText), tab), "Angle");
    angleEdit_->setMaximumWidth(60);
    turnLeftButton_ = named(new QPushButton(u8(vx::editor::kTurnLeftCaption), tab), "sBitBtn1");
    turnRightButton_ = named(new QPushButton(u8(vx::editor::kTurnRightCaption), tab), "sBitBtn2");
    grid->addWidget(new QLabel(u8(info.label), tab), 0, 0, 1, 2);
    grid->addWidget(angleSlider_, 1, 0);
    grid->addWidget(angleEdit_, 1, 1);
    grid->addWidget(turnLeftButton_, 2, 0);
    grid->addWidget(turnRightButton_, 2, 1);
    grid->setRowStretch(3, 1);
    return tab;
}

QWidget* EditorPage::buildCropTab() {
    auto* tab = new QWidget(tabs_);
    auto* grid = new QGridLayout(tab);
    proportionList_ = named(new QComboBox(tab), "Props");
    // Items follow the order of kProportions, so the list index can be passed to setProportion as
    // it is.
    for (const vx::editor::Proportion& p : vx::editor::kProportions) proportionList_->addItem(u8(p.caption));
    proportionList_->setCurrentIndex(0);
    portraitCheck_ = named(new QCheckBox(u8(vx::editor::kPortraitCaption), tab), "AsPort");
    grid->addWidget(new QLabel(u8(vx::editor::kProportionLabel), tab), 0, 0);
    grid->addWidget(proportionList_, 1, 0);
    grid->addWidget(portraitCheck_, 2, 0);
    grid->setRowStretch(3, 1);
    return tab;
}

// ---- live preview ----------------------------------------------------------------------------------

void EditorPage::onSlider(Slider which, int value) {
    if (syncing_) return;
    if (which == Slider::Angle) {
        // The angle box follows at once; the rotation itself waits for the bar to rest.
        vx::editor::sliderValue(st_.settings, which) = value;
        // When the change came from the box itself, its text is left alone, or the cursor and a
        // half-typed number would be disturbed.
        if (!typingAngle_) {
            st_.angleText = std::to_string(value);
            syncing_ = true;
            angleEdit_->setText(QString::fromStdString(st_.angleText));
            syncing_ = false;
        }
        // Starting a running timer begins its interval again, so moves 10 ms apart cause a single
        // rotation, 40 ms after the last one.
        rotateTimer_->start();
        return;
    }
    // A later slider replaces a rotation still waiting: the preview shows only the latest one.
    rotateTimer_->stop();
    vx::editor::setSlider(st_, which, value);
    showPreview();
}

// Runs on the timer or early from previewPicture, hence the stop. The restore comes before the
// rotation so that results do not pile up: moving the bar from 10 to 20 shows 20 degrees, not 30.
void EditorPage::runPendingPreview() {
    rotateTimer_->stop();
    st_.preview.restore();
    st_.preview.run([this](vx::Image& img) {
        vx::editor::runTabOperation(img, st_.settings, kTabRotate, /*antialias=*/true, st_.preview.background);
    });
    showPreview();
}

void EditorPage::onAngleEdited(const QString& text) {
    if (syncing_) return;
    st_.angleText = text.toStdString();
    const int v = vx::editor::angleFromText(st_.angleText);
    // setValue calls onSlider before it returns, so the flag needs to be up only around this one
    // call. onSlider still stores the angle and starts the timer.
    typingAngle_ = true;
    if (v != angleSlider_->value()) angleSlider_->setValue(v);
    typingAngle_ = false;
    // While the user types, a half-typed "-" or "" counts as 0 but stays in the box, or "-90"
    // could never be typed over another angle. A whole number is shown as the bar took it, so
    // "500" becomes "180".
    bool isNumber = false;
    // Text that is not a whole number, such as "12.5", fails this conversion and stays as typed,
    // although the bar has already taken the value read from it.
    const qlonglong typed = text.trimmed().toLongLong(&isNumber);
    if (isNumber && typed != v) {
        st_.angleText = std::to_string(v);
        syncing_ = true;
        angleEdit_->setText(QString::fromStdString(st_.angleText));
        syncing_ = false;
    }
}

const vx::Image& EditorPage::previewPicture() {
    // A waiting rotation is run now, so the caller does not get a picture that lags behind the
    // angle bar.
    if (rotateTimer_->isActive()) runPendingPreview();
    return st_.preview.picture();
}

void EditorPage::showPreview() {
    const vx::Image& pic = st_.preview.picture();
    // An empty picture clears the label, so no stale preview is left and nothing of zero size is
    // scaled.
    if (pic.width() < 1 || pic.height() < 1) {
        previewLabel_->clear();
        return;
    }
    const QImage img = toQImage(pic);
    // The picture is fitted inside the label with its proportions kept, and enlarged if it is
    // smaller: 220 by 110 becomes 313 by 156.
    previewLabel_->setPixmap(QPixmap::fromImage(
        img.scaled(previewLabel_->contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void EditorPage::refreshPreview() {
    // A timeout still pending would otherwise run its rotation over the preview that is rebuilt
    // here.
    rotateTimer_->stop();
    vx::editor::refreshEditorPreview(st_, doc_);
    showPreview();
}

// ---- mode, tabs, crop ------------------------------------------------------------------------------

void EditorPage::enterEditor() {
    rotateTimer_->stop();
    // The state is settled first; the view and the controls are then brought in line with it while
    // their handlers are muted, and the preview is drawn last.
    vx::editor::enterEditor(st_, doc_);
    leaveCropOnView();
    syncControls();
    showPreview();
}

void EditorPage::leaveCropOnView() {
    if (!view_) return;
    // The old flag value is put back instead of false, so a call made during another
    // synchronisation does not end the muting early. While it is up, removing the selection does
    // not reach st_.crop.selection; a caller that wants the stored rectangle gone has to reset it,
    // as hideEvent does.
    const bool was = syncing_;
    syncing_ = true;
    view_->removeSelection();
    view_->setMouseMode(ImageView::MouseMode::Scroll);
    syncing_ = was;
}

void EditorPage::pushAspectToView() {
    if (!view_) return;
    // The editor keeps height / width; the view wants width / height.
    const double r = st_.crop.aspectRatio;
    // The reciprocal swaps the two conventions: 0.75 here becomes about 1.333 for the view. Zero
    // or less is passed on as 0.0, which also avoids dividing by zero.
    view_->setSelectionAspect(r > 0 ? 1.0 / r : 0.0);
}

void EditorPage::onTabChanged(int tab) {
    if (syncing_) return;
    // The state learns of the new tab before the view is touched, because onViewSelectionChanged
    // and hideEvent decide by st_.settings.tab.
    vx::editor::selectTab(st_, doc_, tab);
    if (tab != kTabCrop) {
        leaveCropOnView();
        return;
    }
    if (view_) {
        // Muted while a stored rectangle is put back on the view, since the signal would only
        // write the same selection into the state again.
        syncing_ = true;
        view_->setMouseMode(ImageView::MouseMode::Select);
        if (st_.crop.selection) {
            const auto& s = *st_.crop.selection;
            view_->setSelection(QRect(s.x, s.y, s.w, s.h));
        }
        syncing_ = false;
        // Sent with the flag down again, so if the view reshapes its rectangle to the proportion
        // and reports it, the new one is stored.
        pushAspectToView();
    }
    proportionList_->setFocus();
}

void EditorPage::hideEvent(QHideEvent* e) {
    // A spontaneous hide comes from the window system, for example on minimising, and leaves the
    // crop as it is; only a hide made by the program ends it.
    QWidget::hideEvent(e);
    // Another mode's page took the panel: the crop rectangle and its drawing mouse go with the
    // editor, or the main view would go on drawing selections in the effects.
    if (!e->spontaneous() && st_.settings.tab == kTabCrop) {
        st_.crop.selection.reset();
        leaveCropOnView();
    }
}

void EditorPage::onProportionChanged(int item) {
    if (syncing_) return;
    // setProportion and setPortrait change the state first; pushAspectToView then reads the
    // resulting ratio from it, so the order matters in both handlers.
    vx::editor::setProportion(st_, item);
    pushAspectToView();
}

void EditorPage::onPortraitToggled(bool on) {
    if (syncing_) return;
    vx::editor::setPortrait(st_, on);
    pushAspectToView();
}

void EditorPage::onViewSelectionChanged() {
    // Outside the crop tab the view's selection is not the editor's business and must not become a
    // crop.
    if (syncing_ || st_.settings.tab != kTabCrop) return;
    const QRect r = view_->selection();
    // An empty rectangle means no crop, stored as an unset optional and not as a selection of zero
    // size.
    if (r.isEmpty()) st_.crop.selection.reset();
    else st_.crop.selection = toSelection(r);
}

const vx::imageops::Selection* EditorPage::cropScope() { return vx::editor::cropScope(st_); }

// ---- buttons ---------------------------------------------------------------------------------------

void EditorPage::onApply() {
    rotateTimer_->stop();
    // Noted before the commit, which is handed the state and may change the tab in it. The worker
    // below gets copies of the picture, settings, crop and background, so it reads no member of
    // the page while it runs.
    const bool crop = st_.settings.tab == kTabCrop;
    // The full-size pixels are computed off the GUI thread; the document then changes in one step.
    vx::Image edited = backgroundWork().run(
        [img = doc_.workingImage(), s = st_.settings, crop = st_.crop.selection, bg = doc_.background()](
            vx::effects::Progress*) mutable { return vx::editor::editedPicture(std::move(img), s, crop, bg); });
    vx::editor::commitApply(st_, doc_, std::move(edited));
    if (crop && view_) {
        // After a crop the view keeps no selection and no drawing mouse until the tab changes.
        syncing_ = true;
        view_->removeSelection();
        view_->setMouseMode(ImageView::MouseMode::Scroll);
        syncing_ = false;
    }
    // The controls are read back from the state, since the commit may have changed it. The signal
    // goes out last, when document, view, controls and preview already agree.
    syncControls();
    showPreview();
    Q_EMIT applied();
}

void EditorPage::onReset() {
    // Without this, a rotation still waiting would fire after the reset and draw over the preview
    // shown below.
    rotateTimer_->stop();
    vx::editor::resetSliders(st_);
    syncControls();
    showPreview();
}

// Copies the state into every control. Setting a bar, tab, list or check box emits its change
// signal at once; without the flag each would run its handler, rebuild previews and start the
// rotation timer.
void EditorPage::syncControls() {
    const bool was = syncing_;
    syncing_ = true;
    for (int i = 0; i < vx::editor::kSliderCount; ++i) {
        const auto which = static_cast<Slider>(i);
        sliderFor(which)->setValue(vx::editor::sliderValue(st_.settings, which));
    }
    const QString angle = QString::fromStdString(st_.angleText);
    // Setting the text moves the cursor to the end, so a box that already shows the right angle is
    // not written again.
    if (angleEdit_->text() != angle) angleEdit_->setText(angle);
    tabs_->setCurrentIndex(st_.settings.tab);
    proportionList_->setCurrentIndex(st_.settings.proportion);
    portraitCheck_->setChecked(st_.settings.portrait);
    syncing_ = was;
}

}  // namespace vx::ui
