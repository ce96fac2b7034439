/*
 * Draws a layer stack zoomed and scrolled, and turns mouse gestures into changes of the selection,
 * the layers or the objects on top. Painting and hit testing share one mapping, origin() plus
 * zoom_, used through toPicture() and toViewport(). A press chooses the kind of drag and records
 * the starting state, each move recomputes the result from that state, and the release ends the
 * drag and reports it. Layers are painted from cached halvings of their pixels, so code that edits
 * pixels in place must call layerChanged() or imageChanged().
 */
#include "ui/widgets/image_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/base/arith.h"
#include "core/base/parallel.h"
#include "ui/widgets/selection_fit.h"

namespace vx::ui {

using vx::document::BlendOp;
using vx::document::Layer;

namespace {

constexpr int kHandle = 7;  // handle square, screen pixels

// There is no default label, so a compiler can warn when a new BlendOp is not listed; a value that
// matches no case is drawn as SourceOver.
QPainter::CompositionMode compositionFor(BlendOp op) {
    switch (op) {
    case BlendOp::Normal: return QPainter::CompositionMode_SourceOver;
    case BlendOp::Lighten: return QPainter::CompositionMode_Lighten;
    case BlendOp::Darken: return QPainter::CompositionMode_Darken;
    case BlendOp::Screen: return QPainter::CompositionMode_Screen;
    case BlendOp::HardLight: return QPainter::CompositionMode_HardLight;
    case BlendOp::ColorDodge: return QPainter::CompositionMode_ColorDodge;
    }
    return QPainter::CompositionMode_SourceOver;
}

// Level 0 of a layer: shares the raster's memory when it is plain 24-bit (no 72 MB copy for a
// 24-megapixel photo); the cache notices a reallocation by the data pointer and size.
QImage levelZero(const vx::Image& img) {
    if (img.empty()) return {};
    // The QImage only borrows the raster's bytes, so it is valid as long as the raster keeps this
    // buffer. Pixels written in place show through at this level, but not in the halved copies
    // made from it.
    if (img.is24Bit() && !img.hasAlpha())
        return QImage(img.data(), img.width(), img.height(), qsizetype(img.stride()), QImage::Format_BGR888);
    // Premultiplied pixels make halved() weight colour by alpha. Two opaque pixels of value 200
    // beside two transparent ones average to colour 100 at alpha 128, which is still about 200
    // once alpha is divided out.
    QImage out(img.width(), img.height(), img.hasAlpha() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* d = reinterpret_cast<QRgb*>(out.scanLine(y));
        const uint8_t* s = img.row(y);
        if (img.isBW()) {
            for (int x = 0; x < img.width(); ++x) d[x] = s[x] ? 0xFFFFFFFFu : 0xFF000000u;
            continue;
        }
        const uint8_t* a = img.hasAlpha() ? img.alphaRow(y) : nullptr;
        for (int x = 0; x < img.width(); ++x) {
            const int al = a ? a[x] : 255;
            d[x] = qPremultiply(qRgba(s[3 * x + 2], s[3 * x + 1], s[3 * x], al));
        }
    }
    return out;
}

// The next level of the pyramid: each pixel the rounded mean of a 2 x 2 block, channel by channel
// (premultiplied 32-bit pixels average like any other); an odd last row or column is dropped, as
// the size halves downwards, and a picture one pixel wide or high pairs it with itself. Rows go over
// the cores: a 24-megapixel photo's first halving lies between its decoding and its first paint,
// and Qt's general smooth scaling took several times as long.
QImage halved(const QImage& src) {
    // levelZero() yields only 3 or 4 bytes per pixel and halving keeps the format, so Qt's scaling
    // below serves other formats only.
    const int bpp = src.format() == QImage::Format_BGR888 ? 3 : src.depth() == 32 ? 4 : 0;
    const int w = std::max(1, src.width() / 2), h = std::max(1, src.height() / 2);
    if (bpp == 0) return src.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage out(w, h, src.format());
    if (out.isNull()) return out;
    // The clamp matters only for a side of one pixel, where columns 0 and min(1, 0) = 0 are
    // averaged; for wider sources 2 * x + 1 stays inside.
    const int lastX = src.width() - 1, lastY = src.height() - 1;
    // Each call reads two source rows and writes one row of its own, so the rows may run in any
    // order.
    vx::forEachRow(h, [&](int y) {
        const uchar* r0 = src.constScanLine(std::min(2 * y, lastY));
        const uchar* r1 = src.constScanLine(std::min(2 * y + 1, lastY));
        uchar* d = out.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const int a = std::min(2 * x, lastX) * bpp, b = std::min(2 * x + 1, lastX) * bpp;
            // Adding 2 before the shift rounds to nearest: 10, 10, 11, 11 sum to 42, and 44 >> 2
            // gives 11 instead of 10.
            for (int c = 0; c < bpp; ++c)
                d[x * bpp + c] = uchar((r0[a + c] + r0[b + c] + r1[a + c] + r1[b + c] + 2) >> 2);
        }
    }, vx::rowsForWork(double(w) * h));
    return out;
}

}  // namespace

