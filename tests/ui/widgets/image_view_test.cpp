/*
 * Drives an image view with synthetic wheel and mouse events and checks the zoom, the coordinates,
 * the selection and the pixels it shows. The fixture connects the view to a layer stack that it
 * only borrows, so code that changes the stack directly has to call imageChanged() afterwards.
 * Tests give positions in picture coordinates and convert them with toViewport() after setting the
 * zoom, because the conversion depends on it. Results are read back from the stack, from the
 * objects, from signal spies or from a grabbed image of the viewport.
 */
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "core/document/layer_stack.h"
#include "support/qt_env.h"
#include "ui/widgets/image_view.h"

using vx::document::Layer;
using vx::document::LayerStack;
using vx::ui::ImageView;

static auto* const kEnv = ::testing::AddGlobalTestEnvironment(new vx::test::QtEnvironment);

namespace {

// The 200 x 100 red picture is smaller than the 420 x 320 view, so at 100 percent there is
// background on all sides.
struct ViewFixture : ::testing::Test {
    // Declared before the view, so the view that points to it is destroyed first.
    LayerStack stack;
    ImageView view;
    void SetUp() override {
        stack.layer(0).assign(vx::Image::filled(200, 100, vx::rgb(200, 10, 10)));
        view.resize(420, 320);
        view.setLayers(&stack);
        view.show();
        // Waits until the window is on screen, so that the viewport has its final size before
        // positions are calculated.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    // Sends one wheel event to the centre of the viewport. A delta of 120 is one notch of an
    // ordinary wheel.
    void wheel(int delta) {
        const QPointF pos = view.viewport()->rect().center();
        QWheelEvent e(pos, view.viewport()->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &e);
    }
};

}  // namespace

// The step is the rounded 8 percent of the current zoom, but never less than 1. At 100 it is 8,
// giving 108 or 92, and at 5 it is 0.4, raised to 1.
TEST_F(ViewFixture, WheelStepIsEightPercentOfTheZoomAtLeastOne) {
    struct Case { double from; int delta; double to; };
    const Case cases[] = {
        {100, -120, 108},  // toward the user enlarges
        {100, 120, 92},    // away reduces
        {5, -120, 6},      // round(0.4) = 0, at least 1
        {250, -120, 270},  // round(20) = 20
    };
    for (const Case& c : cases) {
        // Each case sets its own starting zoom, so the rows do not depend on one another.
        view.setZoom(c.from);
        wheel(c.delta);
        EXPECT_DOUBLE_EQ(view.zoom(), c.to) << c.from << " " << c.delta;
    }
}

TEST_F(ViewFixture, ZoomChangeReportsViewChange) {
    QSignalSpy spy(&view, &ImageView::viewChanged);
    view.setZoom(50);
    // The number of signals for one change is left open. What matters is that setting the same
    // zoom again adds none.
    EXPECT_GE(spy.count(), 1);
    const int n = spy.count();
    view.setZoom(50);  // no change, no event
    EXPECT_EQ(spy.count(), n);
}

TEST_F(ViewFixture, ShowsThePictureCentredOnTheBackground) {
    view.setBackground(QColor(0, 0, 255));
    view.setZoom(100);
    QApplication::processEvents();
    const QImage shot = view.viewport()->grab().toImage();
    const QPointF c = view.toViewport(QPointF(100, 50));
    EXPECT_EQ(QColor(shot.pixel(c.toPoint())), QColor(200, 10, 10));
    // Pixel (2, 2) lies in the margin: the centred picture starts roughly 110 pixels from the
    // left.
    EXPECT_EQ(QColor(shot.pixel(2, 2)), QColor(0, 0, 255));
    EXPECT_EQ(view.toPicture(view.toViewport(QPointF(13, 7))), QPointF(13, 7));
}

// Each level halves the pixel size: 6000, 3000, 1500, 750. At 19 percent 1140 pixels are needed,
// so level 2 is the smallest that still covers them.
TEST_F(ViewFixture, PyramidLevelJustCoversTheZoom) {
    view.setZoom(19);
    EXPECT_EQ(view.levelFor(6000, 6000), 2);  // 1500 >= 1140 > 750
    view.setZoom(100);
    EXPECT_EQ(view.levelFor(6000, 6000), 0);
    view.setZoom(50);
    EXPECT_EQ(view.levelFor(6000, 6000), 1);
    // The first number is the size in pixels, the second the size in the picture. At 50 percent
    // the layer covers 1500 pixels, which level 2 provides exactly.
    EXPECT_EQ(view.levelFor(6000, 3000), 2);  // a layer shown at half its pixel size
}

TEST_F(ViewFixture, SelectionKeepsTheFixedAspectRatio) {
    view.setZoom(100);
    view.setMouseMode(ImageView::MouseMode::Select);
    view.setSelectionAspect(2.0);
    const QPoint a = view.toViewport(QPointF(10, 10)).toPoint();
    // The free drag would span 60 x 50, which is not 2:1, so the view has to adjust the rectangle.
    const QPoint b = view.toViewport(QPointF(70, 60)).toPoint();
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, a);
    // QTest::mouseMove() takes no button, so the move event is built by hand with the left button
    // held down.
    QMouseEvent move(QEvent::MouseMove, b, view.viewport()->mapToGlobal(b), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, b);
    ASSERT_TRUE(view.hasSelection());
    const QRect s = view.selection();
    EXPECT_EQ(s.topLeft(), QPoint(10, 10));
    EXPECT_EQ(s.width(), 2 * s.height());
    view.removeSelection();
    EXPECT_FALSE(view.hasSelection());
}

