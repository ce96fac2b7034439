/*
 * Checks captions by themselves, with no page or view around them. A caption takes a kind, a box
 * and settings, turns its text into an outline with textPath(), and is then drawn by paint() or
 * put into an image by burnCaptions(). The first tests measure the outline's bounds for shapes,
 * alignment, moving and fitting; the later ones compare pixels, for the shadow, the antialiased
 * edges and the match between a zoomed view and the burn. The limits are loose inequalities where
 * font metrics decide the result and exact values where the box alone does.
 */
#include <QImage>
#include <QPainter>

#include "support/qt_env.h"
#include "ui/decor/caption_burn.h"
#include "ui/decor/caption_object.h"

using vx::decor::CaptionAlign;
using vx::decor::CaptionSettings;
using vx::decor::CaptionShape;
using vx::ui::CaptionObject;

// Runs during static initialisation, before the tests start. googletest takes ownership of the
// environment and sets it up ahead of the first test; the variable exists only to make the call
// happen.
static auto* const kEnv = ::testing::AddGlobalTestEnvironment(new vx::test::QtEnvironment);

namespace {

// A fixed family and size keep the measured widths and heights from depending on the machine's
// default font. The tests change single fields of the returned copy.
CaptionSettings dejaVu(CaptionShape shape = CaptionShape::Straight) {
    CaptionSettings s;
    s.fontFamily = "DejaVu Sans";
    s.fontSize = 24;
    s.shape = shape;
    return s;
}

// Counts the pixels that differ from the ground at all, so faint edge pixels count too. QRect's
// right() and bottom() are the last column and row inside, hence the <=. There is no clipping: `r`
// must lie within the image.
int inkIn(const vx::Image& img, const QRect& r, vx::Bgr ground) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (!(img.at(x, y) == ground)) ++n;
    return n;
}

}  // namespace

TEST(CaptionObject, ShapesBendTheLineAndKeepEveryGlyph) {
    const QRectF box(20, 20, 360, 160);
    const QString text = QStringLiteral("Příliš žluťoučký kůň");
    // Filled in by the Straight pass, which must therefore stay first in the list; the bent shapes
    // are measured against it and have to be more than 1.4 times as high.
    double straightHeight = 0;
    for (CaptionShape shape : {CaptionShape::Straight, CaptionShape::UpperArc, CaptionShape::LowerArc,
                               CaptionShape::Cosine}) {
        CaptionObject c(CaptionObject::Kind::SingleLine, box, dejaVu(shape));
        c.setText(text);
        const QRectF b = c.textPath().boundingRect();
        // An empty outline would pass the containment check too easily, so it stops the test here.
        ASSERT_FALSE(b.isEmpty()) << int(shape);
        if (shape == CaptionShape::Straight) straightHeight = b.height();
        else EXPECT_GT(b.height(), 1.4 * straightHeight) << "shape " << int(shape) << " bends the text";
        // The letters stay about the box (the arcs' ends may lean out by a letter).
        EXPECT_TRUE(box.adjusted(-40, -40, 40, 40).contains(b)) << int(shape);
    }
}

TEST(CaptionObject, ShapesDoNotApplyToATextBlock) {
    CaptionObject flat(CaptionObject::Kind::TextBlock, QRectF(0, 0, 300, 100), dejaVu(CaptionShape::Straight));
    CaptionObject arc(CaptionObject::Kind::TextBlock, QRectF(0, 0, 300, 100), dejaVu(CaptionShape::UpperArc));
    flat.setText(QStringLiteral("Съешь же ещё этих"));
    arc.setText(QStringLiteral("Съешь же ещё этих"));
    // Equal bounds for a straight and an arc setting show that a block ignores the shape. Bounds
    // are compared, not the paths point by point.
    EXPECT_EQ(flat.textPath().boundingRect(), arc.textPath().boundingRect());
}

