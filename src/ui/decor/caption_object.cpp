/*
 * Turns a caption's text into one filled outline and draws it, either directly or through a
 * picture that holds text and shadow together. textPath() builds the outline on demand, by
 * singleLinePath() or blockPath(), and keeps it; shadowImage() makes its pictures from that
 * outline, one per reduction level. Changes to text, settings or box drop both caches through
 * invalidate(), while moveBy() shifts the outline and keeps the pictures when it can. render()
 * draws at full size, and paint() picks a reduced shadow picture to suit the zoom.
 */
#include "ui/decor/caption_object.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "core/base/arith.h"
#include "core/imageops/filters.h"
#include "ui/widgets/image_qt.h"

namespace vx::ui {

using vx::decor::CaptionAlign;
using vx::decor::CaptionShape;
using vx::decor::CaptionStyle;

namespace {

// One glyph with the font it came from, since a fallback font may supply some of the letters and
// glyph indexes mean nothing without their own font.
struct Glyph {
    QRawFont font;
    quint32 index;
    QPointF pos;  // pen position in the laid-out line, baseline at y = line ascent
};

Qt::Alignment qtAlignment(CaptionAlign a) {
    switch (a) {
    case CaptionAlign::Left: return Qt::AlignLeft;
    case CaptionAlign::Right: return Qt::AlignRight;
    case CaptionAlign::Centre: return Qt::AlignHCenter;
    case CaptionAlign::Justify: return Qt::AlignJustify;
    }
    // Reached just for a value outside the enum, which is then centred.
    return Qt::AlignHCenter;
}

// The shadow grows with the letters: a 19-pixel default font gets a 2-pixel blur 2 pixels away.
double shadowRadius(double px) { return std::max(2.0, px / 18); }
// At 96 pixels the offset is 6 and the blur radius about 5.3. Small letters fall back on the
// minimum of 2 for both.
int shadowOffset(double px) { return std::max(2, int(vx::Round(px / 16))); }

}  // namespace

CaptionObject::CaptionObject(Kind kind, const QRectF& box, const vx::decor::CaptionSettings& settings)
    : kind_(kind), box_(box), settings_(settings), text_(QString::fromUtf8(vx::decor::kCaptionPlaceholder)) {}

// The shadow pictures are drawn from the outline, so the two go together. Nothing is rebuilt here;
// textPath() and shadowImage() do that when next asked.
void CaptionObject::invalidate() {
    pathValid_ = false;
    for (QImage& img : shadow_) img = QImage();
}

void CaptionObject::setText(const QString& text) {
    QString t = text;
    if (kind_ == Kind::SingleLine) {
        // The pair goes first, so that a Windows line end becomes one space and not two.
        t.replace(QLatin1String("\r\n"), QLatin1String(" "));
        t.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
        t.replace(QChar::ParagraphSeparator, QLatin1Char(' ')).replace(QChar::LineSeparator, QLatin1Char(' '));
    }
    if (t == text_) return;
    text_ = t;
    invalidate();
}

void CaptionObject::setSettings(const vx::decor::CaptionSettings& s) {
    if (s == settings_) return;
    settings_ = s;
    invalidate();
}

void CaptionObject::setBox(const QRectF& box) {
    // Dragging one edge past the opposite one gives a negative size; normalising swaps the edges
    // so that the layout gets a width and height of zero or more.
    const QRectF b = box.normalized();
    if (b == box_) return;
    box_ = b;
    invalidate();
}

void CaptionObject::moveBy(QPointF delta) {
    if (delta.isNull()) return;
    box_.translate(delta);
    // An outline not yet built needs no shift, as it will be laid out from the moved box. A move
    // by (3, -2) also keeps the shadow pictures, because shadowArea() follows the outline by the
    // same whole pixels; (0.5, 0) drops them.
    if (pathValid_) path_.translate(delta);
    // The shadow pictures sit on whole pixels: a fractional move needs new ones.
    if (delta.x() != std::round(delta.x()) || delta.y() != std::round(delta.y()))
        for (QImage& img : shadow_) img = QImage();
}

QFont CaptionObject::font() const {
    QFont f = settings_.fontFamily.empty() ? QFont() : QFont(QString::fromStdString(settings_.fontFamily));
    // QFont accepts no pixel size below 1. The size is rounded to whole pixels here, while the
    // shadow's radius and offset start from the unrounded one.
    f.setPixelSize(std::max(1, int(vx::Round(vx::decor::captionPixelSize(settings_.fontSize)))));
    f.setBold(settings_.style == CaptionStyle::Bold);
    f.setItalic(settings_.style == CaptionStyle::Italic);
    // Outlines without hinting scale evenly, so the shapes are the same at every zoom.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

QPainterPath CaptionObject::singleLinePath() const {
    QPainterPath out;
    // Neighbouring letters may overlap, on the inside of a bend for instance. With the default
    // odd-even rule the overlap would become a hole.
    out.setFillRule(Qt::WindingFill);
    if (text_.isEmpty()) return out;
    const QFont f = font();
    QTextLayout layout(text_, f);
    QTextOption opt;
    opt.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(opt);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return out;
    }
    // Wide enough for the whole text to stay on one line. The layout is left-aligned, so the glyph
    // positions start at the left, and placeAlongCurve gets the caption's own alignment.
    line.setLineWidth(1e7);
    layout.endLayout();

    std::vector<Glyph> glyphs;
    for (const QGlyphRun& run : line.glyphRuns()) {
        const QList<quint32> idx = run.glyphIndexes();
        const QList<QPointF> pos = run.positions();
        for (qsizetype i = 0; i < idx.size(); ++i) glyphs.push_back({run.rawFont(), idx[i], pos[i]});
    }
    if (glyphs.empty()) return out;
    // Runs of different fonts (a fallback for a missing letter) come in any order: put the
    // glyphs back in their order along the line.
    std::stable_sort(glyphs.begin(), glyphs.end(), [](const Glyph& a, const Glyph& b) { return a.pos.x() < b.pos.x(); });
    const double width = line.naturalTextWidth();
    std::vector<double> advances(glyphs.size());
    for (size_t i = 0; i < glyphs.size(); ++i) {
        // An advance is the gap to the next glyph, so kerning is included; the last one runs to
        // the end of the text. Glyphs at 0, 10 and 18 in a text 25 wide give 10, 8 and 7.
        const double next = i + 1 < glyphs.size() ? glyphs[i + 1].pos.x() : std::max(width, glyphs[i].pos.x());
        advances[i] = std::max(0.0, next - glyphs[i].pos.x());
    }

    const QFontMetricsF fm(f);
    const double ascent = fm.ascent(), descent = fm.descent();
    // Half the height of a capital, that is the distance from the baseline to the middle of the
    // letters, or a share of the ascent if the font reports no capital height.
    const double rise = fm.capHeight() > 0 ? fm.capHeight() / 2 : ascent * 0.35;
    std::vector<vx::decor::CurvePoint> mid;
    if (settings_.shape == CaptionShape::Straight) {
        // Centres the line's height in the box. With top 100, height 40, ascent 15 and descent 5
        // the baseline is 100 + 10 + 15 = 125.
        const double baseline = box_.top() + (box_.height() - (ascent + descent)) / 2 + ascent;
        mid = vx::decor::captionMidline(CaptionShape::Straight, box_.left(), baseline, box_.width(), 0, rise);
    } else {
        // The baseline curve keeps the letters inside the box: the tops reach its top edge.
        const double h = std::max(1.0, box_.height() - ascent - descent);
        mid = vx::decor::captionMidline(settings_.shape, box_.left(), box_.top() + ascent, box_.width(), h, rise);
    }
    const std::vector<vx::decor::GlyphPlacement> placed =
        vx::decor::placeAlongCurve(mid, advances, settings_.align, rise);
    for (size_t i = 0; i < glyphs.size() && i < placed.size(); ++i) {
        // QTransform applies the last call first: the glyph gets its own offset from the baseline,
        // zero for an ordinary letter, then turns about its pen position and then moves to its
        // place. Its x in the straight line is left out, since the placement already accounts for
        // it.
        QTransform t;
        t.translate(placed[i].x, placed[i].y);
        t.rotate(placed[i].angle);
        t.translate(0, glyphs[i].pos.y() - line.ascent());
        out.addPath(t.map(glyphs[i].font.pathForGlyph(glyphs[i].index)));
    }
    return out;
}

namespace {

// Lays out the paragraphs of a text block at `width`; calls fn(layout) for each laid-out
// paragraph and returns the total height.
template <class Fn>
double layoutBlock(const QString& text, const QFont& f, double width, CaptionAlign align, Fn fn) {
    QTextOption opt(qtAlignment(align));
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    double y = 0;
    // An empty paragraph still yields one line of the font's height, so blank lines keep their
    // space and an empty text is one line high.
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (const QString& para : paragraphs) {
        QTextLayout layout(para, f);
        layout.setTextOption(opt);
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) break;
            line.setLineWidth(std::max(1.0, width));
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
        fn(layout);
    }
    return y;
}

}  // namespace

