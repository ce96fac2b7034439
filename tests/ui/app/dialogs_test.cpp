/*
 * Drives the dialogs through child widgets found by object name and checks their captions,
 * defaults and results. Some tests reach a dialog through the fixture's main window, others build
 * it alone, and the print layout is checked as plain geometry. A call that opens a modal dialog
 * returns only after it closes, so the code that answers it is queued beforehand. Pictures for the
 * processing-choice grid must be on disk before that dialog is built, which for the main window
 * means before makeForm().
 */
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

#include "app_fixture.h"
#include "core/app/modes.h"
#include "core/base/arith.h"
#include "ui/app/about_dialog.h"
#include "ui/app/full_screen_preview.h"
#include "ui/app/processing_choice_dialog.h"
#include "ui/editor/auto_enhance_dialog.h"
#include "ui/document/jpeg_optimise_dialog.h"
#include "ui/widgets/fit_image_view.h"
#include "ui/widgets/print_dialog.h"
#include "ui/widgets/thumb_grid.h"

using vx::ui::PrintDialog;
using vx::ui::JpegOptimiseDialog;
using vx::ui::ProcessingChoiceDialog;
using vx::ui::ThumbGrid;

using DialogsTest = vx::test::AppFixture;

namespace {

/// The child of `parent` with object name `name`; fails the test when there is none.
template <class T>
T* control(QObject* parent, const char* name) {
    // The search covers all descendants. EXPECT is used because ASSERT cannot stand in a function
    // that returns a value, so callers must check the pointer themselves before using it.
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

/// Twelve one-colour pictures in the scratch folder's Func/, for the processing-choice grid.
void writeFuncPictures(const std::string& home) {
    // The two-digit names run from 00.jpg to 11.jpg, so sorting by name keeps the numeric order.
    // Red rises in steps of 20 up to 220, which gives each picture its own colour.
    std::filesystem::create_directories(home + "/Func");
    for (int i = 0; i < 12; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/Func/%02d.jpg", i);
        vx::document::writeImage(home + name, vx::Image::filled(20, 20, vx::rgb(i * 20, 0, 0)));
    }
}

}  // namespace

TEST_F(DialogsTest, OptimisationPanelsForAThousandSquarePicture) {
    makeForm();
    // The dialog is a child of the main window and exists once the window is built, without having
    // been shown.
    auto* dialog = form->findChild<JpegOptimiseDialog*>();
    ASSERT_NE(dialog, nullptr);
    JpegOptimiseDialog& d = *dialog;
    auto* quality = control<QSlider>(&d, "Compress");
    auto* smoothing = control<QSlider>(&d, "Smooth");
    auto* optimal = control<QCheckBox>(&d, "Optimal");
    auto* sourceSize = control<QLabel>(&d, "Source");
    auto* compressedSize = control<QLabel>(&d, "Dest");
    auto* preview = control<QPushButton>(&d, "sButton1");
    ASSERT_TRUE(quality && smoothing && optimal && sourceSize && compressedSize && preview);
    EXPECT_EQ(d.windowTitle(), "Optimalizovat JPEG");
    EXPECT_EQ(quality->value(), 80);
    EXPECT_EQ(smoothing->value(), 0);
    EXPECT_FALSE(optimal->isChecked());
    const vx::Image src = vx::test::noiseImage(1000, 1000, 7);
    d.prepare(src);
    EXPECT_EQ(sourceSize->text(), "Size is 2930 Kb");  // round(3 000 000 / 1024) = round(2929.7)
    // The expected size comes from encoding the same picture with the dialog's own parameters,
    // since a fixed number would depend on the JPEG library in use.
    const auto bytes = vx::document::encodeImage("jpg", src, d.params());
    EXPECT_EQ(compressedSize->text(), QString("Size is %1 Kb, Quality is 80%").arg(vx::Round(bytes.size() / 1024.0)));
    // The right view shows the picture as the file will hold it.
    EXPECT_TRUE(d.compressed().sameAs(vx::document::readImageFromMemory("x.jpg", bytes.data(), bytes.size())));
    // Moving the slider alone does not compress again; "Náhled" does.
    const QString before = compressedSize->text();
    // Setting the value moves the slider as a user would. The label has to keep the old size and
    // quality until the preview button is clicked.
    quality->setValue(20);
    EXPECT_EQ(compressedSize->text(), before);
    preview->click();
    EXPECT_TRUE(compressedSize->text().endsWith("Quality is 20%"));
    // No temporary file is left in the program folder.
    EXPECT_FALSE(std::filesystem::exists(home + "/temp.jpg"));
}

TEST_F(DialogsTest, OptimisationSaveAddsJpgOnlyWhenMissing) {
    makeForm();
    auto* dialog = form->findChild<JpegOptimiseDialog*>();
    ASSERT_NE(dialog, nullptr);
    JpegOptimiseDialog& d = *dialog;
    d.prepare(vx::Image::filled(20, 10, vx::rgb(100, 150, 200)));
    struct Case { std::string chosen, written; };
    const Case cases[] = {{home + "/plain", home + "/plain.jpg"}, {home + "/existing.jpg", home + "/existing.jpg"}};
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the dialog saves over it. The text "old" is no picture, so reading back a width of 20 proves
    // that it was replaced.
    std::ofstream(home + "/existing.jpg") << "old";
    for (const Case& c : cases) {
        saveAnswer = QString::fromStdString(c.chosen);
        d.saveClick();
        EXPECT_EQ(vx::document::readImage(c.written).width(), 20) << c.written;
        EXPECT_EQ(saveFiltersSeen, QStringList{"JPEG Obrazové soubory (*.jpg)"});
    }
    // A name that already ends in .jpg must not get a second one.
    EXPECT_FALSE(std::filesystem::exists(home + "/existing.jpg.jpg"));
    EXPECT_FALSE(form->document().modified());
}

TEST_F(DialogsTest, PrintBeforeAnyPictureShowsNothing) {
    makeForm();
    bool dialog = false, looked = false;
    // If a dialog did open, trigger() would block, and this timer would fire inside the dialog's
    // loop and close it, so the test fails instead of hanging. Otherwise it fires during the wait
    // below. `looked` tells "no dialog found" from "not looked yet".
    QTimer::singleShot(100, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            dialog = true;
            w->close();
        }
        looked = true;
    });
    form->findChild<QAction*>("MPrint")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return looked; }));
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
        // The output is switched to a PDF file before the OK button is clicked, so the test needs
        // no real printer and leaves a file to inspect.
        d->printer()->setOutputFormat(QPrinter::PdfFormat);
        d->printer()->setOutputFileName(QString::fromStdString(pdf));
        d->OkButton->click();
    });
    form->findChild<QAction*>("MPrint")->trigger();
    EXPECT_TRUE(seen);
    std::ifstream f(pdf, std::ios::binary);
    // The buffer starts as four zero bytes. If the file is missing, the read leaves them as they
    // are and the comparison below fails.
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
    // Positions count row by row through a 3 x 3 grid. A 2 x 1 picture leaves 4 inches free across
    // and 7 down, so one step is 2 across and 3.5 down. Position 4 is one step each way from (1,
    // 1), which gives (3, 4.5); position 8 is two steps each way, which gives (5, 8).
    const Case cases[] = {{0, {1, 1}}, {4, {3, 4.5}}, {8, {5, 8}}, {2, {5, 1}}, {6, {1, 8}}};
    for (const Case& c : cases) {
        l.position = c.pos;
        EXPECT_EQ(vx::ui::placePicture(l, page, QSize(100, 50)).topLeft(), c.topLeft) << c.pos;
    }
    l.position = 4;
    l.size = vx::ui::PrintSize::FitPage;
    // Scaling 300 x 100 to the printable width of 6 makes it 2 high. The remaining 6 inches are
    // split evenly, so the top is at 1 + 3 = 4.
    EXPECT_EQ(vx::ui::placePicture(l, page, QSize(300, 100)), QRectF(1, 4, 6, 2));
    l.size = vx::ui::PrintSize::Normal;  // pixels at 96 per inch
    // 192 pixels at 96 per inch are 2 inches, and 96 pixels are 1.
    EXPECT_EQ(vx::ui::placePicture(l, page, QSize(192, 96), 96).size(), QSizeF(2, 1));
}

