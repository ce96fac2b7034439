#!/usr/bin/env python3
"""Write the seed corpora: a few tiny valid files per format, and the small hostile inputs of
hostile_inputs.py as refused-*, each prefixed with the byte that makes fuzz_read_image pick the
file's extension. The replay test reads every seed: the valid ones must decode, the refused ones
must give an error.

usage: fuzz/make_corpus.py BUILD_DIR   (uses BUILD_DIR/bin/vexlane-cli for JPEG, GIF and TIFF and
a C compiler with OpenJPEG for JPEG 2000, ImageMagick's /usr/bin/convert for WebP, HEIC and AVIF, and
a C++ compiler with libjxl and FFmpeg's libraries for JPEG XL and the videos)"""
import os, re, struct, subprocess, sys, tempfile, zlib

import hostile_inputs

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# readableExtensions(): the extensions of the read table, in its order.
SRC = open(os.path.join(ROOT, "src/core/document/file_types.cpp")).read()
ARRAYS = {m.group(1): re.findall(r'"([a-z0-9]+)"', m.group(2))
          for m in re.finditer(r'constexpr const char\* (k\w+)\[\] = \{([^}]*)\};', SRC)}
block = SRC[SRC.index("const FileType kRead[]"):]
block = block[:block.index("};")]
EXTS = [e for name in re.findall(r'\{"[^"]*", F::\w+, (k\w+)\}', block) for e in ARRAYS[name]]
OUT = os.path.join(ROOT, "fuzz/corpus/fuzz_read_image")
W, H = 8, 6
PIX = [((x * 32) & 255, (y * 40) & 255, (x * y * 9) & 255) for y in range(H) for x in range(W)]

def put(name, data):
    ext = name.rsplit(".", 1)[1]
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(bytes([EXTS.index(ext)]) + data)

def png(color_type, depth, rows, plte=b"", trns=b""):
    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + r for r in rows)
    h = len(rows)
    w = {2: 3, 6: 4, 0: 1, 3: 1, 4: 2}[color_type]
    width = (len(rows[0]) * 8) // (w * depth)
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, h, depth, color_type, 0, 0, 0))
    if plte: out += chunk(b"PLTE", plte)
    if trns: out += chunk(b"tRNS", trns)
    return out + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")

def bmp(w, h, bpp, comp, palette, bits, hsize=40, masks=b"", topdown=False):
    info = struct.pack("<IiiHHIIiiII", hsize, w, -h if topdown else h, 1, bpp, comp, len(bits), 2835, 2835, len(palette), 0)
    if hsize > 40: info += masks + b"\0" * (hsize - 40 - len(masks))
    else: info += masks
    pal = b"".join(bytes([b, g, r, 0]) for r, g, b in palette)
    off = 14 + len(info) + len(pal)
    return b"BM" + struct.pack("<IHHI", off + len(bits), 0, 0, off) + info + pal + bits

def rows24(bgr=True, pad=True):
    out = []
    for y in range(H):
        r = b"".join(bytes([b, g, r_]) if bgr else bytes([r_, g, b]) for r_, g, b in PIX[y * W:(y + 1) * W])
        if pad: r += b"\0" * ((4 - len(r) % 4) % 4)
        out.append(r)
    return out

