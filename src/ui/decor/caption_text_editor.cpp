#include "ui/decor/caption_text_editor.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>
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
    // Shown before it is placed: a hidden editor neither takes its new width nor lays out its
    // lines, and the height of a caption's existing lines is needed now.
    show();
    place();
    connect(view, &ImageView::viewChanged, this, &CaptionTextEditor::place);
    // The editor grows with what is typed, so no line or word scrolls out of sight.
    connect(this, &QPlainTextEdit::textChanged, this, &CaptionTextEditor::place);
    // Whoever clears the view's objects (a mode switch, a cancel) ends the editing first, while
    // the caption still exists.
    connect(view, &ImageView::objectsAboutToBeCleared, this, &CaptionTextEditor::finish);
    selectAll();
    setFocus(Qt::OtherFocusReason);
}

void CaptionTextEditor::applyLook() {
    const vx::Bgr c = caption_->settings().colour;
    QPalette pal = palette();
    pal.setColor(QPalette::Text, QColor(c.r, c.g, c.b));
    // A ground of the opposite lightness keeps the letters readable over any photo while typing:
    // yellow or white letters on a light ground could not be seen.
    const bool lightText = 21 * c.r + 71 * c.g + 8 * c.b > 100 * 150;
    pal.setColor(QPalette::Base, lightText ? QColor(0, 0, 0, 150) : QColor(255, 255, 255, 170));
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
    if (done_) return;
    const double k = view_->zoom() / 100.0;
    QFont f = caption_->font();
    f.setPixelSize(std::max(6, int(std::lround(f.pixelSize() * k))));
    if (f != font()) setFont(f);
    const QFontMetrics fm(f);
    const QRectF box(view_->toViewport(caption_->box().topLeft()), view_->toViewport(caption_->box().bottomRight()));
    // The frame and the document margin lie around the text: the editor reaches beyond the box by
    // them, so the typed letters stand where the caption's letters stood.
    const int inset = frameWidth() + int(std::ceil(document()->documentMargin()));
    const int lineH = fm.lineSpacing();
    QRect r;
    if (caption_->isTextBlock()) {
        const int width = std::max(int(std::lround(box.width())), 6 * fm.averageCharWidth());
        // The wrapped lines at that width, however many the user has typed: the width is set
        // first, so the editor's own layout gives their height.
        const QRect widthOnly(int(std::floor(box.left())) - inset, int(std::floor(box.top())) - inset, width + 2 * inset,
                              std::max(height(), lineH + 2 * inset));
        if (widthOnly.width() != geometry().width()) setGeometry(widthOnly);
        double textHeight = 0;
        auto* lay = qobject_cast<QPlainTextDocumentLayout*>(document()->documentLayout());
        for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
            if (lay) lay->ensureBlockLayout(b);
            textHeight += blockBoundingRect(b).height();
        }
        const int textH = int(std::ceil(textHeight));
        const int height = std::max({int(std::lround(box.height())), textH, 2 * lineH});
        r = QRect(int(std::floor(box.left())) - inset, int(std::floor(box.top())) - inset, width + 2 * inset,
                  height + 2 * inset);
    } else {
        // One line, centred on the box's middle, as wide as the text needs and at least the box:
        // it grows away from the edge the alignment holds to.
        const int textW = fm.horizontalAdvance(toPlainText()) + fm.averageCharWidth() + cursorWidth();
        const int width = std::max({int(std::lround(box.width())), textW, 6 * fm.averageCharWidth()});
        // The editor's own line is a little taller than the font's line spacing.
        const int line = std::max(lineH, int(std::ceil(blockBoundingRect(document()->begin()).height())));
        const int height = line + 2 * inset;
        const int top = int(std::lround(box.center().y() - height / 2.0));
        double left = box.left() - inset;
        const vx::decor::CaptionAlign a = caption_->settings().align;
        if (a == vx::decor::CaptionAlign::Right) left = box.right() + inset - (width + 2 * inset);
        else if (a == vx::decor::CaptionAlign::Centre)
            left = box.center().x() - (width + 2 * inset) / 2.0;
        r = QRect(int(std::lround(left)), top, width + 2 * inset, height);
    }
    if (r != geometry()) setGeometry(r);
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
