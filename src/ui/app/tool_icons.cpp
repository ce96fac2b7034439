/*
 * Draws icons in code, so no image files are needed. toolIcon picks a drawing function by role,
 * prepares a transparent pixmap and a scaled painter, and runs the function once. The functions
 * paint back to front, later shapes covering earlier ones, and leave their last pen and brush set,
 * which is harmless because each icon gets a fresh painter. A new icon needs a drawing function
 * and a branch in toolIcon.
 */
#include "ui/app/tool_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace vx::ui {

namespace {

// Everything is drawn on a 48-unit grid and scaled, so every size looks alike.
void drawOpen(QPainter& p) {
    p.setBrush(QColor(0xE8, 0xB0, 0x3C));
    p.setPen(QPen(QColor(0x8A, 0x5A, 0x10), 2));
    // The back of the folder, with its tab at the upper left, goes first so that the lighter front
    // flap can overlap it.
    QPainterPath back;
    back.moveTo(5, 12); back.lineTo(18, 12); back.lineTo(22, 16); back.lineTo(41, 16); back.lineTo(41, 38);
    back.lineTo(5, 38); back.closeSubpath();
    p.drawPath(back);
    p.setBrush(QColor(0xF7, 0xD0, 0x6A));
    QPainterPath front;
    // The flap shares the lower left corner (5, 38) with the back, and its top edge is shifted
    // right to x 11 to 45, which makes the folder look open.
    front.moveTo(5, 38); front.lineTo(11, 22); front.lineTo(45, 22); front.lineTo(40, 38); front.closeSubpath();
    p.drawPath(front);
}

void drawSave(QPainter& p) {
    p.setPen(QPen(QColor(0x1F, 0x3B, 0x73), 2));
    p.setBrush(QColor(0x3C, 0x6E, 0xC8));
    // The body comes first because the white plate, the dark slot inside it and the pale label all
    // lie on top of it.
    p.drawRoundedRect(QRectF(7, 7, 34, 34), 3, 3);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(13, 7, 22, 12));
    p.setBrush(QColor(0x1F, 0x3B, 0x73));
    p.drawRect(QRectF(27, 9, 5, 8));
    p.setBrush(QColor(0xDD, 0xE6, 0xF5));
    p.drawRect(QRectF(12, 25, 24, 16));
}

void drawCatalogue(QPainter& p) {
    const QColor cols[3] = {QColor(0xE0, 0x4B, 0x4B), QColor(0x4B, 0xA8, 0x4B), QColor(0x4B, 0x7B, 0xE0)};
    for (int i = 0; i < 3; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(cols[i]);
        // Rows are 12 units apart, with tops at 8, 20 and 32. The grey bar starts 2 units lower
        // and is 4 units less tall, so both share a centre line, at 12.5 in the first row.
        p.drawRoundedRect(QRectF(6, 8 + i * 12, 10, 9), 2, 2);
        p.setBrush(QColor(0x80, 0x80, 0x80));
        p.drawRoundedRect(QRectF(20, 10 + i * 12, 22, 5), 2, 2);
    }
}

void drawPreview(QPainter& p) {
    // Mid greys with a light rim, so the picture reads on light and dark skins alike.
    p.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 2));
    p.setBrush(QColor(0x48, 0x48, 0x48));
    p.drawRoundedRect(QRectF(4, 8, 40, 27), 2, 2);
    // Gradient points are in the same 48-unit coordinates as the shapes, so the shading scales
    // with the icon. It runs from 10 to 33, just past the screen area of 11 to 32.
    QLinearGradient g(0, 10, 0, 33);
    g.setColorAt(0, QColor(0x7F, 0xC4, 0xF0));
    g.setColorAt(1, QColor(0x2F, 0x7F, 0xC0));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(7, 11, 34, 21));
    p.setBrush(QColor(0x4C, 0x9A, 0x3C));
    QPainterPath hill;
    // The outline begins and ends on the screen's bottom edge, y 32, within x 7 to 41, so the hill
    // stays inside the screen.
    hill.moveTo(7, 32); hill.lineTo(18, 20); hill.lineTo(26, 27); hill.lineTo(32, 22); hill.lineTo(41, 32);
    hill.closeSubpath();
    p.drawPath(hill);
    p.setBrush(QColor(0x70, 0x70, 0x70));
    // The neck starts at y 35, where the frame ends (8 + 27), and reaches the foot at y 39.
    p.drawRect(QRectF(20, 35, 8, 4));
    p.drawRect(QRectF(14, 39, 20, 3));
}

