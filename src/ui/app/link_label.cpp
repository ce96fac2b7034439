/*
 * Turns a plain label into a link that emits activated() for a left click or for Return, Enter or
 * Space.
 */
#include "ui/app/link_label.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace vx::ui {

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    // Without a skin the text takes the desktop's link colour.
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, pal.color(QPalette::Link));
    setPalette(pal);
    setCursor(Qt::PointingHandCursor);
    // Reached by Tab only, so a mouse click does not move the keyboard focus.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* e) {
    // A release outside the label cancels the click, as with a button.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) Q_EMIT activated();
}

void LinkLabel::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) Q_EMIT activated();
    else QLabel::keyPressEvent(e);
}

}  // namespace vx::ui
