#include "ui/app/about_dialog.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/app/tool_icons.h"

namespace vx::ui {

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("AboutDialog");
    setWindowTitle(QStringLiteral("O programu"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* lay = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    Icon = new QLabel(this);
    Icon->setObjectName("Icon");
    Icon->setPixmap(toolIcon("app", 32).pixmap(32, 32));
    Icon->setFixedSize(32, 32);
    ProductName = new QLabel(QStringLiteral("Vexlane"), this);
    ProductName->setObjectName("ProductName");
    QFont f(QStringLiteral("@Arial Unicode MS"));
    f.setBold(true);
    f.setPixelSize(27);
    ProductName->setFont(f);
    ProductName->setStyleSheet(QStringLiteral("color: blue;"));
    top->addWidget(Icon);
    top->addWidget(ProductName);
    top->addStretch();
    lay->addLayout(top);

    Comments = new QLabel(QStringLiteral(
        "Vexlane je nový program, kterým budete snadno měnit vaše fotografie\n"
        "s pomocí stovek unikátních filtrů. Profesionální fotografické efekty jsou nyní\n"
        "dostupné pro každého! Stačí vybrat efekt a vychutnat si dokonalý výsledek!"), this);
    Comments->setObjectName("Comments");
    lay->addWidget(Comments);

    auto* line = new QFrame(this);
    line->setObjectName("Bevel1");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    lay->addWidget(line);

    OKButton = new QPushButton(QStringLiteral("ANO"), this);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(OKButton);
    row->addStretch();
    lay->addLayout(row);
    lay->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace vx::ui
