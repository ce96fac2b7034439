// JPEG XL through libjxl: the first frame (all layers merged by the decoder, orientation applied),
// as 8-bit RGBA, with the ICC profile when the pixels come in the file's own colour space.
#include <jxl/decode.h>

#include <string>

#include "codec_common.h"
#include "codec_extra.h"

namespace vx::document::codec {
namespace {

// Owns the libjxl decoder for the length of readJxl, so that every way out of the event loop, by
// return or by throw, destroys it. Creation can yield null, which readJxl turns into bad_alloc
// before the first use.
struct Decoder {
    JxlDecoder* d = JxlDecoderCreate(nullptr);
    ~Decoder() {
        if (d) JxlDecoderDestroy(d);
    }
};

}  // namespace

Image readJxl(const uint8_t* d, size_t n, std::vector<uint8_t>* iccOut) {
    // The check can also answer that there are too few bytes to tell; that counts as a wrong
    // signature here, like a plain mismatch.
    const JxlSignature sig = JxlSignatureCheck(d, n);
    if (sig != JXL_SIG_CODESTREAM && sig != JXL_SIG_CONTAINER) throw WrongSignature("not a JPEG XL file");
    if (iccOut) iccOut->clear();
    Decoder dec;
    if (!dec.d) throw std::bad_alloc();
    // JxlDecoderProcessInput stops only for subscribed events, errors and what it needs from the
    // caller. The request for an output buffer comes because the full image is subscribed.
    if (JxlDecoderSubscribeEvents(dec.d, JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_FULL_IMAGE) !=
            JXL_DEC_SUCCESS ||
        JxlDecoderSetInput(dec.d, d, n) != JXL_DEC_SUCCESS)
        fail("JPEG XL decoder");
    // All the input is there from the start; saying so lets the decoder tell a finished stream
    // from a cut one.
    JxlDecoderCloseInput(dec.d);
    // Four channels, also for grey or opaque files, and alignment 0, so rows follow one another
    // without padding. The size check and the row offsets below depend on both.
    const JxlPixelFormat format{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    JxlBasicInfo info{};
    std::vector<uint8_t> rgba;
    for (;;) {
        const JxlDecoderStatus st = JxlDecoderProcessInput(dec.d);
        switch (st) {
            case JXL_DEC_BASIC_INFO: {
                // The later cases read `info`, so it is filled and its limits are checked before
                // any pixel memory is taken.
                if (JxlDecoderGetBasicInfo(dec.d, &info) != JXL_DEC_SUCCESS) fail("bad JPEG XL header");
                checkSize(info.xsize, info.ysize, "JPEG XL");
                // Modular coding describes a flat picture in next to nothing.
                checkBudget(uint64_t(info.xsize) * info.ysize, n, "JPEG XL",
                            std::to_string(info.xsize) + " x " + std::to_string(info.ysize) + " picture");
                break;
            }
            case JXL_DEC_COLOR_ENCODING: {
                size_t size = 0;
                // Without the original profile the decoder converts the colours itself, and the
                // file's profile would no longer describe the pixels. A profile of 64 MiB or more,
                // or one that cannot be fetched, is left out and the picture is still read.
                if (iccOut && info.uses_original_profile &&
                    JxlDecoderGetICCProfileSize(dec.d, &format, JXL_COLOR_PROFILE_TARGET_ORIGINAL, &size) ==
                        JXL_DEC_SUCCESS &&
                    size > 0 && size < (size_t(64) << 20)) {
                    iccOut->resize(size);
                    if (JxlDecoderGetColorAsICCProfile(dec.d, &format, JXL_COLOR_PROFILE_TARGET_ORIGINAL,
                                                       iccOut->data(), size) != JXL_DEC_SUCCESS)
                        iccOut->clear();
                }
                break;
            }
            case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
                size_t size = 0;
                // 300 x 200 pixels must ask for exactly 240000 bytes.
                if (JxlDecoderImageOutBufferSize(dec.d, &format, &size) != JXL_DEC_SUCCESS ||
                    size != mulSize(mulSize(info.xsize, info.ysize), 4))
                    fail("bad JPEG XL header");
                rgba.resize(size);
                // The decoder keeps this pointer and writes through it during later calls, so
                // `rgba` must not be resized from here on.
                if (JxlDecoderSetImageOutBuffer(dec.d, &format, rgba.data(), rgba.size()) != JXL_DEC_SUCCESS)
                    fail("JPEG XL decoder");
                break;
            }
            case JXL_DEC_FULL_IMAGE:
            case JXL_DEC_SUCCESS: {
                if (rgba.empty()) fail("JPEG XL file without a picture");
                // The sizes are those before orientation, which the decoder applies: the transposing
                // ones swap them.
                const bool swap = info.orientation >= JXL_ORIENT_TRANSPOSE;
                const int w = int(swap ? info.ysize : info.xsize), h = int(swap ? info.xsize : info.ysize);
                PictureBuilder pic(w, h);
                // One row, reused: the decoder gives R,G,B,A and the picture takes B,G,R,A.
                std::vector<uint8_t> bgra(size_t(w) * 4);
                for (int y = 0; y < h; ++y) {
                    const uint8_t* s = rgba.data() + size_t(y) * size_t(w) * 4;
                    for (int x = 0; x < w; ++x) {
                        bgra[4 * x] = s[4 * x + 2];
                        bgra[4 * x + 1] = s[4 * x + 1];
                        bgra[4 * x + 2] = s[4 * x];
                        bgra[4 * x + 3] = info.alpha_bits ? s[4 * x + 3] : 255;
                    }
                    pic.putBgra(y, bgra.data());
                }
                return pic.finish();
            }
            // No break in these cases: fail leaves by throwing.
            case JXL_DEC_NEED_MORE_INPUT: fail("truncated JPEG XL data");
            case JXL_DEC_ERROR: fail("bad JPEG XL data");
            default: fail("bad JPEG XL data");
        }
    }
}

}  // namespace vx::document::codec
