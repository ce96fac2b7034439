// The page "Klip art" driven by object name and the mouse on a document beside the main view.
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/base/paths.h"
#include "core/decor/clip_art.h"
#include "core/document/picture_io.h"
#include "support/qt_env.h"
#include "support/test_support.h"
#include "ui/decor/clip_art_page.h"
#include "ui/widgets/image_view.h"
#include "ui/widgets/thumb_grid.h"

namespace vx::ui::test {
namespace {

namespace fs = std::filesystem;

// Static initialization registers the environment before main starts the tests, so Qt is ready
// when the first fixture builds its widgets. Googletest owns the object and deletes it.
auto* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new vx::test::QtEnvironment);

// The three colours differ from one another, so reading a single pixel tells whether the photo or
// which clip lies there.
constexpr vx::Bgr kPhoto = vx::rgb(40, 80, 120);
constexpr vx::Bgr kRed = vx::rgb(255, 0, 0);
constexpr vx::Bgr kGreen = vx::rgb(0, 255, 0);

// Forwards the document's requests to the view, as the main window does.
struct ViewForwarder : vx::document::DocumentObserver {
    // A borrowed pointer: the fixture declares its view before the forwarder, so the view is still
    // there when the forwarder goes.
    ImageView* view;
    explicit ViewForwarder(ImageView* v) : view(v) {}
    void imageChanged() override { view->imageChanged(); }
    void layersChanged() override { view->imageChanged(); }
    void requestRepaint() override { view->imageChanged(); }
    void requestScrollOnlyMouse() override { view->setMouseMode(ImageView::MouseMode::Scroll); }
};

// Each test gets its own program folder, a 200 x 100 photo committed as the base copy and a view
// shown on screen. The page is not built here, so a test can first change the files in Decor and
// then call makePage.
class ClipArtPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's own name is part of the folder's name, which keeps the clip files of one test
        // out of another's gallery.
        home = vx::test::scratchDir(std::string("ui_clip_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The page is constructed from a view and a document only, so it finds its clips through
        // this process-wide folder, which must be set before makePage.
        vx::setProgramDir(home);
        fs::create_directories(home + "/Decor");
        // The red clip comes first in the gallery and the green one second. Their sizes differ
        // too, so a layer's rectangle also shows which clip was added.
        vx::document::writeImage(home + "/Decor/1_red.png", vx::Image::filled(40, 30, kRed));
        vx::document::writeImage(home + "/Decor/2_green.png", vx::Image::filled(20, 20, kGreen));
        doc.setWorkingImage(vx::Image::filled(200, 100, kPhoto));
        doc.commitToBase();
        // The view works on the document's own layer stack through this pointer; TearDown takes it
        // back.
        view.setLayers(&doc.layers());
        view.resize(700, 500);
        view.show();
        // A fatal failure here leaves SetUp, and googletest then skips the test body but still
        // runs TearDown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        doc.addObserver(&forwarder);
    }
    void TearDown() override {
        // The page was built on the view and the document, so it goes first, while both are still
        // connected.
        page.reset();
        doc.removeObserver(&forwarder);
        view.setLayers(nullptr);
        // The program folder outlives the fixture, so it is reset lest the next test start with
        // this one's.
        vx::setProgramDir("");
    }
    void makePage() {
        page = std::make_unique<ClipArtPage>(&view, doc);
        // Connected after construction, so messages holds only what the page says from here on.
        QObject::connect(page.get(), &ClipArtPage::message, [this](const QString& t) { messages << t; });
        page->resize(300, 500);
        page->show();
    }
    // ASSERT macros need a void function, so a missing control is recorded with EXPECT and its
    // name is printed.
    template <class W> W* child(const char* name) {
        W* w = page->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void click(const char* button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }
    // Drags with the mouse on the view from one picture point to another.
    void drag(QPointF fromPicture, QPointF toPicture) {
        QWidget* vp = view.viewport();
        // Both end points are converted before the press, so nothing the drag does to the view can
        // shift its target.
        const QPoint a = view.toViewport(fromPicture).toPoint(), b = view.toViewport(toPicture).toPoint();
        QTest::mousePress(vp, Qt::LeftButton, {}, a);
        // Built by hand so that the move carries the left button as held down, which marks it as a
        // drag and not as hovering.
        QMouseEvent move(QEvent::MouseMove, QPointF(b), vp->mapToGlobal(QPointF(b)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        // sendEvent returns only after delivery, so the view has dealt with the move before the
        // release follows.
        QApplication::sendEvent(vp, &move);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, b);
    }

    std::string home;
    vx::document::Document doc;
    ImageView view;
    ViewForwarder forwarder{&view};
    std::unique_ptr<ClipArtPage> page;
    QStringList messages;
};

TEST_F(ClipArtPageTest, GalleryAndControlsCarryTheirNamesAndDefaults) {
    makePage();
    ThumbGrid* grid = child<ThumbGrid>("MVC");
    EXPECT_EQ(grid->cellSize(), QSize(87, 90));
    ASSERT_EQ(grid->count(), 2);
    EXPECT_EQ(grid->selectedIndex(), 0);
    auto* tr = child<QSlider>("ClipTR");
    EXPECT_EQ(tr->minimum(), 1);
    EXPECT_EQ(tr->maximum(), 255);
    // The slider runs against the layer's own value: 200 stands for 55 and 255 for 0, while a new
    // clip with 255 shows as 1.
    EXPECT_EQ(tr->value(), 1);
    EXPECT_EQ(child<QPushButton>("sButton22")->text(), QString::fromUtf8("Přidat"));
    EXPECT_EQ(child<QPushButton>("sButton23")->text(), QString::fromUtf8("Použít"));
    EXPECT_EQ(child<QPushButton>("sButton24")->text(), QString::fromUtf8("Zrušit"));
}

TEST_F(ClipArtPageTest, ManyClipsShowTheSelectedFirstClipOnTop) {
    // The 38 files numbered 3 to 40 join the two from SetUp, which gives the 40 cells expected
    // below.
    for (int i = 3; i <= 40; ++i)
        vx::document::writeImage(home + "/Decor/" + std::to_string(i) + "_clip.png", vx::Image::filled(10, 10, kGreen));
    makePage();
    auto* grid = child<ThumbGrid>("MVC");
    ASSERT_EQ(grid->count(), 40);
    EXPECT_EQ(grid->selectedIndex(), 0);
    ASSERT_GT(grid->verticalScrollBar()->maximum(), 0);  // more clips than the page shows
    EXPECT_EQ(grid->verticalScrollBar()->value(), 0);
}

TEST_F(ClipArtPageTest, AddPlacesAMovableClipAtTheOriginAndSaysSo) {
    makePage();
    click("sButton22");
    // Layer 0 is the photo, so the first clip becomes layer 1.
    ASSERT_EQ(doc.layers().count(), 2);
    EXPECT_EQ(doc.layers().layer(1).rect(), (vx::document::Rect{0, 0, 40, 30}));
    EXPECT_EQ(view.mouseMode(), ImageView::MouseMode::MoveLayers);
    EXPECT_FALSE(view.keepLayerAspect());
    EXPECT_TRUE(view.layerBoxesVisible());
    // With the photo not selectable, a mouse press cannot pick it up in place of a clip.
    EXPECT_FALSE(doc.layers().layer(0).selectable);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.back(), QStringLiteral("You may add more clips. Layers may be moved and resized using mouse."));
    // A double click on a cell adds that clip.
    ThumbGrid* grid = child<ThumbGrid>("MVC");
    // The click and the double click together must add one clip only, taking the count from 2 to
    // 3; a single click just selects.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(1).center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(1).center());
    ASSERT_EQ(doc.layers().count(), 3);
    EXPECT_EQ(doc.layers().layer(2).image.at(0, 0), kGreen);
}

// The first clip dragged with the mouse so that it ends 100 pixels beyond the photo's right edge,
// then a second clip: the applied picture is 100 pixels wider.
TEST_F(ClipArtPageTest, FirstClipDraggedBeyondTheRightEdgeWidensThePictureBy100) {
    makePage();
    view.setZoom(100);
    click("sButton22");
    drag(QPointF(20, 15), QPointF(20 + 260, 15 + 35));  // layer at (260, 35): right edge 300
    ASSERT_EQ(doc.layers().layer(1).x, 260);
    ASSERT_EQ(doc.layers().layer(1).y, 35);
    QTest::mouseClick(child<ThumbGrid>("MVC")->viewport(), Qt::LeftButton, {}, child<ThumbGrid>("MVC")->cellRect(1).center());
    click("sButton22");
    ASSERT_EQ(doc.layers().count(), 3);
    click("sButton23");
    const vx::Image& out = doc.workingImage();
    // The red clip starts at 260 and is 40 wide, so the picture must reach 300. Its bottom edge,
    // 35 + 30 = 65, stays inside the photo's 100, so the height does not change.
    ASSERT_EQ(out.width(), 300);
    ASSERT_EQ(out.height(), 100);
    EXPECT_EQ(out.at(270, 50), kRed);
    // Column 230 lies between the photo's end at 200 and the clip's start at 260, where neither
    // covers the new area.
    EXPECT_EQ(out.at(230, 50), doc.background());
    // Row 10 is above the clip's top edge at 35.
    EXPECT_EQ(out.at(270, 10), doc.background());
    EXPECT_EQ(out.at(10, 10), kGreen);
    EXPECT_EQ(out.at(150, 50), kPhoto);
    EXPECT_EQ(messages.back(), QStringLiteral("Clip Art has been added"));
    EXPECT_TRUE(doc.templateFlag());
    EXPECT_EQ(view.mouseMode(), ImageView::MouseMode::Scroll);
    EXPECT_EQ(doc.history().undoCaption, "Undo Clip Art");
}

TEST_F(ClipArtPageTest, TransparencyOf255MakesTheClipInvisible) {
    makePage();
    click("sButton22");
    child<QSlider>("ClipTR")->setValue(255);
    EXPECT_EQ(doc.layers().current().transparency, 0);
    click("sButton23");
    // The clip at the origin lies inside the photo, so applying it neither widens the picture nor
    // alters a pixel.
    EXPECT_TRUE(doc.workingImage().sameAs(vx::Image::filled(200, 100, kPhoto)));
    // A clip added later starts opaque, whatever the slider said, and the slider shows it.
    click("sButton22");
    EXPECT_EQ(doc.layers().current().transparency, 255);
    EXPECT_EQ(child<QSlider>("ClipTR")->value(), 1);
}

TEST_F(ClipArtPageTest, TheSliderFollowsTheClipClickedLast) {
    makePage();
    view.setZoom(100);
    click("sButton22");  // the red clip, 40 x 30 at (0, 0)
    child<QSlider>("ClipTR")->setValue(200);
    // The move clears the origin for the green clip: red then covers columns 100 to 139 and green
    // 0 to 19, so the later click at (120, 15) can hit only red.
    drag(QPointF(20, 15), QPointF(120, 15));  // moved to (100, 0)
    QTest::mouseClick(child<ThumbGrid>("MVC")->viewport(), Qt::LeftButton, {}, child<ThumbGrid>("MVC")->cellRect(1).center());
    click("sButton22");  // the green clip at (0, 0), current
    ASSERT_EQ(doc.layers().count(), 3);
    EXPECT_EQ(child<QSlider>("ClipTR")->value(), 1);
    // Clicking the red clip makes it current; the slider shows its value and leaves both clips alone.
    const QPoint red = view.toViewport(QPointF(120, 15)).toPoint();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, red);
    ASSERT_EQ(doc.layers().currentIndex(), 1);
    EXPECT_EQ(child<QSlider>("ClipTR")->value(), 200);
    EXPECT_EQ(doc.layers().layer(1).transparency, 55);
    EXPECT_EQ(doc.layers().layer(2).transparency, 255);
}

TEST_F(ClipArtPageTest, ApplyWithoutAClipSaysPleaseSelectAClipAndChangesNothing) {
    makePage();
    click("sButton23");
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.back(), QStringLiteral("Please select a clip"));
    EXPECT_TRUE(doc.workingImage().sameAs(vx::Image::filled(200, 100, kPhoto)));
    EXPECT_FALSE(doc.templateFlag());
}