def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    os.makedirs(OUT, exist_ok=True)
    for f in os.listdir(OUT): os.remove(os.path.join(OUT, f))
    rgb_rows = [b"".join(bytes(p) for p in PIX[y * W:(y + 1) * W]) for y in range(H)]
    put("rgb.png", png(2, 8, rgb_rows))
    put("rgba.png", png(6, 8, [b"".join(bytes(p) + bytes([x * 30]) for x, p in enumerate(PIX[y * W:(y + 1) * W])) for y in range(H)]))
    put("pal.png", png(3, 2, [bytes([0b00011011, 0b11100100]) for _ in range(H)], plte=bytes([255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9]), trns=b"\xff\x80"))
    put("grey16.png", png(0, 16, [b"".join(struct.pack(">H", x * 9000) for x in range(W)) for _ in range(H)]))
    put("rgb.bmp", bmp(W, H, 24, 0, [], b"".join(reversed(rows24()))))
    put("rle8.bmp", bmp(4, 2, 8, 1, [(255, 0, 0), (0, 255, 0), (0, 0, 255)], bytes([4, 1, 0, 0, 1, 0, 0, 3, 2, 0, 2, 0, 0, 2, 1, 0, 0, 1])))
    put("rle4.bmp", bmp(5, 1, 4, 2, [(255, 0, 0), (0, 255, 0)], bytes([5, 0x01, 0, 1])))
    put("mono.dib", bmp(9, 2, 1, 0, [(0, 0, 0), (255, 255, 255)], bytes([0xA5, 0x80, 0, 0, 0x5A, 0, 0, 0]), topdown=True))
    put("b565.bmp", bmp(2, 1, 16, 3, [], bytes([0, 0xF8, 0xE0, 0x07]), masks=struct.pack("<III", 0xF800, 0x07E0, 0x1F)))
    put("argb.bmp", bmp(2, 1, 32, 3, [], bytes([1, 2, 3, 4, 5, 6, 7, 255]), hsize=108, masks=struct.pack("<IIII", 0xFF0000, 0xFF00, 0xFF, 0xFF000000)))
    # PNM P1..P6
    put("p1.pbm", b"P1\n# c\n3 2\n1 0 1\n0 1 0\n")
    put("p2.pgm", b"P2 3 1 1000\n0 200 1000\n")
    put("p3.ppm", b"P3 2 1 255\n255 0 128 1 2 3\n")
    put("p4.pbm", b"P4\n9 2\n\xa5\x80\x5a\x00")
    put("p5.pgm", b"P5 2 1 65535\n\x00\x00\xff\xff")
    put("p6.ppm", b"P6\n%d %d\n255\n" % (W, H) + b"".join(bytes(p) for p in PIX))
    put("a.wbmp", bytes([0, 0, 9, 2, 0xA5, 0x80, 0x5A, 0x00]))
    # Targa: uncompressed 24, RLE 24, 32 with alpha top-down, colour-mapped, 16-bit RLE
    def tga(t, w, h, depth, desc, cmap=b"", cmap_len=0, cmap_bits=0):
        return struct.pack("<BBBHHBHHHHBB", 0, 1 if cmap_len else 0, t, 0, cmap_len, cmap_bits, 0, 0, w, h, depth, desc) + cmap
    put("u24.tga", tga(2, W, H, 24, 0) + b"".join(reversed(rows24(pad=False))))
    put("rle24.tga", tga(10, 3, 2, 24, 0) + bytes([0x82, 0, 0, 255, 0x02, 255, 0, 0, 0, 255, 0, 255, 255, 255]))
    put("a32.tga", tga(2, 2, 1, 32, 0x28) + bytes([1, 2, 3, 128, 4, 5, 6, 255]))
    put("cm.tga", tga(1, 2, 1, 8, 0x20, bytes([0, 0, 255, 255, 0, 0]), 2, 24) + bytes([1, 0]))
    put("rle16.vda", tga(10, 2, 2, 16, 0x21) + bytes([0x83, 0x00, 0xFC]))
    # PCX 8-bit with its palette, 24-bit planes, 1-bit; DCX around the first
    def pcx(w, h, bpp, planes, bpl, data, tail=b""):
        hdr = bytearray(128)
        hdr[0:4] = bytes([0x0A, 5, 1, bpp])
        hdr[4:12] = struct.pack("<HHHH", 0, 0, w - 1, h - 1)
        hdr[16:22] = bytes([0, 0, 0, 255, 255, 255])
        hdr[65] = planes
        hdr[66:68] = struct.pack("<H", bpl)
        return bytes(hdr) + data + tail
    pal = bytearray(768)
    pal[15:18] = bytes([10, 20, 30])
    p8 = pcx(3, 2, 8, 1, 4, bytes([0xC3, 5, 1, 0xC4, 1]), b"\x0c" + bytes(pal))
    put("p8.pcx", p8)
    put("p24.pcx", pcx(2, 1, 8, 3, 2, bytes([0xC1, 200, 20, 30, 40, 50, 60])))
    put("p1.pcx", pcx(9, 1, 1, 1, 2, bytes([0xA5, 0x80])))
    put("a.dcx", struct.pack("<III", 0x3ADE68B1, 12, 0) + p8)
    # Icons: PNG inside, BMP with AND mask inside, cursor
    def ico(t, images):
        out = struct.pack("<HHH", 0, t, len(images))
        off = 6 + 16 * len(images)
        for data, px in images:
            out += bytes([px, px, 0, 0]) + struct.pack("<HHII", 1, 32, len(data), off)
            off += len(data)
        return out + b"".join(d for d, _ in images)
    dib = struct.pack("<IiiHHIIiiII", 40, 2, 4, 1, 24, 0, 0, 0, 0, 0, 0)
    dib += bytes([255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0]) + bytes([0x40, 0, 0, 0, 0, 0, 0, 0])
    dib32 = struct.pack("<IiiHHIIiiII", 40, 2, 4, 1, 32, 0, 0, 0, 0, 0, 0) + bytes([9, 9, 9, 128] * 4) + bytes(8)
    put("png.ico", ico(1, [(png(6, 8, [bytes([255, 0, 0, 255, 0, 255, 0, 90])] * 2), 2)]))
    put("bmp.ico", ico(1, [(dib, 2), (dib32, 2)]))
    put("a.cur", ico(2, [(dib, 2)]))
    # Photoshop: raw RGB, PackBits grey with transparency, indexed
    def psd(ch, w, h, mode, comp, data, depth=8, cmdata=b""):
        return b"8BPS" + struct.pack(">H6xHIIHH", 1, ch, h, w, depth, mode) + struct.pack(">I", len(cmdata)) + cmdata + struct.pack(">II", 0, 0) + struct.pack(">H", comp) + data
    put("rgb.psd", psd(3, 2, 1, 3, 0, bytes([10, 20, 30, 40, 50, 60])))
    put("rle.psd", psd(2, 3, 1, 1, 1, struct.pack(">HH", 2, 4) + bytes([0xFE, 200, 0x02, 255, 128, 0])))
    put("idx.psd", psd(1, 2, 1, 2, 0, bytes([0, 1]), cmdata=bytes(range(256)) * 3))
    put("cmyk16.psd", psd(4, 1, 1, 4, 0, bytes([0, 255, 255, 0, 255, 0, 255, 255]), depth=16))
    # Library formats, written by our own writers through vexlane-cli.
    cli = os.path.join(build, "bin", "vexlane-cli")
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "s.ppm")
        open(src, "wb").write(b"P6\n%d %d\n255\n" % (W, H) + b"".join(bytes(p) for p in PIX))
        for ext, args in (("jpg", []), ("jpeg", ["--optimal"]), ("gif", []), ("tif", []), ("tiff", [])):
            dst = os.path.join(tmp, "o." + ext)
            subprocess.run([cli, "convert", src, dst] + args, check=True)
            data = open(dst, "rb").read()
            put("w." + ext, data)
        # A JPEG with an EXIF orientation and a thumbnail.
        jpg = open(os.path.join(tmp, "o.jpg"), "rb").read()
        tiff = b"II*\0" + struct.pack("<I", 8) + struct.pack("<H", 1) + struct.pack("<HHII", 0x0112, 3, 1, 6) + struct.pack("<I", 26)
        tiff += struct.pack("<H", 2) + struct.pack("<HHII", 0x0201, 4, 1, 56) + struct.pack("<HHII", 0x0202, 4, 1, len(jpg)) + struct.pack("<I", 0)
        app1 = b"Exif\0\0" + tiff + jpg
        put("exif.jpg", b"\xff\xd8\xff\xe1" + struct.pack(">H", len(app1) + 2) + app1 + jpg[2:])
        # JPEG 2000 through OpenJPEG's encoder.
        csrc = os.path.join(tmp, "j2k.c")
        open(csrc, "w").write(J2K_C)
        exe = os.path.join(tmp, "j2k")
        if subprocess.run(["cc", csrc, "-o", exe, "-lopenjp2"] + subprocess.run(["pkg-config", "--cflags", "libopenjp2"], capture_output=True, text=True).stdout.split()).returncode == 0:
            for ext, codec in (("j2k", "0"), ("jp2", "2")):
                dst = os.path.join(tmp, "o." + ext)
                subprocess.run([exe, dst, codec], check=True)
                put("w." + ext, open(dst, "rb").read())
        # WebP, HEIC and AVIF through ImageMagick; JPEG XL and the videos through their libraries.
        for ext, fmt in (("webp", "webp"), ("heic", "heic"), ("avif", "avif")):
            dst = os.path.join(tmp, "o." + ext)
            if os.path.exists("/usr/bin/convert") and subprocess.run(
                    ["/usr/bin/convert", src, "-quality", "60", fmt + ":" + dst]).returncode == 0:
                put("w." + ext, open(dst, "rb").read())
        xsrc = os.path.join(tmp, "newfmt.cpp")
        open(xsrc, "w").write(NEWFMT_CPP)
        exe = os.path.join(tmp, "newfmt")
        libs = subprocess.run(["pkg-config", "--cflags", "--libs", "libjxl", "libavformat", "libavcodec", "libavutil", "libswscale"],
                              capture_output=True, text=True).stdout.split()
        if subprocess.run(["c++", xsrc, "-o", exe] + libs).returncode == 0:
            for ext in ("jxl", "avi", "mpg", "wmv"):
                dst = os.path.join(tmp, "o." + ext)
                if subprocess.run([exe, dst, ext]).returncode == 0:
                    put("w." + ext, open(dst, "rb").read())
    put("w.wmf", wmf())
    for name, data in hostile_inputs.small_hostile_inputs():
        put("refused-" + name, data)
    total = sum(os.path.getsize(os.path.join(OUT, f)) for f in os.listdir(OUT))
    print(f"{len(os.listdir(OUT))} seeds, {total} bytes in {OUT}")
    ini = os.path.join(ROOT, "fuzz/corpus/fuzz_ini")
    os.makedirs(ini, exist_ok=True)
    open(os.path.join(ini, "conf.ini"), "wb").write(b"[Base]\r\nLeft=10\r\nTop=-5\r\nSkin=Office 2007\r\nHex=0x1F\r\n\r\n[Other]\r\nk=v=w\r\n")
    open(os.path.join(ini, "template.ini"), "wb").write(b"; comment\n[Photo1]\nX=$10\nY= 20 \nW\n[photo1]\nH=+3\n")

