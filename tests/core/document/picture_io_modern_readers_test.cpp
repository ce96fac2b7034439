// The readers built on libwebp, libheif, libjxl, libwmf and FFmpeg, on files those libraries (or
// this test, for the metafile) write into memory: pixels and alpha back in place, the ICC profile
// kept, damaged files refused with an ImageIoError.
#include <gtest/gtest.h>

#include <jxl/encode.h>
#include <libheif/heif.h>
#include <webp/encode.h>
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/base/file_util.h"
#include "core/document/picture_size.h"
#include "picture_io_test_util.h"
#include "support/test_support.h"

namespace vx::test {
namespace {

using document::ImageIoError;
using document::PictureMeta;

// 64 x 48 in four quadrants: red, green / blue, white.
Image quadrants() {
    // Both sides are even, as the 4:2:0 frames in videoOf need, and the colour edges at x = 32 and
    // y = 24 fall on multiples of 8, which keeps 8 x 8 codec blocks to one colour.
    Image img(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            img.set(x, y, y < 24 ? (x < 32 ? rgb(255, 0, 0) : rgb(0, 255, 0)) : (x < 32 ? rgb(0, 0, 255) : rgb(255, 255, 255)));
    return img;
}

// Lossy codecs: each quadrant's middle within a small distance of its colour.
void expectQuadrants(const Image& img, const std::string& what, int tolerance = 40) {
    // A fatal assertion leaves only this helper, not the calling test. It also keeps the fixed
    // sample points below inside the picture.
    ASSERT_EQ(img.width(), 64) << what;
    ASSERT_EQ(img.height(), 48) << what;
    const Bgr want[4] = {rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255), rgb(255, 255, 255)};
    // Quadrant i is sampled at (px[i], py[i]), so i = 1 is (48, 12), green. Each point is at least
    // 12 pixels from a colour edge, away from the blur of lossy coding.
    const int px[4] = {16, 48, 16, 48}, py[4] = {12, 12, 36, 36};
    for (int i = 0; i < 4; ++i) {
        const Bgr got = img.at(px[i], py[i]);
        EXPECT_LE(std::abs(got.r - want[i].r), tolerance) << what << " quadrant " << i;
        EXPECT_LE(std::abs(got.g - want[i].g), tolerance) << what << " quadrant " << i;
        EXPECT_LE(std::abs(got.b - want[i].b), tolerance) << what << " quadrant " << i;
    }
}

// Every prefix of a file that stops before its end must be refused, never crash.
void expectCutFilesRefused(const std::string& name, const Bytes& file) {
    // A 20-byte file is cut to 0, 1, 16, 6, 10 and 19 bytes. For an empty file size() - 1 wraps to
    // the largest size_t, and the check below skips it like the rest, so callers assert first that
    // their encoder wrote something.
    for (size_t keep : {size_t(0), size_t(1), size_t(16), file.size() / 3, file.size() / 2, file.size() - 1}) {
        if (keep >= file.size()) continue;
        const Bytes cut(file.begin(), file.begin() + long(keep));
        EXPECT_THROW(decode(name, cut), ImageIoError) << name << " cut to " << keep;
    }
}

// A fake but well-formed-looking ICC profile: only its bytes matter here.
Bytes iccProfile() {
    Bytes icc(132, 0);
    be32(icc, 0);
    icc.resize(132);
    const uint32_t size = 132;
    // The profile begins with its own length in big-endian order: 132 is 0, 0, 0, 0x84.
    icc[0] = 0, icc[1] = 0, icc[2] = uint8_t(size >> 8), icc[3] = uint8_t(size);
    // The signature at byte 36 is what marks the data as an ICC profile.
    std::memcpy(&icc[36], "acsp", 4);
    // Varying filler makes a shifted or shortened copy differ from the original. Bytes 128 to 131
    // stay zero, which is a tag count of 0 right after the 128-byte header.
    for (size_t i = 40; i < 128; ++i) icc[i] = uint8_t(i * 7);
    return icc;
}

// ---- WebP

Bytes webpOf(const Image& img, bool lossless) {
    // Rows are packed without padding, matching the stride of width * 4 given to the encoder
    // below.
    std::vector<uint8_t> bgra(size_t(img.width()) * img.height() * 4);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            uint8_t* o = &bgra[(size_t(y) * img.width() + x) * 4];
            // The picture's pixels are already in B, G, R order, so three bytes are copied as they
            // stand and only the alpha byte is added.
            std::memcpy(o, img.row(y) + 3 * x, 3);
            // A picture without alpha is written fully opaque, and the lossy case in the test
            // below expects such a file to come back without alpha.
            o[3] = img.hasAlpha() ? img.alphaRow(y)[x] : 255;
        }
    uint8_t* out = nullptr;
    // Both encoders allocate the output themselves and give its length, or 0 on failure, which
    // makes the result here empty.
    const size_t n = lossless ? WebPEncodeLosslessBGRA(bgra.data(), img.width(), img.height(), img.width() * 4, &out)
                              : WebPEncodeBGRA(bgra.data(), img.width(), img.height(), img.width() * 4, 90, &out);
    Bytes b(out, out + n);
    // The buffer belongs to libwebp's allocator, so it is released with WebPFree, and only after
    // its bytes have been copied.
    WebPFree(out);
    return b;
}

TEST(PictureIoModernReaders, WebpLosslessExactWithAlphaLossyClose) {
    // No fully transparent pixel: lossless WebP may drop the colour under those.
    Image src = noiseImage(37, 23, 5, true);
    // Raises alpha 0 to 1 and leaves other values alone, so that colours can be compared exactly
    // at every pixel.
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) src.alphaRow(y)[x] = uint8_t(std::max<int>(1, src.alphaRow(y)[x]));
    const Bytes file = webpOf(src, true);
    const Image back = decode("a.webp", file);
    EXPECT_TRUE(sameImage(src, back, "webp_lossless"));
    ASSERT_TRUE(back.hasAlpha());
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x) ASSERT_EQ(back.alphaAt(x, y), src.alphaAt(x, y)) << x << "," << y;
    // Lossy coding would not keep noise within a tolerance, so this half of the test uses flat
    // quadrants and compares their middles.
    expectQuadrants(decode("b.webp", webpOf(quadrants(), false)), "lossy webp");
    EXPECT_FALSE(decode("b.webp", webpOf(quadrants(), false)).hasAlpha());
    // Misnamed: a WebP saved as .png is read as what it is.
    EXPECT_TRUE(sameImage(src, decode("a.png", file), "webp_as_png"));
    // Uses the lossless file, whose last byte is needed too: the cuts include one that drops just
    // that byte.
    expectCutFilesRefused("c.webp", file);
}