QPainterPath CaptionObject::blockPath() const {
    QPainterPath out;
    out.setFillRule(Qt::WindingFill);
    const QFont f = font();
    layoutBlock(text_, f, box_.width(), settings_.align, [&](const QTextLayout& layout) {
        for (int l = 0; l < layout.lineCount(); ++l) {
            const QTextLine line = layout.lineAt(l);
            // The last line of a justified paragraph stays left, as in a word processor.
            for (const QGlyphRun& run : line.glyphRuns()) {
                const QList<quint32> idx = run.glyphIndexes();
                const QList<QPointF> pos = run.positions();
                const QRawFont raw = run.rawFont();
                for (qsizetype i = 0; i < idx.size(); ++i) {
                    QPainterPath g = raw.pathForGlyph(idx[i]);
                    // Text that runs past the bottom of the box is not cut off; fitToText() makes
                    // the box follow the text.
                    g.translate(box_.topLeft() + pos[i]);
                    out.addPath(g);
                }
            }
        }
    });
    return out;
}

double CaptionObject::blockHeight() const {
    // Uses the same layout as blockPath(), so the height agrees with the lines that are drawn.
    return layoutBlock(text_, font(), box_.width(), settings_.align, [](const QTextLayout&) {});
}

QPainterPath CaptionObject::textPath() const {
    if (!pathValid_) {
        path_ = kind_ == Kind::TextBlock ? blockPath() : singleLinePath();
        pathValid_ = true;
    }
    return path_;
}

