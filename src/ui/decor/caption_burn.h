#pragma once
// Burning captions into a picture: what "Použít" of the caption page and the command line do.
#include <vector>

#include "core/base/image.h"
#include "core/effects/progress.h"

namespace vx::ui {

class CaptionObject;

/// Draws the captions, in order, into `img` (layer-0 pixels), antialiased, exactly as the view
/// shows them. Only the pixels under the captions are touched; a 1-bit picture becomes 24-bit
/// first; an alpha plane is left as it is. A big shadowed caption takes seconds to blur at full
/// size: `progress`, when given, hears of each caption made and of the drawing.
void burnCaptions(vx::Image& img, const std::vector<const CaptionObject*>& captions,
                  vx::effects::Progress* progress = nullptr);

}  // namespace vx::ui
