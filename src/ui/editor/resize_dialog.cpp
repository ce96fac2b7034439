#include "resize_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/widgets/prompts.h"

namespace vx::ui {

namespace {
QString u8(const char* s) { return QString::fromUtf8(s); }
}  // namespace

ResizeDialog::ResizeDialog(vx::document::Document& doc, QWidget* parent) : QDialog(parent), doc_(doc) {
    setObjectName("ResizeDialog");
    setWindowTitle(u8(vx::editor::kResizeCaption));
    setModal(true);
    auto* lay = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto spin = [this](const char* name) {
        auto* b = new QSpinBox(this);
        b->setObjectName(name);
        b->setRange(vx::editor::kResizeMinSide, vx::editor::kResizeMaxSide);
        b->setSingleStep(1);
        return b;
    };
    DW = spin("DW");
    DH = spin("DH");
    ResFilter = new QComboBox(this);
    ResFilter->setObjectName("ResFilter");
    for (const auto& f : vx::editor::kResizeFilters) ResFilter->addItem(u8(f.caption), f.filter);
    ResFilter->setCurrentIndex(0);
    Ratio = new QCheckBox(u8(vx::editor::kResizeRatioCaption), this);
    Ratio->setObjectName("Ratio");
    Ratio->setChecked(true);
    grid->addWidget(new QLabel(QStringLiteral("Šířka"), this), 0, 0);
    grid->addWidget(DW, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Výška"), this), 1, 0);
    grid->addWidget(DH, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Filtr"), this), 2, 0);
    grid->addWidget(ResFilter, 2, 1);
    grid->addWidget(Ratio, 3, 0, 1, 2);
    lay->addLayout(grid);

    auto* buttonRow = new QWidget(this);
    auto* buttons = new QHBoxLayout(buttonRow);
    buttons->setContentsMargins(0, 0, 0, 0);
    sButton1 = new QPushButton(QStringLiteral("ANO"), buttonRow);
    sButton1->setObjectName("sButton1");
    sButton1->setDefault(true);
    sButton2 = new QPushButton(QStringLiteral("Zrušit"), buttonRow);
    sButton2->setObjectName("sButton2");
    buttons->addWidget(sButton1);
    buttons->addWidget(sButton2);
    lay->addWidget(buttonRow);
    // The busy panel lies over the buttons while the picture is resampled.
    Waita = new QLabel(u8(vx::editor::kBusyCaption), buttonRow);
    Waita->setObjectName("Waita");
    Waita->setAlignment(Qt::AlignCenter);
    Waita->setAutoFillBackground(true);
    Waita->hide();

    s_.filterItem = 0;
    s_.keepRatio = true;
    connect(DW, &QSpinBox::valueChanged, this, &ResizeDialog::onWidth);
    connect(DH, &QSpinBox::valueChanged, this, &ResizeDialog::onHeight);
    connect(Ratio, &QCheckBox::toggled, this, [this](bool on) { s_.keepRatio = on; });
    connect(ResFilter, &QComboBox::currentIndexChanged, this, [this](int i) { s_.filterItem = i; });
    connect(sButton1, &QPushButton::clicked, this, &ResizeDialog::pressOk);
    connect(sButton2, &QPushButton::clicked, this, &QDialog::reject);
}

void ResizeDialog::showEvent(QShowEvent* e) {
    activate();
    QDialog::showEvent(e);
}

void ResizeDialog::activate() {
    vx::editor::activateResize(s_, doc_);
    s_.filterItem = ResFilter->currentIndex();
    s_.keepRatio = Ratio->isChecked();
    showFields();
}

void ResizeDialog::showFields() {
    linking_ = true;
    DW->setValue(s_.width);
    DH->setValue(s_.height);
    linking_ = false;
}

void ResizeDialog::onWidth(int v) {
    if (linking_) return;
    vx::editor::setResizeWidth(s_, v);
    linking_ = true;  // only the other field follows; the one being typed in is left alone
    DH->setValue(s_.height);
    linking_ = false;
}

void ResizeDialog::onHeight(int v) {
    if (linking_) return;
    vx::editor::setResizeHeight(s_, v);
    linking_ = true;
    DW->setValue(s_.width);
    linking_ = false;
}

void ResizeDialog::pressOk() {
    s_.width = DW->value();
    s_.height = DH->value();
    s_.filterItem = ResFilter->currentIndex();
    Waita->setGeometry(Waita->parentWidget()->rect());
    Waita->raise();
    Waita->show();
    Waita->repaint();
    // The fit rule is asked of the main view through the document.
    const vx::editor::ResizeResult r = vx::editor::applyResize(doc_, s_);
    Waita->hide();
    if (!r.done) {
        prompts().error(this, windowTitle(), QString::fromStdString(r.message));
        return;
    }
    accept();
}

}  // namespace vx::ui
