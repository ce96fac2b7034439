// vexlane-video.so: the first frame of a video file (AVI, MPEG program or transport stream, MPEG
// elementary video, ASF/WMV) through FFmpeg, read from memory: demuxed by libavformat, decoded by
// libavcodec and turned into 24-bit pixels by libswscale.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "core/document/video_signature.h"
#include "module_glue.h"

namespace vx::document::module {
namespace {

// Packets read before we give up looking for a picture: a first frame sits near the start, and a
// file of anything else must not keep the reader busy for its whole length.
constexpr int kMaxPackets = 2048;

struct Source {
    const uint8_t* d;
    size_t n, pos = 0;
};

int readPacket(void* opaque, uint8_t* buf, int size) {
    auto* s = static_cast<Source*>(opaque);
    if (s->pos >= s->n) return AVERROR_EOF;
    const size_t k = std::min(size_t(size), s->n - s->pos);
    std::memcpy(buf, s->d + s->pos, k);
    s->pos += k;
    return int(k);
}

int64_t seekTo(void* opaque, int64_t offset, int whence) {
    auto* s = static_cast<Source*>(opaque);
    if (whence & AVSEEK_SIZE) return int64_t(s->n);
    int64_t base = 0;
    switch (whence & ~AVSEEK_FORCE) {
        case SEEK_SET: base = 0; break;
        case SEEK_CUR: base = int64_t(s->pos); break;
        case SEEK_END: base = int64_t(s->n); break;
        default: return AVERROR(EINVAL);
    }
    if (offset > INT64_MAX - base) return AVERROR(EINVAL);
    const int64_t p = base + offset;
    if (p < 0 || p > int64_t(s->n)) return AVERROR(EINVAL);
    s->pos = size_t(p);
    return p;
}

struct Io {
    AVIOContext* io = nullptr;
    ~Io() {
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }
};
struct Format {
    AVFormatContext* f = nullptr;
    ~Format() {
        if (f) avformat_close_input(&f);
    }
};
struct Codec {
    AVCodecContext* c = nullptr;
    ~Codec() { avcodec_free_context(&c); }
};
struct Packet {
    AVPacket* p = av_packet_alloc();
    ~Packet() { av_packet_free(&p); }
};
struct Frame {
    AVFrame* f = av_frame_alloc();
    ~Frame() { av_frame_free(&f); }
};
struct Scaler {
    SwsContext* s = nullptr;
    ~Scaler() { sws_freeContext(s); }
};

std::string avText(int err) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = "";
    av_strerror(err, buf, sizeof buf);
    return buf;
}

void putFrame(const AVFrame* f, Sink& out) {
    out.checkSize(f->width, f->height, "video frame");
    if (f->format < 0) fail("video frame without a pixel format");
    Scaler sc;
    sc.s = sws_getContext(f->width, f->height, AVPixelFormat(f->format), f->width, f->height, AV_PIX_FMT_BGR24,
                          SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sc.s) fail("unsupported video pixel format");
    // libswscale writes whole aligned lines: convert into its own buffer, then copy the rows.
    uint8_t* planes[4] = {};
    int strides[4] = {};
    if (av_image_alloc(planes, strides, f->width, f->height, AV_PIX_FMT_BGR24, 32) < 0) throw std::bad_alloc();
    struct Free {
        uint8_t** p;
        ~Free() { av_freep(&p[0]); }
    } freeLater{planes};
    if (sws_scale(sc.s, f->data, f->linesize, 0, f->height, planes, strides) != f->height)
        fail("video frame conversion failed");
    out.start(f->width, f->height);
    for (int y = 0; y < f->height; ++y) out.putRow(y, planes[0] + size_t(y) * size_t(strides[0]), 3);
}

void readVideoFrame(const uint8_t* d, size_t n, Sink& out) {
    // The bytes choose the demuxer; the extension only sent us here.
    const char* demuxer = document::videoDemuxerFor(d, n);
    if (!demuxer) throw WrongSignature("not an AVI, MPEG or WMV file");
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
    const AVInputFormat* in = av_find_input_format(demuxer);
    if (!in) fail(std::string("no FFmpeg demuxer '") + demuxer + "'");

    Source src{d, n};
    constexpr int kBuffer = 1 << 15;
    auto* buffer = static_cast<uint8_t*>(av_malloc(kBuffer));
    if (!buffer) throw std::bad_alloc();
    Io io;
    io.io = avio_alloc_context(buffer, kBuffer, 0, &src, readPacket, nullptr, seekTo);
    if (!io.io) {
        av_free(buffer);
        throw std::bad_alloc();
    }
    Format fmt;
    fmt.f = avformat_alloc_context();
    if (!fmt.f) throw std::bad_alloc();
    fmt.f->pb = io.io;
    fmt.f->flags |= AVFMT_FLAG_CUSTOM_IO;
    fmt.f->probesize = 1 << 20;
    fmt.f->max_analyze_duration = 5 * AV_TIME_BASE;
    AVDictionary* opts = nullptr;
    av_dict_set(&opts, "format_whitelist", "avi,asf,mpeg,mpegvideo,mpegts", 0);
    int err = avformat_open_input(&fmt.f, "", in, &opts);
    av_dict_free(&opts);
    if (err < 0) {
        fmt.f = nullptr;  // freed by the failed open
        fail("bad video file: " + avText(err));
    }
    if ((err = avformat_find_stream_info(fmt.f, nullptr)) < 0) fail("bad video file: " + avText(err));
    const AVCodec* decoder = nullptr;
    const int stream = av_find_best_stream(fmt.f, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (stream < 0 || !decoder) fail("video file without a video stream we can decode");
    const AVCodecParameters* par = fmt.f->streams[stream]->codecpar;
    out.checkSize(par->width, par->height, "video frame");
    out.checkBudget(par->width, par->height, n, "video",
                    std::to_string(par->width) + " x " + std::to_string(par->height) + " frame");
    Codec codec;
    codec.c = avcodec_alloc_context3(decoder);
    if (!codec.c) throw std::bad_alloc();
    if (avcodec_parameters_to_context(codec.c, par) < 0) fail("bad video stream parameters");
    codec.c->thread_count = 1;
    // Decoders hide damage by default; a picture made up to cover missing data is not the frame.
    codec.c->err_recognition |= AV_EF_EXPLODE;
    if ((err = avcodec_open2(codec.c, decoder, nullptr)) < 0) fail("cannot decode the video: " + avText(err));

    Packet pkt;
    Frame frame;
    if (!pkt.p || !frame.f) throw std::bad_alloc();
    // The next clean picture the decoder holds; damaged ones are passed over.
    auto received = [&] {
        for (;;) {
            const int r = avcodec_receive_frame(codec.c, frame.f);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return false;
            if (r < 0) fail("bad video data: " + avText(r));
            if (!frame.f->decode_error_flags && !(frame.f->flags & AV_FRAME_FLAG_CORRUPT)) return true;
            av_frame_unref(frame.f);
        }
    };
    for (int i = 0; i < kMaxPackets; ++i) {
        err = av_read_frame(fmt.f, pkt.p);
        if (err < 0) break;
        if (pkt.p->stream_index == stream) {
            const int sent = avcodec_send_packet(codec.c, pkt.p);
            av_packet_unref(pkt.p);
            // A damaged packet before the first good picture is skipped, as players do.
            if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA) fail("bad video data: " + avText(sent));
            if (received()) return putFrame(frame.f, out);
        } else {
            av_packet_unref(pkt.p);
        }
    }
    // The end of the file: the decoder may still hold a picture.
    avcodec_send_packet(codec.c, nullptr);
    if (received()) return putFrame(frame.f, out);
    fail("video file without a decodable frame");
}

int read(const uint8_t* d, size_t n, VxPictureSink* sink) {
    return guardedRead(sink, [&](Sink& out) { readVideoFrame(d, n, out); });
}

}  // namespace
}  // namespace vx::document::module

VX_MODULE_EXPORT const VxReaderModule* vx_reader_module(void) {
    static const VxReaderModule table{VX_READER_MODULE_VERSION, vx::document::module::read, nullptr};
    return &table;
}