TEST_F(ViewFixture, DraggingALayerMovesItAndReportsTheEnd) {
    view.setZoom(100);
    stack.add(Layer(vx::Image::filled(40, 20, vx::rgb(0, 255, 0)), 50, 30));
    // The layer was added behind the view's back, so the view has to be told.
    view.imageChanged();
    view.setMouseMode(ImageView::MouseMode::MoveLayers);
    QSignalSpy spy(&view, &ImageView::layerGeometryChanged);
    // The layer covers x 50 to 90 and y 30 to 50. This is its middle, well away from the corners
    // that would resize it.
    const QPoint a = view.toViewport(QPointF(70, 40)).toPoint();
    const QPoint b = a + QPoint(15, -5);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, a);
    QMouseEvent move(QEvent::MouseMove, b, view.viewport()->mapToGlobal(b), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, b);
    // At 100 percent a view pixel is a picture pixel: 50 + 15 = 65 and 30 - 5 = 25.
    EXPECT_EQ(stack.layer(1).x, 65);
    EXPECT_EQ(stack.layer(1).y, 25);
    EXPECT_EQ(stack.layer(1).width, 40);
    ASSERT_EQ(spy.count(), 1);
    // The signal carries the layer's index. Index 0 is the base picture.
    EXPECT_EQ(spy.at(0).at(0).toInt(), 1);
}

TEST_F(ViewFixture, ResizingALayerByItsCornerCanKeepTheAspect) {
    view.setZoom(100);
    stack.add(Layer(vx::Image::filled(40, 20, vx::rgb(0, 255, 0)), 50, 30));
    view.imageChanged();
    view.setMouseMode(ImageView::MouseMode::MoveLayers);
    view.setKeepLayerAspect(true);
    const QPoint corner = view.toViewport(QPointF(90, 50)).toPoint();  // bottom-right handle
    // Without the fixed aspect this drag would give 80 x 25. The width doubles, so the height has
    // to double as well, to 40, while the top-left corner stays in place.
    const QPoint to = corner + QPoint(40, 5);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, corner);
    QMouseEvent move(QEvent::MouseMove, to, view.viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to);
    const Layer& l = stack.layer(1);
    EXPECT_EQ(l.x, 50);
    EXPECT_EQ(l.y, 30);
    EXPECT_EQ(l.width, 80);
    EXPECT_EQ(l.height, 40);
}

TEST_F(ViewFixture, EmptyPictureIsOneByOne) {
    LayerStack fresh;
    view.setLayers(&fresh);
    EXPECT_TRUE(view.isEmptyPicture());
    // Also needed for lifetime: the local stack ends with this test, while the view lives on in
    // the fixture.
    view.setLayers(&stack);
    EXPECT_FALSE(view.isEmptyPicture());
}

