// Camera raw files through LibRaw: demosaiced with the camera's white balance, 8 bits, turned
// upright by the file's own orientation.
#include <libraw/libraw.h>

#include <memory>

#include "codec_common.h"

namespace vx::document::codec {
namespace {

bool at(const uint8_t* d, size_t n, size_t off, const char* sig, size_t len) {
    return n >= off + len && std::memcmp(d + off, sig, len) == 0;
}

// LibRaw also recognises some cameras by the file's size alone, so any bytes of the right length
// would come back as a picture of noise. We hand it only files whose content starts like a raw
// format: TIFF-based ones (NEF, CR2, DNG, ARW, PEF, SRW, ...) and the few with their own header.
bool looksLikeCameraRaw(const uint8_t* d, size_t n) {
    return at(d, n, 0, "II*\0", 4) || at(d, n, 0, "MM\0*", 4) ||  // TIFF-based
           at(d, n, 0, "II+\0", 4) || at(d, n, 0, "MM\0+", 4) ||  // BigTIFF-based
           at(d, n, 0, "IIRO", 4) || at(d, n, 0, "IIRS", 4) || at(d, n, 0, "MMOR", 4) ||  // Olympus ORF
           at(d, n, 0, "IIU\0", 4) ||                             // Panasonic and Leica RW2, RWL, RAW
           (at(d, n, 0, "II", 2) && at(d, n, 6, "HEAPCCDR", 8)) ||  // Canon CRW
           at(d, n, 4, "ftypcrx ", 8) ||                          // Canon CR3
           at(d, n, 0, "FUJIFILM", 8) ||                          // Fuji RAF
           at(d, n, 0, "\0MRM", 4) ||                             // Minolta MRW
           at(d, n, 0, "FOVb", 4) ||                              // Sigma X3F
           at(d, n, 0, "IIII", 4);                                // Phase One IIQ
}

void onDataError(void* data, const char*, const int) { ++*static_cast<int*>(data); }

}  // namespace

Image readRaw(const uint8_t* d, size_t n) {
    if (!looksLikeCameraRaw(d, n)) throw WrongSignature("not a camera raw file (no raw or TIFF header)");
    auto raw = std::make_unique<LibRaw>(LIBRAW_OPIONS_NO_DATAERR_CALLBACK);
    raw->imgdata.params.use_camera_wb = 1;
    raw->imgdata.params.output_bps = 8;
    raw->imgdata.params.max_raw_memory_mb = 2048;
    // LibRaw reads past the end of a cut file as zeros and tells only this callback about it.
    int dataErrors = 0;
    raw->set_dataerror_handler(onDataError, &dataErrors);
    if (raw->open_buffer(const_cast<uint8_t*>(d), n) != LIBRAW_SUCCESS) throw WrongSignature("not a camera raw file this program knows");
    const auto& s = raw->imgdata.sizes;
    checkSize(s.raw_width, s.raw_height, "camera raw");
    checkSize(s.width, s.height, "camera raw");
    // Sensor data are stored at a byte for a few pixels at the very least, even compressed lossily;
    // a header claiming more is a cut file or a bomb.
    requireData(n, uint64_t(s.raw_width) * s.raw_height / 16, "camera raw", s.raw_width, s.raw_height);
    int rc = raw->unpack();
    if (rc == LIBRAW_SUCCESS && dataErrors) fail("truncated or damaged camera raw data");
    if (rc == LIBRAW_SUCCESS) rc = raw->dcraw_process();
    if (rc != LIBRAW_SUCCESS) fail(std::string("bad camera raw data: ") + libraw_strerror(rc));
    if (dataErrors) fail("truncated or damaged camera raw data");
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
