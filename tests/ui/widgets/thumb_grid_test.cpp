/*
 * Tests the thumbnail grid from the outside: filling, selection, drawing and the two ways a cell
 * gets its picture. Cells added with appendPath() are checked through cellImage() directly, while
 * those added with appendPathInBackground() start as Pending and settle only when the event loop
 * runs. Background tests therefore append, wait, and then look at the state and the image. Most
 * pictures are flat colours, so one centre pixel identifies them after scaling; the JPEG tests use
 * a detailed pattern instead, to tell a reduced read from a whole one.
 */
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>

#include "core/document/picture_io.h"
#include "support/qt_env.h"
#include "support/test_support.h"
#include "ui/widgets/image_qt.h"
#include "ui/widgets/thumb_grid.h"

using vx::ui::ThumbGrid;

// GoogleTest owns and deletes the environment. It is registered before main() runs, so it is set
// up ahead of the first test.
static auto* const kEnv = ::testing::AddGlobalTestEnvironment(new vx::test::QtEnvironment);

namespace {

// Writes a flat picture and returns its path in the form the grid takes. The tests choose the file
// format through the extension in `name`.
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
    // An index past the end clears the selection instead of being clamped to the last cell.
    g.setSelectedIndex(3);  // out of range: none
    EXPECT_EQ(g.selectedIndex(), -1);
}

TEST(ThumbGrid, FillsFromPatternInNameOrderSkippingUnreadable) {
    const std::string dir = vx::test::scratchDir("thumb_fill");
    // Written in reverse name order, so the order of creation cannot produce the expected listing
    // by accident.
    writePicture(dir, "b.png", vx::rgb(0, 255, 0));
    writePicture(dir, "a.png", vx::rgb(255, 0, 0));
    {
        // Matches the pattern by name but cannot be decoded, so it must add neither a cell nor to
        // the returned count.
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
    // A path that cannot be read still takes a cell, unlike in fillFromPattern(), which skips such
    // files.
    g.appendPath(QString::fromStdString(dir + "/missing.png"));
    const QImage img = g.cellImage(0);
    ASSERT_FALSE(img.isNull());
    EXPECT_LE(img.width(), 90);  // scaled to the cell
    // A flat colour survives scaling and PNG is lossless, so the centre can be compared exactly.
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
    // The spies are attached after the setup, so they count only what the clicks below cause.
    QSignalSpy sel(&g, &ThumbGrid::selectionChanged);
    QSignalSpy dbl(&g, &ThumbGrid::cellDoubleClicked);
    const QRect r = g.cellRect(3);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(g.selectedIndex(), 3);
    ASSERT_EQ(sel.count(), 1);
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(1).center());
    // A simulated double click is a series of mouse events, so the test asks for at least one
    // report and checks the last.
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
    // Null images leave the cells empty, so the pixels sampled below show only background, border
    // and frame.
    g.appendImage(QImage());
    g.appendImage(QImage());
    g.setSelectedIndex(1);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    const QImage shot = g.viewport()->grab().toImage();
    const QRect a = g.cellRect(0), b = g.cellRect(1);
    // Sampled halfway down the left edge, away from the corners: the unselected cell has its black
    // border there.
    EXPECT_EQ(QColor(shot.pixel(a.left(), a.center().y())), QColor(Qt::black));
    EXPECT_EQ(QColor(shot.pixel(a.center())), QColor(Qt::white));
    // The frame covers offsets 0 to 2 from the left edge, in the place where an unselected cell
    // shows its border. Offset 4 must be background again, so the frame cannot be much thicker.
    for (int d = 0; d < 3; ++d) EXPECT_EQ(QColor(shot.pixel(b.left() + d, b.center().y())), QColor(Qt::red)) << d;
    EXPECT_EQ(QColor(shot.pixel(b.left() + 4, b.center().y())), QColor(Qt::white));
}

// ---- cells read in the background ---------------------------------------------------------------

