#include "picture_io.h"
namespace vx::document {
Image readImage(const std::string& path, PictureMeta*) { throw ImageIoError(path, "not yet"); }
void writeImage(const std::string& path, const Image&, const JpegParams&, const PictureMeta*) { throw ImageIoError(path, "not yet"); }
bool canWriteExtension(const std::string&) { return true; }
}
