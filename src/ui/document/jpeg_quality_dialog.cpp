#include "ui/document/jpeg_quality_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vx::ui {

JpegQualityDialog::JpegQualityDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("JpegQualityDialog");
    setWindowTitle(QStringLiteral("JPEG komprese"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(259, 107);

    auto* lay = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("Kvalita obrázku"), this);
    Label1->setObjectName("Label1");
    JComp = new QSpinBox(this);
    JComp->setObjectName("JComp");
    JComp->setRange(5, 100);
    JComp->setValue(80);
    row->addWidget(Label1);
    row->addWidget(JComp);
    lay->addLayout(row);
    sButton1 = new QPushButton(QStringLiteral("Ukládání"), this);
    sButton1->setObjectName("sButton1");
    sButton1->setDefault(true);
    connect(sButton1, &QPushButton::clicked, this, &QDialog::accept);
    lay->addWidget(sButton1, 0, Qt::AlignHCenter);
}

void JpegQualityDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
    JComp->setFocus();
    JComp->selectAll();
}

int JpegQualityDialog::ask() {
    exec();
    JComp->interpretText();
    return JComp->value();
}

}  // namespace vx::ui