TEST_F(DialogsTest, ProcessingChoiceFromFuncPictures) {
    // Has to come before makeForm(), because the grid is already expected to be filled as soon as
    // the window exists.
    writeFuncPictures(home);
    makeForm();
    auto* dialog = form->findChild<ProcessingChoiceDialog*>();
    ASSERT_NE(dialog, nullptr);
    ProcessingChoiceDialog& w = *dialog;
    auto* grid = control<ThumbGrid>(&w, "Grid");
    // The timer belongs to the main window, not to the dialog: the choice is carried out after the
    // dialog has closed.
    auto* timer = control<QTimer>(form.get(), "MyProca");
    ASSERT_TRUE(grid && timer);
    EXPECT_EQ(w.windowTitle(), "Hlavní funkce pro zpracování");
    ASSERT_EQ(grid->count(), 12);
    EXPECT_EQ(grid->selectedIndex(), 0);
    EXPECT_EQ(grid->caption(0), "Редактирование");
    EXPECT_EQ(grid->caption(11), "Надписи");
    openAnswer = picture("a.png", 30, 20);
    form->files().openWithDialog();

    // Ctrl+G opens the dialog although its item is not shown; "Vybrat" starts the timer.
    bool shown = false;
    whenModal<ProcessingChoiceDialog>([&](ProcessingChoiceDialog* d) {
        shown = true;
        d->findChild<ThumbGrid*>("Grid")->setSelectedIndex(2);
        d->findChild<QPushButton*>("sButton1")->click();
    });
    // Returns only when the dialog has closed, so `shown` can be checked straight after it.
    QTest::keyClick(form.get(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(shown);
    EXPECT_EQ(form->mode(), vx::app::Mode::Edit);  // not yet: the timer runs first
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->mode() == vx::app::Mode::Effects; }));

    // "Автом. улучшение" asks for the enhancement dialog and keeps the mode.
    int enhance = 0;
    whenModal<ProcessingChoiceDialog>([](ProcessingChoiceDialog* d) {
        d->findChild<ThumbGrid*>("Grid")->setSelectedIndex(1);
        d->findChild<QPushButton*>("sButton1")->click();
    });
    // The enhancement dialog opens modally from the timer; close it when it shows.
    QTimer closer;
    // Two dialogs open one after the other. The callback above answers the first; this repeating
    // timer waits for the second, whose moment is not known, and the type check makes it pass over
    // anything else.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<vx::ui::AutoEnhanceDialog*>(QApplication::activeModalWidget())) {
            ++enhance;
            d->reject();
        }
    });
    closer.start(20);
    form->showProcessingChoice();
    // Waits for all three conditions, so the steps below start with the enhancement dialog closed
    // and no choice still pending.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return enhance == 1 && !timer->isActive() && !QApplication::activeModalWidget(); }));
    closer.stop();
    EXPECT_EQ(enhance, 1);
    EXPECT_EQ(form->mode(), vx::app::Mode::Effects);

    // "Zavřít" makes no choice: the timer is not started, so nothing can change the mode later.
    whenModal<ProcessingChoiceDialog>([](ProcessingChoiceDialog* d) {
        // Cell 5 stands for a mode other than Effects, so a choice carried out by mistake would
        // show in the mode check below.
        d->findChild<ThumbGrid*>("Grid")->setSelectedIndex(5);
        d->findChild<QPushButton*>("sButton2")->click();
    });
    form->showProcessingChoice();
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(form->mode(), vx::app::Mode::Effects);
}