void CaptionObject::fitToText() {
    if (kind_ == Kind::TextBlock) {
        // The width stays as it is because the line breaks depend on it.
        setBox(QRectF(box_.left(), box_.top(), box_.width(), std::max(1.0, std::ceil(blockHeight()))));
        return;
    }
    QTextLayout layout(text_, font());
    QTextOption opt;
    opt.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(opt);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    double w = 0;
    if (line.isValid()) {
        line.setLineWidth(1e7);
        w = line.naturalTextWidth();
    }
    layout.endLayout();
    // A little air at the ends, and never so narrow that the box cannot be grabbed.
    const double minimum = QFontMetricsF(font()).height();
    // A text 120.3 wide gives 121 + 4 = 125, unless the font's height is more.
    const double fitted = std::max(minimum, std::ceil(w) + 4);
    // The edge the alignment holds to stays put, so the text does not jump when editing ends.
    double left = box_.left();
    // For a box from 100 to 300 and a fitted width of 125, right alignment gives a left edge of
    // 175, and centring 137.5, rounded to 138. Left and justified text keep the old left edge.
    if (settings_.align == CaptionAlign::Right) left = box_.right() - fitted;
    else if (settings_.align == CaptionAlign::Centre) left = std::round(box_.center().x() - fitted / 2);
    setBox(QRectF(left, box_.top(), fitted, box_.height()));
}