ImageView::ImageView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // Qt does not clear the viewport with this attribute, so paintEvent must fill the exposed area
    // before anything else.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
    ants_.setInterval(120);
    connect(&ants_, &QTimer::timeout, this, [this] {
        // The dash pattern in drawSelection() is 4 on and 4 off, so it repeats after 8 steps and
        // the wrap is not visible.
        antsOffset_ = (antsOffset_ + 1) % 8;
        viewport()->update();
    });
}

ImageView::~ImageView() = default;

// The view keeps the bare pointer, so the stack must stay alive until another one is set. Null is
// accepted: the scene is then empty and only the background is painted.
void ImageView::setLayers(vx::document::LayerStack* stack) {
    stack_ = stack;
    imageChanged();
}

// Drops every pyramid; the next paint rebuilds just the levels it needs. The scroll ranges follow
// because the extent may have changed too.
void ImageView::imageChanged() {
    caches_.clear();
    updateScrollBars();
    viewport()->update();
}

// Needed after pixels are edited in place, which the pointer and size test in level() cannot
// notice. An index beyond the caches has no pyramid yet, so there is nothing to drop.
void ImageView::layerChanged(int i) {
    if (i >= 0 && size_t(i) < caches_.size()) caches_[size_t(i)] = Cache{};
    updateScrollBars();
    viewport()->update();
}

// Both sides must be under 2 pixels: 1 x 1 counts as empty, a 1 x 50 strip does not.
bool ImageView::isEmptyPicture() const {
    if (!stack_) return true;
    const vx::Image& p = stack_->picture();
    return p.width() < 2 && p.height() < 2;
}

QSize ImageView::clientSize() const {
    // The area without scroll bars: what the fit rule compares the picture with.
    return contentsRect().size();
}

QRect ImageView::sceneRect() const {
    if (!stack_) return {};
    const vx::document::Rect e = stack_->extent();
    return QRect(e.x, e.y, e.w, e.h);
}

// The viewport position of picture point (0, 0), which need not be the scene's corner. For a scene
// 400 wide starting at x = -50, at zoom 200 in a 1000 pixel viewport, the centring margin is 100
// and the result is 100 + 50 * 2 = 200.
QPointF ImageView::origin() const {
    const QRect s = sceneRect();
    const double k = zoom_ / 100.0;
    const double sw = s.width() * k, sh = s.height() * k;
    const QSize vp = viewport()->size();
    // A scene smaller than the viewport is centred; a larger one follows the scroll bars.
    const double ox = sw < vp.width() ? (vp.width() - sw) / 2 : -horizontalScrollBar()->value();
    const double oy = sh < vp.height() ? (vp.height() - sh) / 2 : -verticalScrollBar()->value();
    return QPointF(ox - s.left() * k, oy - s.top() * k);
}

QPointF ImageView::toPicture(QPointF v) const {
    const double k = zoom_ / 100.0;
    return (v - origin()) / k;
}

QPointF ImageView::toViewport(QPointF p) const { return p * (zoom_ / 100.0) + origin(); }

// Sizes round up so that the last partial pixel can be reached: 1001 wide at 50 % gives 501, and
// in a 400 pixel viewport the range is 0 to 101. A scene that fits gets the range 0 to 0.
void ImageView::updateScrollBars() {
    const QRect s = sceneRect();
    const double k = zoom_ / 100.0;
    const int sw = int(std::ceil(s.width() * k)), sh = int(std::ceil(s.height() * k));
    const QSize vp = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, sw - vp.width()));
    verticalScrollBar()->setRange(0, std::max(0, sh - vp.height()));
    horizontalScrollBar()->setPageStep(vp.width());
    verticalScrollBar()->setPageStep(vp.height());
}