def wmf(bbox=(0, 0, 16, 12), inch=72):
    """A placeable metafile: a red rectangle over the left half of its 16 x 12 units."""
    head = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, *bbox, inch, 0)
    s = 0
    for i in range(0, 20, 2): s ^= struct.unpack("<H", head[i:i + 2])[0]
    head += struct.pack("<H", s)
    rec = b""
    def r(fn, *p):
        nonlocal rec
        rec += struct.pack("<IH", 3 + len(p), fn) + b"".join(struct.pack("<H", x) for x in p)
    r(0x020B, 0, 0); r(0x020C, 12, 16); r(0x02FC, 0, 0xFF, 0, 0); r(0x02FA, 5, 0, 0, 0, 0)
    r(0x012D, 0); r(0x012D, 1); r(0x041B, 12, 8, 0, 0); r(0)
    return head + struct.pack("<HHHIHIH", 1, 9, 0x300, (18 + len(rec)) // 2, 2, 8, 0) + rec

NEWFMT_CPP = r"""
#include <jxl/encode.h>
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
static const int W = 16, H = 16;
static int jxl(const char* path) {
    std::vector<uint8_t> rgb(W * H * 3);
    for (int i = 0; i < W * H * 3; ++i) rgb[i] = uint8_t(i * 37);
    JxlEncoder* e = JxlEncoderCreate(nullptr);
    JxlBasicInfo info; JxlEncoderInitBasicInfo(&info);
    info.xsize = W; info.ysize = H; info.bits_per_sample = 8; info.num_color_channels = 3; info.uses_original_profile = JXL_TRUE;
    JxlEncoderSetBasicInfo(e, &info);
    JxlColorEncoding ce; JxlColorEncodingSetToSRGB(&ce, JXL_FALSE); JxlEncoderSetColorEncoding(e, &ce);
    JxlEncoderFrameSettings* fs = JxlEncoderFrameSettingsCreate(e, nullptr);
    JxlEncoderSetFrameLossless(fs, JXL_TRUE);
    JxlPixelFormat pf{3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    JxlEncoderAddImageFrame(fs, &pf, rgb.data(), rgb.size());
    JxlEncoderCloseInput(e);
    std::vector<uint8_t> out(1 << 16); uint8_t* next = out.data(); size_t avail = out.size();
    if (JxlEncoderProcessOutput(e, &next, &avail) != JXL_ENC_SUCCESS) return 1;
    FILE* f = fopen(path, "wb"); fwrite(out.data(), 1, next - out.data(), f); fclose(f);
    return 0;
}
static int video(const char* path, const char* fmt, AVCodecID id) {
    AVFormatContext* oc = nullptr;
    if (avformat_alloc_output_context2(&oc, nullptr, fmt, path) < 0) return 1;
    const AVCodec* codec = avcodec_find_encoder(id);
    AVStream* st = avformat_new_stream(oc, nullptr);
    AVCodecContext* c = avcodec_alloc_context3(codec);
    c->width = W; c->height = H; c->pix_fmt = AV_PIX_FMT_YUV420P; c->time_base = AVRational{1, 25};
    c->framerate = AVRational{25, 1}; c->gop_size = 1; c->bit_rate = 400000;
    if (oc->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(c, codec, nullptr) < 0) return 1;
    avcodec_parameters_from_context(st->codecpar, c); st->time_base = c->time_base;
    if (avio_open(&oc->pb, path, AVIO_FLAG_WRITE) < 0 || avformat_write_header(oc, nullptr) < 0) return 1;
    AVFrame* fr = av_frame_alloc(); fr->format = c->pix_fmt; fr->width = W; fr->height = H; av_frame_get_buffer(fr, 0);
    for (int p = 0; p < 3; ++p) for (int y = 0; y < (p ? H / 2 : H); ++y) memset(fr->data[p] + y * fr->linesize[p], 60 + 50 * p + y, p ? W / 2 : W);
    AVPacket* pkt = av_packet_alloc();
    for (int i = 0; i <= 1; ++i) {
        if (i == 0) { fr->pts = 0; avcodec_send_frame(c, fr); } else avcodec_send_frame(c, nullptr);
        while (avcodec_receive_packet(c, pkt) == 0) {
            av_packet_rescale_ts(pkt, c->time_base, st->time_base); pkt->stream_index = st->index;
            av_interleaved_write_frame(oc, pkt);
        }
    }
    av_write_trailer(oc); avio_closep(&oc->pb);
    return 0;
}
int main(int argc, char** argv) {
    const std::string k = argv[2];
    if (k == "jxl") return jxl(argv[1]);
    if (k == "avi") return video(argv[1], "avi", AV_CODEC_ID_MPEG4);
    if (k == "mpg") return video(argv[1], "mpeg", AV_CODEC_ID_MPEG1VIDEO);
    if (k == "wmv") return video(argv[1], "asf", AV_CODEC_ID_WMV2);
    return 2;
}
"""

J2K_C = r"""
#include <openjpeg.h>
#include <stdlib.h>
#include <string.h>
int main(int argc, char** argv) {
    const int w = 8, h = 6;
    opj_image_cmptparm_t p[3];
    memset(p, 0, sizeof p);
    for (int i = 0; i < 3; ++i) { p[i].dx = p[i].dy = 1; p[i].w = w; p[i].h = h; p[i].prec = 8; }
    opj_image_t* img = opj_image_create(3, p, OPJ_CLRSPC_SRGB);
    img->x1 = w; img->y1 = h;
    for (int c = 0; c < 3; ++c) for (int i = 0; i < w * h; ++i) img->comps[c].data[i] = (i * (c + 3) * 7) & 255;
    opj_cparameters_t cp; opj_set_default_encoder_parameters(&cp);
    cp.tcp_numlayers = 1; cp.tcp_rates[0] = 0; cp.cp_disto_alloc = 1; cp.numresolution = 2;
    opj_codec_t* codec = opj_create_compress(atoi(argv[2]) == 2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
    opj_setup_encoder(codec, &cp, img);
    opj_stream_t* s = opj_stream_create_default_file_stream(argv[1], OPJ_FALSE);
    if (!opj_start_compress(codec, img, s) || !opj_encode(codec, s) || !opj_end_compress(codec, s)) return 1;
    opj_stream_destroy(s); opj_destroy_codec(codec); opj_image_destroy(img);
    return 0;
}
"""

if __name__ == "__main__":
    main()