QRect CaptionObject::shadowArea() const {
    const double px = vx::decor::captionPixelSize(settings_.fontSize);
    const int off = shadowOffset(px);
    // The full-size margin goes on all four sides. shadowImage() and drawShadowed() both take
    // their area from here, which is what keeps the picture in register with the text.
    const int margin = vx::imageops::shadowGrowth(shadowRadius(px), off, off);
    return textPath().boundingRect().toAlignedRect().adjusted(-margin, -margin, margin, margin);
}

const QImage& CaptionObject::shadowImage(int level) const {
    level = std::clamp(level, 0, kShadowLevels - 1);
    QImage& cached = shadow_[level];
    if (!cached.isNull()) return cached;
    const QRect area = shadowArea();
    const double scale = std::ldexp(1.0, -level);
    const double px = vx::decor::captionPixelSize(settings_.fontSize);
    // Rounds up so that no edge is lost: an area of 1000 x 90 at level 3, scale 0.125, gives 125 x
    // 12.
    const QSize size(std::max(1, int(std::ceil(area.width() * scale))), std::max(1, int(std::ceil(area.height() * scale))));
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before drawing.
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.scale(scale, scale);
        p.translate(-area.topLeft());
        p.fillPath(textPath(), QColor(settings_.colour.r, settings_.colour.g, settings_.colour.b));
    }
    const int off = int(vx::Round(shadowOffset(px) * scale));
    vx::Image withShadow = fromQImage(img.convertToFormat(QImage::Format_ARGB32));
    // The picture already includes the margin from shadowArea(), so it must not grow here. Radius
    // and offset shrink with the scale to keep the look the same at each level.
    vx::imageops::AddSoftShadow(withShadow, shadowRadius(px) * scale, off, off, /*adaptSize=*/false, vx::rgb(0, 0, 0),
                                100);
    cached = toQImage(withShadow);
    return cached;
}

void CaptionObject::drawShadowed(QPainter& p, int level) const {
    const QImage& img = shadowImage(level);
    const QRect area = shadowArea();
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // A reduced picture is enlarged by exactly 2^level, not fitted to the area, because its size
    // was rounded up: 12 rows at level 3 cover 96 pixels where the area has 90.
    if (level == 0) p.drawImage(QPointF(area.topLeft()), img);
    else p.drawImage(QRectF(area.topLeft(), QSizeF(std::ldexp(double(img.width()), level), std::ldexp(double(img.height()), level))), img);
}

QRectF CaptionObject::paintedRect() const {
    if (settings_.shadow) return QRectF(shadowArea());
    return textPath().boundingRect().adjusted(-1, -1, 1, 1);
}

void CaptionObject::render(QPainter& p) const {
    if (text_.isEmpty()) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // The shadow picture contains the letters as well, so they are not filled a second time.
    if (settings_.shadow) drawShadowed(p, 0);
    else p.fillPath(textPath(), QColor(settings_.colour.r, settings_.colour.g, settings_.colour.b));
    p.restore();
}

void CaptionObject::paint(QPainter& p, bool /*selected*/) const {
    if (editing_ || text_.isEmpty()) return;
    if (!settings_.shadow) {
        render(p);
        return;
    }
    // The reduction level whose pixels are still no larger than the screen's at this zoom.
    const double zoom = std::abs(p.worldTransform().m11());
    // Zoom 0.3 gives level 1, since 1/2 is at least 0.3 and 1/4 is not; zoom 0.25 gives level 2.
    // The last level, 1/64, serves anything smaller.
    int level = 0;
    while (level + 1 < kShadowLevels && std::ldexp(1.0, -(level + 1)) >= zoom) ++level;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    drawShadowed(p, level);
    p.restore();
}

}  // namespace vx::ui
