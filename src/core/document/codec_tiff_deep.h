#pragma once
// TIFF pictures whose samples are wider than libtiff's RGBA reader takes: 32- and 64-bit integers,
// signed integers, and 16-, 32- and 64-bit floating point, each scaled to 8 bits.
#include <tiffio.h>

#include <functional>

#include "core/base/image.h"

namespace vx::document::codec {

/// True when the open directory holds such samples in a layout readDeepTiff takes.
bool isDeepTiff(TIFF* t);
/// Read the open directory; `checkErrors` is called after each strip or tile and throws when
/// libtiff has complained about the data.
Image readDeepTiff(TIFF* t, int width, int height, const std::function<void()>& checkErrors);

}  // namespace vx::document::codec
