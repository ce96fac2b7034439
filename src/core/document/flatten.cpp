/*
 * Renders a layer stack into one 24-bit picture by blending the layers row by row, bottom to top.
 * composeRegion first turns each layer that shows in the region into a plan holding its clipped
 * rectangle, its blending function and, if scaled, its column sampling positions. Bands of output
 * rows then run through the plans, reading straight from unscaled layers and resampling scaled
 * ones into scratch rows. flattenToImage applies this to the stack's whole extent, and flatten
 * puts the result back as the only layer.
 */
#include "flatten.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vx::document {
namespace {

// The operation is a template parameter, so it is chosen at compile time and the pixel loops carry
// no switch. For Screen, a = 100 and b = 200 give 255 - ((155 * 55) >> 8) = 222.
template <BlendOp Op>
inline int blendX(int a, int b) {
    if constexpr (Op == BlendOp::Normal) return b;
    else if constexpr (Op == BlendOp::Lighten) return a > b ? a : b;
    else if constexpr (Op == BlendOp::Darken) return a < b ? a : b;
    else if constexpr (Op == BlendOp::Screen) return 255 - (((255 - a) * (255 - b)) >> 8);
    else if constexpr (Op == BlendOp::HardLight)
        return b >= 128 ? 255 - (((255 - b) * (255 - a)) >> 7) : (b * a) >> 7;
    else {
        // This must come before the division, whose divisor would be 0. Otherwise a = 50 and b =
        // 155 give 12800 / 100 = 128, while a = 100 gives 256 and is capped to 255.
        if (b == 255) return 255;
        const int q = (a * 256) / (255 - b);
        return q < 255 ? q : 255;
    }
}

// How a layer puts X: as it is, with one weight for all pixels, or with min(transparency, alpha).
enum class Put { Opaque, Uniform, Alpha };

// Blends n pixels of three bytes into dst. Only the Alpha variant reads alpha, so the others may
// be given a null pointer; the Opaque variants also ignore t.
template <BlendOp Op, Put P>
void blendSpan(uint8_t* dst, const uint8_t* src, const uint8_t* alpha, int n, int t) {
    if constexpr (Op == BlendOp::Normal && P == Put::Opaque) {
        std::memcpy(dst, src, size_t(n) * 3);
    } else if constexpr (P == Put::Opaque) {
        for (int i = 0; i < n * 3; ++i) dst[i] = static_cast<uint8_t>(blendX<Op>(dst[i], src[i]));
    } else if constexpr (P == Put::Uniform) {
        // One weight for the whole span: a flat byte loop the compiler vectorises.
        for (int i = 0; i < n * 3; ++i) {
            const int a = dst[i];
            // With a = 100, X = 200 and t = 128 the result is 100 + (12800 >> 8) = 150. At t = 255
            // it is 199, not 200, because the shift divides by 256; fully opaque layers therefore
            // need the separate path that writes X itself.
            dst[i] = static_cast<uint8_t>(a + ((t * (blendX<Op>(a, src[i]) - a)) >> 8));
        }
    } else {
        for (int i = 0; i < n; ++i) {
            // The smaller value wins and the two are not multiplied: with t = 128, alpha 200
            // weighs 128 and alpha 40 weighs 40.
            const int w = alpha[i] < t ? alpha[i] : t;
            uint8_t* d = dst + size_t(i) * 3;
            const uint8_t* s = src + size_t(i) * 3;
            for (int c = 0; c < 3; ++c) {
                const int a = d[c];
                d[c] = static_cast<uint8_t>(a + ((w * (blendX<Op>(a, s[c]) - a)) >> 8));
            }
        }
    }
}

using SpanFn = void (*)(uint8_t*, const uint8_t*, const uint8_t*, int, int);

template <BlendOp Op>
SpanFn pickPut(Put p) {
    switch (p) {
        case Put::Opaque: return &blendSpan<Op, Put::Opaque>;
        case Put::Uniform: return &blendSpan<Op, Put::Uniform>;
        case Put::Alpha: break;
    }
    return &blendSpan<Op, Put::Alpha>;
}

// Together with pickPut this turns the operation and the put mode into one function pointer, so
// the choice is made once per layer instead of once per pixel.
SpanFn pickSpan(BlendOp op, Put p) {
    switch (op) {
        case BlendOp::Normal: return pickPut<BlendOp::Normal>(p);
        case BlendOp::Lighten: return pickPut<BlendOp::Lighten>(p);
        case BlendOp::Darken: return pickPut<BlendOp::Darken>(p);
        case BlendOp::Screen: return pickPut<BlendOp::Screen>(p);
        case BlendOp::HardLight: return pickPut<BlendOp::HardLight>(p);
        case BlendOp::ColorDodge: break;
    }
    return pickPut<BlendOp::ColorDodge>(p);
}

// Bilinear sample position along one axis: pixel centres mapped onto each other, 8 fraction bits,
// edge pixels repeated. Integer only, so every caller samples identically.
struct Tap {
    int i0, i1, f;  // source indices and the weight of i1 (0..255)
};

// Stretching 2 pixels to 4, d = 0 falls below 0 and is cut to pixel 0, d = 1 gives pixels 0 and 1
// with f = 64, d = 2 gives f = 192, and d = 3 takes pixel 1 alone. displaySize must be above 0;
// composeRegion skips layers where it is not.
Tap tapFor(int d, int displaySize, int srcSize) {
    // s * 256 = ((d + 0.5) * srcSize / displaySize - 0.5) * 256, floored.
    // 128-bit: display and pixel sizes of any int value must not overflow the product.
    __extension__ using Wide = __int128;
    const Wide num = (Wide(2) * d + 1) * srcSize * 256;
    long long s = static_cast<long long>(num / (Wide(2) * displaySize)) - 128;
    if (s < 0) s = 0;
    int i0 = static_cast<int>(s >> 8), f = static_cast<int>(s & 255);
    // The last pixel has no right neighbour, so it is used alone and i1 stays inside the row.
    if (i0 >= srcSize - 1) {
        i0 = srcSize - 1;
        f = 0;
    }
    return {i0, std::min(i0 + 1, srcSize - 1), f};
}

// One visible layer's part of a composition.
struct Plan {
    // Points into the stack, which must not change while the composition runs.
    const Layer* layer;
    Rect vis;          // drawn area inside the region, layer-0 coordinates
    SpanFn span;
    int t;             // transparency
    bool scaled, alpha;
    bool opaqueNormal;  // copies rows as they are
    std::vector<Tap> cols;  // per column of vis, when scaled
};

// Horizontal pass of one source row into 16-bit-scaled sums (value * 256).
inline void hPass(const uint8_t* srow, const std::vector<Tap>& cols, int* out) {
    const size_t n = cols.size();
    for (size_t i = 0; i < n; ++i) {
        const Tap& c = cols[i];
        const uint8_t* p0 = srow + size_t(c.i0) * 3;
        const uint8_t* p1 = srow + size_t(c.i1) * 3;
        for (int k = 0; k < 3; ++k) out[i * 3 + k] = p0[k] * (256 - c.f) + p1[k] * c.f;
    }
}

inline void hPassAlpha(const uint8_t* arow, const std::vector<Tap>& cols, int* out) {
    const size_t n = cols.size();
    for (size_t i = 0; i < n; ++i) out[i] = arow[cols[i].i0] * (256 - cols[i].f) + arow[cols[i].i1] * cols[i].f;
}

// Each pass scales by 256, so the sums are 65536 times the value; adding 32768 rounds to nearest.
// The largest sum, 255 * 65536 + 32768, still fits an int and comes out as 255.
inline void vPass(const int* r0, const int* r1, int fy, size_t n, uint8_t* out) {
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>((r0[i] * (256 - fy) + r1[i] * fy + 32768) >> 16);
}

}  // namespace