TEST_F(DialogsTest, ProcessingChoiceCellsChooseTheirModes) {
    writeFuncPictures(home);
    // Built without a parent or main window: the pictures in the program folder are enough to fill
    // its grid.
    ProcessingChoiceDialog d(QColor(Qt::black), nullptr);
    auto* grid = control<ThumbGrid>(&d, "Grid");
    ASSERT_NE(grid, nullptr);
    const auto captions = vx::app::choiceCaptions();
    ASSERT_EQ(captions.size(), 12u);
    ASSERT_EQ(grid->count(), 12);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(grid->caption(i), QString::fromUtf8(captions[size_t(i)])) << i;
    EXPECT_EQ(d.selectedCell(), 0);  // the first cell starts selected

    // The cell the dialog reports is the one the main window looks up; -1 is no mode.
    const int expected[12] = {1, -1, 2, 4, 5, 3, 9, 7, 8, 6, 10, 11};
    // Turns the optional mode into a number that can be compared with the table, with -1 for no
    // mode. Cell 1, automatic enhancement, gives -1 because it opens a dialog instead of changing
    // the mode; cell 5 gives 3.
    auto modeOf = [&] {
        const auto m = vx::app::modeForChoiceCell(d.selectedCell());
        return m ? static_cast<int>(*m) : -1;
    };
    for (int i = 0; i < 12; ++i) {
        grid->setSelectedIndex(i);
        EXPECT_EQ(d.selectedCell(), i);
        EXPECT_EQ(modeOf(), expected[i]) << i;
    }
    // Clearing the selection must come through as -1 and look up no mode, rather than fall back to
    // the first cell.
    grid->setSelectedIndex(-1);
    EXPECT_EQ(d.selectedCell(), -1);
    EXPECT_EQ(modeOf(), -1);
}

