#pragma once
// The layers of an image view (the main view "Imaga" or an off-screen scratch view). Layer 0 is
// the bottom layer; in the main view it is the working image.
#include <cstdint>
#include <vector>

#include "core/base/image.h"
#include "core/base/rgb.h"

namespace vx::document {

/// How a layer's value b combines with the value a below it (per channel, 0..255).
enum class BlendOp : uint8_t {
    Normal,      ///< X = b
    Lighten,     ///< X = max(a, b)
    Darken,      ///< X = min(a, b)
    Screen,      ///< X = 255 - (((255 - a) * (255 - b)) >> 8)
    HardLight,   ///< b >= 128: X = 255 - (((255 - b) * (255 - a)) >> 7), else (b * a) >> 7
    ColorDodge,  ///< b = 255: X = 255, else min(255, (a * 256) div (255 - b))
};

/// An axis-aligned rectangle in layer-0 pixel coordinates (may start at negative coordinates).
/// The edges are 64-bit: a layer dragged to near INT_MAX has a right edge past what int holds.
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    int64_t right() const { return int64_t(x) + w; }    ///< exclusive
    int64_t bottom() const { return int64_t(y) + h; }   ///< exclusive
    bool empty() const { return w <= 0 || h <= 0; }
    friend bool operator==(const Rect&, const Rect&) = default;
};
/// Smallest rectangle holding both (an empty one is ignored). A size past INT_MAX is cut to
/// INT_MAX (the left and top edges stay exact).
Rect unite(const Rect& a, const Rect& b);
/// Overlap of both (empty when they do not meet).
Rect intersect(const Rect& a, const Rect& b);

/// The view's background colour at start-up: grey (clGray).
inline constexpr Bgr kDefaultBackground = rgb(128, 128, 128);

struct Layer {
    Image image;               ///< 24-bit, optionally with alpha (255 = opaque)
    int x = 0, y = 0;          ///< position of the top-left corner in layer-0 pixels
    int width = 0, height = 0; ///< display size in layer-0 pixels; differs from the pixel size when scaled
    int transparency = 255;    ///< 0..255, 255 = opaque
    bool visible = true;
    BlendOp op = BlendOp::Normal;
    bool clippedToCanvas = false;  ///< drawn only inside layer 0's extent
    bool locked = false;
    bool selectable = true;        ///< the mouse may pick, move or resize it

    Layer() = default;
    /// A layer showing `img` at (x, y) at its own pixel size, with default settings.
    explicit Layer(Image img, int x = 0, int y = 0);

    /// Replace the picture and make the display size its pixel size (an assignment of the whole raster).
    void assign(Image img);
    /// Default settings (position 0,0, display size = pixel size, opaque, visible, normal, not
    /// clipped, not locked, selectable); the picture is kept.
    void resetSettings();

    Rect rect() const { return {x, y, width, height}; }
    bool isScaled() const { return width != image.width() || height != image.height(); }
    /// Transparency 255 and no alpha (or alpha 255 everywhere): puts X without mixing.
    bool isOpaque() const { return transparency >= 255 && image.isOpaque(); }
};

/// A stack of layers with a current layer and the view's background colour. Always holds at
/// least layer 0. Flattening and composition live in flatten.h.
class LayerStack {
public:
    /// One 1 x 1 layer filled with the background colour (the emptied view).
    LayerStack();

    int count() const { return static_cast<int>(layers_.size()); }
    Layer& layer(int i) { return layers_.at(static_cast<size_t>(i)); }
    const Layer& layer(int i) const { return layers_.at(static_cast<size_t>(i)); }
    Layer& operator[](int i) { return layer(i); }
    const Layer& operator[](int i) const { return layer(i); }
    const std::vector<Layer>& layers() const { return layers_; }

    /// Layer 0's picture: in the main view, the working image.
    Image& picture() { return layers_.front().image; }
    const Image& picture() const { return layers_.front().image; }

    int currentIndex() const { return current_; }
    /// Out-of-range indices are clamped to 0..count()-1.
    void setCurrentIndex(int i);
    Layer& current() { return layer(current_); }
    const Layer& current() const { return layer(current_); }

    /// Append a layer on top and make it current; returns its index.
    int add(Layer l);
    /// Insert at `index` (1..count(); 0 is refused as layer 0 is the picture) and make it current.
    int insert(int index, Layer l);
    /// Remove layer i (i >= 1; layer 0 cannot be removed). The layer that takes its index, or the
    /// last layer when the removed one was the last, becomes current. False when i is not a layer above 0.
    bool remove(int i);
    /// Move a layer from one index to another (both >= 1); the moved layer stays current when it was.
    bool move(int from, int to);
    /// Delete layers 1..n (dropped, not flattened) and make layer 0 current. Layer 0 is untouched.
    void removeAbove0();

    Bgr background() const { return background_; }
    void setBackground(Bgr c) { background_ = c; }
    /// Fill layer i with the background colour and drop its alpha (its size is kept).
    void clearLayer(int i);

    /// The area a flatten covers: layer 0's extent united with every visible layer not clipped
    /// to the canvas. Hidden layers take no part, in the extent as in the pixels.
    Rect extent() const;

private:
    std::vector<Layer> layers_;
    int current_ = 0;
    Bgr background_ = kDefaultBackground;
};

}  // namespace vx::document
