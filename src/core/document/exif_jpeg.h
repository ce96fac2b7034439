#pragma once
// The pixel side of a photo's EXIF: turning a picture upright by its orientation tag, and the
// thumbnail picture that a saved JPEG carries. The tags themselves go through Exiv2
// (picture_meta.h).
#include "core/base/image.h"

namespace vx::document::exif {

/// Turn a picture stored with EXIF orientation `o` upright (o = 6: rotate 90 degrees clockwise).
Image applyOrientation(const Image& img, int o);

/// The thumbnail's height for a w x h picture: 160 wide, height in proportion, at least 1.
int thumbnailHeight(int w, int h);
/// The thumbnail picture: resampled with a triangle filter to 160 pixels wide, height in proportion.
Image thumbnailOf(const Image& img);

}  // namespace vx::document::exif
