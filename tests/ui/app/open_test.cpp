/*
 * Checks the ways a picture gets into the main window, through the dialog, the recent grid, a
 * drop, a startup file or a direct call, and what the window shows afterwards. Several tests first
 * spoil the document with dirty() and then use expectFreshlyOpened() to prove that an opening
 * wiped that state, or check that a cancelled or failed opening left it alone. The later tests
 * cover reloading the source, the fit rule and the zoom limit. Some work finishes after the
 * triggering call, such as thumbnails, drops and the startup file, so those tests wait on a
 * condition before they check.
 */
#include <QDir>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QUrl>
#include <fstream>

#include "app_fixture.h"
#include "ui/widgets/image_view.h"
#include "ui/widgets/thumb_grid.h"

using vx::ui::ImageView;
using vx::ui::ThumbGrid;

using OpenTest = vx::test::AppFixture;

namespace {

// Gives the document a pending state to be reset by an opening: an undo step, a changed picture,
// the template flag and an extra layer.
void dirty(vx::document::Document& d) {
    d.beginUndoable("Undo Effects");
    // The fill is not committed to the base copy, so after this call the base and the working
    // image differ. That gives the comparison of the two in expectFreshlyOpened() something to
    // catch.
    d.workingImage().fill(vx::rgb(1, 2, 3));
    d.notifyImageChanged();
    d.setTemplateFlag(true);
    d.layers().add(vx::document::Layer(vx::Image::filled(4, 4, vx::rgb(9, 9, 9))));
}

// Checks the document and the window together after a successful opening. The path must be the
// exact text used to open the file, since it is compared as a string with both the status panel
// and the source path. The colour is read from one pixel, which is enough because the test
// pictures are filled with a single colour.
void expectFreshlyOpened(vx::ui::MainWindow& f, const QString& path, vx::Bgr colour) {
    const auto& d = f.document();
    EXPECT_EQ(d.layers().count(), 1);
    EXPECT_EQ(d.workingImage().at(0, 0), colour);
    EXPECT_TRUE(d.baseCopy().sameAs(d.workingImage()));
    EXPECT_FALSE(d.modified());
    EXPECT_FALSE(d.templateFlag());
    EXPECT_EQ(d.historyState(), vx::document::HistoryState::Empty);
    EXPECT_FALSE(f.findChild<QAction*>("MUndo")->isEnabled());
    EXPECT_FALSE(f.findChild<QPushButton*>("UndoBT")->isEnabled());
    EXPECT_FALSE(f.findChild<QPushButton*>("RedoBT")->isEnabled());
    EXPECT_EQ(f.mode(), vx::app::Mode::Edit);
    // isHidden() looks at the widget's own state, so the check does not depend on whether its
    // parents are on screen.
    EXPECT_FALSE(f.findChild<QGroupBox*>("MainModa")->isHidden());
    EXPECT_FALSE(f.findChild<QFrame*>("ViewPana")->isHidden());
    EXPECT_EQ(f.findChild<QLabel*>("StatusPanel0")->text(), path);
    EXPECT_EQ(QString::fromStdString(d.sourcePath()), path);
}

}  // namespace

TEST_F(OpenTest, DialogOpeningResetsEverything) {
    makeForm();
    openAnswer = picture("a.png", 30, 20, vx::rgb(10, 20, 30));
    form->findChild<QAction*>("MOpen")->trigger();
    dirty(form->document());
    // Makes sure there is something to reset; without it the disabled button checked after the
    // second opening would prove nothing.
    ASSERT_TRUE(form->findChild<QPushButton*>("UndoBT")->isEnabled());
    openAnswer = picture("b.png", 40, 30, vx::rgb(50, 60, 70));
    form->files().openWithDialog();
    EXPECT_EQ(openTitles.last(), "Выбрать фотографию");
    expectFreshlyOpened(*form, openAnswer, vx::rgb(50, 60, 70));
    ASSERT_EQ(form->recentList().size(), 2);
    // The newest opening goes to the front of the list, so b.png stands at 0 and a.png at 1.
    EXPECT_EQ(QString::fromStdString(form->recentList().at(0)), openAnswer);
    EXPECT_EQ(form->findChild<QLabel*>("StatusPanel1")->text(), "40 x 30");
}

TEST_F(OpenTest, FileTypeListStartsWithAllPicturesThenAllFiles) {
    makeForm();
    form->files().openWithDialog();  // cancelled
    ASSERT_GE(openFiltersSeen.size(), 4);
    EXPECT_TRUE(openFiltersSeen[0].contains("*.jpg"));
    EXPECT_TRUE(openFiltersSeen[0].contains("*.png"));
    EXPECT_TRUE(openFiltersSeen[1].endsWith("(*)"));
    EXPECT_TRUE(openFiltersSeen[2].startsWith("TIFF"));
    // A list search with a regular expression needs the whole entry to match, hence the trailing
    // ".*" in both patterns.
    const int jpeg = openFiltersSeen.indexOf(QRegularExpression("^JPEG \\(.*"));
    const int png = openFiltersSeen.indexOf(QRegularExpression("^PNG .*"));
    EXPECT_LT(jpeg, png);  // the readers' order
}

