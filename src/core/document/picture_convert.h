#pragma once
// A picture file copied into another file, format to format, without any change to its pixels.
#include <memory>
#include <string>

#include "core/base/banded_picture.h"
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

/// A picture file's rows for writeImageInBands when it is a JPEG that needs no turning: decoded as
/// they are asked for. Null for any other file, which is then read whole into `whole` (a band
/// copy of a picture already whole would only cost memory). Read errors are ConvertError
/// (whileReading), from here or from render().
std::unique_ptr<BandedPicture> readPictureInBands(const std::string& path, Image& whole);

/// Writes the picture `source` makes, by the extension of `path`, as writeImage would write the
/// whole picture. A JPEG is encoded as the bands come, the next band made beside the encoding
/// when more than one thread may run; other types are made whole first. Errors of the encoder
/// and of the file are ImageIoError naming `path`; whatever render() throws comes through as is.
void writeImageInBands(const std::string& path, BandedPicture& source, const JpegParams& jpeg);

}  // namespace vx::document
