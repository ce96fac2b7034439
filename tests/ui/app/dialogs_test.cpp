#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <fstream>

#include "ui/document/jpeg_optimise_dialog.h"
#include "ui/app/processing_choice_dialog.h"
#include "ui/editor/auto_enhance_dialog.h"
#include "app_fixture.h"
#include "core/base/arith.h"
#include "ui/widgets/print_dialog.h"
#include "ui/widgets/thumb_grid.h"

using vx::ui::PrintDialog;
using vx::ui::JpegOptimiseDialog;
using vx::ui::ProcessingChoiceDialog;

using DialogsTest = vx::test::AppFixture;

TEST_F(DialogsTest, OptimisationPanelsForAThousandSquarePicture) {
    makeForm();
    JpegOptimiseDialog& d = *form->findChild<vx::ui::JpegOptimiseDialog*>();
    EXPECT_EQ(d.windowTitle(), "Optimalizovat JPEG");
    EXPECT_EQ(d.Compress->value(), 80);
    EXPECT_EQ(d.Smooth->value(), 0);
    EXPECT_FALSE(d.Optimal->isChecked());
    const vx::Image src = vx::test::noiseImage(1000, 1000, 7);
    d.prepare(src);
    EXPECT_EQ(d.Source->text(), "Size is 2930 Kb");  // round(3 000 000 / 1024) = round(2929.7)
    const auto bytes = vx::document::encodeImage("jpg", src, d.params());
    EXPECT_EQ(d.Dest->text(), QString("Size is %1 Kb, Quality is 80%").arg(vx::Round(bytes.size() / 1024.0)));
    // The right view shows the picture as the file will hold it.
    EXPECT_TRUE(d.compressed().sameAs(vx::document::readImageFromMemory("x.jpg", bytes.data(), bytes.size())));
    // Moving the slider alone does not compress again; "Náhled" does.
    const QString before = d.Dest->text();
    d.Compress->setValue(20);
    EXPECT_EQ(d.Dest->text(), before);
    d.sButton1->click();
    EXPECT_TRUE(d.Dest->text().endsWith("Quality is 20%"));
    // Nothing is written beside the program.
    EXPECT_FALSE(std::filesystem::exists(home + "/temp.jpg"));
}

TEST_F(DialogsTest, OptimisationSaveAddsJpgOnlyWhenMissing) {
    makeForm();
    JpegOptimiseDialog& d = *form->findChild<vx::ui::JpegOptimiseDialog*>();
    d.prepare(vx::Image::filled(20, 10, vx::rgb(100, 150, 200)));
    struct Case { std::string chosen, written; };
    const Case cases[] = {{home + "/plain", home + "/plain.jpg"}, {home + "/existing.jpg", home + "/existing.jpg"}};
    std::ofstream(home + "/existing.jpg") << "old";
    for (const Case& c : cases) {
        saveAnswer = QString::fromStdString(c.chosen);
        d.saveClick();
        EXPECT_EQ(vx::document::readImage(c.written).width(), 20) << c.written;
        EXPECT_EQ(saveFiltersSeen, QStringList{"JPEG Obrazové soubory (*.jpg)"});
    }
    EXPECT_FALSE(std::filesystem::exists(home + "/existing.jpg.jpg"));
    EXPECT_FALSE(form->document().modified());
}

TEST_F(DialogsTest, PrintBeforeAnyPictureShowsNothing) {
    makeForm();
    bool dialog = false;
    QTimer::singleShot(100, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            dialog = true;
            w->close();
        }
    });
    form->findChild<QAction*>("MPrint")->trigger();
    QTest::qWait(150);
    EXPECT_FALSE(dialog);
}

TEST_F(DialogsTest, PrintDialogDefaultsAndPdfOutput) {
    makeForm();
    openAnswer = picture("a.png", 60, 40, vx::rgb(200, 30, 30));
    form->files().openWithDialog();
    const std::string pdf = home + "/out.pdf";
    bool seen = false;
    whenModal<PrintDialog>([&](PrintDialog* d) {
        seen = true;
        EXPECT_EQ(d->windowTitle(), "Print");
        EXPECT_EQ(d->jobTitle(), "Vexlane");
        EXPECT_EQ(d->GroupMargins->title(), " Okraje (palce) ");
        for (QDoubleSpinBox* m : {d->MarginTop, d->MarginLeft, d->MarginRight, d->MarginBottom}) EXPECT_EQ(m->value(), 1);
        EXPECT_EQ(d->Positions->buttons().size(), 9);
        EXPECT_EQ(d->SizeMode->count(), 4);
        EXPECT_EQ(d->SizeMode->itemText(3), "Předepsaná velikost");
        EXPECT_EQ(d->PrintWidth->value(), 6);
        EXPECT_EQ(d->PrintHeight->value(), 4);
        EXPECT_EQ(d->Gamma->value(), 1);
        EXPECT_TRUE(d->UnitInches->isChecked());
        EXPECT_EQ(d->OkButton->text(), "ANO");
        EXPECT_EQ(d->CancelButton->text(), "Zrušit");
        EXPECT_EQ(d->SetupButton->text(), "Nastavení tisku");
        d->printer()->setOutputFormat(QPrinter::PdfFormat);
        d->printer()->setOutputFileName(QString::fromStdString(pdf));
        d->OkButton->click();
    });
    form->findChild<QAction*>("MPrint")->trigger();
    EXPECT_TRUE(seen);
    std::ifstream f(pdf, std::ios::binary);
    std::string head(4, '\0');
    f.read(head.data(), 4);
    EXPECT_EQ(head, "%PDF");
    EXPECT_FALSE(form->document().modified());
}