TEST_F(OpenTest, CancelledDialogChangesNothing) {
    makeForm();
    openAnswer = picture("a.png", 30, 20);
    form->files().openWithDialog();
    dirty(form->document());
    // An empty answer means that the user cancelled the dialog.
    openAnswer.clear();
    form->files().openWithDialog();
    // The two layers are the opened picture and the extra one added by dirty(); an opening would
    // have brought the count back to one.
    EXPECT_EQ(form->document().layers().count(), 2);
    EXPECT_TRUE(form->document().modified());
    EXPECT_TRUE(form->document().canUndo());
}

TEST_F(OpenTest, UnreadableFileShowsTheErrorAndLeavesTheDocument) {
    makeForm();
    openAnswer = picture("a.png", 30, 20, vx::rgb(10, 20, 30));
    form->files().openWithDialog();
    dirty(form->document());
    const std::string bad = home + "/broken.png";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the file is opened. The extension promises a PNG, but the content cannot be read as one.
    std::ofstream(bad) << "not a png";
    openAnswer = QString::fromStdString(bad);
    form->files().openWithDialog();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("broken.png"));
    const auto& d = form->document();
    EXPECT_EQ(d.workingImage().at(0, 0), vx::rgb(1, 2, 3));  // not replaced by a background fill
    EXPECT_TRUE(d.modified());
    EXPECT_TRUE(d.canUndo());
    EXPECT_EQ(form->recentList().size(), 1);  // the path did not enter the list
    EXPECT_FALSE(form->recentList().contains(bad));
}

TEST_F(OpenTest, GridOpeningUsesTheSelectedCellAndKeepsTheList) {
    const QString a = picture("a.png", 30, 20, vx::rgb(10, 20, 30));
    const QString b = picture("b.png", 30, 20, vx::rgb(40, 50, 60));
    // The list file must exist before makeForm(), because the grid is expected to be filled as
    // soon as the window is made. It holds one path per line, in the order of the cells.
    std::ofstream(home + "/Recent.lst") << a.toStdString() << "\r\n" << b.toStdString() << "\r\n";
    makeForm();
    auto* grid = form->findChild<ThumbGrid*>("RecentPhoto");
    ASSERT_EQ(grid->count(), 2);
    EXPECT_EQ(grid->selectedIndex(), 1);  // the last cell after a rebuild
    EXPECT_TRUE(form->findChild<QPushButton*>("OpenSelected")->isEnabled());
    form->findChild<QPushButton*>("OpenSelected")->click();
    expectFreshlyOpened(*form, b, vx::rgb(40, 50, 60));
    // Spoils the document again, so the second opening from the grid has to do its own reset and
    // cannot pass on the result of the first.
    dirty(form->document());
    grid->setSelectedIndex(0);
    form->openSelectedRecent();
    expectFreshlyOpened(*form, a, vx::rgb(10, 20, 30));
    // The list did not change order, although b was opened last.
    EXPECT_EQ(QString::fromStdString(form->recentList().at(0)), a);
    EXPECT_EQ(QString::fromStdString(form->recentList().at(1)), b);
}