TEST(CaptionObject, CyrillicAndCzechLettersHaveOutlines) {
    // A missing glyph would come out as one box per letter of equal outline; distinct letters
    // give distinct widths.
    for (const char* word : {"Ж", "ř", "ů", "щ"}) {
        CaptionObject c(CaptionObject::Kind::SingleLine, QRectF(0, 0, 200, 60), dejaVu());
        c.setText(QString::fromUtf8(word));
        // More than 8 path elements rules out an empty outline and a single plain rectangle, which
        // takes five.
        EXPECT_GT(c.textPath().elementCount(), 8) << word;
    }
    CaptionObject zhe(CaptionObject::Kind::SingleLine, QRectF(0, 0, 200, 60), dejaVu());
    zhe.setText(QString::fromUtf8("ЖЖЖ"));
    CaptionObject i(CaptionObject::Kind::SingleLine, QRectF(0, 0, 200, 60), dejaVu());
    i.setText(QString::fromUtf8("ііі"));
    // Three wide letters against three narrow ones: if both came out as the same substitute box,
    // the ratio would be about 1 and not above 1.5.
    EXPECT_GT(zhe.textPath().boundingRect().width(), 1.5 * i.textPath().boundingRect().width());
}

TEST(CaptionObject, AlignmentMovesASingleLine) {
    const QRectF box(0, 0, 400, 50);
    double lefts[4];
    // The loop number is cast to the alignment and the alignment is cast back to index `lefts`, so
    // the four values must stay 0 to 3.
    for (int a = 0; a < 4; ++a) {
        CaptionSettings s = dejaVu();
        s.align = CaptionAlign(a);
        CaptionObject c(CaptionObject::Kind::SingleLine, box, s);
        c.setText(QStringLiteral("ab cd"));
        lefts[a] = c.textPath().boundingRect().left();
        if (a == int(CaptionAlign::Justify)) {
            // Justify stretches even a single line: "cd" must reach nearly to the box's right edge
            // at 400, while the left edge stays near 0 like that of Left.
            EXPECT_GT(c.textPath().boundingRect().right(), 390);
        }
    }
    EXPECT_LT(lefts[int(CaptionAlign::Left)], 5);
    EXPECT_GT(lefts[int(CaptionAlign::Right)], lefts[int(CaptionAlign::Centre)]);
    EXPECT_GT(lefts[int(CaptionAlign::Centre)], lefts[int(CaptionAlign::Left)]);
    EXPECT_LT(lefts[int(CaptionAlign::Justify)], 5);
}

TEST(CaptionObject, JustifiedBlockFillsItsFullLines) {
    CaptionSettings s = dejaVu();
    s.align = CaptionAlign::Justify;
    CaptionObject c(CaptionObject::Kind::TextBlock, QRectF(0, 0, 200, 300), s);
    c.setText(QStringLiteral("aa bb cc dd ee ff gg hh ii jj kk ll mm nn oo"));
    CaptionSettings l = s;
    l.align = CaptionAlign::Left;
    CaptionObject left(CaptionObject::Kind::TextBlock, QRectF(0, 0, 200, 300), l);
    left.setText(c.text());
    // The box is 200 wide, so a full justified line ends beyond 195. The same text set to the left
    // breaks off earlier, as its spaces are not widened.
    EXPECT_GT(c.textPath().boundingRect().right(), 195);
    EXPECT_LT(left.textPath().boundingRect().right(), c.textPath().boundingRect().right());
}

TEST(CaptionObject, ShadowDarkensBelowTheLetters) {
    const vx::Bgr ground = vx::rgb(200, 200, 200);
    vx::Image plain = vx::Image::filled(300, 80, ground), shadowed = plain;
    CaptionSettings s = dejaVu();
    // White letters can only lighten the grey ground of 200, so a pixel that is darker than in the
    // plain image must come from the shadow.
    s.colour = vx::rgb(255, 255, 255);
    CaptionObject a(CaptionObject::Kind::SingleLine, QRectF(10, 10, 280, 60), s);
    a.setText(QStringLiteral("Stín"));
    s.shadow = true;
    CaptionObject b(CaptionObject::Kind::SingleLine, QRectF(10, 10, 280, 60), s);
    b.setText(a.text());
    vx::ui::burnCaptions(plain, {&a});
    vx::ui::burnCaptions(shadowed, {&b});
    int darker = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 300; ++x)
            if (shadowed.at(x, y).g < plain.at(x, y).g) ++darker;
    // The count covers the whole image and does not look at where the dark pixels lie; more than
    // 100 of them tell a shadow from stray edge differences.
    EXPECT_GT(darker, 100);
    EXPECT_TRUE(b.paintedRect().contains(a.textPath().boundingRect()));
}

