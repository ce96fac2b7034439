/*
 * Builds a small modal dialog around one spin box and reads a JPEG quality back from it. ask runs
 * the dialog, showEvent places it and readies the box for typing, and the save button ends it
 * through accept.
 */
#include "ui/document/jpeg_quality_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/widgets/object_name.h"

namespace vx::ui {

JpegQualityDialog::JpegQualityDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("JpegQualityDialog");
    setWindowTitle(QStringLiteral("JPEG komprese"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(259, 107);

    auto* lay = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    qualityCaption_ = named(new QLabel(QStringLiteral("Kvalita obrázku"), this), "Label1");
    qualityBox_ = named(new QSpinBox(this), "JComp");
    qualityBox_->setRange(5, 100);
    qualityBox_->setValue(80);
    row->addWidget(qualityCaption_);
    row->addWidget(qualityBox_);
    lay->addLayout(row);
    saveButton_ = named(new QPushButton(QStringLiteral("Ukládání"), this), "sButton1");
    saveButton_->setDefault(true);
    connect(saveButton_, &QPushButton::clicked, this, &QDialog::accept);
    lay->addWidget(saveButton_, 0, Qt::AlignHCenter);
}

void JpegQualityDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Centre minus half the dialog's own size gives its top left corner: a parent centred at (500,
    // 400) puts this 259 by 107 window at (371, 347).
    if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
    qualityBox_->setFocus();
    qualityBox_->selectAll();
}

int JpegQualityDialog::ask() {
    exec();
    // An entry such as 3, below the minimum of 5, is still unfinished text; this settles the box
    // on a valid value before it is read.
    qualityBox_->interpretText();
    return qualityBox_->value();
}

}  // namespace vx::ui