TEST_F(OpenTest, RecentThumbnailsArriveInTheBackgroundAndHugePicturesAreSkipped) {
    const QString a = picture("a.png", 30, 20, vx::rgb(10, 20, 30));
    // A PNG header declaring 100000 x 100000 pixels and nothing more.
    const std::string huge = home + "/huge.png";
    {
        // Binary mode keeps the line feeds in the signature unchanged, and the inner block closes
        // the stream before the window reads the file.
        std::ofstream f(huge, std::ios::binary);
        const unsigned char bytes[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                       0, 1, 0x86, 0xA0, 0, 1, 0x86, 0xA0, 8, 2, 0, 0, 0, 0, 0, 0, 0};
        // The length is passed explicitly because the data contains zero bytes, which would end it
        // early if it were written as a string.
        f.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
    std::ofstream(home + "/Recent.lst") << huge << "\r\n" << a.toStdString() << "\r\n";
    makeForm();
    auto* grid = form->findChild<ThumbGrid*>("RecentPhoto");
    ASSERT_EQ(grid->count(), 2);
    EXPECT_EQ(grid->path(0), QString::fromStdString(huge));
    EXPECT_EQ(grid->path(1), a);
    using Thumbnail = ThumbGrid::Thumbnail;
    // Both cells exist at once, but their thumbnails arrive later, so the test waits until neither
    // is pending. A picture that is too large also leaves the pending state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->thumbnail(0) != Thumbnail::Pending && grid->thumbnail(1) != Thumbnail::Pending; }));
    EXPECT_EQ(grid->thumbnail(0), Thumbnail::TooLarge);
    EXPECT_EQ(grid->thumbnail(1), Thumbnail::Shown);
    // The pixel comes from the cell's image, so this shows that the real picture was loaded and
    // not just marked as shown.
    EXPECT_EQ(QColor(grid->cellImage(1).pixel(0, 0)), QColor(10, 20, 30));
}

TEST_F(OpenTest, EmptyRecentListDisablesTheGridButton) {
    makeForm();
    EXPECT_EQ(form->findChild<ThumbGrid*>("RecentPhoto")->count(), 0);
    EXPECT_FALSE(form->findChild<QPushButton*>("OpenSelected")->isEnabled());
}

TEST_F(OpenTest, DroppedFileOpensLikeTheDialog) {
    makeForm();
    const QString p = picture("drop.png", 30, 20, vx::rgb(7, 8, 9));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(p)});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // The enter event comes first, as in a real drag, and must be accepted: a widget that refuses
    // it would not be offered the drop.
    QApplication::sendEvent(form.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &drop);
    // The drop opens the file once the event has finished.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->document().sourcePath() == p.toStdString(); }));
    expectFreshlyOpened(*form, p, vx::rgb(7, 8, 9));
    EXPECT_TRUE(form->recentList().contains(p.toStdString()));
}

TEST_F(OpenTest, CommandLineFileOpensOnceTheWindowShows) {
    const QString p = picture("cmd.png", 30, 20, vx::rgb(3, 4, 5));
    makeForm(false);
    form->setStartupFile(p);
    // The opening happens from the event loop, so the test waits for both the visible window and a
    // source path before it looks at the result.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->isVisible() && !form->document().sourcePath().empty(); }));
    expectFreshlyOpened(*form, p, vx::rgb(3, 4, 5));
}

TEST_F(OpenTest, RestoreSourceReloadsTheOpenedFile) {
    makeForm();
    openAnswer = picture("a.png", 30, 20, vx::rgb(10, 20, 30));
    form->files().openWithDialog();
    // Changes the picture without opening an undo step, so the step found below can only come from
    // the restore command.
    form->document().workingImage().fill(vx::rgb(0, 0, 0));
    form->document().notifyImageChanged();
    form->findChild<QAction*>("MRestore")->trigger();
    EXPECT_EQ(form->document().workingImage().at(0, 0), vx::rgb(10, 20, 30));
    EXPECT_EQ(form->findChild<QAction*>("MUndo")->text(), "Undo Restore Source");
    EXPECT_TRUE(form->findChild<QAction*>("MUndo")->isEnabled());
    // The file is gone: the error is shown and the picture stays.
    std::remove(openAnswer.toStdString().c_str());
    form->document().workingImage().fill(vx::rgb(0, 0, 0));
    // The restore must fail without touching the picture. The black fill just above differs from
    // the file's colour, so any reload or replacement would be seen.
    form->restoreSource();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(form->document().workingImage().at(0, 0), vx::rgb(0, 0, 0));
}

// ---- the fit rule and the zoom controls ----------------------------------------------------

namespace {
// Make the main view's client area exactly w x h.
bool sizeView(vx::ui::MainWindow& f, int w, int h) {
    auto* v = f.findChild<ImageView*>("Imaga");
    // The layout settles in steps: resize by the difference until the client area is w x h.
    return QTest::qWaitFor([&] {
        const QSize now = v->clientSize();
        if (now == QSize(w, h)) return true;
        // With a client area of 780 x 570 and a target of 800 x 600 the window grows by 20 x 30.
        // The layout may answer with another size, so the next poll measures again, and the wait
        // gives up after two seconds.
        f.resize(f.size() + QSize(w - now.width(), h - now.height()));
        return false;
    }, 2000);
}
}  // namespace

