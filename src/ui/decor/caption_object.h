#pragma once
// A text caption over the picture: a single line (straight or laid along an arc or a wave) or a
// wrapped text block, with its font, colour, alignment and optional soft shadow. The text is turned
// into one filled outline (QPainterPath), so the view, the burn-in and the command line draw
// exactly the same antialiased shapes at any zoom.
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include "core/decor/caption_layout.h"
#include "ui/widgets/image_view.h"

namespace vx::ui {

class CaptionObject : public ViewObject {
public:
    enum class Kind { SingleLine, TextBlock };

    CaptionObject(Kind kind, const QRectF& box, const vx::decor::CaptionSettings& settings);

    Kind kind() const { return kind_; }
    bool isTextBlock() const { return kind_ == Kind::TextBlock; }

    QString text() const { return text_; }
    /// A single line keeps no line breaks: they become spaces.
    void setText(const QString& text);
    const vx::decor::CaptionSettings& settings() const { return settings_; }
    void setSettings(const vx::decor::CaptionSettings& s);
    /// The caption's box in layer-0 pixels.
    QRectF box() const { return box_; }
    void setBox(const QRectF& box);

    /// The font the text is drawn with (pixel size from the point size at 96 pixels per inch).
    QFont font() const;
    /// While the in-place editor is open the view leaves the caption out (the editor shows the
    /// text); burning in still draws it.
    void setEditing(bool on) { editing_ = on; }
    bool isEditing() const { return editing_; }
    /// Auto-size: a single line's box width (keeping its left edge, centre or right edge as the
    /// alignment holds the text), a text block's box height fitted to the text.
    void fitToText();

    /// The filled outline of the text in layer-0 pixels (shapes apply to single lines only).
    QPainterPath textPath() const;
    /// Draws the caption (shadow first) on `p`, set up in layer-0 pixels; antialiased.
    void render(QPainter& p) const;
    /// The area render() may touch, in layer-0 pixels (text and shadow).
    QRectF paintedRect() const;

    QRectF bounds() const override { return box_; }
    void paint(QPainter& p, bool selected) const override;
    void moveBy(QPointF delta) override;
    bool resizable() const override { return true; }
    void setBounds(const QRectF& r) override { setBox(r); }

private:
    void invalidate();
    /// The shadowed text at 1 / 2^level of the picture's resolution: the view draws a reduced
    /// one when zoomed out (a big shadowed caption would take seconds to blur at full size on
    /// every change), the burn-in the full one.
    const QImage& shadowImage(int level) const;
    /// The area of the shadowed text in layer-0 pixels, from the outline alone.
    QRect shadowArea() const;
    void drawShadowed(QPainter& p, int level) const;
    QPainterPath singleLinePath() const;
    QPainterPath blockPath() const;
    double blockHeight() const;

    Kind kind_;
    QRectF box_;
    vx::decor::CaptionSettings settings_;
    QString text_;
    bool editing_ = false;
    // Outline and shadow picture, made on demand; a move only shifts them.
    mutable bool pathValid_ = false;
    mutable QPainterPath path_;
    static constexpr int kShadowLevels = 7;
    mutable QImage shadow_[kShadowLevels];  // text and shadow together, ARGB, per reduction level
};

}  // namespace vx::ui