// An anchor with a negative x stands for the centre of the viewport.
void ImageView::setZoom(double z, QPoint anchor) {
    // Written this way round so that NaN is refused as well; toPicture() divides by the zoom, so
    // it must stay above zero.
    if (!(z > 0)) return;
    if (z == zoom_) return;
    const QPoint a = anchor.x() < 0 ? viewport()->rect().center() : anchor;
    // Must be taken before zoom_ changes, while the old mapping still holds.
    const QPointF fixed = toPicture(a);
    zoom_ = z;
    // The new ranges have to be in place first: origin() reads the bars, and setValue() below
    // would be clamped to the old range.
    updateScrollBars();
    // Keep the picture point under the anchor where it was.
    const QPointF now = toViewport(fixed);
    // If the point now lies 30 pixels right of the anchor, the bar advances by 30 and the content
    // moves back under it. A scene that fits has an empty range, so it simply stays centred.
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + int(std::lround(now.x() - a.x())));
    verticalScrollBar()->setValue(verticalScrollBar()->value() + int(std::lround(now.y() - a.y())));
    viewport()->update();
    Q_EMIT viewChanged();
}

void ImageView::setBackground(const QColor& c) {
    background_ = c;
    if (stack_) stack_->setBackground(vx::rgb(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue())));
    viewport()->update();
}

// Cancels a drag in progress; the release that follows finds Drag::None and reports no geometry
// change.
void ImageView::setMouseMode(MouseMode m) {
    mode_ = m;
    drag_ = Drag::None;
    viewport()->setCursor(m == MouseMode::Select ? Qt::CrossCursor : Qt::ArrowCursor);
    viewport()->update();
}

void ImageView::setSelection(const QRect& r) {
    selection_ = r.normalized();
    // The timer is started only when idle, because start() on a running timer begins its interval
    // anew and the dashes would stand still during a quick drag.
    if (selection_.isEmpty()) ants_.stop();
    else if (!ants_.isActive()) ants_.start();
    viewport()->update();
    Q_EMIT selectionChanged();
}

void ImageView::removeSelection() {
    if (selection_.isEmpty()) return;
    setSelection(QRect());
}

void ImageView::setLayerBoxesVisible(bool on) {
    boxes_ = on;
    viewport()->update();
}

void ImageView::addObject(std::unique_ptr<ViewObject> obj) {
    objects_.push_back(std::move(obj));
    viewport()->update();
}

// The first signal goes out while the objects still exist, so listeners can read them. The
// selection holds indices and a drag holds dragObject_, so both are reset along with the list they
// point into.
void ImageView::clearObjects() {
    if (!objects_.empty()) Q_EMIT objectsAboutToBeCleared();
    const bool hadSelection = !selectedObjects_.empty();
    if (drag_ == Drag::MoveObject || drag_ == Drag::ResizeObject) drag_ = Drag::None;
    objects_.clear();
    selectedObjects_.clear();
    viewport()->update();
    if (hadSelection) Q_EMIT objectSelectionChanged();
}

bool ImageView::isObjectSelected(int i) const {
    return std::find(selectedObjects_.begin(), selectedObjects_.end(), i) != selectedObjects_.end();
}

// An index out of range or a state already reached returns without a signal. That test also
// guarantees that the find() in the erase branch succeeds. New entries go to the end, an order
// pressOnObjects() relies on.
void ImageView::setObjectSelected(int i, bool on) {
    if (i < 0 || i >= objectCount() || isObjectSelected(i) == on) return;
    if (on) selectedObjects_.push_back(i);
    else selectedObjects_.erase(std::find(selectedObjects_.begin(), selectedObjects_.end(), i));
    viewport()->update();
    Q_EMIT objectSelectionChanged();
}

// Appends only the missing indices, which keeps the existing order, and sends one signal for all
// of them.
void ImageView::selectAllObjects() {
    bool changed = false;
    for (int i = 0; i < objectCount(); ++i)
        if (!isObjectSelected(i)) {
            selectedObjects_.push_back(i);
            changed = true;
        }
    if (!changed) return;
    viewport()->update();
    Q_EMIT objectSelectionChanged();
}

void ImageView::deselectObjects() {
    if (selectedObjects_.empty()) return;
    selectedObjects_.clear();
    viewport()->update();
    Q_EMIT objectSelectionChanged();
}

// Searches from the back because later objects are painted over earlier ones, so the topmost hit
// wins; -1 means none.
int ImageView::objectAt(QPointF pic) const {
    for (int i = objectCount() - 1; i >= 0; --i)
        if (objects_[size_t(i)]->bounds().contains(pic)) return i;
    return -1;
}

// For 4000 pixels drawn 4000 wide at zoom 30, 1200 are shown: 2000 is still enough and 1000 is
// not, so level 1 is chosen. Only widths are compared.
int ImageView::levelFor(int pixelW, int displayW) const {
    // The smallest level still at least as wide as the layer is drawn on screen.
    const double shown = displayW * zoom_ / 100.0;
    int k = 0;
    double w = pixelW;
    while (w / 2 >= shown && w / 2 >= 1 && k < 12) {
        w /= 2;
        ++k;
    }
    return k;
}

