// WebP through libwebp: the still picture (or the first frame of an animation, through the demuxer),
// with its ICC profile.
#include <webp/decode.h>
#include <webp/demux.h>

#include <string>

#include "codec_common.h"
#include "codec_extra.h"

namespace vx::document::codec {
namespace {

struct Demux {
    WebPDemuxer* d = nullptr;
    ~Demux() {
        if (d) WebPDemuxDelete(d);
    }
};

// Holds a frame iterator, released only if `used` was set after a successful lookup. Declare it
// after the Demux it came from: locals are destroyed in reverse order, so the release then
// precedes the demuxer's deletion.
struct Iter {
    WebPIterator it{};
    bool used = false;
    ~Iter() {
        if (used) WebPDemuxReleaseIterator(&it);
    }
};

struct Chunk {
    WebPChunkIterator it{};
    bool used = false;
    ~Chunk() {
        if (used) WebPDemuxReleaseChunkIterator(&it);
    }
};

}  // namespace

Image readWebp(const uint8_t* d, size_t n, std::vector<uint8_t>* iccOut) {
    // The length test comes first so that the comparisons never read past a short buffer.
    if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WEBP", 4) != 0)
        throw WrongSignature("not a WebP file");
    // Only borrows the caller's bytes; they must stay valid while the demuxer and its iterators
    // are in use.
    WebPData data{d, n};
    Demux dm;
    dm.d = WebPDemux(&data);
    if (!dm.d) fail("bad WebP file");
    const uint32_t canvasW = WebPDemuxGetI(dm.d, WEBP_FF_CANVAS_WIDTH);
    const uint32_t canvasH = WebPDemuxGetI(dm.d, WEBP_FF_CANVAS_HEIGHT);
    checkSize(canvasW, canvasH, "WebP");
    Iter frame;
    // Frame numbers start at 1; 0 would ask for the last frame.
    if (!WebPDemuxGetFrame(dm.d, 1, &frame.it)) fail("WebP file without a picture");
    frame.used = true;
    const WebPData& bits = frame.it.fragment;
    WebPBitstreamFeatures f;
    if (WebPGetFeatures(bits.bytes, bits.size, &f) != VP8_STATUS_OK) fail("bad WebP picture header");
    // The frame has its own size, which may be smaller than the canvas, and the result takes the
    // frame's size.
    checkSize(f.width, f.height, "WebP");
    // Lossless data can describe a flat picture in very few bytes.
    checkBudget(uint64_t(f.width) * uint64_t(f.height), bits.size, "WebP",
                std::to_string(f.width) + " x " + std::to_string(f.height) + " picture");
    PictureBuilder pic(f.width, f.height);
    const size_t stride = mulSize(size_t(f.width), 4);
    std::vector<uint8_t> bgra(mulSize(stride, size_t(f.height)));
    if (!WebPDecodeBGRAInto(bits.bytes, bits.size, bgra.data(), bgra.size(), int(stride)))
        fail("bad WebP data");
    for (int y = 0; y < f.height; ++y) pic.putBgra(y, bgra.data() + size_t(y) * stride);
    if (iccOut) {
        // Cleared first, so a file without a profile leaves the vector empty instead of keeping an
        // earlier one.
        iccOut->clear();
        Chunk icc;
        if (WebPDemuxGetChunk(dm.d, "ICCP", 1, &icc.it)) {
            icc.used = true;
            // Copied because the chunk points into the input data, which the caller may free
            // afterwards.
            iccOut->assign(icc.it.chunk.bytes, icc.it.chunk.bytes + icc.it.chunk.size);
        }
    }
    return pic.finish();
}

}  // namespace vx::document::codec
