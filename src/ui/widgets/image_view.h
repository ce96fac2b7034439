#pragma once
// `ImageView`: the layered image view (the main view "Imaga" and the smaller views of the pages).
// Shows a LayerStack with a real-valued zoom, scroll bars, a background colour and three mouse
// modes: scroll only, one rectangular selection (optionally with a fixed aspect ratio, animated,
// the outside area shaded), moving / resizing layers by their boxes and handles, and selecting,
// moving and resizing the objects drawn over the layers (captions).
//
// Drawing goes through a per-layer pyramid of halved copies: each paint takes the level that just
// covers the zoom, so a 24-megapixel layer 0 at 19 % draws a 1500 x 1000 copy, and dragging an
// upper layer repaints without touching any pixel data.
#include <QAbstractScrollArea>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QTimer>
#include <QVector>
#include <memory>
#include <vector>

#include "core/document/layer_stack.h"

namespace vx::ui {

/// Something drawn over the layers in picture coordinates (caption text objects and the like).
class ViewObject {
public:
    virtual ~ViewObject() = default;
    /// Bounds in layer-0 pixels.
    virtual QRectF bounds() const = 0;
    /// `p` is set up in layer-0 pixel coordinates.
    virtual void paint(QPainter& p, bool selected) const = 0;
    virtual void moveBy(QPointF delta) = 0;
    /// Whether the handles of a selected object resize it.
    virtual bool resizable() const { return false; }
    /// The new bounds after a drag of a handle (layer-0 pixels); called only when resizable().
    virtual void setBounds(const QRectF& /*r*/) {}
};

class ImageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class MouseMode { Scroll, Select, MoveLayers, Objects };

    explicit ImageView(QWidget* parent = nullptr);
    ~ImageView() override;

    /// The stack shown; not owned. Null shows only the background.
    void setLayers(vx::document::LayerStack* stack);
    vx::document::LayerStack* layers() const { return stack_; }
    /// Pixels of some layers changed: drop the cached copies and repaint.
    void imageChanged();
    /// Pixels of layer i changed.
    void layerChanged(int i);

    /// Zoom in percent (100 = one picture pixel per screen pixel), kept as a real number.
    double zoom() const { return zoom_; }
    /// Sets the zoom, keeping the picture point under `anchor` (viewport coordinates) in place;
    /// without an anchor the centre of the viewport stays. Emits viewChanged when it changed.
    void setZoom(double z, QPoint anchor = QPoint(-1, -1));
    /// The client area the fit rule measures (the viewport without scroll bars).
    QSize clientSize() const;
    /// "Empty": the picture is narrower than 2 and lower than 2 pixels.
    bool isEmptyPicture() const;

    void setBackground(const QColor& c);
    QColor background() const { return background_; }

    void setMouseMode(MouseMode m);
    MouseMode mouseMode() const { return mode_; }

    // Selection, in layer-0 pixel coordinates.
    bool hasSelection() const { return !selection_.isEmpty(); }
    QRect selection() const { return selection_; }
    void setSelection(const QRect& r);
    void removeSelection();
    /// Width / height the selection keeps while drawn or resized; 0 for free.
    void setSelectionAspect(double ratio) { aspect_ = ratio; }
    double selectionAspect() const { return aspect_; }

    // Layer boxes.
    void setKeepLayerAspect(bool on) { keepLayerAspect_ = on; }
    bool keepLayerAspect() const { return keepLayerAspect_; }
    void setLayerBoxesVisible(bool on);
    bool layerBoxesVisible() const { return boxes_; }

    // Objects drawn over the layers (owned by the view).
    void addObject(std::unique_ptr<ViewObject> obj);
    void clearObjects();
    int objectCount() const { return int(objects_.size()); }
    ViewObject* object(int i) const { return objects_.at(size_t(i)).get(); }
    /// Object selection (the objects mouse mode): selected objects show handles.
    bool isObjectSelected(int i) const;
    void setObjectSelected(int i, bool on);
    void selectAllObjects();
    void deselectObjects();
    /// Indexes of the selected objects, in the order they were selected (the last one last).
    std::vector<int> selectedObjects() const { return selectedObjects_; }
    /// Topmost object whose bounds hold the picture point, -1 for none.
    int objectAt(QPointF picturePos) const;
    /// An object's bounds (or drawing) changed: repaint.
    void objectChanged() { viewport()->update(); }

    /// Mapping between viewport and layer-0 coordinates at the current zoom and scroll.
    QPointF toPicture(QPointF viewportPos) const;
    QPointF toViewport(QPointF picturePos) const;
    /// The extent of the layers (layer 0 united with unclipped layers), layer-0 coordinates.
    QRect sceneRect() const;
    /// Which pyramid level a layer of display width `displayW` would draw from at this zoom.
    int levelFor(int pixelW, int displayW) const;

signals:
    /// Zoom or scroll changed.
    void viewChanged();
    void selectionChanged();
    /// A layer was moved or resized with the mouse (the drag ended).
    void layerGeometryChanged(int index);
    /// A layer became current by a click.
    void currentLayerChanged(int index);
    void deletePressed();
    /// Objects were selected or deselected (by the mouse or by a call).
    void objectSelectionChanged();
    /// An object was moved or resized with the mouse (the drag ended).
    void objectGeometryChanged(int index);
    /// clearObjects() is about to delete every object (editors over them close now).
    void objectsAboutToBeCleared();
    /// An object was double-clicked in the objects mouse mode.
    void objectDoubleClicked(int index);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    struct Cache {
        const uint8_t* data = nullptr;  // the raster the levels were made from
        int w = 0, h = 0;
        bool alpha = false;
        QVector<QImage> levels;          // level k: about 1 / 2^k of the pixel size
    };
    enum class Drag { None, Pan, NewSelection, MoveSelection, ResizeSelection, MoveLayer, ResizeLayer, MoveObject, ResizeObject };

    void updateScrollBars();
    QPointF origin() const;  // viewport position of the scene's top-left corner
    const QImage& level(int layerIndex, int k);
    void drawLayers(QPainter& p, const QRectF& visiblePicture);
    void drawSelection(QPainter& p);
    void drawLayerBoxes(QPainter& p);
    void drawObjectHandles(QPainter& p);
    bool pressOnObjects();  // the objects mode's press; false when nothing was hit
    /// Handle 0..7 (corners and edge middles) of a rectangle under a viewport point, -1 for none.
    int handleAt(const QRectF& viewRect, QPointF pos) const;
    /// The rectangle an object's handles sit on, around its box in viewport pixels.
    static QRectF objectHandleFrame(const QRectF& viewRect);
    QRectF resized(const QRectF& start, int handle, QPointF delta, double aspect) const;

    vx::document::LayerStack* stack_ = nullptr;
    std::vector<Cache> caches_;
    std::vector<std::unique_ptr<ViewObject>> objects_;
    std::vector<int> selectedObjects_;
    int dragObject_ = -1;
    double zoom_ = 100;
    QColor background_ = QColor(128, 128, 128);
    MouseMode mode_ = MouseMode::Scroll;

    QRect selection_;
    double aspect_ = 0;
    int antsOffset_ = 0;
    QTimer ants_;

    bool keepLayerAspect_ = false;
    bool boxes_ = true;

    Drag drag_ = Drag::None;
    QPointF pressPos_;        // viewport
    QPointF pressPicture_;    // picture
    QRectF startRect_;        // selection or layer rect at the press, picture coordinates
    int handle_ = -1;
    int dragLayer_ = -1;
    QPoint scrollAtPress_;
};

}  // namespace vx::ui