// Levels are built on first use. The returned reference points into caches_, so use it before the
// next call or any change of the caches.
const QImage& ImageView::level(int i, int k) {
    if (caches_.size() != size_t(stack_->count())) caches_.resize(size_t(stack_->count()));
    Cache& c = caches_[size_t(i)];
    const vx::Image& img = stack_->layer(i).image;
    // A new buffer, size or alpha state makes the whole pyramid stale, including a level 0 that
    // borrows the old buffer.
    if (c.data != img.data() || c.w != img.width() || c.h != img.height() || c.alpha != img.hasAlpha() ||
        c.levels.isEmpty()) {
        c = Cache{img.data(), img.width(), img.height(), img.hasAlpha(), {levelZero(img)}};
    }
    while (c.levels.size() <= k) {
        const QImage& prev = c.levels.back();
        // Nothing is left to halve at 1 x 1, so the pyramid may end before level k; the return
        // then gives its smallest level.
        if (prev.width() < 2 && prev.height() < 2) break;
        c.levels.push_back(halved(prev));
    }
    return c.levels[std::min<int>(k, int(c.levels.size()) - 1)];
}

// Expects a painter already in picture coordinates; `visible` is the exposed area in the same
// units, so only that part of each layer is drawn.
void ImageView::drawLayers(QPainter& p, const QRectF& visible) {
    const QRect canvas(0, 0, stack_->layer(0).width, stack_->layer(0).height);
    for (int i = 0; i < stack_->count(); ++i) {
        const Layer& l = stack_->layer(i);
        if (!l.visible || l.image.empty() || l.width <= 0 || l.height <= 0) continue;
        const QRectF target(l.x, l.y, l.width, l.height);
        QRectF part = target.intersected(visible);
        if (i > 0 && l.clippedToCanvas) part = part.intersected(QRectF(canvas));
        if (part.isEmpty()) continue;
        const int k = levelFor(l.image.width(), l.width);
        const QImage& img = level(i, k);
        // The visible part of the target, in the level's pixels.
        const double sx = img.width() / target.width(), sy = img.height() / target.height();
        // A level 250 wide for a layer 500 wide gives sx = 0.5, so a part starting 100 units into
        // the layer is read from column 50.
        const QRectF src((part.left() - target.left()) * sx, (part.top() - target.top()) * sy, part.width() * sx,
                         part.height() * sy);
        // The bottom layer has nothing to blend with but the background, so its own op is ignored.
        p.setCompositionMode(i == 0 ? QPainter::CompositionMode_SourceOver : compositionFor(l.op));
        // Despite its name the value acts as opacity: 255 draws the layer solid, 0 leaves it
        // invisible.
        p.setOpacity(std::clamp(l.transparency, 0, 255) / 255.0);
        p.drawImage(part, img, src);
    }
    // The objects are painted with the same painter, so the last layer's opacity and mode must not
    // carry over.
    p.setOpacity(1);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void ImageView::paintEvent(QPaintEvent* e) {
    QPainter p(viewport());
    p.fillRect(e->rect(), background_);
    if (!stack_) return;
    const double k = zoom_ / 100.0;
    const QPointF o = origin();
    p.save();
    p.translate(o);
    p.scale(k, k);
    // Magnified pixels stay crisp; reduced ones are filtered.
    p.setRenderHint(QPainter::SmoothPixmapTransform, zoom_ < 100);
    // bottomRight() of a QRect is the last pixel inside it, hence the added (1, 1). The margin of
    // one picture unit covers rounding and the neighbours that filtering reads.
    const QRectF visible = QRectF(toPicture(e->rect().topLeft()), toPicture(e->rect().bottomRight() + QPoint(1, 1)))
                               .adjusted(-1, -1, 1, 1);
    drawLayers(p, visible);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Objects end up in layer 0's pixels: what lies beyond the picture is not shown either.
    p.setClipRect(QRectF(0, 0, stack_->layer(0).width, stack_->layer(0).height), Qt::IntersectClip);
    for (int i = 0; i < objectCount(); ++i) objects_[size_t(i)]->paint(p, isObjectSelected(i));
    // Removes the scale and the clip: boxes, handles and the selection are drawn in viewport
    // pixels, so they keep their size at every zoom.
    p.restore();
    drawLayerBoxes(p);
    drawObjectHandles(p);
    drawSelection(p);
}

void ImageView::drawSelection(QPainter& p) {
    if (selection_.isEmpty()) return;
    // The far corner is built from width and height because QRect::right() is one less than left +
    // width.
    const QRectF r = QRectF(toViewport(selection_.topLeft()), toViewport(selection_.topLeft() + QPointF(selection_.width(), selection_.height())));
    // Shade everything outside the selection.
    QPainterPath outside;
    outside.addRect(QRectF(viewport()->rect()));
    QPainterPath inside;
    inside.addRect(r);
    p.fillPath(outside.subtracted(inside), QColor(0, 0, 0, 90));
    QPen white(Qt::white, 1);
    p.setPen(white);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    // The black dashes go over the solid white line, so the gaps show white and the outline can be
    // seen on dark and light pictures.
    QPen dash(Qt::black, 1, Qt::CustomDashLine);
    dash.setDashPattern({4, 4});
    dash.setDashOffset(antsOffset_);
    p.setPen(dash);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    if (mode_ == MouseMode::Select) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        for (int h = 0; h < 8; ++h) {
            const QPointF c[8] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft(),
                                  QPointF(r.center().x(), r.top()), QPointF(r.right(), r.center().y()),
                                  QPointF(r.center().x(), r.bottom()), QPointF(r.left(), r.center().y())};
            p.drawRect(QRectF(c[h] - QPointF(kHandle / 2.0, kHandle / 2.0), QSizeF(kHandle, kHandle)));
        }
        p.setBrush(Qt::NoBrush);
    }
}

