#pragma once
// The two layer steps the effect routines share, on top of the document's layer stack and its
// flattening (the one place the blend and merge arithmetic lives).
#include "core/base/image.h"
#include "core/document/layer_stack.h"
#include "progress.h"

namespace vx::effects {

using document::BlendOp;

namespace layers {

/// Alpha of `layer` := the red of `source` at the same position (same size).
void setAlphaFromRed(Image& layer, const Image& source);

/// Stack `upper` (same size, at 0,0) over `lower` with the blend operation and transparency and
/// flatten: an opaque upper layer puts X, any other lower + ((w (X - lower)) >> 8). An alpha plane
/// of `lower` is kept as it was.
void flattenOnto(Image& lower, Image upper, BlendOp op, int transparency = 255, Progress* progress = nullptr);

}  // namespace layers
}  // namespace vx::effects
