// A selection of fixed proportion dragged past the picture's edges keeps its proportion.
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "core/document/layer_stack.h"
#include "ui/widgets/image_view.h"
#include "ui/widgets/selection_fit.h"

namespace {

using vx::ui::fitSelection;

// One drag: the rectangle the pointer asks for, the corner that must stay put, and the result
// after fitting into a 1000x600 picture.
struct FitCase {
    const char* label;
    QRectF wanted;
    // The corner opposite the dragged one. In the top-left case it is (300, 400), the bottom-right
    // of the wanted rectangle.
    QPointF anchor;
    // 0 means a free ratio: the rectangle is then simply cut at the bounds.
    double aspect;  // width / height
    QRect expected;
};

class FitSelectionCases : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitSelectionCases, StaysInsideWithItsProportion) {
    const FitCase& c = GetParam();
    const QRect bounds(0, 0, 1000, 600);
    const QRect got = fitSelection(c.wanted, c.anchor, bounds, c.aspect);
    EXPECT_EQ(got, c.expected) << got.x() << "," << got.y() << " " << got.width() << "x" << got.height();
    // Checked apart from the expected value, so a wrong entry in the table cannot hide a result
    // that leaves the picture.
    EXPECT_TRUE(bounds.contains(got));
}

// The side with less room decides the size. From (186, 0) there are 814 columns and 600 rows left,
// so the square is 600; from (100, 300) the 300 rows left at 3:2 give a width of 450. The labels
// become test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Selection, FitSelectionCases,
    ::testing::Values(
        // Dragging the bottom-right corner of a square from (186, 0) far past the right and bottom.
        FitCase{"square_past_bottom_right", QRectF(186, 0, 900, 900), QPointF(186, 0), 1, QRect(186, 0, 600, 600)},
        FitCase{"square_past_the_right_only", QRectF(700, 100, 400, 400), QPointF(700, 100), 1, QRect(700, 100, 300, 300)},
        FitCase{"square_past_the_top_left", QRectF(-200, -100, 500, 500), QPointF(300, 400), 1, QRect(0, 100, 300, 300)},
        FitCase{"square_inside_is_untouched", QRectF(10, 20, 50, 50), QPointF(10, 20), 1, QRect(10, 20, 50, 50)},
        FitCase{"landscape_3_to_2_past_the_bottom", QRectF(100, 300, 600, 400), QPointF(100, 300), 1.5,
                QRect(100, 300, 450, 300)},
        FitCase{"free_ratio_is_cut", QRectF(900, 500, 300, 300), QPointF(900, 500), 0, QRect(900, 500, 100, 100)}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(SelectionDrag, ASquareDraggedPastTheCornerOfThePictureStaysSquare) {
    vx::document::LayerStack stack;
    stack.layer(0).assign(vx::Image::filled(300, 200, vx::rgb(20, 30, 40)));
    vx::ui::ImageView view;
    view.resize(700, 500);
    view.setLayers(&stack);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.setZoom(100);
    view.setMouseMode(vx::ui::ImageView::MouseMode::Select);
    view.setSelectionAspect(1);
    view.setSelection(QRect(100, 50, 60, 60));
    // The selection starts at (100, 50) and is 60 wide and high, so its corner lies at (160, 110).
    // toViewport() turns picture coordinates into the widget positions that mouse events need.
    const QPoint corner = view.toViewport(QPointF(160, 110)).toPoint();  // bottom-right handle
    const QPoint to = view.toViewport(QPointF(420, 260)).toPoint();     // well past both edges
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, corner);
    // A move during a drag reports no button as the cause but the left one as held, which is why
    // the two button arguments differ.
    QMouseEvent move(QEvent::MouseMove, to, view.viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to);
    const QRect s = view.selection();
    EXPECT_EQ(s.width(), s.height()) << s.width() << "x" << s.height();
    EXPECT_EQ(s.topLeft(), QPoint(100, 50));
    // From y = 50 there are 150 rows left and from x = 100 there are 200 columns, so the height
    // sets the side.
    EXPECT_EQ(s.height(), 150);  // down to the bottom edge
    EXPECT_TRUE(QRect(0, 0, 300, 200).contains(s));

    // A new square drawn from inside out past the right edge.
    view.removeSelection();
    // This drag asks for 150 by 70, but only 50 columns remain to the right of x = 250, so the
    // square ends up 50 by 50.
    const QPoint start = view.toViewport(QPointF(250, 20)).toPoint();
    const QPoint end = view.toViewport(QPointF(400, 90)).toPoint();
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, start);
    QMouseEvent move2(QEvent::MouseMove, end, view.viewport()->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move2);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, end);
    EXPECT_EQ(view.selection(), QRect(250, 20, 50, 50));
}

}  // namespace
