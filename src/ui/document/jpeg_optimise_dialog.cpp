/*
 * Shows a picture beside its JPEG-compressed form with both sizes, and saves it with the chosen
 * settings. showFor() stores the picture through prepare(), which runs the first compression, and
 * then blocks in the modal loop. Preview and save both start from source_ and read the controls
 * through params() when clicked. Encoding, decoding and writing run on the background worker;
 * labels and views are updated after it returns.
 */
#include "ui/document/jpeg_optimise_dialog.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QVBoxLayout>
#include <utility>

#include "core/base/arith.h"
#include "ui/widgets/background_work.h"
#include "ui/widgets/fit_image_view.h"
#include "ui/widgets/image_qt.h"
#include "ui/widgets/object_name.h"
#include "ui/widgets/prompts.h"

namespace vx::ui {

namespace {
// The range is set before the value because QSlider clamps to its current range: under the default
// 0 to 99 a start value of 100 would become 99.
QSlider* makeSlider(QWidget* parent, const char* name, int lo, int hi, int value) {
    auto* s = named(new QSlider(Qt::Horizontal, parent), name);
    s->setRange(lo, hi);
    s->setValue(value);
    s->setTickInterval(10);
    s->setTickPosition(QSlider::TicksBelow);
    return s;
}
// Makes a sunken box for a size text; it stays blank until prepare() or compress() fills it.
QLabel* makePanel(QWidget* parent, const char* name) {
    auto* l = named(new QLabel(parent), name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumHeight(22);
    return l;
}
}  // namespace

JpegOptimiseDialog::JpegOptimiseDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("JpegOptimiseDialog");
    setWindowTitle(QStringLiteral("Optimalizovat JPEG"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // The two fixed views and the side margins take 401 + 425 + 16 = 842 of the 849 pixels, which
    // leaves 7 for the gap between the columns. Widening a view means widening the dialog too.
    setFixedSize(849, 482);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(8, 8, 8, 0);
    auto* views = new QGridLayout;
    sourceCaption_ = named(new QLabel(QStringLiteral("Zdroj obrázku"), this), "Label1");
    compressedCaption_ = named(new QLabel(QStringLiteral("JPEG obrázek"), this), "Label2");
    sourceView_ = named(new FitImageView(this), "SR");
    sourceView_->setFixedSize(401, 281);
    sourceView_->setBackground(Qt::gray);
    compressedView_ = named(new FitImageView(this), "DS");
    compressedView_->setFixedSize(425, 281);
    compressedView_->setBackground(Qt::gray);
    sourceSizeLabel_ = makePanel(this, "Source");
    compressedSizeLabel_ = makePanel(this, "Dest");
    views->addWidget(sourceCaption_, 0, 0);
    views->addWidget(compressedCaption_, 0, 1);
    views->addWidget(sourceView_, 1, 0);
    views->addWidget(compressedView_, 1, 1);
    views->addWidget(sourceSizeLabel_, 2, 0);
    views->addWidget(compressedSizeLabel_, 2, 1);
    lay->addLayout(views);

    auto* controls = new QGridLayout;
    qualityCaption_ = named(new QLabel(QStringLiteral("Kvalita obrázku"), this), "Label3");
    qualitySlider_ = makeSlider(this, "Compress", 1, 100, 80);
    smoothingCaption_ = named(new QLabel(QStringLiteral("Úroveň vyhlazení"), this), "Label4");
    smoothingSlider_ = makeSlider(this, "Smooth", 0, 100, 0);
    optimalCheck_ = named(new QCheckBox(QStringLiteral("Optimální"), this), "Optimal");
    controls->addWidget(qualityCaption_, 0, 0);
    controls->addWidget(qualitySlider_, 1, 0);
    controls->addWidget(smoothingCaption_, 0, 1);
    controls->addWidget(smoothingSlider_, 1, 1);
    controls->addWidget(optimalCheck_, 1, 2);
    previewButton_ = named(new QPushButton(QStringLiteral("Náhled"), this), "sButton1");
    saveButton_ = named(new QPushButton(QStringLiteral("Ukládání"), this), "sButton2");
    closeButton_ = named(new QPushButton(QStringLiteral("Zavřít"), this), "sButton3");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(previewButton_);
    buttons->addWidget(saveButton_);
    buttons->addWidget(closeButton_);
    controls->addLayout(buttons, 1, 3);
    lay->addLayout(controls);
    lay->addStretch();

    statusBar_ = named(new QStatusBar(this), "sStatusBar1");
    statusBar_->setSizeGripEnabled(false);
    const QString hintText = QStringLiteral("Za účelem zobrazení výsledku stiskněte tlačítko Ukázat");
    auto* hint = named(new QLabel(hintText, statusBar_), "StatusText");
    statusBar_->addWidget(hint, 1);
    lay->addWidget(statusBar_);

    // The sliders and the check box have no connections of their own, so moving them leaves the
    // shown result and its size unchanged until this button is clicked.
    connect(previewButton_, &QPushButton::clicked, this, &JpegOptimiseDialog::compress);
    connect(saveButton_, &QPushButton::clicked, this, &JpegOptimiseDialog::saveClick);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
}

// Reads the controls afresh on each call, so a save uses their present state even if no preview
// was made after the last change.
vx::document::JpegParams JpegOptimiseDialog::params() const {
    vx::document::JpegParams p;
    p.quality = qualitySlider_->value();
    p.smoothing = smoothingSlider_->value();
    p.optimal = optimalCheck_->isChecked();
    return p;
}

void JpegOptimiseDialog::prepare(const vx::Image& picture) {
    source_ = picture;
    sourceView_->setPicture(toQImage(source_));
    // The uncompressed size at three bytes a pixel: 1000 x 800 gives 2,400,000 bytes, shown as
    // 2344 Kb. Multiplying as doubles avoids integer overflow: 30000 x 30000 x 3 is already past a
    // 32-bit int.
    const double bytes = double(source_.width()) * double(source_.height()) * 3.0;
    sourceSizeLabel_->setText(QStringLiteral("Size is %1 Kb").arg(vx::Round(bytes / 1024.0)));
    // Fills the right-hand side before the dialog appears, with whatever settings the controls
    // still hold from the last use.
    compress();
}

void JpegOptimiseDialog::showFor(const vx::Image& picture) {
    prepare(picture);
    // Centres the dialog on its parent. With the parent's centre at (960, 540) and the dialog's
    // own at (424, 240), the top left corner goes to (536, 300). This relies on the parent being a
    // top-level window, whose geometry is in screen coordinates like the position move() expects.
    if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
    exec();
}

void JpegOptimiseDialog::compress() {
    // With no picture there is nothing to encode, and the right-hand view keeps what it had.
    if (source_.empty()) return;
    try {
        // Compressed and read back on a worker: a large photo takes a moment. Reading the bytes back
        // shows the picture exactly as the file will hold it.
        auto [bytes, back] = backgroundWork().run([src = source_, p = params()](vx::effects::Progress* progress) {
            // Splits one progress display into two equal parts, the first for encoding and the
            // second for reading back.
            vx::ProgressPart compressing(progress, 0, 2), reading(progress, 1, 2);
            std::vector<uint8_t> b = vx::document::encodeImage("jpg", src, p, nullptr, compressing.get());
            vx::Image img = vx::document::readImageFromMemory("compressed.jpg", b.data(), b.size(), nullptr, reading.get());
            return std::pair<std::vector<uint8_t>, vx::Image>(std::move(b), std::move(img));
        });
        // An exception from the worker skips this and the lines below, so after the error box the
        // previous result and its size text are still shown together.
        compressed_ = std::move(back);
        // The last percent sign is literal because no digit follows it: 150,000 bytes at quality
        // 80 read "Size is 146 Kb, Quality is 80%".
        compressedSizeLabel_->setText(QStringLiteral("Size is %1 Kb, Quality is %2%")
                                          .arg(vx::Round(double(bytes.size()) / 1024.0))
                                          .arg(qualitySlider_->value()));
        compressedView_->setPicture(toQImage(compressed_));
    } catch (const std::exception& e) {
        prompts().error(this, windowTitle(), QString::fromStdString(e.what()));
    }
}

void JpegOptimiseDialog::saveClick() {
    QString filter = QStringLiteral("JPEG Obrazové soubory (*.jpg)");
    QString name = prompts().savePicture(this, QString(), QString(), QStringList{filter}, &filter);
    if (name.isEmpty()) {
        // Cancelling the file dialog closes this dialog too, unlike a failed write, which keeps it
        // open.
        reject();
        return;
    }
    // The test ignores case, so "photo.JPG" stays as it is, while "photo" becomes "photo.jpg" and
    // "photo.jpeg" becomes "photo.jpeg.jpg".
    if (!name.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive)) name += QStringLiteral(".jpg");
    try {
        // Encodes again from source_ rather than storing the preview's bytes. The null metadata
        // matches the call in compress(), so equal settings give the writer the same inputs as the
        // preview.
        backgroundWork().run([file = name.toStdString(), src = source_, p = params()](vx::effects::Progress* progress) {
            vx::document::writeImage(file, src, p, nullptr, progress);
        });
    } catch (const std::exception& e) {
        prompts().error(this, windowTitle(), QString::fromStdString(e.what()));
        return;  // the dialog stays open so the user can pick another place
    }
    // Reached only after the write has finished without an exception, so an accepted dialog means
    // the file was written.
    accept();
}

}  // namespace vx::ui