// ---- HEIF and AVIF

heif_error writeTo(heif_context*, const void* data, size_t size, void* user) {
    // Appends instead of replacing, so the result is right however many pieces the library hands
    // over. user is the Bytes given to heif_context_write.
    auto* b = static_cast<Bytes*>(user);
    b->insert(b->end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

// Gives an empty result when there is no encoder for the format or when encoding fails; the caller
// has to check the size. A null icc writes a file without a raw profile.
Bytes heifOf(const Image& img, heif_compression_format format, const Bytes* icc) {
    heif_context* ctx = heif_context_alloc();
    heif_encoder* enc = nullptr;
    Bytes out;
    if (heif_context_get_encoder_for_format(ctx, format, &enc).code != heif_error_Ok) {
        heif_context_free(ctx);
        return out;
    }
    heif_encoder_set_lossy_quality(enc, 90);
    heif_image* im = nullptr;
    heif_image_create(img.width(), img.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &im);
    heif_image_add_plane(im, heif_channel_interleaved, img.width(), img.height(), 8);
    int stride = 0;
    // The library chooses the stride and may pad rows, so the loop below steps by stride rather
    // than by 3 * width.
    uint8_t* p = heif_image_get_plane(im, heif_channel_interleaved, &stride);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const Bgr c = img.at(x, y);
            uint8_t* o = p + size_t(y) * stride + 3 * x;
            // The plane is interleaved RGB while Bgr keeps blue first, so the channels are stored
            // one by one instead of copied as a block.
            o[0] = c.r, o[1] = c.g, o[2] = c.b;
        }
    // "prof" is the colour type for an unrestricted ICC profile. The profile must be attached
    // before encoding to end up in the file.
    if (icc) heif_image_set_raw_color_profile(im, "prof", icc->data(), icc->size());
    heif_writer writer{1, writeTo};
    // Writing happens only after a successful encode, so a failure leaves out empty rather than
    // half filled.
    if (heif_context_encode_image(ctx, im, enc, nullptr, nullptr).code == heif_error_Ok) heif_context_write(ctx, &writer, &out);
    heif_image_release(im);
    heif_encoder_release(enc);
    heif_context_free(ctx);
    return out;
}

TEST(PictureIoModernReaders, HeicAndAvifWithTheirColourProfile) {
    const Bytes icc = iccProfile();
    struct Case {
        const char* name;
        heif_compression_format format;
    };
    for (const Case& c : {Case{"p.heic", heif_compression_HEVC}, Case{"p.avif", heif_compression_AV1}}) {
        const Bytes file = heifOf(quadrants(), c.format, &icc);
        // Separates a libheif built without this encoder from a fault in the reader; without it an
        // empty file would show up as a decode error.
        ASSERT_GT(file.size(), 100u) << c.name << ": the encoder wrote nothing";
        PictureMeta meta;
        const Image img = decode(c.name, file, &meta);
        expectQuadrants(img, c.name);
        EXPECT_FALSE(img.hasAlpha());
        // Compared byte for byte: the reader has to hand the embedded profile on as it is, without
        // rewriting or converting it.
        EXPECT_EQ(meta.icc, icc) << c.name;
        // The other extension of the family reads it too.
        expectQuadrants(decode(c.format == heif_compression_HEVC ? "p.heif" : "p.heic", file), c.name);
        expectCutFilesRefused(c.name, file);
    }
}

// ---- JPEG XL

Bytes jxlOf(const Image& img) {
    JxlEncoder* enc = JxlEncoderCreate(nullptr);
    JxlBasicInfo info;
    JxlEncoderInitBasicInfo(&info);
    info.xsize = uint32_t(img.width());
    info.ysize = uint32_t(img.height());
    info.bits_per_sample = 8;
    info.num_color_channels = 3;
    // Lossless coding needs the original colour space kept; otherwise the encoder converts to its
    // internal XYB and the pixels no longer come back exactly.
    info.uses_original_profile = JXL_TRUE;
    JxlEncoderSetBasicInfo(enc, &info);
    JxlColorEncoding ce;
    // JXL_FALSE means not grey, which agrees with the three colour channels declared above.
    JxlColorEncodingSetToSRGB(&ce, JXL_FALSE);
    JxlEncoderSetColorEncoding(enc, &ce);
    JxlEncoderFrameSettings* fs = JxlEncoderFrameSettingsCreate(enc, nullptr);
    JxlEncoderSetFrameLossless(fs, JXL_TRUE);
    Bytes rgbBytes;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const Bgr c = img.at(x, y);
            rgbBytes.push_back(c.r), rgbBytes.push_back(c.g), rgbBytes.push_back(c.b);
        }
    // Three 8-bit channels with an alignment of 0, meaning rows follow each other without padding,
    // just as rgbBytes was filled.
    const JxlPixelFormat pf{3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    JxlEncoderAddImageFrame(fs, &pf, rgbBytes.data(), rgbBytes.size());
    // Tells the encoder that no more frames will come, so that it can finish the stream; it has to
    // precede the output loop.
    JxlEncoderCloseInput(enc);
    Bytes out(4096);
    uint8_t* next = out.data();
    size_t avail = out.size();
    JxlEncoderStatus st;
    // Doubles the buffer while the encoder asks for room. With all 4096 bytes used it grows to
    // 8192 and writing goes on at offset 4096. next is computed afresh each time because resize
    // may move the storage.
    while ((st = JxlEncoderProcessOutput(enc, &next, &avail)) == JXL_ENC_NEED_MORE_OUTPUT) {
        const size_t used = size_t(next - out.data());
        out.resize(out.size() * 2);
        next = out.data() + used;
        avail = out.size() - used;
    }
    // Trims the unused tail on success. An error gives an empty result, which the size check in
    // the test catches.
    out.resize(st == JXL_ENC_SUCCESS ? size_t(next - out.data()) : 0);
    JxlEncoderDestroy(enc);
    return out;
}

TEST(PictureIoModernReaders, JpegXlLosslessExact) {
    const Image src = noiseImage(41, 19, 9);
    const Bytes file = jxlOf(src);
    // An encoder failure yields no bytes, so it is reported here and not as a reader error.
    ASSERT_GT(file.size(), 10u);
    const Image back = decode("a.jxl", file);
    EXPECT_TRUE(sameImage(src, back, "jxl_lossless"));
    EXPECT_FALSE(back.hasAlpha());
    expectCutFilesRefused("b.jxl", file);
}

// ---- Windows metafile, written record by record

Bytes wmfOf() {
    // Placeable header: a 100 x 50 unit picture at 72 units per inch, so 100 x 50 pixels at 72 dpi.
    Bytes b;
    le32(b, 0x9AC6CDD7);
    le16(b, 0);
    // The bounding box in the order left, top, right, bottom.
    le16(b, 0), le16(b, 0), le16(b, 100), le16(b, 50);
    le16(b, 72);
    le32(b, 0);
    uint16_t sum = 0;
    // The checksum is the XOR of the ten little-endian 16-bit words before it, so it has to be
    // computed once those 20 bytes are complete and before anything else is appended.
    for (size_t i = 0; i < 20; i += 2) sum ^= uint16_t(b[i] | (b[i + 1] << 8));
    le16(b, sum);
    Bytes rec;
    auto record = [&](uint16_t fn, std::initializer_list<uint16_t> params) {
        // A record's length counts 16-bit words, including two for the length itself and one for
        // the function number: a Rectangle with 4 parameters has 7, the end record 3.
        le32(rec, uint32_t(3 + params.size()));
        le16(rec, fn);
        for (uint16_t p : params) le16(rec, p);
    };
    record(0x020B, {0, 0});                  // SetWindowOrg (y, x)
    record(0x020C, {50, 100});               // SetWindowExt (y, x)
    // Objects get numbers in order of creation, and the SelectObject records below refer to them
    // by these numbers, so creating one earlier or later changes what is selected.
    record(0x02FC, {0, 0x00FF, 0x0000, 0});  // CreateBrushIndirect: solid red (0x000000FF), object 0
    record(0x02FA, {5, 0, 0, 0, 0});         // CreatePenIndirect: no pen, object 1
    record(0x02FC, {0, 0x0000, 0x00FF, 0});  // CreateBrushIndirect: solid blue (0x00FF0000), object 2
    record(0x012D, {0});                     // SelectObject: the red brush
    // Without a pen the rectangles have no outline, so the brush alone decides their colours.
    record(0x012D, {1});                     // SelectObject: no pen
    record(0x041B, {50, 50, 0, 0});          // Rectangle (bottom, right, top, left): the left half
    record(0x012D, {2});                     // SelectObject: the blue brush
    record(0x041B, {50, 100, 0, 75});        // Rectangle: the right quarter
    record(0x0000, {});             // EOF
    Bytes h;
    le16(h, 1), le16(h, 9), le16(h, 0x0300);
    // The total in words covers this 18-byte header and all records but not the placeable header:
    // 18 + 122 bytes make 70 words.
    le32(h, uint32_t((18 + rec.size()) / 2));
    // Three objects: two brushes and a pen.
    le16(h, 3);
    // The longest record in words, here the pen with 3 + 5 = 8. A longer record added above would
    // have to raise this.
    le32(h, 8);
    le16(h, 0);
    b.insert(b.end(), h.begin(), h.end());
    b.insert(b.end(), rec.begin(), rec.end());
    return b;
}

TEST(PictureIoModernReaders, WmfDrawnAtItsSize) {
    const Bytes file = wmfOf();
    const Image img = decode("d.wmf", file);
    ASSERT_EQ(img.width(), 100);
    ASSERT_EQ(img.height(), 50);
    EXPECT_EQ(img.at(20, 25), rgb(255, 0, 0)) << "the red rectangle";
    EXPECT_EQ(img.at(90, 25), rgb(0, 0, 255)) << "the blue rectangle";
    // x = 62 lies in the gap from 50 to 75 that neither rectangle covers. The background colour
    // itself is left open.
    EXPECT_NE(img.at(62, 25), rgb(255, 0, 0)) << "between them neither";
    EXPECT_NE(img.at(62, 25), rgb(0, 0, 255));
    // Only the first 30 bytes are cut further: the 22-byte placeable header and 8 bytes of the
    // header after it, so no cut reaches the drawing records.
    expectCutFilesRefused("d.wmf", Bytes(file.begin(), file.begin() + 30));
}

TEST(PictureIoModernReaders, EmfIsRefusedSayingWhy) {
    // An EMR_HEADER record: type 1, then " EMF" at byte 40.
    Bytes emf;
    le32(emf, 1), le32(emf, 108);
    emf.resize(40, 0);
    append(emf, " EMF");
    emf.resize(108, 0);
    // The same bytes under both names: even when called .wmf, the content has to be recognised and
    // the reason has to mention EMF.
    for (const char* name : {"d.emf", "d.wmf"}) {
        try {
            decode(name, emf);
            ADD_FAILURE() << name << " was read";
        } catch (const ImageIoError& e) {
            EXPECT_NE(e.reason().find("EMF"), std::string::npos) << e.what();
        }
    }
    // Too short to hold the signature at byte 40, so the name alone must not lead to a read past
    // the end.
    EXPECT_THROW(decode("x.emf", Bytes{1, 2, 3}), ImageIoError);
}

// ---- Video first frames, encoded by FFmpeg into memory

struct Sink {
    // A growable file in memory. pos is separate from the size because a muxer may seek back to
    // fill in header fields once the lengths are known.
    Bytes bytes;
    size_t pos = 0;
};
int sinkWrite(void* opaque, uint8_t* buf, int size) {
    auto* s = static_cast<Sink*>(opaque);
    // Grows only when the write passes the end. With 100 bytes and pos 10, writing 4 replaces
    // bytes 10 to 13 and the size stays 100.
    if (s->pos + size_t(size) > s->bytes.size()) s->bytes.resize(s->pos + size_t(size));
    std::memcpy(s->bytes.data() + s->pos, buf, size_t(size));
    s->pos += size_t(size);
    return size;
}
int64_t sinkSeek(void* opaque, int64_t off, int whence) {
    auto* s = static_cast<Sink*>(opaque);
    // With this flag FFmpeg asks for the size only, so the position must not move.
    if (whence & AVSEEK_SIZE) return int64_t(s->bytes.size());
    // FFmpeg may add flag bits to whence, so only the low two are compared. SEEK_SET is what
    // remains and counts from 0.
    const int64_t base = (whence & 3) == SEEK_CUR ? int64_t(s->pos) : (whence & 3) == SEEK_END ? int64_t(s->bytes.size()) : 0;
    s->pos = size_t(base + off);
    return int64_t(s->pos);
}

// Two frames of `img` in `container` with `codec`; empty when FFmpeg refuses.
Bytes videoOf(const Image& img, const char* container, AVCodecID codecId) {
    Sink sink;
    AVFormatContext* oc = nullptr;
    if (avformat_alloc_output_context2(&oc, nullptr, container, nullptr) < 0) return {};
    const int bufSize = 1 << 16;
    // Allocated with av_malloc because the I/O context may free or replace the buffer; it is
    // therefore released later through oc->pb->buffer and not through this pointer.
    auto* buf = static_cast<uint8_t*>(av_malloc(bufSize));
    oc->pb = avio_alloc_context(buf, bufSize, 1, &sink, nullptr, sinkWrite, sinkSeek);
    // Marks pb as supplied by the caller, so libavformat does not close it and the cleanup below
    // has to.
    oc->flags |= AVFMT_FLAG_CUSTOM_IO;
    const AVCodec* codec = avcodec_find_encoder(codecId);
    AVStream* st = avformat_new_stream(oc, nullptr);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    ctx->width = img.width();
    ctx->height = img.height();
    ctx->pix_fmt = AV_PIX_FMT_YUV420P;
    ctx->time_base = AVRational{1, 25};
    ctx->framerate = AVRational{25, 1};
    ctx->bit_rate = 2000000;
    // A group of one picture keeps the frames independent of each other, so the first decodes by
    // itself.
    ctx->gop_size = 1;
    // Some containers store the codec's setup data in their own header. The encoder must know that
    // before avcodec_open2, so the flag is set here.
    if (oc->oformat->flags & AVFMT_GLOBALHEADER) ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // From here ok gathers the result of each step: after a failure the later && steps are
    // skipped, yet control still reaches the cleanup at the end.
    bool ok = avcodec_open2(ctx, codec, nullptr) >= 0 && avcodec_parameters_from_context(st->codecpar, ctx) >= 0;
    st->time_base = ctx->time_base;
    ok = ok && avformat_write_header(oc, nullptr) >= 0;
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = img.width();
    frame->height = img.height();
    ok = ok && av_frame_get_buffer(frame, 0) >= 0;
    SwsContext* sws = sws_getContext(img.width(), img.height(), AV_PIX_FMT_BGR24, img.width(), img.height(),
                                     AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    // BGR24 is a single packed plane, so one pointer to the top row and one stride describe the
    // whole source.
    const uint8_t* src[1] = {img.row(0)};
    const int srcStride[1] = {int(img.stride())};
    if (ok) sws_scale(sws, src, srcStride, 0, img.height(), frame->data, frame->linesize);
    AVPacket* pkt = av_packet_alloc();
    auto drain = [&] {
        // Takes packets until the encoder has none ready, which may be none at all after a frame.
        // The same loop serves the flush at the end.
        while (avcodec_receive_packet(ctx, pkt) == 0) {
            // avformat_write_header may have replaced the stream's time base. If it is now
            // 1/90000, the second frame's pts of 1 (1/25 second) becomes 3600.
            av_packet_rescale_ts(pkt, ctx->time_base, st->time_base);
            pkt->stream_index = st->index;
            av_interleaved_write_frame(oc, pkt);
        }
    };
    for (int i = 0; ok && i < 2; ++i) {
        frame->pts = i;
        ok = avcodec_send_frame(ctx, frame) >= 0;
        drain();
    }
    if (ok) {
        // A null frame puts the encoder into flushing, so the packets it still holds come out
        // before the trailer is written.
        avcodec_send_frame(ctx, nullptr);
        drain();
        av_write_trailer(oc);
    }
    // Pushes what is still buffered into sink, which has to happen before the buffer is freed and
    // the bytes are returned.
    avio_flush(oc->pb);
    av_packet_free(&pkt);
    sws_freeContext(sws);
    av_frame_free(&frame);
    avcodec_free_context(&ctx);
    // The buffer goes first, since avio_context_free does not release it, then the I/O context,
    // and last the format context that points to it.
    av_freep(&oc->pb->buffer);
    avio_context_free(&oc->pb);
    avformat_free_context(oc);
    return ok ? sink.bytes : Bytes{};
}

TEST(PictureIoModernReaders, FirstFrameOfAviMpegAndWmv) {
    struct Case {
        const char* name;
        const char* container;
        AVCodecID codec;
    };
    // Four pairs of container and codec; "mpeg2video" is a bare elementary stream without a
    // container around it.
    const Case cases[] = {{"v.avi", "avi", AV_CODEC_ID_MPEG4},
                          {"v.mpg", "mpeg", AV_CODEC_ID_MPEG1VIDEO},
                          {"v.m2v", "mpeg2video", AV_CODEC_ID_MPEG2VIDEO},
                          {"v.wmv", "asf", AV_CODEC_ID_WMV2}};
    for (const Case& c : cases) {
        const Bytes file = videoOf(quadrants(), c.container, c.codec);
        ASSERT_GT(file.size(), 100u) << c.name << ": FFmpeg wrote nothing";
        const Image img = decode(c.name, file);
        expectQuadrants(img, c.name);
        // Cut inside the headers. (A cut inside the first picture's data can still give the picture
        // with the lost part filled in by the decoder, as players show it.)
        expectCutFilesRefused(c.name, Bytes(file.begin(), file.begin() + 20));
    }
}

TEST(PictureIoModernReaders, HeaderSizeAgreesWithTheReader) {
    const std::string dir = scratchDir("modern_sizes");
    const Image src = noiseImage(37, 23, 3);
    struct Case {
        const char* name;
        Bytes file;
    };
    // Both WebP codings are listed because they store the size in different headers. The metafile
    // is 100 x 50, so sizes are compared with the decoded picture and not with 37 x 23.
    const Case cases[] = {{"l.webp", webpOf(src, true)}, {"y.webp", webpOf(src, false)}, {"a.jxl", jxlOf(src)}, {"d.wmf", wmfOf()}};
    for (const Case& c : cases) {
        const std::string path = dir + "/" + c.name;
        ASSERT_TRUE(writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(c.file.data()), c.file.size())));
        const Image img = document::readImage(path);
        EXPECT_EQ(document::readImageSize(path), (document::PictureSize{uint32_t(img.width()), uint32_t(img.height())})) << c.name;
    }
}

