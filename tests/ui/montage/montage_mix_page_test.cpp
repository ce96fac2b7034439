// The page "Míchat" driven by object name on a document beside the main view.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/base/paths.h"
#include "core/document/picture_io.h"
#include "core/montage/blend_montage.h"
#include "support/qt_env.h"
#include "support/test_support.h"
#include "ui/montage/mix_picture_dialog.h"
#include "ui/montage/montage_mix_page.h"
#include "ui/widgets/image_view.h"
#include "ui/widgets/prompts.h"
#include "ui/widgets/thumb_grid.h"

namespace vx::ui::test {
namespace {

namespace fs = std::filesystem;
namespace montage = vx::montage;

// GoogleTest takes ownership of the environment and runs its set-up before the first test. The
// pointer is kept only so that the registration can happen during static initialisation.
auto* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new vx::test::QtEnvironment);

// Forwards the document's requests to the view, as the main window does.
struct ViewForwarder : vx::document::DocumentObserver {
    // Borrowed, not owned. The fixture declares its view before the forwarder, so the view
    // outlives this pointer.
    ImageView* view;
    explicit ViewForwarder(ImageView* v) : view(v) {}
    void imageChanged() override { view->imageChanged(); }
    void layersChanged() override { view->imageChanged(); }
    void requestRepaint() override { view->imageChanged(); }
    // The cancel test reads the mode from the view afterwards, so a scroll request from the
    // document has to reach it.
    void requestScrollOnlyMouse() override { view->setMouseMode(ImageView::MouseMode::Scroll); }
};

// Counts the calls and ignores the row numbers, so a test can check that rows were reported and
// that the end came exactly once.
struct RecordingProgress : vx::effects::Progress {
    int reports = 0, finishedCalls = 0;
    void rows(int, int) override { ++reports; }
    void finished() override { ++finishedCalls; }
};

// Each test runs against its own scratch program directory and a 60 x 40 noise photo that is both
// the working image and the committed base. The page is not built here: a test first puts its
// pictures into Data/Mix and then calls makePage(). Clicks then act on the real document, and
// results are compared with expected().
class MontagePage : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the directory name, so no test finds pictures left by
        // another.
        home = vx::test::scratchDir(std::string("ui_montage_") +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Paths such as programPath("Data/Mix/7.jpg") resolve against this directory, so it is set
        // before any page exists.
        vx::setProgramDir(home);
        fs::create_directories(home + "/Area");
        fs::create_directories(home + "/Data/Mix");
        writeAs(home + "/Area/Center.jpg", vx::test::noiseImage(16, 12, 4));
        resetPrompts();
        // Messages are collected in a list instead of opening a box that would wait for a user.
        prompts().information = [this](QWidget*, const QString& text) { informations << text; };
        photo = vx::test::noiseImage(60, 40, 1);
        doc.setWorkingImage(photo);
        // Makes the photo the base copy, which is what cancelling is expected to bring back.
        doc.commitToBase();
        view.setLayers(&doc.layers());
        view.resize(500, 400);
        // Attached after the photo is in place, so the view is set up before the first forwarded
        // change.
        doc.addObserver(&forwarder);
    }
    void TearDown() override {
        // The page was given the view and the document, so it goes first. The forwarder and the
        // layer pointer are detached next, while both ends still exist.
        page.reset();
        doc.removeObserver(&forwarder);
        view.setLayers(nullptr);
        resetPrompts();
        // The program directory and the prompts are global state and would otherwise carry over
        // into the next test.
        vx::setProgramDir("");
    }
    // PNG bytes under any name: pictures are read by their content.
    static void writeAs(const std::string& path, const vx::Image& img) {
        // The picture is first written as "Center.jpg.png", for example, and then renamed to
        // "Center.jpg".
        vx::document::writeImage(path + ".png", img);
        fs::rename(path + ".png", path);
    }
    void mixPictures(int count) {
        // Size and noise seed both depend on the number: picture 8 is 28 x 23 with seed 108.
        // Blending the wrong picture therefore changes the result and fails the comparison.
        for (int i = 1; i <= count; ++i) writeAs(mix(i), vx::test::noiseImage(20 + i, 15 + i, uint64_t(100 + i)));
    }
    std::string mix(int i) const { return home + "/Data/Mix/" + std::to_string(i) + ".jpg"; }
    // Call it after the files are in place. Calling it again after page.reset() gives a page that
    // has seen the changed folder.
    void makePage() {
        page = std::make_unique<MontageMixPage>(&view, doc);
        QObject::connect(page.get(), &MontageMixPage::message, [this](const QString& t) { messages << t; });
        page->show();
    }
    template <class W> W* child(const char* name) {
        // EXPECT is used because ASSERT cannot leave a function that returns a value. The failure
        // names the widget that was not found.
        W* w = page->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Computes the reference straight from the stored photo, not from the document's working
    // image. A montage stacked on an earlier result therefore cannot match it.
    vx::Image expected(const std::string& picture, const montage::MontageSettings& s) const {
        const vx::Image oval = vx::document::readImage(home + "/Area/Center.jpg");
        return montage::blendMontage(photo, vx::document::readImage(picture), &oval, s);
    }

    std::string home;
    vx::Image photo;
    // Members are destroyed in reverse order: page, forwarder and view all go before the document
    // they refer to.
    vx::document::Document doc;
    ImageView view;
    ViewForwarder forwarder{&view};
    std::unique_ptr<MontageMixPage> page;
    QStringList informations, messages;
};

TEST_F(MontagePage, ControlsCarryTheirNamesRangesAndDefaults) {
    mixPictures(9);
    makePage();
    auto* mode = child<QComboBox>("MixMethod");
    ASSERT_EQ(mode->count(), 6);
    EXPECT_EQ(mode->currentIndex(), 0);
    EXPECT_EQ(mode->itemText(0), QString::fromUtf8("Nalepování povrchu"));
    EXPECT_EQ(mode->itemText(3), QString::fromUtf8("Měké světlo"));
    EXPECT_EQ(mode->itemText(5), QString::fromUtf8("Světlé splývání"));
    auto* strength = child<QSlider>("MixOp");
    EXPECT_EQ(strength->minimum(), 30);
    EXPECT_EQ(strength->maximum(), 200);
    EXPECT_EQ(strength->tickInterval(), 10);
    EXPECT_EQ(strength->value(), 100);
    auto* margin = child<QSlider>("MixPole");
    EXPECT_EQ(margin->minimum(), 0);
    EXPECT_EQ(margin->maximum(), 15);
    EXPECT_EQ(margin->value(), 3);
    EXPECT_TRUE(child<QCheckBox>("MixBlur")->isChecked());
    EXPECT_EQ(child<QCheckBox>("MixBlur")->text(), QString::fromUtf8("Rozmazat okraje"));
    EXPECT_TRUE(child<QCheckBox>("MixLa")->isChecked());
    EXPECT_EQ(child<QCheckBox>("MixLa")->text(), QString::fromUtf8("Světlé okraje"));
    EXPECT_TRUE(child<QRadioButton>("MixReady")->isChecked());
    EXPECT_EQ(child<QRadioButton>("MixReady")->text(), QString::fromUtf8("Připraven"));
    EXPECT_FALSE(child<QRadioButton>("MixFile")->isChecked());
    EXPECT_EQ(child<QRadioButton>("MixFile")->text(), QString::fromUtf8("Ze souboru"));
    EXPECT_EQ(child<QPushButton>("MixChoose")->text(), QString::fromUtf8("Zvolte obrázek pro montáže"));
    EXPECT_EQ(child<QLineEdit>("MixEdit")->maxLength(), 255);
    EXPECT_EQ(child<QPushButton>("sButton6")->text(), QStringLiteral("ANO"));
    EXPECT_EQ(child<QPushButton>("sButton19")->text(), QString::fromUtf8("Zrušit"));
    // These captions are looked up by text, not by object name. Labels and group titles go into
    // one list, so it does not matter which kind of widget carries a caption.
    QStringList shown;
    for (const QLabel* l : page->findChildren<QLabel*>()) shown << l->text();
    for (const QGroupBox* g : page->findChildren<QGroupBox*>()) shown << g->title();
    for (const char* t : {"Nastavení fotomontáže", "Obrázek pro montáže", "Režim míchání", "Průhlednost", "Okraje"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(t))) << t;
}

// No pictures are put into Data/Mix here, since enabling depends on the radio buttons alone. Both
// directions are checked, because going back to "MixReady" must also lock the edit again.
TEST_F(MontagePage, ChooserOrFileEditIsEnabledByTheSourceRadio) {
    makePage();
    auto* choose = child<QPushButton>("MixChoose");
    auto* edit = child<QLineEdit>("MixEdit");
    auto* browse = child<QToolButton>("MixEditBrowse");
    EXPECT_TRUE(choose->isEnabled());
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(browse->isEnabled());
    child<QRadioButton>("MixFile")->click();
    EXPECT_FALSE(choose->isEnabled());
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(browse->isEnabled());
    child<QRadioButton>("MixReady")->click();
    EXPECT_TRUE(choose->isEnabled());
    EXPECT_FALSE(edit->isEnabled());
}

// The two runs differ in mode (2, then 4) and margin (3, then 10). The expected image uses only
// the second settings on the untouched photo, so any trace of the first run shows up.
TEST_F(MontagePage, AnoTwiceReplacesTheFirstResultInsteadOfStackingOnIt) {
    mixPictures(9);
    makePage();
    child<QComboBox>("MixMethod")->setCurrentIndex(2);
    QTest::mouseClick(child<QPushButton>("sButton6"), Qt::LeftButton);
    // Without a visible first result, the comparison below would prove nothing about replacing it.
    ASSERT_FALSE(doc.workingImage().sameAs(photo));
    child<QComboBox>("MixMethod")->setCurrentIndex(4);
    child<QSlider>("MixPole")->setValue(10);
    QTest::mouseClick(child<QPushButton>("sButton6"), Qt::LeftButton);
    // Fields not set here keep the defaults of MontageSettings, so this also checks that the
    // page's untouched controls agree with them.
    montage::MontageSettings s;
    s.mode = 4;
    s.marginPercent = 10;
    // The chooser's cell 7 is the eighth picture.
    EXPECT_TRUE(vx::test::sameImage(expected(mix(8), s), doc.workingImage(), "ui_montage_twice"));
    // The undo copy is still the photo from before the first run, so one undo goes back past both
    // montages.
    EXPECT_TRUE(doc.undoCopy().sameAs(photo));
    EXPECT_EQ(doc.history().undoCaption, "Undo Montage");
    EXPECT_TRUE(informations.isEmpty());
}

TEST_F(MontagePage, MissingFileShowsTheMessageAndKeepsThePhoto) {
    mixPictures(9);
    makePage();
    child<QRadioButton>("MixFile")->click();
    child<QLineEdit>("MixEdit")->setText(QString::fromStdString(home + "/nowhere.jpg"));
    QTest::mouseClick(child<QPushButton>("sButton6"), Qt::LeftButton);
    // ASSERT, because the next line reads element 0.
    ASSERT_EQ(informations.size(), 1);
    EXPECT_EQ(informations[0], QString::fromUtf8("Пожалуйста, выберите изображение для монтажа."));
    EXPECT_TRUE(doc.workingImage().sameAs(photo));
    // An empty edit is no file either.
    child<QLineEdit>("MixEdit")->clear();
    QTest::mouseClick(child<QPushButton>("sButton6"), Qt::LeftButton);
    // The count goes from 1 to 2: the second attempt is refused with a message of its own.
    EXPECT_EQ(informations.size(), 2);
}

TEST_F(MontagePage, FileNamedInTheEditIsTheMontagePicture) {
    mixPictures(9);
    const std::string own = home + "/own.png";
    vx::document::writeImage(own, vx::test::noiseImage(70, 30, 55));
    QStringList filtersSeen;
    // Stands in for the file dialog: it records the filters and returns the prepared path at once.
    // It is installed before the browse button is clicked.
    prompts().openPicture = [&](QWidget*, const QString&, const QString&, const QStringList& filters, QString*) {
        filtersSeen = filters;
        return QString::fromStdString(own);
    };
    makePage();
    child<QRadioButton>("MixFile")->click();
    QTest::mouseClick(child<QToolButton>("MixEditBrowse"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>("MixEdit")->text(), QString::fromStdString(own));
    ASSERT_EQ(filtersSeen.size(), 1);
    EXPECT_EQ(filtersSeen[0], QString::fromUtf8("Obrazové soubory (*.jpeg *.jpg *.bmp *.png *.tif)"));
    child<QCheckBox>("MixLa")->setChecked(false);
    QTest::mouseClick(child<QPushButton>("sButton6"), Qt::LeftButton);
    montage::MontageSettings s;
    // These two fields mirror the controls changed above: "MixLa" switched off and the source
    // radio set to "MixFile".
    s.lightSurround = false;
    s.readyPicture = false;
    EXPECT_TRUE(vx::test::sameImage(expected(own, s), doc.workingImage(), "ui_montage_file"));
}

TEST_F(MontagePage, ChooserSelectsTheEighthCellOrNoneAndFallsBackToSevenJpg) {
    mixPictures(9);
    makePage();
    ThumbGrid* grid = page->chooser()->findChild<ThumbGrid*>(QStringLiteral("MV1"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(page->chooser()->windowTitle(), QString::fromUtf8("Vybrat obrázek"));
    EXPECT_EQ(grid->cellSize(), QSize(90, 80));
    ASSERT_EQ(grid->count(), 9);
    // Indices start at 0, so cell 7 is 8.jpg, the file montagePicture() has to name below.
    EXPECT_EQ(grid->selectedIndex(), 7);
    for (int i = 0; i < grid->count(); ++i) EXPECT_TRUE(grid->caption(i).isEmpty());
    EXPECT_EQ(page->montagePicture(), QString::fromStdString(mix(8)));

    // The old page and its chooser are destroyed before the files go, so the new chooser is filled
    // from the seven that remain.
    page.reset();
    fs::remove(mix(9));
    fs::remove(mix(8));
    makePage();
    // Seven pictures give cells 0 to 6, so there is no cell 7 to preselect. With no selection the
    // page falls back to Data/Mix/7.jpg, and the montage must really use it.
    EXPECT_EQ(page->chooser()->grid()->selectedIndex(), -1);
    EXPECT_EQ(page->montagePicture(), QString::fromStdString(vx::programPath("Data/Mix/7.jpg")));
    QTest::mouseClick(child<QPushButton>("sButton6"), Qt::LeftButton);
    EXPECT_TRUE(vx::test::sameImage(expected(mix(7), {}), doc.workingImage(), "ui_montage_fallback"));
}

TEST_F(MontagePage, ChooserAnoRunsTheMontageAtOnceAndClosingDoesNot) {
    mixPictures(9);
    makePage();
    MixPictureDialog* chooser = page->chooser();
    // Closed without "ANO": nothing happens.
    QTimer::singleShot(0, chooser, [chooser] { chooser->reject(); });
    QTest::mouseClick(child<QPushButton>("MixChoose"), Qt::LeftButton);
    EXPECT_TRUE(doc.workingImage().sameAs(photo));
    // Cell 2 picked, then "ANO".
    QTimer::singleShot(0, chooser, [chooser] {
        // Cell 2 is the third picture, hence mix(3) in the comparison.
        chooser->grid()->setSelectedIndex(2);
        QTest::mouseClick(chooser->findChild<QPushButton*>(QStringLiteral("OkButton")), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>("MixChoose"), Qt::LeftButton);
    // The page's own "sButton6" is never clicked in this test, so the result can only come from
    // the chooser's button.
    EXPECT_TRUE(vx::test::sameImage(expected(mix(3), {}), doc.workingImage(), "ui_montage_chooser"));
}

TEST_F(MontagePage, ReliefRowsReachTheProgressBar) {
    mixPictures(9);
    makePage();
    RecordingProgress progress;
    page->setProgress(&progress);
    QTest::mouseClick(child<QPushButton>("sButton6"), Qt::LeftButton);
    // The number of reports is left open, but the end must be announced exactly once.
    EXPECT_GT(progress.reports, 0);
    EXPECT_EQ(progress.finishedCalls, 1);
}

// Picture 8 is the preselected one. Its content is replaced by plain text, so the file exists but
// cannot be decoded. That failure has to arrive through the message signal, not through the
// information prompt used for a missing file.
TEST_F(MontagePage, UnreadablePictureGoesToTheStatusBar) {
    mixPictures(9);
    { std::ofstream(mix(8), std::ios::trunc) << "no picture"; }
    makePage();
    QTest::mouseClick(child<QPushButton>("sButton6"), Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("8.jpg"))) << messages[0].toStdString();
    EXPECT_TRUE(informations.isEmpty());
    EXPECT_TRUE(doc.workingImage().sameAs(photo));
}

TEST_F(MontagePage, CancelGoesBackToTheBaseCopyWithScrollingOnly) {
    mixPictures(9);
    makePage();
    QTest::mouseClick(child<QPushButton>("sButton6"), Qt::LeftButton);
    ASSERT_FALSE(doc.workingImage().sameAs(photo));
    // Puts the view into another mode first, so that finding Scroll at the end proves that
    // cancelling changed it.
    view.setMouseMode(ImageView::MouseMode::MoveLayers);
    QTest::mouseClick(child<QPushButton>("sButton19"), Qt::LeftButton);
    EXPECT_TRUE(doc.workingImage().sameAs(photo));
    // Only the base layer may be left.
    EXPECT_EQ(doc.layers().count(), 1);
    EXPECT_EQ(view.mouseMode(), ImageView::MouseMode::Scroll);
}

}  // namespace
}  // namespace vx::ui::test