TEST(CaptionObject, BurnTouchesOnlyThePaintedArea) {
    const vx::Bgr ground = vx::rgb(10, 20, 30);
    vx::Image img = vx::Image::filled(200, 100, ground);
    CaptionObject c(CaptionObject::Kind::SingleLine, QRectF(50, 30, 100, 40), dejaVu());
    c.setText(QStringLiteral("Ok"));
    vx::ui::burnCaptions(img, {&c});
    // toAlignedRect() rounds outwards to whole pixels, so a pixel partly covered by the painted
    // area still belongs to it.
    const QRect painted = c.paintedRect().toAlignedRect();
    EXPECT_GT(inkIn(img, painted, ground), 20);
    // If the whole image has as many changed pixels as the painted area, none lie outside it.
    EXPECT_EQ(inkIn(img, QRect(0, 0, 200, 100), ground), inkIn(img, painted, ground));
    // Antialiased edges: some pixels lie between the ground and the text colour.
    int between = 0;
    for (int y = painted.top(); y <= painted.bottom(); ++y)
        for (int x = painted.left(); x <= painted.right(); ++x) {
            const vx::Bgr p = img.at(x, y);
            // The ground's red is 10, so reds from 21 to 244 count; nearly pure ground and nearly
            // full letter colour are left out on both sides.
            if (p.r > ground.r + 10 && p.r < 245) ++between;
        }
    EXPECT_GT(between, 5);
}

TEST(CaptionObject, MovingKeepsTheOutlineShape) {
    CaptionObject c(CaptionObject::Kind::SingleLine, QRectF(0, 0, 300, 100), dejaVu(CaptionShape::LowerArc));
    c.setText(QStringLiteral("Дуга"));
    const QRectF before = c.textPath().boundingRect();
    c.moveBy(QPointF(13, -4));
    // The outline must shift by exactly the move, without being laid out again in some other form.
    // The box may go above the origin: its top becomes -4.
    EXPECT_EQ(c.textPath().boundingRect(), before.translated(13, -4));
    EXPECT_EQ(c.box(), QRectF(13, -4, 300, 100));
}

TEST(CaptionObject, AutoSizeKeepsTheEdgeTheAlignmentHolds) {
    const QRectF box(100, 50, 400, 40);
    for (CaptionAlign a : {CaptionAlign::Left, CaptionAlign::Right, CaptionAlign::Centre, CaptionAlign::Justify}) {
        CaptionSettings s = dejaVu();
        s.align = a;
        CaptionObject c(CaptionObject::Kind::SingleLine, box, s);
        c.setText(QStringLiteral("Hi"));
        // The box starts far too wide for "Hi", so fitting has to take it from 400 to under 100.
        // Only the width may change; top and height are checked to stay.
        c.fitToText();
        const QRectF b = c.box();
        EXPECT_LT(b.width(), 100) << int(a);
        EXPECT_EQ(b.top(), box.top());
        EXPECT_EQ(b.height(), box.height());
        // The text stays inside the fitted box.
        EXPECT_TRUE(b.adjusted(-1, -1, 1, 1).contains(c.textPath().boundingRect())) << int(a);
        // The edge that must not move depends on the alignment: 100 on the left for Left and
        // Justify, 500 on the right for Right, and the middle at 300 for Centre, within one pixel.
        switch (a) {
        case CaptionAlign::Left:
        case CaptionAlign::Justify: EXPECT_EQ(b.left(), box.left()); break;
        case CaptionAlign::Right: EXPECT_EQ(b.right(), box.right()); break;
        case CaptionAlign::Centre: EXPECT_NEAR(b.center().x(), box.center().x(), 1); break;
        }
    }
}