void ImageView::drawLayerBoxes(QPainter& p) {
    if (!boxes_ || mode_ != MouseMode::MoveLayers || stack_->count() < 2) return;
    // Starts at 1 because layer 0 is the canvas itself and is neither moved nor resized with the
    // mouse.
    for (int i = 1; i < stack_->count(); ++i) {
        const Layer& l = stack_->layer(i);
        if (!l.visible) continue;
        const QRectF r(toViewport(QPointF(l.x, l.y)), toViewport(QPointF(l.x + l.width, l.y + l.height)));
        p.setPen(QPen(QColor(0, 200, 0), i == stack_->currentIndex() ? 2 : 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        // Handles appear under the conditions on which mousePressEvent() lets one be grabbed:
        // current, selectable and not locked.
        if (i == stack_->currentIndex() && l.selectable && !l.locked) {
            p.setBrush(QColor(0, 200, 0));
            p.setPen(QPen(Qt::white, 1));
            const QPointF c[8] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft(),
                                  QPointF(r.center().x(), r.top()), QPointF(r.right(), r.center().y()),
                                  QPointF(r.center().x(), r.bottom()), QPointF(r.left(), r.center().y())};
            for (const QPointF& pt : c)
                p.drawRect(QRectF(pt - QPointF(kHandle / 2.0, kHandle / 2.0), QSizeF(kHandle, kHandle)));
        }
    }
}

void ImageView::drawObjectHandles(QPainter& p) {
    if (mode_ != MouseMode::Objects) return;
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int i : selectedObjects_) {
        const QRectF b = objects_[size_t(i)]->bounds();
        const QRectF r(toViewport(b.topLeft()), toViewport(b.bottomRight()));
        QPen dash(Qt::black, 1, Qt::DashLine);
        p.setPen(dash);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        if (!objects_[size_t(i)]->resizable()) continue;
        // pressOnObjects() tests the same frame, so what is drawn and what can be grabbed stay
        // together.
        const QRectF h = objectHandleFrame(r);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        const QPointF c[8] = {h.topLeft(), h.topRight(), h.bottomRight(), h.bottomLeft(),
                              QPointF(h.center().x(), h.top()), QPointF(h.right(), h.center().y()),
                              QPointF(h.center().x(), h.bottom()), QPointF(h.left(), h.center().y())};
        for (const QPointF& pt : c)
            p.drawRect(QRectF(pt - QPointF(kHandle / 2.0, kHandle / 2.0), QSizeF(kHandle, kHandle)));
    }
    p.setBrush(Qt::NoBrush);
}

