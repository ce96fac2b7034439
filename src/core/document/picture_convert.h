#pragma once
// A picture file copied into another file, format to format, without any change to its pixels.
#include <string>

#include "picture_io.h"

namespace vx::document {

/// Which side of a conversion failed, with the reason as readImage or writeImage gives it.
class ConvertError : public ImageIoError {
public:
    ConvertError(bool reading, const ImageIoError& e) : ImageIoError(e.path(), e.reason()), reading_(reading) {}
    bool whileReading() const { return reading_; }

private:
    bool reading_;
};

/// writeImage(out, readImage(in), jpeg), byte for byte the same file, message for message the
/// same errors (thrown as ConvertError). A JPEG written as a JPEG goes through in bands of rows,
/// never whole in memory, the decoding of one band beside the encoding of the one before when
/// more than one thread may run.
void convertPicture(const std::string& in, const std::string& out, const JpegParams& jpeg);

}  // namespace vx::document