TEST(CaptionObject, ZoomedOutViewDrawsTheShadowLikeTheReducedBurn) {
    // Zoomed out, the view blurs a reduced copy of the shadow; it must land where the full-size
    // burn puts it, shrunk to the zoom.
    const vx::Bgr ground = vx::rgb(200, 200, 200);
    CaptionSettings s = dejaVu();
    s.fontSize = 96;
    s.shadow = true;
    s.colour = vx::rgb(255, 255, 255);
    CaptionObject c(CaptionObject::Kind::SingleLine, QRectF(40, 40, 720, 160), s);
    c.setText(QStringLiteral("Stín Тень"));
    vx::Image burnt = vx::Image::filled(800, 240, ground);
    vx::ui::burnCaptions(burnt, {&c});
    QImage full(800, 240, QImage::Format_RGB32);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 800; ++x) {
            const vx::Bgr p = burnt.at(x, y);
            full.setPixel(x, y, qRgb(p.r, p.g, p.b));
        }
    // The reference is the full burn shrunk to an eighth, 800 x 240 to 100 x 30. Both zooms are
    // judged at this one size.
    const QImage expected = full.scaled(100, 30, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (const double zoom : {0.125, 0.25}) {
        // At 0.125 the view is 100 x 30 already; at 0.25 it is 200 x 60 and is halved below before
        // the comparison.
        const int w = int(800 * zoom), h = int(240 * zoom);
        QImage shown(w, h, QImage::Format_RGB32);
        shown.fill(QColor(200, 200, 200));
        {
            // The painter lives in its own block so that it has finished with `shown` before the
            // image is scaled and read.
            QPainter p(&shown);
            p.scale(zoom, zoom);
            c.paint(p, false);
        }
        const QImage got = shown.scaled(100, 30, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        long diff = 0, dark = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 100; ++x) {
                diff += std::abs(qGray(got.pixel(x, y)) - qGray(expected.pixel(x, y)));
                // The ground is 200 and the letters are white, so a grey below 150 can only be
                // shadow. Without this count, a view that drew no shadow might still pass on a
                // small average difference.
                if (qGray(got.pixel(x, y)) < 150) ++dark;
            }
        EXPECT_GT(dark, 20) << "the shadow shows at zoom " << zoom;
        // The mean over 3000 pixels: the differences may add up to just under 18000 grey levels.
        EXPECT_LT(diff / (100.0 * 30), 6.0) << "zoom " << zoom;
    }
}

TEST(CaptionObject, BurnReportsProgressAndEndsIt) {
    struct Recorder : vx::effects::Progress {
        // Keeps the reports in order, since the first, the last and the direction between them are
        // all checked.
        std::vector<std::pair<int, int>> calls;
        int finishedCount = 0;
        void rows(int done, int total) override { calls.emplace_back(done, total); }
        void finished() override { ++finishedCount; }
    } rec;
    vx::Image img = vx::Image::filled(300, 100, vx::rgb(0, 0, 0));
    CaptionSettings s = dejaVu();
    s.shadow = true;
    CaptionObject a(CaptionObject::Kind::SingleLine, QRectF(10, 10, 280, 40), s);
    CaptionObject b(CaptionObject::Kind::TextBlock, QRectF(10, 50, 280, 40), dejaVu());
    vx::ui::burnCaptions(img, {&a, &b}, &rec);
    // front() and back() need at least one report, so an empty list stops the test here.
    ASSERT_FALSE(rec.calls.empty());
    EXPECT_EQ(rec.calls.front(), (std::pair<int, int>{0, 3})) << "the bar shows before the slow part";
    // Two captions, one of them with a shadow, give a total of three, and the last report must
    // reach it.
    EXPECT_EQ(rec.calls.back(), (std::pair<int, int>{3, 3}));
    // The done count may repeat between two reports but must not fall, or the bar would jump back.
    for (size_t i = 1; i < rec.calls.size(); ++i) EXPECT_GE(rec.calls[i].first, rec.calls[i - 1].first);
    EXPECT_EQ(rec.finishedCount, 1);
}
