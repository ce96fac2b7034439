#pragma once
// A label that acts as a link: underlined, a pointing hand, and `activated` on a click. Its colour
// is the label's own, so the skins style it like any other text.
#include <QLabel>

namespace vx::ui {

class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void activated();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace vx::ui
