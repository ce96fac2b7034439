#pragma once
// The in-place editor of a caption: a text editor laid over the caption's box in the view, in the
// caption's font and colour at the view's zoom. Escape, a click elsewhere (the focus leaves) or
// Enter in a single line ends it; Enter in a text block starts a new line. Ending writes the text
// back and fits the box to it.
#include <QPlainTextEdit>

namespace vx::ui {

class CaptionObject;
class ImageView;

class CaptionTextEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    /// Opens over `caption` (owned by `view`) with its whole text selected, and takes the focus.
    CaptionTextEditor(ImageView* view, CaptionObject* caption);

    /// Writes the text back, auto-sizes the caption, reports finished once and goes away.
    void finish();
    /// Follows the caption's font, colour, alignment and box after they changed.
    void refresh();

signals:
    void finished();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void place();
    void applyLook();

    ImageView* view_;
    CaptionObject* caption_;
    bool done_ = false;
};

}  // namespace vx::ui
