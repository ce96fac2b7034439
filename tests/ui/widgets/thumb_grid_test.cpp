#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include "core/document/picture_io.h"
#include "support/qt_env.h"
#include "support/test_support.h"
#include "ui/widgets/thumb_grid.h"

using vx::ui::ThumbGrid;

static auto* const kEnv = ::testing::AddGlobalTestEnvironment(new vx::test::QtEnvironment);

namespace {

QString writePicture(const std::string& dir, const std::string& name, vx::Bgr colour, int w = 40, int h = 30) {
    const std::string path = dir + "/" + name;
    vx::document::writeImage(path, vx::Image::filled(w, h, colour));
    return QString::fromStdString(path);
}

}  // namespace

TEST(ThumbGrid, StartsEmptyWithNoSelection) {
    ThumbGrid g;
    EXPECT_EQ(g.count(), 0);
    EXPECT_EQ(g.selectedIndex(), -1);
    g.setSelectedIndex(3);  // out of range: none
    EXPECT_EQ(g.selectedIndex(), -1);
}

TEST(ThumbGrid, FillsFromPatternInNameOrderSkippingUnreadable) {
    const std::string dir = vx::test::scratchDir("thumb_fill");
    writePicture(dir, "b.png", vx::rgb(0, 255, 0));
    writePicture(dir, "a.png", vx::rgb(255, 0, 0));
    {
        FILE* f = std::fopen((dir + "/c.png").c_str(), "wb");
        std::fputs("not a picture", f);
        std::fclose(f);
    }
    ThumbGrid g;
    EXPECT_EQ(g.fillFromPattern(QString::fromStdString(dir + "/*.png"), true), 2);
    ASSERT_EQ(g.count(), 2);
    EXPECT_TRUE(g.path(0).endsWith("a.png"));
    EXPECT_TRUE(g.path(1).endsWith("b.png"));
    EXPECT_EQ(g.caption(1), "b.png");
}

TEST(ThumbGrid, PathCellsLoadTheirPictureLazily) {
    const std::string dir = vx::test::scratchDir("thumb_lazy");
    const QString p = writePicture(dir, "x.png", vx::rgb(10, 20, 30), 300, 200);
    ThumbGrid g;
    g.setCellSize(QSize(90, 80));
    g.appendPath(p);
    g.appendPath(QString::fromStdString(dir + "/missing.png"));
    const QImage img = g.cellImage(0);
    ASSERT_FALSE(img.isNull());
    EXPECT_LE(img.width(), 90);  // scaled to the cell
    EXPECT_EQ(QColor(img.pixel(img.width() / 2, img.height() / 2)), QColor(10, 20, 30));
    EXPECT_TRUE(g.cellImage(1).isNull());  // a missing file gives an empty cell
}

TEST(ThumbGrid, ClickSelectsAndDoubleClickReportsTheCell) {
    ThumbGrid g;
    g.resize(300, 200);
    g.setCellSize(QSize(90, 80));
    g.setGaps(4, 4);
    for (int i = 0; i < 4; ++i) g.appendImage(QImage(), QString::number(i));
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    QSignalSpy sel(&g, &ThumbGrid::selectionChanged);
    QSignalSpy dbl(&g, &ThumbGrid::cellDoubleClicked);
    const QRect r = g.cellRect(3);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(g.selectedIndex(), 3);
    ASSERT_EQ(sel.count(), 1);
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(1).center());
    ASSERT_GE(dbl.count(), 1);
    EXPECT_EQ(dbl.last().at(0).toInt(), 1);
    g.clear();
    EXPECT_EQ(g.selectedIndex(), -1);
}

TEST(ThumbGrid, DrawsRedSelectionFrameAndBlackBorders) {
    ThumbGrid g;
    g.resize(220, 120);
    g.setCellSize(QSize(90, 80));
    g.setGaps(4, 4);
    g.setBackground(Qt::white);
    g.setCellBorders(true);
    g.appendImage(QImage());
    g.appendImage(QImage());
    g.setSelectedIndex(1);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    const QImage shot = g.viewport()->grab().toImage();
    const QRect a = g.cellRect(0), b = g.cellRect(1);
    EXPECT_EQ(QColor(shot.pixel(a.left(), a.center().y())), QColor(Qt::black));
    EXPECT_EQ(QColor(shot.pixel(a.center())), QColor(Qt::white));
    for (int d = 0; d < 3; ++d) EXPECT_EQ(QColor(shot.pixel(b.left() + d, b.center().y())), QColor(Qt::red)) << d;
    EXPECT_EQ(QColor(shot.pixel(b.left() + 4, b.center().y())), QColor(Qt::white));
}