TEST_F(DialogsTest, ProcessingChoiceWithoutFuncPicturesSelectsNothing) {
    // The scratch folder is fresh and has no Func folder here, so the captions alone must not
    // create cells.
    ProcessingChoiceDialog d(QColor(Qt::black), nullptr);
    EXPECT_EQ(control<ThumbGrid>(&d, "Grid")->count(), 0);
    EXPECT_EQ(d.selectedCell(), -1);
}

TEST_F(DialogsTest, FullScreenPreviewShowsThePictureOnItsBackgroundAndLetsItGo) {
    vx::ui::FullScreenPreview preview(nullptr);
    auto* view = control<vx::ui::FitImageView>(&preview, "FSI");
    auto* close = control<QAction>(&preview, "N1");
    ASSERT_TRUE(view && close);
    preview.setBackground(QColor(12, 34, 56));
    EXPECT_EQ(view->background(), QColor(12, 34, 56));

    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(QColor(200, 10, 10));
    QSize shownSize;
    // The size is taken while the preview is open, because the view no longer holds the picture
    // once showPicture() has returned.
    whenModal<vx::ui::FullScreenPreview>([&](vx::ui::FullScreenPreview*) {
        shownSize = view->picture().size();
        close->trigger();  // "Zavřít"
    });
    preview.showPicture(picture);
    EXPECT_EQ(shownSize, QSize(30, 20));
    // Closing through the action ends the dialog as rejected, not accepted.
    EXPECT_EQ(preview.result(), QDialog::Rejected);
    EXPECT_TRUE(view->picture().isNull()) << "the copy is released when the preview closes";
}

TEST_F(DialogsTest, AboutDialogNamesTheProgramAndClosesWithAno) {
    vx::ui::AboutDialog about(nullptr);
    auto* name = control<QLabel>(&about, "ProductName");
    auto* ok = control<QPushButton>(&about, "OKButton");
    // The icon and the comments label are only checked for being there; their content is left
    // open.
    ASSERT_TRUE(name && ok && control<QLabel>(&about, "Icon") && control<QLabel>(&about, "Comments"));
    EXPECT_EQ(name->text(), "Vexlane");
    EXPECT_EQ(ok->text(), "ANO");
    // show() does not block as a modal call would, so the button can be clicked directly without a
    // queued callback.
    about.show();
    ok->click();
    EXPECT_EQ(about.result(), QDialog::Accepted);
    EXPECT_FALSE(about.isVisible());
}
