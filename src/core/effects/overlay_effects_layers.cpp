/*
 * Masks a layer with the red channel of another picture and merges layers by way of a two-layer
 * document stack; a caller wanting a masked merge sets the mask first, because the upper layer is
 * then handed over by value.
 */
#include "overlay_effects_layers.h"

#include <cstring>
#include <vector>

#include "core/base/parallel.h"
#include "core/document/flatten.h"

namespace vx::effects::layers {

void setAlphaFromRed(Image& layer, const Image& source) {
    layer.ensureAlpha();
    const int w = layer.width();
    forEachRow(layer.height(), [&](int y) {
        // Rows are B, G, R, so offset 2 is red and the step of 3 stays on it.
        const uint8_t* s = source.row(y) + 2;
        uint8_t* a = layer.alphaRow(y);
        for (int x = 0; x < w; ++x, s += 3) a[x] = *s;
    });
}

void flattenOnto(Image& lower, Image upper, BlendOp op, int transparency, Progress* progress) {
    // The alpha of the picture below is not part of this merge; it goes back on afterwards.
    std::vector<uint8_t> keptAlpha;
    const size_t w = size_t(lower.width());
    if (lower.hasAlpha()) {
        keptAlpha.resize(w * size_t(lower.height()));
        for (int y = 0; y < lower.height(); ++y) std::memcpy(&keptAlpha[w * size_t(y)], lower.alphaRow(y), w);
        lower.dropAlpha();
    }
    document::LayerStack stack;
    // The stack owns the pixels from here until the merged picture is moved back, so nothing may
    // read lower in between.
    stack.layer(0).assign(std::move(lower));
    document::Layer top(std::move(upper));
    top.op = op;
    top.transparency = transparency;
    stack.add(std::move(top));
    document::flatten(stack);
    lower = std::move(stack.picture());
    if (!keptAlpha.empty()) {
        lower.ensureAlpha();
        for (int y = 0; y < lower.height(); ++y) std::memcpy(lower.alphaRow(y), &keptAlpha[w * size_t(y)], w);
    }
    if (progress) progress->rows(lower.height(), lower.height());
}

}  // namespace vx::effects::layers
