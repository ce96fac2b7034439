#pragma once
// Filling a picture with copies of a texture, the paper of the pencil drawing and the background
// of a border alike.
#include "core/base/image.h"

namespace vx::imageops {

/// Copies of `texture` at (c tw, r th) from the top-left corner over the whole of `canvas`; the
/// copies of the last column and row are cut by the canvas edge, so a texture larger than the
/// canvas is drawn once and clipped. A 1-bit texture is drawn as black and white; the texture's
/// alpha is not used and the canvas keeps its own. An empty texture leaves the canvas alone.
void tileTexture(Image& canvas, const Image& texture);

}  // namespace vx::imageops
