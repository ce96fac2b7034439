/*
 * Keeps the ordered layers of a view, the index of the current one, and the rectangle arithmetic
 * they need. Every operation that adds, removes or moves a layer also adjusts the current index,
 * so it stays valid. Layer 0 is never removed or moved, which lets other methods read the front
 * layer without checking for an empty stack.
 */
#include "layer_stack.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace vx::document {

Rect unite(const Rect& a, const Rect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int64_t x1 = std::max(a.right(), b.right()), y1 = std::max(a.bottom(), b.bottom());
    // Two layers at opposite ends of the int range span more than an int can say.
    const auto size = [](int64_t n) { return int(std::min<int64_t>(n, INT_MAX)); };
    // Left edges at -2000000000 and 2000000000 with width 10 span 4000000010, which is cut to
    // INT_MAX.
    return {x0, y0, size(x1 - x0), size(y1 - y0)};
}

Rect intersect(const Rect& a, const Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int64_t x1 = std::min(a.right(), b.right()), y1 = std::min(a.bottom(), b.bottom());
    // Rectangles that only touch share no pixel and count as empty.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    // The overlap is no wider than either rectangle, so its size fits an int.
    return {x0, y0, int(x1 - x0), int(y1 - y0)};
}

Layer::Layer(Image img, int px, int py) : image(std::move(img)), x(px), y(py) {
    width = image.width();
    height = image.height();
}

void Layer::assign(Image img) {
    image = std::move(img);
    width = image.width();
    height = image.height();
}

void Layer::resetSettings() {
    // The picture is moved out and back around a fresh Layer, so the defaults come from the member
    // initialisers alone.
    Layer d;
    d.image = std::move(image);
    d.width = d.image.width();
    d.height = d.image.height();
    *this = std::move(d);
}

LayerStack::LayerStack() { layers_.emplace_back(Image::filled(1, 1, background_)); }

void LayerStack::setCurrentIndex(int i) { current_ = std::clamp(i, 0, count() - 1); }

int LayerStack::add(Layer l) {
    layers_.push_back(std::move(l));
    current_ = count() - 1;
    return current_;
}

int LayerStack::insert(int index, Layer l) {
    index = std::clamp(index, 1, count());
    layers_.insert(layers_.begin() + index, std::move(l));
    current_ = index;
    return index;
}

bool LayerStack::remove(int i) {
    if (i < 1 || i >= count()) return false;
    layers_.erase(layers_.begin() + i);
    // When the top layer goes, index i no longer exists and the new top layer becomes current.
    if (current_ == i) current_ = std::min(i, count() - 1);
    else if (current_ > i) --current_;
    return true;
}

bool LayerStack::move(int from, int to) {
    if (from < 1 || from >= count() || to < 1 || to >= count()) return false;
    if (from == to) return true;
    const bool wasCurrent = current_ == from;
    Layer l = std::move(layers_[size_t(from)]);
    layers_.erase(layers_.begin() + from);
    layers_.insert(layers_.begin() + to, std::move(l));
    // The current index follows its layer: with four layers and layer 2 current, move(1, 3) shifts
    // that layer down, so the index becomes 1.
    if (wasCurrent) current_ = to;
    else if (from < current_ && to >= current_) --current_;
    else if (from > current_ && to <= current_) ++current_;
    return true;
}

void LayerStack::removeAbove0() {
    layers_.erase(layers_.begin() + 1, layers_.end());
    current_ = 0;
}

void LayerStack::clearLayer(int i) {
    Layer& l = layer(i);
    l.image.dropAlpha();
    // A picture in another format is reallocated at the same size, so the fill below writes colour
    // pixels.
    if (!l.image.is24Bit()) l.image.reset(l.image.width(), l.image.height());
    l.image.fill(background_);
}

Rect LayerStack::extent() const {
    // Layer 0 counts even when hidden, so the extent always includes its rectangle.
    Rect r = layers_.front().rect();
    for (size_t i = 1; i < layers_.size(); ++i) {
        const Layer& l = layers_[i];
        if (l.visible && !l.clippedToCanvas) r = unite(r, l.rect());
    }
    return r;
}

}  // namespace vx::document