TEST_F(OpenTest, FitRuleNumbers) {
    makeForm();
    openAnswer = picture("small.png", 10, 10);
    form->files().openWithDialog();  // shows the view panel, so the view has its final height
    ASSERT_TRUE(sizeView(*form, 800, 600));
    auto* view = form->findChild<ImageView*>("Imaga");
    // The expected zooms below hold only for this client size, so the test stops here if it was
    // not reached.
    ASSERT_EQ(view->clientSize(), QSize(800, 600));
    struct Case { const char* name; int w, h; int zoom; };
    const Case cases[] = {
        {"fits.bmp", 400, 300, 100},    // never enlarged
        {"exact.bmp", 800, 600, 100},
        {"large.bmp", 4000, 3000, 19},  // F = 20, one point below
    };
    // For 4000 x 3000 in 800 x 600 both sides give 20 percent, and one point less is 19. The 800 x
    // 600 picture fits exactly and stays at 100, so the point is taken off only when the picture
    // has to shrink.
    for (const Case& c : cases) {
        openAnswer = picture(c.name, c.w, c.h);
        form->files().openWithDialog();
        EXPECT_DOUBLE_EQ(view->zoom(), c.zoom) << c.name;
        EXPECT_EQ(form->findChild<QSlider*>("ISC")->value(), c.zoom) << c.name;
        EXPECT_EQ(form->findChild<QLabel*>("StatusPanel2")->text(), QString("Scale: %1%").arg(c.zoom)) << c.name;
    }
    form->findChild<QAction*>("MZoom100")->trigger();
    EXPECT_DOUBLE_EQ(view->zoom(), 100);
    form->findChild<QPushButton*>("FitBT")->click();
    // The last picture opened is the large one, so fitting again must return from 100 to the 19
    // found on opening.
    EXPECT_DOUBLE_EQ(view->zoom(), 19);
    // The other direction: here the slider is moved, and the view and the status text have to
    // follow.
    form->findChild<QSlider*>("ISC")->setValue(250);
    EXPECT_DOUBLE_EQ(view->zoom(), 250);
    EXPECT_EQ(form->findChild<QLabel*>("StatusPanel2")->text(), "Scale: 250%");
}

TEST_F(OpenTest, WheelZoomPastTheTopIsPulledBackTo800) {
    makeForm();
    openAnswer = picture("a.png", 30, 20);
    form->files().openWithDialog();
    auto* view = form->findChild<ImageView*>("Imaga");
    // Starts just below the limit, so that a single wheel notch would go past 800.
    form->findChild<QSlider*>("ISC")->setValue(790);
    const QPointF pos = view->viewport()->rect().center();
    QWheelEvent e(pos, view->viewport()->mapToGlobal(pos), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &e);
    EXPECT_DOUBLE_EQ(view->zoom(), 800);
    EXPECT_EQ(form->findChild<QSlider*>("ISC")->value(), 800);
    // A slider set to the value it already has sends no change signal, so the view must be pulled
    // back to 800 even without one.
    QApplication::sendEvent(view->viewport(), &e);  // the slider already sits at 800
    EXPECT_DOUBLE_EQ(view->zoom(), 800);
}

TEST_F(OpenTest, ReopeningAListedFileKeepsTheListOrder) {
    makeForm();
    const QString a = picture("a.png", 30, 20), b = picture("b.png", 30, 20);
    // The list goes from a to b, a with the second opening. The third opens a again, which is
    // already listed, so the order stays b, a.
    for (const QString& p : {a, b, a}) {
        openAnswer = p;
        form->files().openWithDialog();
    }
    ASSERT_EQ(form->recentList().size(), 2);
    EXPECT_EQ(QString::fromStdString(form->recentList().at(0)), b);
    EXPECT_EQ(QString::fromStdString(form->recentList().at(1)), a);
}

TEST_F(OpenTest, RestoreSourceBeforeAnyOpeningOnlyRecordsTheStep) {
    makeForm();
    form->restoreSource();
    EXPECT_TRUE(errors.isEmpty());
    // Before any opening the document holds a picture one pixel wide, and with no source path the
    // restore leaves it and reports no error.
    EXPECT_EQ(form->document().workingImage().width(), 1);
    EXPECT_TRUE(form->findChild<QAction*>("MUndo")->isEnabled());
    EXPECT_EQ(form->findChild<QAction*>("MUndo")->text(), "Undo Restore Source");
}

TEST_F(OpenTest, ARelativeNameOpensAsGivenAndTheRecentListKeepsItAbsolute) {
    makeForm();
    picture("relative.png", 30, 20, vx::rgb(1, 2, 3));
    // The current directory belongs to the whole process, so it is saved here and put back before
    // the first ASSERT, which could otherwise leave the test early with the directory still
    // changed.
    const QString before = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(home));
    const bool ok = form->files().openFile("relative.png");
    QDir::setCurrent(before);
    ASSERT_TRUE(ok);
    EXPECT_EQ(form->findChild<QLabel*>("StatusPanel0")->text(), "relative.png");
    ASSERT_FALSE(form->recentList().paths().empty());
    // The absolute form is needed because a relative name would point elsewhere once the current
    // directory changes. The status panel still shows the name as it was given.
    EXPECT_EQ(form->recentList().paths().front(), QDir(QString::fromStdString(home)).absoluteFilePath("relative.png").toStdString());
}