int blendValue(BlendOp op, int a, int b) {
    switch (op) {
        case BlendOp::Normal: return blendX<BlendOp::Normal>(a, b);
        case BlendOp::Lighten: return blendX<BlendOp::Lighten>(a, b);
        case BlendOp::Darken: return blendX<BlendOp::Darken>(a, b);
        case BlendOp::Screen: return blendX<BlendOp::Screen>(a, b);
        case BlendOp::HardLight: return blendX<BlendOp::HardLight>(a, b);
        case BlendOp::ColorDodge: break;
    }
    return blendX<BlendOp::ColorDodge>(a, b);
}

void composeRegion(const LayerStack& stack, const Rect& region, Image& out, Rows mode) {
    out.reset(std::max(region.w, 0), std::max(region.h, 0));
    if (out.empty()) return;

    // Taken even when layer 0 is hidden, since clipped layers are still cut to its rectangle.
    const Rect canvas = stack.layer(0).rect();
    std::vector<Plan> plans;
    for (int i = 0; i < stack.count(); ++i) {
        const Layer& l = stack.layer(i);
        if (!l.visible || !l.image.is24Bit() || l.image.empty() || l.width <= 0 || l.height <= 0) continue;
        Rect d = l.rect();
        if (i > 0 && l.clippedToCanvas) d = intersect(d, canvas);
        // After this the rectangle lies inside both the layer and the region, so the source and
        // output offsets computed from it below stay in range.
        d = intersect(d, region);
        if (d.empty()) continue;
        Plan p{&l, d, nullptr, std::clamp(l.transparency, 0, 255), l.isScaled(), l.image.hasAlpha(), false, {}};
        const bool opaque = l.isOpaque();
        const Put put = opaque ? Put::Opaque : (p.alpha ? Put::Alpha : Put::Uniform);
        if (opaque) p.alpha = false;  // alpha 255 everywhere: nothing to read
        p.span = pickSpan(l.op, put);
        p.opaqueNormal = opaque && l.op == BlendOp::Normal;
        if (p.scaled) {
            // Column positions are the same for every row, so they are computed once. They count
            // from the layer's own left edge, which keeps the scaling in place when the region
            // shows only part of the layer.
            p.cols.resize(size_t(d.w));
            for (int x = 0; x < d.w; ++x) p.cols[size_t(x)] = tapFor(d.x + x - l.x, l.width, l.image.width());
        }
        plans.push_back(std::move(p));
    }

    std::vector<uint8_t> bgRow(size_t(region.w) * 3);
    const Bgr bg = stack.background();
    for (int x = 0; x < region.w; ++x) {
        bgRow[size_t(x) * 3] = bg.b;
        bgRow[size_t(x) * 3 + 1] = bg.g;
        bgRow[size_t(x) * 3 + 2] = bg.r;
    }

    // The plans and the background row are only read here; a band writes to its own output rows
    // and its own scratch buffers.
    forEachBand(
        region.h,
        [&](int y0, int y1) {
            // Scratch for scaled layers, one set per band.
            std::vector<int> h0(size_t(region.w) * 3), h1(size_t(region.w) * 3), a0(size_t(region.w)), a1(size_t(region.w));
            std::vector<uint8_t> px(size_t(region.w) * 3), al(size_t(region.w));
            for (int oy = y0; oy < y1; ++oy) {
                const int y = region.y + oy;
                uint8_t* dst = out.row(oy);
                // The lowest drawn layer would overwrite the entire background in this row, so
                // filling it first would be wasted. A layer that mixes or blends needs the
                // background beneath it and does not qualify.
                const bool covered = !plans.empty() && plans[0].opaqueNormal && plans[0].vis.x == region.x &&
                                     plans[0].vis.w == region.w && y >= plans[0].vis.y && y < plans[0].vis.bottom();
                if (!covered) std::memcpy(dst, bgRow.data(), bgRow.size());
                for (const Plan& p : plans) {
                    if (y < p.vis.y || y >= p.vis.bottom()) continue;
                    const Layer& l = *p.layer;
                    const int n = p.vis.w;
                    uint8_t* d = dst + size_t(p.vis.x - region.x) * 3;
                    const uint8_t* src;
                    const uint8_t* alpha = nullptr;
                    if (!p.scaled) {
                        const int sy = y - l.y, sx = p.vis.x - l.x;
                        src = l.image.row(sy) + size_t(sx) * 3;
                        if (p.alpha) alpha = l.image.alphaRow(sy) + sx;
                    } else {
                        // The row position is found per output row. Both source rows are resampled
                        // across first and then mixed by ty.f, and alpha goes through the same
                        // steps so that it stays aligned with the colour.
                        const Tap ty = tapFor(y - l.y, l.height, l.image.height());
                        hPass(l.image.row(ty.i0), p.cols, h0.data());
                        hPass(l.image.row(ty.i1), p.cols, h1.data());
                        vPass(h0.data(), h1.data(), ty.f, size_t(n) * 3, px.data());
                        src = px.data();
                        if (p.alpha) {
                            hPassAlpha(l.image.alphaRow(ty.i0), p.cols, a0.data());
                            hPassAlpha(l.image.alphaRow(ty.i1), p.cols, a1.data());
                            vPass(a0.data(), a1.data(), ty.f, size_t(n), al.data());
                            alpha = al.data();
                        }
                    }
                    p.span(d, src, alpha, n, p.t);
                }
            }
        },
        mode);
}

Image flattenToImage(const LayerStack& stack, Rows mode) {
    Image out;
    composeRegion(stack, stack.extent(), out, mode);
    return out;
}

void flatten(LayerStack& stack, Rows mode) {
    // The composite must be finished before the upper layers are removed, because it reads their
    // pixels.
    Image img = flattenToImage(stack, mode);
    stack.removeAbove0();
    Layer& l0 = stack.layer(0);
    l0.assign(std::move(img));
    // Moves the picture to (0, 0), even when the extent began at negative coordinates.
    l0.resetSettings();
}

}  // namespace vx::document