void drawPrint(QPainter& p) {
    p.setPen(QPen(QColor(0x44, 0x44, 0x44), 2));
    p.setBrush(Qt::white);
    // Drawn before the body, which starts at y 18 and covers the sheet's lower edge, so the paper
    // seems to stand behind the printer.
    p.drawRect(QRectF(14, 5, 20, 14));
    p.setBrush(QColor(0x8C, 0x8C, 0x8C));
    p.drawRoundedRect(QRectF(5, 18, 38, 16), 3, 3);
    p.setBrush(Qt::white);
    // Drawn after the body and reaching past its bottom edge at y 34, so this sheet seems to come
    // out at the front.
    p.drawRect(QRectF(13, 29, 22, 14));
    p.setPen(QPen(QColor(0x99, 0x99, 0x99), 1.5));
    p.drawLine(QPointF(16, 34), QPointF(32, 34));
    p.drawLine(QPointF(16, 38), QPointF(28, 38));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3C, 0xC8, 0x50));
    p.drawEllipse(QPointF(37, 23), 2, 2);
}

void drawEdit(QPainter& p) {
    // Three sliders: the editor's controls.
    for (int i = 0; i < 3; ++i) {
        const double y = 12 + i * 12;
        p.setPen(QPen(QColor(0x88, 0x88, 0x88), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(7, y), QPointF(41, y));
        p.setPen(QPen(QColor(0x1F, 0x3B, 0x73), 1.5));
        p.setBrush(QColor(0xF0, 0x8C, 0x28));
        // Each knob has its own position along the track. It is 8 by 12 units around (x, y), so
        // the first covers x 12 to 20 and y 6 to 18.
        const double x = (i == 0) ? 16 : (i == 1 ? 31 : 22);
        p.drawRoundedRect(QRectF(x - 4, y - 6, 8, 12), 2, 2);
    }
}

void drawEffects(QPainter& p) {
    // A magic wand with a star.
    p.setPen(QPen(QColor(0xE8, 0xE8, 0xE8), 6, Qt::SolidLine, Qt::RoundCap));
    // The same line is drawn twice, 6 units wide in light grey and then 4 units wide in dark grey.
    // That leaves a light rim of 1 unit on each side, which keeps the wand visible on a dark
    // background.
    p.drawLine(QPointF(9, 41), QPointF(28, 22));
    p.setPen(QPen(QColor(0x44, 0x44, 0x44), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 41), QPointF(28, 22));
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(26, 24), QPointF(28, 22));
    QPainterPath star;
    const QPointF c(34, 15);
    // Ten points 36 degrees apart alternate between radius 11 and 4.5, giving five tips. The angle
    // starts at -90 degrees, which is up because y grows downwards: point 0 is (34, 4) and point
    // 5, an inner one, is (34, 19.5).
    for (int k = 0; k < 10; ++k) {
        const double r = (k % 2) ? 4.5 : 11;
        const double a = -M_PI / 2 + k * M_PI / 5;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (k == 0) star.moveTo(pt); else star.lineTo(pt);
    }
    star.closeSubpath();
    p.setPen(QPen(QColor(0xB0, 0x70, 0x00), 1.5));
    p.setBrush(QColor(0xFF, 0xD0, 0x30));
    p.drawPath(star);
}