// Returns true when a drag of an object has begun; on false the selection has been cleared and the
// press goes on to pan the view.
bool ImageView::pressOnObjects() {
    // The handles of the selected objects first (the last selected on top), then the topmost object.
    for (auto it = selectedObjects_.rbegin(); it != selectedObjects_.rend(); ++it) {
        ViewObject* o = objects_[size_t(*it)].get();
        if (!o->resizable()) continue;
        const QRectF b = o->bounds();
        // Tested in viewport pixels, which keeps the grab area equally large at every zoom.
        handle_ = handleAt(objectHandleFrame(QRectF(toViewport(b.topLeft()), toViewport(b.bottomRight()))), pressPos_);
        if (handle_ >= 0) {
            drag_ = Drag::ResizeObject;
            dragObject_ = *it;
            startRect_ = b;
            return true;
        }
    }
    const int hit = objectAt(pressPicture_);
    if (hit < 0) {
        deselectObjects();
        return false;
    }
    // A press on one of several selected objects narrows the selection to that one; a press on the
    // sole selected object sends no signal.
    if (!(selectedObjects_.size() == 1 && selectedObjects_[0] == hit)) {
        selectedObjects_.assign(1, hit);
        Q_EMIT objectSelectionChanged();
    }
    drag_ = Drag::MoveObject;
    dragObject_ = hit;
    startRect_ = objects_[size_t(hit)]->bounds();
    viewport()->update();
    return true;
}

// The offset is 3.5 + 1 = 4.5 pixels, so a 7 pixel square reaches from 1 to 8 pixels outside the
// box.
QRectF ImageView::objectHandleFrame(const QRectF& viewRect) {
    // An object's handles stand just outside its box, so they do not hide the first and last
    // letters of a caption fitted to its text.
    const double out = kHandle / 2.0 + 1;
    return viewRect.adjusted(-out, -out, out, out);
}

int ImageView::handleAt(const QRectF& r, QPointF pos) const {
    // This order is the handle number: 0 to 3 are the corners clockwise from top left, then 4 top,
    // 5 right, 6 bottom, 7 left. resized(), the anchor choice in mouseMoveEvent() and the drawing
    // tables follow it. Corners come first, so they win where grab areas overlap on a small box.
    const QPointF c[8] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft(),
                          QPointF(r.center().x(), r.top()), QPointF(r.right(), r.center().y()),
                          QPointF(r.center().x(), r.bottom()), QPointF(r.left(), r.center().y())};
    for (int h = 0; h < 8; ++h)
        if (std::abs(pos.x() - c[h].x()) <= kHandle && std::abs(pos.y() - c[h].y()) <= kHandle) return h;
    return -1;
}

// Takes the rectangle as it was at the press and the whole offset since then, in picture units. An
// aspect of 0 leaves the shape free.
QRectF ImageView::resized(const QRectF& s, int h, QPointF d, double aspect) const {
    double l = s.left(), t = s.top(), r = s.right(), b = s.bottom();
    const bool left = h == 0 || h == 3 || h == 7, right = h == 1 || h == 2 || h == 5;
    const bool top = h == 0 || h == 1 || h == 4, bottom = h == 2 || h == 3 || h == 6;
    if (left) l += d.x();
    if (right) r += d.x();
    if (top) t += d.y();
    if (bottom) b += d.y();
    // The dragged edge gives way and the opposite one holds: with edges 10 and 20, pulling the
    // left one by 15 gives 25, which is set back to 19. At least one unit is left, so the ratio
    // below never divides by zero.
    if (r - l < 1) (left ? l : r) = left ? r - 1 : l + 1;
    if (b - t < 1) (top ? t : b) = top ? b - 1 : t + 1;
    if (aspect > 0) {
        // The dragged edge leads; the other side follows the ratio.
        double w = r - l, hgt = b - t;
        // Top and bottom handles let the height lead, side handles the width. At a corner the side
        // that is too long for the ratio leads: 300 x 100 with ratio 1.5 becomes 300 x 200.
        if (h == 4 || h == 6) w = hgt * aspect;
        else if (h == 5 || h == 7) hgt = w / aspect;
        else if (w / hgt > aspect) hgt = w / aspect;
        else w = hgt * aspect;
        if (left) l = r - w; else r = l + w;
        if (top) t = b - hgt; else b = t + hgt;
        // An edge handle has no opposite corner to hold, so the derived side spreads evenly around
        // the old centre.
        if (h == 4 || h == 6) { l = s.center().x() - w / 2; r = l + w; }
        if (h == 5 || h == 7) { t = s.center().y() - hgt / 2; b = t + hgt; }
    }
    return QRectF(QPointF(l, t), QPointF(r, b));
}