namespace {

using Thumbnail = ThumbGrid::Thumbnail;

// True once no cell is Pending, whatever the outcome was. An empty grid counts as settled, so
// cells must be appended before waiting on this.
bool settled(const ThumbGrid& g) {
    for (int i = 0; i < g.count(); ++i)
        if (g.thumbnail(i) == Thumbnail::Pending) return false;
    return true;
}

// A PNG whose header declares w x h and that holds nothing else: decoding it would fail, so a
// TooLarge answer can only come from the header.
QString writeBareHeader(const std::string& dir, const std::string& name, uint32_t w, uint32_t h) {
    // PNG stores its numbers with the highest byte first: 100000 is 0x000186A0 and becomes 00 01
    // 86 A0.
    auto be32 = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    // The header chunk's length of 13 is made of 4 bytes of width, 4 of height and the 5 that
    // follow. Those 5 contain zeros, so the string's length is given explicitly; otherwise it
    // would end at the first zero.
    const std::string bytes = std::string("\x89PNG\r\n\x1A\n", 8) + be32(13) + "IHDR" + be32(w) + be32(h) +
                              std::string("\x08\x02\0\0\0", 5) + be32(0);
    const std::string path = dir + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return QString::fromStdString(path);
}

}  // namespace

TEST(ThumbGridBackground, ThumbnailArrivesLaterWithoutAReadOnTheGuiThread) {
    const std::string dir = vx::test::scratchDir("thumb_background");
    const QString p = writePicture(dir, "x.png", vx::rgb(10, 20, 30), 300, 200);
    ThumbGrid g;
    g.setCellSize(QSize(90, 80));
    QSignalSpy arrived(&g, &ThumbGrid::thumbnailArrived);
    // The return value is the new cell's index, the same number thumbnailArrived reports later.
    EXPECT_EQ(g.appendPathInBackground(p, "x"), 0);
    // The result comes through the GUI thread's event loop, so until it runs the cell waits, and
    // asking for its picture does not read the file here.
    EXPECT_EQ(g.thumbnail(0), Thumbnail::Pending);
    EXPECT_TRUE(g.cellImage(0).isNull());
    EXPECT_EQ(g.thumbnail(0), Thumbnail::Pending);
    // qWaitFor() keeps processing events while it polls, and this is what lets the background
    // result be delivered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return g.thumbnail(0) != Thumbnail::Pending; }));
    EXPECT_EQ(g.thumbnail(0), Thumbnail::Shown);
    // One cell gives exactly one signal; the earlier cellImage() call must not have started a
    // second read.
    ASSERT_EQ(arrived.count(), 1);
    EXPECT_EQ(arrived.at(0).at(0).toInt(), 0);
    const QImage img = g.cellImage(0);
    ASSERT_FALSE(img.isNull());
    EXPECT_LE(img.width(), 90);
    EXPECT_EQ(QColor(img.pixel(img.width() / 2, img.height() / 2)), QColor(10, 20, 30));
    EXPECT_EQ(g.caption(0), "x");
}

