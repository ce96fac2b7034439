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

#include "core/base/arith.h"
#include "ui/widgets/image_qt.h"
#include "ui/widgets/prompts.h"
#include "ui/widgets/fit_image_view.h"

namespace vx::ui {

namespace {
QSlider* makeSlider(QWidget* parent, const char* name, int lo, int hi, int value) {
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(name);
    s->setRange(lo, hi);
    s->setValue(value);
    s->setTickInterval(10);
    s->setTickPosition(QSlider::TicksBelow);
    return s;
}
QLabel* makePanel(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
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
    setFixedSize(849, 482);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(8, 8, 8, 0);
    auto* views = new QGridLayout;
    Label1 = new QLabel(QStringLiteral("Zdroj obrázku"), this);
    Label1->setObjectName("Label1");
    Label2 = new QLabel(QStringLiteral("JPEG obrázek"), this);
    Label2->setObjectName("Label2");
    SR = new FitImageView(this);
    SR->setObjectName("SR");
    SR->setFixedSize(401, 281);
    SR->setBackground(Qt::gray);
    DS = new FitImageView(this);
    DS->setObjectName("DS");
    DS->setFixedSize(425, 281);
    DS->setBackground(Qt::gray);
    Source = makePanel(this, "Source");
    Dest = makePanel(this, "Dest");
    views->addWidget(Label1, 0, 0);
    views->addWidget(Label2, 0, 1);
    views->addWidget(SR, 1, 0);
    views->addWidget(DS, 1, 1);
    views->addWidget(Source, 2, 0);
    views->addWidget(Dest, 2, 1);
    lay->addLayout(views);

    auto* controls = new QGridLayout;
    Label3 = new QLabel(QStringLiteral("Kvalita obrázku"), this);
    Label3->setObjectName("Label3");
    Compress = makeSlider(this, "Compress", 1, 100, 80);
    Label4 = new QLabel(QStringLiteral("Úroveň vyhlazení"), this);
    Label4->setObjectName("Label4");
    Smooth = makeSlider(this, "Smooth", 0, 100, 0);
    Optimal = new QCheckBox(QStringLiteral("Optimální"), this);
    Optimal->setObjectName("Optimal");
    controls->addWidget(Label3, 0, 0);
    controls->addWidget(Compress, 1, 0);
    controls->addWidget(Label4, 0, 1);
    controls->addWidget(Smooth, 1, 1);
    controls->addWidget(Optimal, 1, 2);
    sButton1 = new QPushButton(QStringLiteral("Náhled"), this);
    sButton1->setObjectName("sButton1");
    sButton2 = new QPushButton(QStringLiteral("Ukládání"), this);
    sButton2->setObjectName("sButton2");
    sButton3 = new QPushButton(QStringLiteral("Zavřít"), this);
    sButton3->setObjectName("sButton3");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(sButton1);
    buttons->addWidget(sButton2);
    buttons->addWidget(sButton3);
    controls->addLayout(buttons, 1, 3);
    lay->addLayout(controls);
    lay->addStretch();

    sStatusBar1 = new QStatusBar(this);
    sStatusBar1->setObjectName("sStatusBar1");
    sStatusBar1->setSizeGripEnabled(false);
    auto* hint = new QLabel(QStringLiteral("Za účelem zobrazení výsledku stiskněte tlačítko Ukázat"), sStatusBar1);
    hint->setObjectName("StatusText");
    sStatusBar1->addWidget(hint, 1);
    lay->addWidget(sStatusBar1);

    connect(sButton1, &QPushButton::clicked, this, &JpegOptimiseDialog::compress);
    connect(sButton2, &QPushButton::clicked, this, &JpegOptimiseDialog::saveClick);
    connect(sButton3, &QPushButton::clicked, this, &QDialog::reject);
}

vx::document::JpegParams JpegOptimiseDialog::params() const {
    vx::document::JpegParams p;
    p.quality = Compress->value();
    p.smoothing = Smooth->value();
    p.optimal = Optimal->isChecked();
    return p;
}

void JpegOptimiseDialog::prepare(const vx::Image& picture) {
    source_ = picture;
    SR->setPicture(toQImage(source_));
    const double bytes = double(source_.width()) * double(source_.height()) * 3.0;
    Source->setText(QStringLiteral("Size is %1 Kb").arg(vx::Round(bytes / 1024.0)));
    compress();
}

void JpegOptimiseDialog::showFor(const vx::Image& picture) {
    prepare(picture);
    if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
    exec();
}

void JpegOptimiseDialog::compress() {
    if (source_.empty()) return;
    try {
        const std::vector<uint8_t> bytes = vx::document::encodeImage("jpg", source_, params());
        // Reading the bytes back shows the picture exactly as the file will hold it.
        vx::Image back = vx::document::readImageFromMemory("compressed.jpg", bytes.data(), bytes.size());
        compressed_ = std::move(back);
        Dest->setText(QStringLiteral("Size is %1 Kb, Quality is %2%")
                          .arg(vx::Round(double(bytes.size()) / 1024.0))
                          .arg(Compress->value()));
        DS->setPicture(toQImage(compressed_));
    } catch (const std::exception& e) {
        prompts().error(this, windowTitle(), QString::fromStdString(e.what()));
    }
}

void JpegOptimiseDialog::saveClick() {
    QString filter = QStringLiteral("JPEG Obrazové soubory (*.jpg)");
    QString name = prompts().savePicture(this, QString(), QString(), QStringList{filter}, &filter);
    if (name.isEmpty()) {
        reject();
        return;
    }
    if (!name.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive)) name += QStringLiteral(".jpg");
    try {
        vx::document::writeImage(name.toStdString(), source_, params());
    } catch (const std::exception& e) {
        prompts().error(this, windowTitle(), QString::fromStdString(e.what()));
        return;  // the dialog stays open so the user can pick another place
    }
    accept();
}

}  // namespace vx::ui