// Records the press in viewport and picture coordinates along with the scroll position, then
// selects the drag by mode. Whatever no mode claims ends up as panning.
void ImageView::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !stack_) return;
    setFocus();
    pressPos_ = e->position();
    pressPicture_ = toPicture(pressPos_);
    scrollAtPress_ = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    drag_ = Drag::None;
    if (mode_ == MouseMode::Select) {
        const QRectF vr(toViewport(selection_.topLeft()),
                        toViewport(QPointF(selection_.x() + selection_.width(), selection_.y() + selection_.height())));
        handle_ = selection_.isEmpty() ? -1 : handleAt(vr, pressPos_);
        startRect_ = QRectF(selection_);
        if (handle_ >= 0) drag_ = Drag::ResizeSelection;
        else if (!selection_.isEmpty() && vr.contains(pressPos_)) drag_ = Drag::MoveSelection;
        else {
            drag_ = Drag::NewSelection;
            // A new selection starts with zero size at the press; the old one stays until the
            // first move replaces it.
            startRect_ = QRectF(pressPicture_, QSizeF(0, 0));
        }
        return;
    }
    if (mode_ == MouseMode::Objects && pressOnObjects()) return;
    if (mode_ == MouseMode::MoveLayers) {
        // The current layer's handles first, then the topmost selectable layer under the mouse.
        const int cur = stack_->currentIndex();
        if (cur > 0) {
            const Layer& l = stack_->layer(cur);
            const QRectF vr(toViewport(QPointF(l.x, l.y)), toViewport(QPointF(l.x + l.width, l.y + l.height)));
            handle_ = (l.selectable && !l.locked) ? handleAt(vr, pressPos_) : -1;
            if (handle_ >= 0) {
                drag_ = Drag::ResizeLayer;
                dragLayer_ = cur;
                startRect_ = QRectF(l.x, l.y, l.width, l.height);
                return;
            }
        }
        for (int i = stack_->count() - 1; i >= 1; --i) {
            const Layer& l = stack_->layer(i);
            if (!l.visible || !l.selectable) continue;
            if (QRectF(l.x, l.y, l.width, l.height).contains(pressPicture_)) {
                if (i != stack_->currentIndex()) {
                    stack_->setCurrentIndex(i);
                    Q_EMIT currentLayerChanged(i);
                }
                // A locked layer still becomes current, but no drag starts, and the return below
                // keeps the view from panning.
                if (!l.locked) {
                    drag_ = Drag::MoveLayer;
                    dragLayer_ = i;
                    startRect_ = QRectF(l.x, l.y, l.width, l.height);
                }
                viewport()->update();
                return;
            }
        }
    }
    drag_ = Drag::Pan;
    viewport()->setCursor(Qt::ClosedHandCursor);
}

void ImageView::mouseMoveEvent(QMouseEvent* e) {
    if (drag_ == Drag::None || !stack_) return;
    const QPointF pos = e->position();
    const QPointF pic = toPicture(pos);
    // Measured from the press, not from the last move, so rounding to whole pixels does not add up
    // during a drag.
    const QPointF d = pic - pressPicture_;
    const QRect bounds(0, 0, stack_->picture().width(), stack_->picture().height());
    switch (drag_) {
    case Drag::Pan:
        // Panning works in viewport pixels: the picture point under the mouse stays nearly the
        // same while the content follows, so d would be no use here.
        horizontalScrollBar()->setValue(scrollAtPress_.x() - int(pos.x() - pressPos_.x()));
        verticalScrollBar()->setValue(scrollAtPress_.y() - int(pos.y() - pressPos_.y()));
        break;
    case Drag::NewSelection: {
        QPointF end = pic;
        if (aspect_ > 0) {
            double w = std::abs(end.x() - pressPicture_.x()), h = std::abs(end.y() - pressPicture_.y());
            // The longer side leads, as in resized(): 300 x 100 with ratio 1.5 becomes 300 x 200.
            // The tiny minimum avoids dividing by zero on a level drag.
            if (w / std::max(h, 1e-9) > aspect_) h = w / aspect_; else w = h * aspect_;
            end = QPointF(pressPicture_.x() + (end.x() < pressPicture_.x() ? -w : w),
                          pressPicture_.y() + (end.y() < pressPicture_.y() ? -h : h));
        }
        setSelection(fitSelection(QRectF(pressPicture_, end), pressPicture_, bounds, aspect_));
        break;
    }
    case Drag::MoveSelection: {
        QRect r = startRect_.translated(d).toRect();
        // The inner max keeps the upper bound from falling below 0 when the selection is wider
        // than the picture; std::clamp requires ordered bounds.
        r.moveLeft(std::clamp(r.left(), 0, std::max(0, bounds.width() - r.width())));
        r.moveTop(std::clamp(r.top(), 0, std::max(0, bounds.height() - r.height())));
        setSelection(r);
        break;
    }
    case Drag::ResizeSelection: {
        // The corner or edge opposite the dragged handle stays put.
        const QRectF& s = startRect_;
        // For a top or bottom handle the fixed point is the middle of the width, matching how
        // resized() spreads the derived side.
        const double ax = (handle_ == 0 || handle_ == 3 || handle_ == 7) ? s.right()
                          : (handle_ == 4 || handle_ == 6)                ? s.center().x()
                                                                          : s.left();
        const double ay = (handle_ == 0 || handle_ == 1 || handle_ == 4) ? s.bottom()
                          : (handle_ == 5 || handle_ == 7)                ? s.center().y()
                                                                          : s.top();
        setSelection(fitSelection(resized(startRect_, handle_, d, aspect_), QPointF(ax, ay), bounds, aspect_));
        break;
    }
    case Drag::MoveLayer: {
        Layer& l = stack_->layer(dragLayer_);
        l.x = int(std::lround(startRect_.left() + d.x()));
        l.y = int(std::lround(startRect_.top() + d.y()));
        viewport()->update();
        break;
    }
    case Drag::ResizeLayer: {
        Layer& l = stack_->layer(dragLayer_);
        const double ratio = keepLayerAspect_ ? startRect_.width() / startRect_.height() : 0;
        const QRect r = resized(startRect_, handle_, d, ratio).toRect();
        l.x = r.x();
        l.y = r.y();
        l.width = std::max(1, r.width());
        l.height = std::max(1, r.height());
        viewport()->update();
        break;
    }
    case Drag::MoveObject: {
        ViewObject* o = objects_[size_t(dragObject_)].get();
        // Whole pixels, as the boxes of layers move.
        const QPointF target(std::round(startRect_.left() + d.x()), std::round(startRect_.top() + d.y()));
        // moveBy() takes a step, and the object has already followed earlier moves, so the step
        // runs from its present corner to the target.
        o->moveBy(target - o->bounds().topLeft());
        viewport()->update();
        break;
    }
    case Drag::ResizeObject:
        objects_[size_t(dragObject_)]->setBounds(resized(startRect_, handle_, d, 0).toRect());
        viewport()->update();
        break;
    case Drag::None: break;
    }
}