TEST(PrintLayout, PlacesThePictureInTheNinePositions) {
    vx::ui::PrintLayout l;  // margins 1 inch
    l.size = vx::ui::PrintSize::Prescribed;
    l.width = 2;
    l.height = 1;
    const QSizeF page(8, 10);  // printable area 6 x 8 at (1, 1)
    struct Case { int pos; QPointF topLeft; };
    const Case cases[] = {{0, {1, 1}}, {4, {3, 4.5}}, {8, {5, 8}}, {2, {5, 1}}, {6, {1, 8}}};
    for (const Case& c : cases) {
        l.position = c.pos;
        EXPECT_EQ(vx::ui::placePicture(l, page, QSize(100, 50)).topLeft(), c.topLeft) << c.pos;
    }
    l.position = 4;
    l.size = vx::ui::PrintSize::FitPage;
    EXPECT_EQ(vx::ui::placePicture(l, page, QSize(300, 100)), QRectF(1, 4, 6, 2));
    l.size = vx::ui::PrintSize::Normal;  // pixels at 96 per inch
    EXPECT_EQ(vx::ui::placePicture(l, page, QSize(192, 96), 96).size(), QSizeF(2, 1));
}

TEST_F(DialogsTest, ProcessingChoiceFromFuncPictures) {
    std::filesystem::create_directories(home + "/Func");
    for (int i = 0; i < 12; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/Func/%02d.jpg", i);
        vx::document::writeImage(home + name, vx::Image::filled(20, 20, vx::rgb(i * 20, 0, 0)));
    }
    makeForm();
    ProcessingChoiceDialog& w = *form->findChild<vx::ui::ProcessingChoiceDialog*>();
    EXPECT_EQ(w.windowTitle(), "Hlavní funkce pro zpracování");
    ASSERT_EQ(w.Grid->count(), 12);
    EXPECT_EQ(w.Grid->selectedIndex(), 0);
    EXPECT_EQ(w.Grid->caption(0), "Редактирование");
    EXPECT_EQ(w.Grid->caption(11), "Надписи");
    openAnswer = picture("a.png", 30, 20);
    form->files().openWithDialog();

    // Ctrl+G opens the dialog although its item is not shown; "Vybrat" starts the timer.
    bool shown = false;
    whenModal<ProcessingChoiceDialog>([&](ProcessingChoiceDialog* d) {
        shown = true;
        d->Grid->setSelectedIndex(2);
        d->sButton1->click();
    });
    QTest::keyClick(form.get(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(shown);
    EXPECT_EQ(form->mode(), vx::app::Mode::Edit);  // not yet: the timer runs first
    QTest::qWait(200);
    EXPECT_EQ(form->mode(), vx::app::Mode::Effects);

    // "Автом. улучшение" asks for the enhancement dialog and keeps the mode.
    int enhance = 0;
    whenModal<ProcessingChoiceDialog>([](ProcessingChoiceDialog* d) {
        d->Grid->setSelectedIndex(1);
        d->sButton1->click();
    });
    // The enhancement dialog opens modally from the timer; close it when it shows.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<vx::ui::AutoEnhanceDialog*>(QApplication::activeModalWidget())) {
            ++enhance;
            d->reject();
        }
    });
    closer.start(20);
    form->showProcessingChoice();
    QTest::qWait(300);
    closer.stop();
    EXPECT_EQ(enhance, 1);
    EXPECT_EQ(form->mode(), vx::app::Mode::Effects);

    // "Zavřít" makes no choice.
    whenModal<ProcessingChoiceDialog>([](ProcessingChoiceDialog* d) {
        d->Grid->setSelectedIndex(5);
        d->sButton2->click();
    });
    form->showProcessingChoice();
    QTest::qWait(200);
    EXPECT_EQ(form->mode(), vx::app::Mode::Effects);
}