namespace {

// A plain rectangle standing in for a caption.
struct BoxObject : vx::ui::ViewObject {
    QRectF r;
    explicit BoxObject(QRectF rect) : r(rect) {}
    QRectF bounds() const override { return r; }
    // Fills its whole rectangle and ignores the flag, so cutting at the picture's edge is left to
    // the view.
    void paint(QPainter& p, bool) const override { p.fillRect(r, QColor(0, 0, 255)); }
    void moveBy(QPointF d) override { r.translate(d); }
    // Allows resizing, which the handle tests depend on.
    bool resizable() const override { return true; }
    void setBounds(const QRectF& b) override { r = b; }
};

// Both points are in the widget's own coordinates. The drag consists of a press, one move and a
// release.
void dragOn(QWidget* w, QPoint a, QPoint b) {
    QTest::mousePress(w, Qt::LeftButton, {}, a);
    QMouseEvent move(QEvent::MouseMove, b, w->mapToGlobal(b), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QTest::mouseRelease(w, Qt::LeftButton, {}, b);
}

}  // namespace

TEST_F(ViewFixture, ObjectsAreSelectedByClickMovedAndResizedByHandles) {
    view.setZoom(100);
    view.addObject(std::make_unique<BoxObject>(QRectF(20, 20, 60, 30)));
    view.addObject(std::make_unique<BoxObject>(QRectF(120, 20, 40, 40)));
    view.setMouseMode(ImageView::MouseMode::Objects);
    QSignalSpy selected(&view, &ImageView::objectSelectionChanged);
    QSignalSpy moved(&view, &ImageView::objectGeometryChanged);

    // A click on the second object selects it alone; dragging moves it by whole pixels.
    dragOn(view.viewport(), view.toViewport(QPointF(130, 30)).toPoint(), view.toViewport(QPointF(140, 45)).toPoint());
    EXPECT_EQ(view.selectedObjects(), std::vector<int>{1});
    // The drag goes from (130, 30) to (140, 45), so the box moves by (10, 15) from (120, 20) to
    // (130, 35).
    EXPECT_EQ(view.object(1)->bounds(), QRectF(130, 35, 40, 40));
    EXPECT_EQ(view.object(0)->bounds(), QRectF(20, 20, 60, 30));
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.at(0).at(0).toInt(), 1);

    // Its bottom-right handle resizes it.
    dragOn(view.viewport(), view.toViewport(QPointF(170, 75)).toPoint(), view.toViewport(QPointF(180, 85)).toPoint());
    // The box now ends at (170, 75). Pulling that corner by (10, 10) turns 40 x 40 into 50 x 50
    // and leaves the origin alone.
    EXPECT_EQ(view.object(1)->bounds(), QRectF(130, 35, 50, 50));

    // A click beside every object deselects.
    const int before = selected.count();
    // The point (100, 90) is right of the first box, which ends at x = 80, and left of the second,
    // which starts at x = 130.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.toViewport(QPointF(100, 90)).toPoint());
    EXPECT_TRUE(view.selectedObjects().empty());
    EXPECT_GT(selected.count(), before);
}

TEST_F(ViewFixture, DoubleClickOnAnObjectIsReportedOnlyInTheObjectsMode) {
    view.setZoom(100);
    view.addObject(std::make_unique<BoxObject>(QRectF(20, 20, 60, 30)));
    QSignalSpy spy(&view, &ImageView::objectDoubleClicked);
    const QPoint on = view.toViewport(QPointF(40, 30)).toPoint();
    view.setMouseMode(ImageView::MouseMode::Scroll);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, on);
    EXPECT_EQ(spy.count(), 0);
    view.setMouseMode(ImageView::MouseMode::Objects);
    // This point is on the picture but beside the object, so even the right mode must report
    // nothing.
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, view.toViewport(QPointF(150, 80)).toPoint());
    EXPECT_EQ(spy.count(), 0);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, on);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 0);
}

TEST_F(ViewFixture, SelectAllAndClearingObjectsKeepTheSelectionConsistent) {
    view.addObject(std::make_unique<BoxObject>(QRectF(0, 0, 10, 10)));
    view.addObject(std::make_unique<BoxObject>(QRectF(5, 5, 10, 10)));
    view.selectAllObjects();
    EXPECT_EQ(view.selectedObjects(), (std::vector<int>{0, 1}));
    // Both boxes cover (7, 7). The one added last wins.
    EXPECT_EQ(view.objectAt(QPointF(7, 7)), 1);  // the topmost
    view.setObjectSelected(0, false);
    EXPECT_EQ(view.selectedObjects(), std::vector<int>{1});
    view.clearObjects();
    EXPECT_EQ(view.objectCount(), 0);
    EXPECT_TRUE(view.selectedObjects().empty());
    // Asking about an index that no longer exists has to answer false.
    EXPECT_FALSE(view.isObjectSelected(1));
}

