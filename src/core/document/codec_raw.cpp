// Camera raw files through LibRaw: demosaiced with the camera's white balance, 8 bits, turned
// upright by the file's own orientation.
#include <libraw/libraw.h>

#include <memory>

#include "codec_common.h"

namespace vx::document::codec {

Image readRaw(const uint8_t* d, size_t n) {
    auto raw = std::make_unique<LibRaw>(LIBRAW_OPIONS_NO_DATAERR_CALLBACK);
    raw->imgdata.params.use_camera_wb = 1;
    raw->imgdata.params.output_bps = 8;
    raw->imgdata.params.max_raw_memory_mb = 2048;
    if (raw->open_buffer(const_cast<uint8_t*>(d), n) != LIBRAW_SUCCESS) throw WrongSignature("not a camera raw file this program knows");
    const auto& s = raw->imgdata.sizes;
    checkSize(s.raw_width, s.raw_height, "camera raw");
    checkSize(s.width, s.height, "camera raw");
    int rc = raw->unpack();
    if (rc == LIBRAW_SUCCESS) rc = raw->dcraw_process();
    if (rc != LIBRAW_SUCCESS) fail(std::string("bad camera raw data: ") + libraw_strerror(rc));
    int err = 0;
    libraw_processed_image_t* out = raw->dcraw_make_mem_image(&err);
    if (!out) fail(std::string("bad camera raw data: ") + libraw_strerror(err));
    std::unique_ptr<libraw_processed_image_t, void (*)(libraw_processed_image_t*)> guard(out, LibRaw::dcraw_clear_mem);
    if (out->type != LIBRAW_IMAGE_BITMAP || out->bits != 8 || (out->colors != 3 && out->colors != 1))
        fail("unexpected camera raw output layout");
    checkSize(out->width, out->height, "camera raw");
    const size_t need = mulSize(mulSize(out->width, out->height), out->colors);
    if (out->data_size < need) fail("short camera raw output");
    Image img(out->width, out->height);
    const uint8_t* p = out->data;
    for (int y = 0; y < img.height(); ++y) {
        uint8_t* o = img.row(y);
        for (int x = 0; x < img.width(); ++x, o += 3, p += out->colors) {
            if (out->colors == 3) {
                o[0] = p[2]; o[1] = p[1]; o[2] = p[0];
            } else {
                o[0] = o[1] = o[2] = p[0];
            }
        }
    }
    return img;
}

}  // namespace vx::document::codec
