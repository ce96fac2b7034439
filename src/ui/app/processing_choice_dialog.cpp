#include "ui/app/processing_choice_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/paths.h"
#include "ui/widgets/thumb_grid.h"

namespace vx::ui {

QStringList ProcessingChoiceDialog::captions() {
    return {QStringLiteral("Редактирование"), QStringLiteral("Автом. улучшение"), QStringLiteral("Эффекты"),
            QStringLiteral("Шаблоны рамок"),  QStringLiteral("Генератор рамок"),  QStringLiteral("Шаблоны открыток"),
            QStringLiteral("Границы"),        QStringLiteral("Шаблоны коллажей"), QStringLiteral("Маски"),
            QStringLiteral("Акцентирование"), QStringLiteral("Украшения"),        QStringLiteral("Надписи")};
}

int ProcessingChoiceDialog::modeFor(int cell) {
    static const int modes[12] = {1, -1, 2, 4, 5, 3, 9, 7, 8, 6, 10, 11};
    return cell >= 0 && cell < 12 ? modes[cell] : -1;
}

int ProcessingChoiceDialog::selectedCell() const { return Grid->selectedIndex(); }

ProcessingChoiceDialog::ProcessingChoiceDialog(const QColor& background, QWidget* parent) : QDialog(parent) {
    setObjectName("ProcessingChoiceDialog");
    setWindowTitle(QStringLiteral("Hlavní funkce pro zpracování"));
    setModal(true);
    setFixedSize(644, 474);

    auto* lay = new QVBoxLayout(this);
    Grid = new ThumbGrid(this);
    Grid->setObjectName("Grid");
    Grid->setCellSize(QSize(140, 130));
    Grid->setScrollBarsShown(false);
    Grid->setSelectionFrameWidth(3);
    Grid->setBackground(background);
    Grid->setCellBorders(false);
    QFont f = Grid->font();
    f.setPointSize(10);
    Grid->setCaptionFont(f);
    Grid->fillFromPattern(QString::fromStdString(vx::programPath("Func/*.jpg")));
    const QStringList caps = captions();
    for (int i = 0; i < Grid->count() && i < caps.size(); ++i) Grid->setCaption(i, caps[i]);
    if (Grid->count() > 0) Grid->setSelectedIndex(0);
    lay->addWidget(Grid, 1);

    sButton1 = new QPushButton(QStringLiteral("Vybrat"), this);
    sButton1->setObjectName("sButton1");
    sButton2 = new QPushButton(QStringLiteral("Zavřít"), this);
    sButton2->setObjectName("sButton2");
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(sButton1);
    row->addWidget(sButton2);
    lay->addLayout(row);

    connect(sButton1, &QPushButton::clicked, this, [this] {
        accept();
        Q_EMIT chosen();
    });
    connect(sButton2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Grid, &ThumbGrid::cellDoubleClicked, this, [this](int) {
        if (Grid->selectedIndex() < 0) return;
        accept();
        Q_EMIT chosen();
    });
}

}  // namespace vx::ui