TEST_F(ViewFixture, ObjectsAreCutAtThePicturesEdges) {
    view.setZoom(100);
    // Half over the picture's right edge (the picture is 200 x 100, red).
    view.addObject(std::make_unique<BoxObject>(QRectF(180, 40, 40, 20)));
    const QImage shown = view.viewport()->grab().toImage();
    // The box spans x 180 to 220 and the picture ends at 200, so one sample is taken on each side
    // of that edge.
    const QPoint inside = view.toViewport(QPointF(190, 50)).toPoint();
    const QPoint beyond = view.toViewport(QPointF(210, 50)).toPoint();
    EXPECT_EQ(shown.pixelColor(inside), QColor(0, 0, 255));
    EXPECT_EQ(shown.pixelColor(beyond), view.background());
}

TEST_F(ViewFixture, ObjectHandlesStandOutsideTheBoxAndLeaveItsEdgesToMoving) {
    view.setZoom(100);
    // The box runs from x = 40 to 140 and its vertical middle is y = 42, the row used for all
    // samples and drags below.
    view.addObject(std::make_unique<BoxObject>(QRectF(40, 30, 100, 24)));
    view.setMouseMode(ImageView::MouseMode::Objects);
    view.selectAllObjects();
    // Inside the box, 3 pixels from the middle of its left edge: the object's own blue, no handle.
    const QImage shown = view.viewport()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(view.toViewport(QPointF(43, 42)).toPoint()), QColor(0, 0, 255));
    EXPECT_EQ(shown.pixelColor(view.toViewport(QPointF(137, 42)).toPoint()), QColor(0, 0, 255));
    // The handle beside that edge, drawn outside it, is white.
    EXPECT_EQ(shown.pixelColor(view.toViewport(QPointF(35.5, 42)).toPoint()), QColor(Qt::white));
    // A drag starting just inside the edge moves the box...
    dragOn(view.viewport(), view.toViewport(QPointF(44, 42)).toPoint(), view.toViewport(QPointF(54, 42)).toPoint());
    EXPECT_EQ(view.object(0)->bounds(), QRectF(50, 30, 100, 24));
    // ...and one on the handle outside it resizes.
    dragOn(view.viewport(), view.toViewport(QPointF(45.5, 42)).toPoint(), view.toViewport(QPointF(35.5, 42)).toPoint());
    // The left edge goes from 50 back to 40 while the right edge stays at 150, so the width grows
    // from 100 to 110.
    EXPECT_EQ(view.object(0)->bounds(), QRectF(40, 30, 110, 24));
}

// At half size the view shows the first halved level: each pixel the rounded mean of a 2 x 2 block.
TEST_F(ViewFixture, HalfSizeShowsTheRoundedMeanOfEachBlock) {
    vx::Image pic(200, 100);
    // Indexed as row, then column, and repeated over the whole picture, so each aligned 2 x 2
    // block has the same mean.
    const vx::Bgr block[2][2] = {{vx::rgb(0, 0, 0), vx::rgb(255, 255, 255)}, {vx::rgb(10, 20, 30), vx::rgb(91, 41, 201)}};
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x) pic.set(x, y, block[y % 2][x % 2]);
    stack.layer(0).assign(std::move(pic));
    view.imageChanged();
    view.setZoom(50);
    QApplication::processEvents();
    const QImage shot = view.viewport()->grab().toImage();
    // (0+255+10+91)/4 = 89, (0+255+20+41)/4 = 79, (0+255+30+201)/4 = 121.5 rounds up to 122
    EXPECT_EQ(QColor(shot.pixel(view.toViewport(QPointF(100, 50)).toPoint())), QColor(89, 79, 122));
    // A second point off the centre must show the same colour, which it would not if the blocks
    // were taken out of step.
    EXPECT_EQ(QColor(shot.pixel(view.toViewport(QPointF(21, 13)).toPoint())), QColor(89, 79, 122));
}
