/*
 * Builds the modal box that shows the program's icon, its name, a short description and a single
 * button. The constructor creates and connects everything, so a caller only places the box and
 * runs it, and the button ends that run through QDialog::accept.
 */
#include "ui/app/about_dialog.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/app/tool_icons.h"
#include "ui/widgets/object_name.h"

namespace vx::ui {

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("AboutDialog");
    setWindowTitle(QStringLiteral("O programu"));
    // setWindowFlags replaces the whole set, so Qt::Dialog has to be named again along with the
    // hints.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* lay = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    iconLabel_ = named(new QLabel(this), "Icon");
    iconLabel_->setPixmap(toolIcon("app", 32).pixmap(32, 32));
    iconLabel_->setFixedSize(32, 32);
    productNameLabel_ = named(new QLabel(QStringLiteral("Vexlane"), this), "ProductName");
    QFont f(QStringLiteral("@Arial Unicode MS"));
    f.setBold(true);
    // A pixel size, not a point size, keeps the name in proportion to the 32-pixel icon at any
    // font scaling.
    f.setPixelSize(27);
    productNameLabel_->setFont(f);
    productNameLabel_->setStyleSheet(QStringLiteral("color: blue;"));
    top->addWidget(iconLabel_);
    top->addWidget(productNameLabel_);
    top->addStretch();
    lay->addLayout(top);

    const QString description = QStringLiteral(
        "Vexlane je nový program, kterým budete snadno měnit vaše fotografie\n"
        "s pomocí stovek unikátních filtrů. Profesionální fotografické efekty jsou nyní\n"
        "dostupné pro každého! Stačí vybrat efekt a vychutnat si dokonalý výsledek!");
    descriptionLabel_ = named(new QLabel(description, this), "Comments");
    lay->addWidget(descriptionLabel_);

    auto* line = named(new QFrame(this), "Bevel1");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    lay->addWidget(line);

    okButton_ = named(new QPushButton(QStringLiteral("ANO"), this), "OKButton");
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(okButton_);
    row->addStretch();
    lay->addLayout(row);
    // The layout holds the box at its size hint: a longer description makes the box grow by
    // itself, and the user cannot resize it.
    lay->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace vx::ui