TEST(ThumbGridBackground, PixelBudgetDecidesBeforeAnyDecoding) {
    const std::string dir = vx::test::scratchDir("thumb_budget");
    // The budget counts width times height and is inclusive: 30x30 is 900 and passes, 40x25 is
    // exactly 1000 and passes, 40x30 is 1200 and is TooLarge. A file that cannot be opened or
    // decoded is Missing instead.
    struct Case {
        const char* name;
        QString path;
        qint64 budget;
        Thumbnail expected;
    } const cases[] = {
        {"under", writePicture(dir, "under.png", vx::rgb(1, 2, 3), 30, 30), 1000, Thumbnail::Shown},
        {"exactly", writePicture(dir, "exactly.png", vx::rgb(1, 2, 3), 40, 25), 1000, Thumbnail::Shown},
        {"over", writePicture(dir, "over.png", vx::rgb(1, 2, 3), 40, 30), 1000, Thumbnail::TooLarge},
        {"over_as_jpeg", writePicture(dir, "over.jpg", vx::rgb(1, 2, 3), 40, 30), 1000, Thumbnail::TooLarge},
        // 10^10 pixels by its header, with the default budget: refused without a decode.
        {"huge_header", writeBareHeader(dir, "huge.png", 100000, 100000), ThumbGrid::kDefaultPixelBudget,
         Thumbnail::TooLarge},
        // The same bare header within the budget is decoded, and fails as the broken file it is.
        {"small_bare_header", writeBareHeader(dir, "bare.png", 10, 10), ThumbGrid::kDefaultPixelBudget, Thumbnail::Missing},
        {"missing", QString::fromStdString(dir + "/missing.png"), 1000, Thumbnail::Missing},
        {"folder", QString::fromStdString(dir), 1000, Thumbnail::Missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThumbGrid g;
        // Set before the append, so the limit is already in place when the cell's read is
        // requested.
        g.setPixelBudget(c.budget);
        g.appendPathInBackground(c.path);
        // Holds even for the missing file and the folder: no verdict is given before the event
        // loop has run.
        EXPECT_EQ(g.thumbnail(0), Thumbnail::Pending);
        ASSERT_TRUE(QTest::qWaitFor([&] { return settled(g); }));
        EXPECT_EQ(g.thumbnail(0), c.expected);
        // Only a Shown cell has an image; TooLarge and Missing both give a null one.
        EXPECT_EQ(g.cellImage(0).isNull(), c.expected != Thumbnail::Shown);
    }
}

TEST(ThumbGridBackground, CellsKeepTheListOrderWhateverFinishesFirst) {
    const std::string dir = vx::test::scratchDir("thumb_order");
    // Large pictures first, so later cells are likely to be read before earlier ones.
    const struct {
        // Each entry has its own colour, so a thumbnail that landed in the wrong cell shows up in
        // the pixel check. A width of 0 marks the entry whose file is never written.
        const char* name;
        int w, h;
        vx::Bgr colour;
    } pictures[] = {{"a.png", 1600, 1200, vx::rgb(200, 0, 0)}, {"b.png", 1200, 900, vx::rgb(0, 200, 0)},
                    {"c.png", 20, 20, vx::rgb(0, 0, 200)},     {"missing.png", 0, 0, vx::rgb(0, 0, 0)},
                    {"d.png", 60, 40, vx::rgb(250, 250, 0)},   {"e.png", 8, 8, vx::rgb(0, 250, 250)}};
    ThumbGrid g;
    g.setCellSize(QSize(90, 80));
    for (const auto& p : pictures) {
        const QString path = p.w ? writePicture(dir, p.name, p.colour, p.w, p.h) : QString::fromStdString(dir + "/" + p.name);
        g.appendPathInBackground(path);
    }
    // Allows 20 seconds instead of the default wait, since the large pictures have to be decoded
    // first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(g); }, 20000));
    ASSERT_EQ(g.count(), 6);
    for (int i = 0; i < g.count(); ++i) {
        SCOPED_TRACE(pictures[i].name);
        EXPECT_TRUE(g.path(i).endsWith(pictures[i].name));
        if (!pictures[i].w) {
            // A failed read keeps its place in the list, so the cells after it do not shift.
            EXPECT_EQ(g.thumbnail(i), Thumbnail::Missing);
            continue;
        }
        ASSERT_EQ(g.thumbnail(i), Thumbnail::Shown);
        const QImage img = g.cellImage(i);
        EXPECT_EQ(QColor(img.pixel(img.width() / 2, img.height() / 2)),
                  QColor(pictures[i].colour.r, pictures[i].colour.g, pictures[i].colour.b));
    }
}

namespace {

// A picture with detail in it, so a reduced read and a whole read give different pixels.
vx::Image textured(int w, int h) {
    // Each channel wraps at 256 and so has sharp jumps: along the first row the first channel goes
    // from 252 at x = 36 to 3 at x = 37. Averaging over such edges depends on the order of
    // reduction and scaling.
    vx::Image img(w, h);
    for (int y = 0; y < h; ++y) {
        uint8_t* r = img.row(y);
        for (int x = 0; x < w; ++x) {
            r[3 * x] = uint8_t((x * 7 + y * 3) & 255);
            r[3 * x + 1] = uint8_t(((x ^ y) * 5) & 255);
            r[3 * x + 2] = uint8_t((x * y) & 255);
        }
    }
    return img;
}

}  // namespace

struct JpegCellCase {
    int width, height;  // of the photo
    QSize cell;
    // GoogleTest finds this by argument-dependent lookup and prints the case as, for example,
    // "800x600 in 90x80" instead of raw bytes.
    friend void PrintTo(const JpegCellCase& c, std::ostream* os) {
        *os << c.width << "x" << c.height << " in " << c.cell.width() << "x" << c.cell.height();
    }
};

class ThumbGridJpegCell : public ::testing::TestWithParam<JpegCellCase> {};

// A JPEG cell comes from the coefficient-reduced read, at the size a whole read would fit the cell.
TEST_P(ThumbGridJpegCell, IsMadeFromTheReducedReadAtTheWholeReadsSize) {
    const JpegCellCase c = GetParam();
    const std::string dir = vx::test::scratchDir("thumb_jpeg");
    const std::string path = dir + "/photo.jpg";
    vx::document::writeImage(path, textured(c.width, c.height));
    ThumbGrid g;
    g.setCellSize(c.cell);
    g.appendPath(QString::fromStdString(path));
    const QImage cell = g.cellImage(0);
    // For 800x600 in a 90x80 cell the width is the limit: 90 * 600 / 800 is 67 after integer
    // division, so 90x67 is expected.
    const QSize expected = QSize(c.width, c.height).scaled(c.cell, Qt::KeepAspectRatio);
    ASSERT_EQ(cell.size(), expected);

    const vx::Image reduced = vx::document::readImageScaled(path, c.cell.width(), c.cell.height());
    ASSERT_LT(reduced.width(), c.width);  // the file is large enough to be read reduced
    // The reduced picture's sides may be rounded, so its own ratio can be slightly off. Scaling
    // straight to `expected` keeps the size that the full photo dictates.
    const QImage fromReduced = vx::ui::toQImage(reduced).scaled(expected, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Both sides are brought to one format first, because images in different formats do not
    // compare equal.
    EXPECT_EQ(cell.convertToFormat(QImage::Format_RGB32), fromReduced.convertToFormat(QImage::Format_RGB32));
    const QImage fromWhole = vx::ui::toQImage(vx::document::readImage(path)).scaled(expected, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The counterpart of the check above: if both reads gave the same pixels, that equality would
    // prove nothing about which one was used.
    EXPECT_NE(cell.convertToFormat(QImage::Format_RGB32), fromWhole.convertToFormat(QImage::Format_RGB32));
}

// The reductions fit a rule that the reduced picture still covers the cell both ways. 1000x600 in
// quarters would be 250x150, too low for a 200x200 cell, so it is halved; 1700x1610 in eighths is
// 213x202, which is just enough.
INSTANTIATE_TEST_SUITE_P(Sizes, ThumbGridJpegCell,
                         ::testing::Values(JpegCellCase{800, 600, QSize(90, 80)},    // quarters exactly
                                           JpegCellCase{803, 601, QSize(90, 80)},    // rounded-up quarters
                                           JpegCellCase{601, 803, QSize(90, 80)},    // portrait
                                           JpegCellCase{1000, 600, QSize(200, 200)},  // halves
                                           JpegCellCase{1700, 1610, QSize(200, 200)}));  // eighths

// Files other than JPEG keep their reading: a PNG and a BMP fill the cell as before.
TEST(ThumbGrid, NonJpegCellsStillFitTheCell) {
    const std::string dir = vx::test::scratchDir("thumb_other");
    ThumbGrid g;
    g.setCellSize(QSize(90, 80));
    g.appendPath(writePicture(dir, "x.png", vx::rgb(10, 20, 30), 300, 200));
    g.appendPath(writePicture(dir, "y.bmp", vx::rgb(200, 100, 50), 200, 300));
    const QImage png = g.cellImage(0), bmp = g.cellImage(1);
    // 300x200 is limited by the width: 90 * 200 / 300 = 60. The portrait BMP is limited by the
    // height: 80 * 200 / 300 = 53.
    EXPECT_EQ(png.size(), QSize(90, 60));
    EXPECT_EQ(bmp.size(), QSize(53, 80));
    EXPECT_EQ(QColor(png.pixel(45, 30)), QColor(10, 20, 30));
    EXPECT_EQ(QColor(bmp.pixel(26, 40)), QColor(200, 100, 50));
}