TEST(PictureIoModernReaders, JunkUnderTheNewNamesIsRefused) {
    // A RIFF header claiming 0x7FFFFFFF bytes and a VP8 chunk cut short after three more bytes: it
    // passes for WebP at first sight but holds no picture.
    const Bytes junk = {'R', 'I', 'F', 'F', 0xFF, 0xFF, 0xFF, 0x7F, 'W', 'E', 'B', 'P', 'V', 'P', '8', ' ', 1, 2, 3};
    for (const char* name : {"j.webp", "j.heic", "j.avif", "j.jxl", "j.wmf", "j.avi", "j.mpg", "j.wmv"}) {
        EXPECT_THROW(decode(name, junk), ImageIoError) << name;
        // 200 equal bytes carry none of the signatures, so here only the extension points to a
        // reader.
        EXPECT_THROW(decode(name, Bytes(200, 0x41)), ImageIoError) << name;
    }
}

// A 544-byte HEIC whose picture is 8 x 6 but whose grid asks for a 29281 x 30470 canvas: libheif
// took 5 GB for it before the canvas was held to the picture's size.
TEST(PictureIoModernReaders, HeifGridCanvasLargerThanItsPictureIsRefused) {
    try {
        document::readImage(fixturesDir() + "/grid_canvas_past_its_picture.heic");
        ADD_FAILURE() << "read";
    } catch (const ImageIoError& e) {
        // The size in the message shows that the canvas check refused the file and not some other
        // error on the way.
        EXPECT_NE(std::string(e.what()).find("29281x30470"), std::string::npos) << e.what();
    }
}

