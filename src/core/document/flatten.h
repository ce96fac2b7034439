#pragma once
// Merging the layers of a stack, exactly: the flatten of the main view, the scratch views of the
// effect and decoration commands, and the view's display all use the one composition below, so
// what is shown is what is saved.
//
// Composition, from the bottom up, starting from the view's background colour:
//  - every visible layer (layer 0 included) covers its rectangle (position, display size); a layer
//    clipped to the canvas only inside layer 0's rectangle;
//  - per channel X = blend(a, b) (BlendOp), with a the value below and b the layer's value;
//  - an opaque layer (transparency 255, no alpha or alpha 255 everywhere) puts X; any other puts
//    a + ((w * (X - a)) >> 8), w = min(transparency, alpha), >> an arithmetic shift;
//  - hidden layers take no part.
// Layer 0 goes through the same rule over the background, so an opaque layer 0 is copied as it is
// and a layer 0 with alpha shows the background through its transparent parts.
//
// Scaling: a layer whose display size differs from its pixel size is resampled bilinearly with
// 8-bit fixed-point weights over pixel centres (edge pixels repeated), colour and alpha alike.
// Bilinear because frame, card and collage templates are routinely stretched over a photo many
// times their size, where nearest-pixel stretching leaves visible stair steps in the saved
// result; integer weights keep it exact and identical between display and flattening.
#include "core/base/image.h"
#include "core/base/parallel.h"
#include "layer_stack.h"

namespace vx::document {

/// X of one channel for the blend operation (a below, b the layer's value).
int blendValue(BlendOp op, int a, int b);

/// Render the stack's composite over extent() without changing the stack. 24-bit, no alpha.
/// Pixel (0, 0) of the result is extent()'s top-left corner.
Image flattenToImage(const LayerStack& stack, Rows mode = Rows::Parallel);

/// Render the part `region` (layer-0 coordinates, any rectangle) of the composite into `out`,
/// which becomes region.w x region.h, 24-bit, no alpha. Pixels outside extent() take the
/// background colour. For the view's display: it composes only what is visible.
void composeRegion(const LayerStack& stack, const Rect& region, Image& out, Rows mode = Rows::Parallel);

/// Flatten: layer 0 := the composite (position 0,0, display size = the union extent, default
/// settings, no alpha), every layer above it removed, layer 0 current.
void flatten(LayerStack& stack, Rows mode = Rows::Parallel);

}  // namespace vx::document
