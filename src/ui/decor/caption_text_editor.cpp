#include "ui/decor/caption_text_editor.h"

#include <QKeyEvent>
#include <QTextCursor>
#include <cmath>

#include "ui/decor/caption_object.h"
#include "ui/widgets/image_view.h"

namespace vx::ui {

CaptionTextEditor::CaptionTextEditor(ImageView* view, CaptionObject* caption)
    : QPlainTextEdit(view->viewport()), view_(view), caption_(caption) {
    setObjectName(QStringLiteral("CaptionEditor"));
    setPlainText(caption->text());
    setLineWrapMode(caption->isTextBlock() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::Box);
    caption->setEditing(true);
    view->objectChanged();
    applyLook();
    place();
    connect(view, &ImageView::viewChanged, this, &CaptionTextEditor::place);
    // Whoever clears the view's objects (a mode switch, a cancel) ends the editing first, while
    // the caption still exists.
    connect(view, &ImageView::objectsAboutToBeCleared, this, &CaptionTextEditor::finish);
    selectAll();
    show();
    setFocus(Qt::OtherFocusReason);
}

void CaptionTextEditor::applyLook() {
    const vx::Bgr c = caption_->settings().colour;
    QPalette pal = palette();
    pal.setColor(QPalette::Text, QColor(c.r, c.g, c.b));
    // A light ground keeps the letters readable over any photo while typing.
    pal.setColor(QPalette::Base, QColor(255, 255, 255, 170));
    setPalette(pal);
    const vx::decor::CaptionAlign a = caption_->settings().align;
    QTextOption opt = document()->defaultTextOption();
    opt.setAlignment(a == vx::decor::CaptionAlign::Right    ? Qt::AlignRight
                     : a == vx::decor::CaptionAlign::Centre ? Qt::AlignHCenter
                                                            : Qt::AlignLeft);
    document()->setDefaultTextOption(opt);
}

void CaptionTextEditor::refresh() {
    if (done_) return;
    applyLook();
    place();
}

void CaptionTextEditor::place() {
    const double k = view_->zoom() / 100.0;
    QFont f = caption_->font();
    f.setPixelSize(std::max(6, int(std::lround(f.pixelSize() * k))));
    setFont(f);
    const QRectF box(view_->toViewport(caption_->box().topLeft()), view_->toViewport(caption_->box().bottomRight()));
    // At least one line high and a few letters wide, so a small caption can still be typed into.
    const int lineH = QFontMetrics(f).height() + 2 * int(document()->documentMargin()) + 4;
    QRect r = box.toAlignedRect();
    r.setHeight(std::max(r.height(), caption_->isTextBlock() ? 2 * lineH : lineH));
    r.setWidth(std::max(r.width(), 6 * QFontMetrics(f).averageCharWidth()));
    setGeometry(r);
}

void CaptionTextEditor::finish() {
    if (done_) return;
    done_ = true;
    caption_->setEditing(false);
    caption_->setText(toPlainText());
    caption_->fitToText();
    view_->objectChanged();
    hide();
    Q_EMIT finished();
    deleteLater();
}

void CaptionTextEditor::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        finish();
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !caption_->isTextBlock()) {
        finish();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void CaptionTextEditor::focusOutEvent(QFocusEvent* e) {
    QPlainTextEdit::focusOutEvent(e);
    // A context menu or a window switch is not the user leaving the caption.
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) return;
    finish();
}

}  // namespace vx::ui
