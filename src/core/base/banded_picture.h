#pragma once
// A picture that is made a band of rows at a time, top to bottom, for a writer that takes rows as
// they come: the whole picture never needs to exist at once.
#include "image.h"

namespace vx {

class BandedPicture {
public:
    virtual ~BandedPicture() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    /// Rows firstRow .. firstRow + count - 1 of the picture into rows 0 .. count - 1 of `band`, a
    /// 24-bit picture width() wide and at least count high. Called for consecutive bands from the top,
    /// each band once, from one thread at a time (not always the same thread).
    virtual void render(int firstRow, int count, Image& band) = 0;
};

}  // namespace vx