void drawMontage(QPainter& p) {
    p.setPen(QPen(QColor(0x33, 0x33, 0x33), 2));
    p.setBrush(QColor(0x6C, 0xB4, 0xE8));
    p.drawRect(QRectF(5, 7, 26, 22));
    // Alpha 200 of 255 lets the first picture show through where the two overlap, x 17 to 31 and y
    // 19 to 29.
    p.setBrush(QColor(0xE8, 0x7C, 0x6C, 200));
    p.drawRect(QRectF(17, 19, 26, 22));
}

void drawDecor(QPainter& p) {
    p.setPen(QPen(QColor(0x7A, 0x4A, 0x14), 2));
    p.setBrush(QColor(0xD8, 0xA0, 0x50));
    p.drawRect(QRectF(5, 5, 38, 38));
    p.setBrush(QColor(0xFA, 0xF3, 0xE6));
    p.drawRect(QRectF(12, 12, 24, 24));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC0, 0x30, 0x50));
    QPainterPath heart;
    // Starts at the bottom tip, curves up the left side to the notch at (24, 21) and returns down
    // the right. The control points mirror each other about x 24, such as 14 and 34, so change
    // them in pairs.
    heart.moveTo(24, 32);
    heart.cubicTo(14, 25, 17, 16, 24, 21);
    heart.cubicTo(31, 16, 34, 25, 24, 32);
    p.drawPath(heart);
}

void drawHelp(QPainter& p) {
    p.setPen(QPen(QColor(0x1F, 0x5A, 0xA8), 2));
    p.setBrush(QColor(0x3C, 0x8C, 0xE8));
    p.drawEllipse(QRectF(5, 5, 38, 38));
    QFont f;
    f.setBold(true);
    // A pixel size is scaled by the painter like the shapes; a point size would also depend on the
    // screen's resolution.
    f.setPixelSize(28);
    p.setFont(f);
    p.setPen(Qt::white);
    // The text box sits one unit higher than the circle, which lifts the centred glyph by the same
    // amount.
    p.drawText(QRectF(5, 4, 38, 38), Qt::AlignCenter, QStringLiteral("?"));
}

void drawApp(QPainter& p) {
    QLinearGradient g(0, 0, 48, 48);
    g.setColorAt(0, QColor(0xF0, 0x6C, 0x28));
    g.setColorAt(1, QColor(0x8C, 0x28, 0xC8));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(2, 2, 44, 44), 9, 9);
    QFont f;
    f.setBold(true);
    // Set in pixels for the same reason as in drawHelp, so the letter keeps its proportion to the
    // tile.
    f.setPixelSize(34);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(2, 1, 44, 44), Qt::AlignCenter, QStringLiteral("V"));
}

}  // namespace

QIcon toolIcon(const QString& role, int size) {
    void (*draw)(QPainter&) = nullptr;
    if (role == "open") draw = drawOpen;
    else if (role == "save") draw = drawSave;
    else if (role == "catalogue") draw = drawCatalogue;
    else if (role == "preview") draw = drawPreview;
    else if (role == "print") draw = drawPrint;
    else if (role == "edit") draw = drawEdit;
    else if (role == "effects") draw = drawEffects;
    else if (role == "montage") draw = drawMontage;
    else if (role == "decor") draw = drawDecor;
    else if (role == "help") draw = drawHelp;
    else if (role == "app") draw = drawApp;
    // Roles are compared exactly, case included, so "Open" ends here with a null icon.
    if (!draw) return {};
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the 48-unit grid to the requested size: at 32 pixels the factor is 2/3, and a 2-unit
    // pen comes out about 1.3 pixels wide.
    p.scale(size / 48.0, size / 48.0);
    draw(p);
    // Painting must be finished before the pixmap is handed to the icon.
    p.end();
    return QIcon(pm);
}

}  // namespace vx::ui