TEST_F(ClipArtPageTest, CancelAndDeleteDropClips) {
    makePage();
    click("sButton22");
    click("sButton22");
    ASSERT_EQ(doc.layers().count(), 3);
    // Two clips and the photo make three layers; one clip is left over for Cancel to drop.
    page->deleteCurrentClip();
    EXPECT_EQ(doc.layers().count(), 2);
    click("sButton24");
    EXPECT_EQ(doc.layers().count(), 1);
    EXPECT_TRUE(doc.workingImage().sameAs(vx::Image::filled(200, 100, kPhoto)));
    EXPECT_EQ(view.mouseMode(), ImageView::MouseMode::Scroll);
    page->deleteCurrentClip();  // nothing left to delete: the photo stays
    EXPECT_EQ(doc.layers().count(), 1);
}

TEST_F(ClipArtPageTest, UnreadableClipSaysSoAndAddsNothing) {
    { std::ofstream(home + "/Decor/1_red.png", std::ios::trunc) << "broken"; }
    // The file is broken before the page is built, yet it stays in the gallery as the selected
    // first clip, and the failure is reported on adding it.
    makePage();
    click("sButton22");
    EXPECT_EQ(doc.layers().count(), 1);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.back().contains(QStringLiteral("1_red.png"))) << messages.back().toStdString();
}

}  // namespace
}  // namespace vx::ui::test
