// vexlane-jxl.so: JPEG XL through libjxl: the first frame (all layers merged by the decoder,
// orientation applied), as 8-bit RGBA, with the ICC profile when the pixels come in the file's own
// colour space; and the size from the basic information that opens the code stream.
#include <jxl/decode.h>

#include <cstdint>
#include <string>
#include <vector>

#include "module_glue.h"

namespace vx::document::module {
namespace {

// Decodes a JPEG XL file held in memory and hands it row by row, as B,G,R,A, to the program's
// sink. The exported table offers two ways in: a full read, run inside guardedRead so that what
// readJxl throws becomes a status, and a size query that stops at the basic information. In the
// full read the decoder drives a loop: each event it reports picks the next step, and the basic
// information kept from the first one serves all later ones. The decoder borrows the input bytes,
// so they must outlive it.
struct Decoder {
    JxlDecoder* d = JxlDecoderCreate(nullptr);
    ~Decoder() {
        if (d) JxlDecoderDestroy(d);
    }
};

// A product of two sizes, refused instead of wrapping.
size_t mulSize(size_t a, size_t b) {
    // Dividing first tests the product before it is made: with a = 4, b may be at most SIZE_MAX /
    // 4. A zero a skips the test, which would divide by zero.
    if (a != 0 && b > SIZE_MAX / a) fail("size computation overflows");
    return a * b;
}

void readJxl(const uint8_t* d, size_t n, Sink& out) {
    const JxlSignature sig = JxlSignatureCheck(d, n);
    // Input too short to tell, empty input included, ends here as well.
    if (sig != JXL_SIG_CODESTREAM && sig != JXL_SIG_CONTAINER) throw WrongSignature("not a JPEG XL file");
    Decoder dec;
    if (!dec.d) throw std::bad_alloc();
    if (JxlDecoderSubscribeEvents(dec.d, JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_FULL_IMAGE) !=
            JXL_DEC_SUCCESS ||
        JxlDecoderSetInput(dec.d, d, n) != JXL_DEC_SUCCESS)
        fail("JPEG XL decoder");
    // All the bytes are in already; the decoder must know that none will follow to judge how the
    // data ends.
    JxlDecoderCloseInput(dec.d);
    // Alignment 0 means rows without padding, width * 4 bytes each; the size check and the row
    // stepping below rely on it.
    const JxlPixelFormat format{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    JxlBasicInfo info{};
    std::vector<uint8_t> rgba;
    for (;;) {
        const JxlDecoderStatus st = JxlDecoderProcessInput(dec.d);
        switch (st) {
            case JXL_DEC_BASIC_INFO: {
                // This event comes before any pixel buffer is asked for, so a refused picture
                // costs no large allocation.
                if (JxlDecoderGetBasicInfo(dec.d, &info) != JXL_DEC_SUCCESS) fail("bad JPEG XL header");
                // Modular coding describes a flat picture in next to nothing.
                out.checkBudget(info.xsize, info.ysize, n, "JPEG XL",
                                std::to_string(info.xsize) + " x " + std::to_string(info.ysize) + " picture");
                break;
            }
            case JXL_DEC_COLOR_ENCODING: {
                size_t size = 0;
                // A profile that is missing, unreadable or 64 MiB and more is passed over, and the
                // picture is still read.
                if (out.wantsIcc() && info.uses_original_profile &&
                    JxlDecoderGetICCProfileSize(dec.d, &format, JXL_COLOR_PROFILE_TARGET_ORIGINAL, &size) ==
                        JXL_DEC_SUCCESS &&
                    size > 0 && size < (size_t(64) << 20)) {
                    std::vector<uint8_t> icc(size);
                    if (JxlDecoderGetColorAsICCProfile(dec.d, &format, JXL_COLOR_PROFILE_TARGET_ORIGINAL,
                                                       icc.data(), size) == JXL_DEC_SUCCESS)
                        out.putIcc(icc.data(), icc.size());
                }
                break;
            }
            case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
                size_t size = 0;
                // The two sizes must agree, or the row loop could run past the buffer: 640 x 480
                // needs 1,228,800 bytes.
                if (JxlDecoderImageOutBufferSize(dec.d, &format, &size) != JXL_DEC_SUCCESS ||
                    size != mulSize(mulSize(info.xsize, info.ysize), 4))
                    fail("bad JPEG XL header");
                rgba.resize(size);
                if (JxlDecoderSetImageOutBuffer(dec.d, &format, rgba.data(), rgba.size()) != JXL_DEC_SUCCESS)
                    fail("JPEG XL decoder");
                break;
            }
            case JXL_DEC_FULL_IMAGE:
            case JXL_DEC_SUCCESS: {
                // Still empty if the decoder finished without ever asking for a buffer.
                if (rgba.empty()) fail("JPEG XL file without a picture");
                // The sizes are those before orientation, which the decoder applies: the transposing
                // ones swap them.
                const bool swap = info.orientation >= JXL_ORIENT_TRANSPOSE;
                const int w = int(swap ? info.ysize : info.xsize), h = int(swap ? info.xsize : info.ysize);
                out.start(w, h);
                std::vector<uint8_t> bgra(size_t(w) * 4);
                for (int y = 0; y < h; ++y) {
                    const uint8_t* s = rgba.data() + size_t(y) * size_t(w) * 4;
                    for (int x = 0; x < w; ++x) {
                        // Red and blue trade places: 10, 20, 30 leaves as 30, 20, 10.
                        bgra[4 * x] = s[4 * x + 2];
                        bgra[4 * x + 1] = s[4 * x + 1];
                        bgra[4 * x + 2] = s[4 * x];
                        bgra[4 * x + 3] = info.alpha_bits ? s[4 * x + 3] : 255;
                    }
                    out.putRow(y, bgra.data(), 4);
                }
                return;
            }
            case JXL_DEC_NEED_MORE_INPUT: fail("truncated JPEG XL data");
            case JXL_DEC_ERROR: fail("bad JPEG XL data");
            // An event not handled above ends the read rather than looping on.
            default: fail("bad JPEG XL data");
        }
    }
}

int read(const uint8_t* d, size_t n, VxPictureSink* sink) {
    return guardedRead(sink, [&](Sink& out) { readJxl(d, n, out); });
}

// Returns 1 with both sizes set, or 0 with them untouched.
int readSize(const uint8_t* d, size_t n, uint32_t* width, uint32_t* height) {
    JxlDecoder* dec = JxlDecoderCreate(nullptr);
    if (!dec) return 0;
    int found = 0;
    JxlBasicInfo info{};
    // Only the basic information is subscribed to, so one processing call reaches it without
    // decoding pixels.
    if (JxlDecoderSubscribeEvents(dec, JXL_DEC_BASIC_INFO) == JXL_DEC_SUCCESS &&
        JxlDecoderSetInput(dec, d, n) == JXL_DEC_SUCCESS && JxlDecoderProcessInput(dec) == JXL_DEC_BASIC_INFO &&
        JxlDecoderGetBasicInfo(dec, &info) == JXL_DEC_SUCCESS) {
        const bool swap = info.orientation >= JXL_ORIENT_TRANSPOSE;
        *width = swap ? info.ysize : info.xsize;
        *height = swap ? info.xsize : info.ysize;
        found = 1;
    }
    JxlDecoderDestroy(dec);
    return found;
}

}  // namespace
}  // namespace vx::document::module

VX_MODULE_EXPORT const VxReaderModule* vx_reader_module(void) {
    // Static, so the returned pointer stays valid after the call.
    static const VxReaderModule table{VX_READER_MODULE_VERSION, vx::document::module::read,
                                      vx::document::module::readSize};
    return &table;
}