// These readers live in modules loaded on first use. Without its module a reader says which file
// is missing; a file misnamed as one of them is still read as what it is without loading anything;
// and once the module is found again the same reads work (a failed look is not remembered).
TEST(PictureIoModernReaders, MissingModuleIsNamedAndLookedForAgain) {
    const Image src = noiseImage(37, 23, 3);
    struct Case {
        const char* name;
        Bytes file;
        const char* message;
    };
    // The files are made before the module directory is redirected. Both loops below use the same
    // bytes, so the module is the only thing that changes between them.
    const Case cases[] = {
        {"a.heic", heifOf(quadrants(), heif_compression_HEVC, nullptr),
         "cannot read HEIF and AVIF pictures: the module vexlane-heif.so is missing"},
        {"a.jxl", jxlOf(src), "cannot read JPEG XL pictures: the module vexlane-jxl.so is missing"},
        {"a.wmf", wmfOf(), "cannot read Windows metafiles: the module vexlane-wmf.so is missing"},
        {"a.avi", videoOf(quadrants(), "avi", AV_CODEC_ID_MPEG4),
         "cannot read video files: the module vexlane-video.so is missing"},
    };
    const std::string empty = scratchDir("no_modules");
    const std::string jxlPath = empty + "/size.jxl";
    // readImageSize works on a path, so the JPEG XL file is also stored on disk. It shares the
    // directory with no module, which leaves the lookup empty.
    ASSERT_TRUE(writeFileAtomically(jxlPath, std::string_view(reinterpret_cast<const char*>(cases[1].file.data()),
                                                              cases[1].file.size())));
    ASSERT_EQ(setenv("VEXLANE_MODULE_DIR", empty.c_str(), 1), 0);
    for (const Case& c : cases) {
        try {
            decode(c.name, c.file);
            ADD_FAILURE() << c.name << " read without its module";
        } catch (const ImageIoError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(empty), std::string::npos) << "names where it looked: " << e.what();
        }
    }
    // Unlike the readers, the size query reports a missing module as no value and does not throw.
    EXPECT_EQ(document::readImageSize(jxlPath), std::nullopt);
    // The content is WebP, so the .heic name must not lead to the missing HEIF module, which would
    // throw here.
    EXPECT_TRUE(sameImage(src, decode("misnamed.heic", webpOf(src, true)), "webp_as_heic"));
    // Must come before the second round of reads. The checks above are non-fatal, so a mismatch
    // there still gets here and the override does not leak into later tests.
    unsetenv("VEXLANE_MODULE_DIR");
    for (const Case& c : cases) EXPECT_NO_THROW(decode(c.name, c.file)) << c.name;
    EXPECT_EQ(document::readImageSize(jxlPath), (document::PictureSize{37, 23}));
}

}  // namespace
}  // namespace vx::test