void ImageView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const Drag was = drag_;
    // Cleared before the signals, so a slot that calls back into the view finds no drag in
    // progress.
    drag_ = Drag::None;
    if (was == Drag::Pan) viewport()->setCursor(mode_ == MouseMode::Select ? Qt::CrossCursor : Qt::ArrowCursor);
    // The press alone starts these drags, so a plain click on a layer or object is reported as a
    // geometry change too.
    if (was == Drag::MoveLayer || was == Drag::ResizeLayer) {
        updateScrollBars();
        Q_EMIT layerGeometryChanged(dragLayer_);
    }
    if (was == Drag::MoveObject || was == Drag::ResizeObject) Q_EMIT objectGeometryChanged(dragObject_);
}

void ImageView::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || mode_ != MouseMode::Objects || !stack_) return;
    // Qt sends another release after a double click; with the drag cleared it reports nothing.
    drag_ = Drag::None;
    const int hit = objectAt(toPicture(e->position()));
    if (hit >= 0) Q_EMIT objectDoubleClicked(hit);
}

void ImageView::wheelEvent(QWheelEvent* e) {
    // A usual wheel notch is 120 units, and the division drops any remainder.
    const int steps = e->angleDelta().y() / 120;
    if (steps == 0) return;
    double z = zoom_;
    for (int i = 0; i < std::abs(steps); ++i) {
        // Recomputed for each notch: from 100 the step is 8, giving 108 or 92. The minimum of 1
        // keeps small zooms moving, where 8 % would round to nothing.
        const double step = std::max(1L, vx::Round(z * 0.08));
        // Toward the user (negative delta) enlarges, away reduces.
        z = steps < 0 ? z + step : std::max(1.0, z - step);
    }
    setZoom(z, e->position().toPoint());
    e->accept();
}

void ImageView::keyPressEvent(QKeyEvent* e) {
    // Delete is consumed here; other keys go to the base class, which scrolls with the arrow and
    // page keys.
    if (e->key() == Qt::Key_Delete) {
        Q_EMIT deletePressed();
        return;
    }
    QAbstractScrollArea::keyPressEvent(e);
}

void ImageView::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    updateScrollBars();
}

// Qt calls this whenever a bar's value changes, also from setZoom() and panning, so viewChanged
// can arrive several times for one zoom step.
void ImageView::scrollContentsBy(int, int) {
    viewport()->update();
    Q_EMIT viewChanged();
}

}  // namespace vx::ui
