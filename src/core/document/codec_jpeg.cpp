// JPEG through the IJG API (libjpeg-turbo). libjpeg reports fatal errors by calling error_exit;
// ours longjmps back into the function that owns the decompressor, which then throws.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <jpeglib.h>
#include <jerror.h>

#include "codec_common.h"
#include "exif_jpeg.h"
#include "picture_meta.h"

namespace vx::document::codec {
namespace {

struct ErrorMgr {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    char reason[160];  ///< our own reason to stop, said instead of libjpeg's message
};

[[noreturn]] void onError(j_common_ptr c) {
    auto* e = reinterpret_cast<ErrorMgr*>(c->err);
    (*c->err->format_message)(c, e->message);
    std::longjmp(e->jump, 1);
}

// Warnings that mean picture data are missing or damaged are errors: a scan cut short, a bad code,
// restart markers out of order or a progression that refines what was never sent would otherwise
// come back as a picture with a grey or garbled part. Surplus bytes before a marker lose nothing
// and are common in camera files; the rest are about markers, not pixels. A flood of those is
// refused as well.
void onMessage(j_common_ptr c, int level) {
    if (level >= 0) return;
    switch (c->err->msg_code) {
        case JWRN_HIT_MARKER:
        case JWRN_HUFF_BAD_CODE:
        case JWRN_ARITH_BAD_CODE:
        case JWRN_MUST_RESYNC:
        case JWRN_BOGUS_PROGRESSION:
        case JWRN_JPEG_EOF:
        case JWRN_TOO_MUCH_DATA: onError(c);
        default: break;
    }
    if (++c->err->num_warnings > 1000) onError(c);
}

// A progressive JPEG makes the decoder walk every block of the picture once per scan; the count
// is checked beforehand, and again as libjpeg reads, in case a scan slipped past our own walk.
constexpr int kMaxScans = 100;

// libjpeg's progress hook, carrying the reporter that tells our Progress.
struct ProgressMgr {
    jpeg_progress_mgr pub{};
    RowReporter* rows = nullptr;
};

// libjpeg counts its own units in passes: one for a baseline decode (its scanlines), the scans then
// the output for a progressive one, two or more for an encoder building optimal tables. The rows
// reported are the picture's rows in proportion to all of it.
int64_t rowsDone(const jpeg_progress_mgr& p, int64_t totalRows) {
    if (p.total_passes <= 0 || p.pass_limit <= 0) return 0;
    const int64_t within = std::clamp<int64_t>(p.pass_counter, 0, p.pass_limit);
    return totalRows * (int64_t(p.completed_passes) * p.pass_limit + within) / (int64_t(p.total_passes) * p.pass_limit);
}

void reportProgress(j_common_ptr c, int64_t totalRows) {
    auto* pm = reinterpret_cast<ProgressMgr*>(c->progress);
    if (pm->rows) pm->rows->rows(rowsDone(pm->pub, totalRows), totalRows);
}

void onProgress(j_common_ptr c) {
    const auto* dc = reinterpret_cast<j_decompress_ptr>(c);
    reportProgress(c, dc->output_height);
    if (dc->input_scan_number <= kMaxScans) return;
    auto* e = reinterpret_cast<ErrorMgr*>(c->err);
    std::snprintf(e->reason, sizeof e->reason, "JPEG with more than %d scans refused (a normal one has about 10)",
                  kMaxScans);
    std::longjmp(e->jump, 1);
}

// What a walk over the markers tells before libjpeg allocates anything: the frame, how many scans
// there are and how many bytes of entropy-coded data they hold (markers and stuffing aside).
struct Outline {
    bool frame = false, arithmetic = false, lossless = false;
    uint32_t width = 0, height = 0;
    uint64_t blocks = 0;  ///< 8 x 8 blocks over all components
    int scans = 0;
    uint64_t scanBytes = 0;
};

Outline outline(const uint8_t* d, size_t n) {
    Outline o;
    size_t p = 2;
    while (p + 1 < n) {
        if (d[p] != 0xFF || d[p + 1] == 0xFF || d[p + 1] == 0x00) {
            ++p;  // stray or fill bytes, which libjpeg skips as well
            continue;
        }
        const uint8_t m = d[p + 1];
        p += 2;
        if (m == 0xD9) break;                                 // end of image
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD8)) continue;  // markers without a length
        if (p + 2 > n) break;
        const size_t len = size_t(d[p]) << 8 | d[p + 1];
        if (len < 2) break;
        const bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (sof && !o.frame && len >= 8 && p + len <= n) {
            const uint8_t* f = d + p + 2;
            o.height = uint32_t(f[1]) << 8 | f[2];
            o.width = uint32_t(f[3]) << 8 | f[4];
            const int comps = f[5];
            o.arithmetic = m >= 0xC9;
            o.lossless = m == 0xC3 || m == 0xC7 || m == 0xCB || m == 0xCF;
            if (len >= 8 + 3 * size_t(comps) && comps > 0) {
                int hMax = 0, vMax = 0;
                for (int c = 0; c < comps; ++c) {
                    hMax = std::max(hMax, f[7 + 3 * c] >> 4);
                    vMax = std::max(vMax, f[7 + 3 * c] & 15);
                }
                o.frame = hMax > 0 && vMax > 0;
                for (int c = 0; c < comps && o.frame; ++c) {
                    const uint64_t hs = f[7 + 3 * c] >> 4, vs = f[7 + 3 * c] & 15;
                    const uint64_t cw = (uint64_t(o.width) * hs + hMax - 1) / hMax;
                    const uint64_t ch = (uint64_t(o.height) * vs + vMax - 1) / vMax;
                    o.blocks += ((cw + 7) / 8) * ((ch + 7) / 8);
                }
            }
        }
        p += len;
        if (m != 0xDA) continue;
        ++o.scans;
        while (p < n) {
            if (d[p] == 0xFF && p + 1 < n) {
                const uint8_t x = d[p + 1];
                if (x == 0x00) {
                    ++o.scanBytes;  // a stuffed 0xFF data byte
                    p += 2;
                    continue;
                }
                if (x >= 0xD0 && x <= 0xD7) {  // restart markers carry no data
                    p += 2;
                    continue;
                }
                if (x == 0xFF) {
                    ++p;
                    continue;
                }
                break;
            }
            ++o.scanBytes;
            ++p;
        }
    }
    return o;
}

// The budget, before libjpeg takes any memory. Huffman coding spends at least one bit on every
// block (its DC difference in the first scan that carries it), so fewer bits than blocks mean the
// data end early; the 16384 x 16384 frame over a few bytes is refused here and not filled with grey.
// Arithmetic coding can go below a bit a block, so there the pixels are held to the budget.
void checkOutline(const Outline& o, size_t n) {
    if (o.scans > kMaxScans)
        fail("JPEG with " + std::to_string(o.scans) + " scans refused (at most " + std::to_string(kMaxScans) +
             "; a normal one has about 10)");
    if (!o.frame || o.lossless || o.width == 0 || o.height == 0) return;
    if (o.arithmetic)
        checkBudget(uint64_t(o.width) * o.height, n, "JPEG",
                    std::to_string(o.width) + " x " + std::to_string(o.height) + " arithmetic-coded picture");
    else
        requireData(o.scanBytes, (o.blocks + 7) / 8, "JPEG", o.width, o.height);
}

// Adobe CMYK JPEGs store inverted values; plain ones store ink amounts.
void cmykRowToBgr(const uint8_t* s, uint8_t* d, int w, bool inverted) {
    for (int x = 0; x < w; ++x) {
        int c = s[4 * x], m = s[4 * x + 1], y = s[4 * x + 2], k = s[4 * x + 3];
        if (!inverted) {
            c = 255 - c; m = 255 - m; y = 255 - y; k = 255 - k;
        }
        d[3 * x] = uint8_t((y * k + 127) / 255);
        d[3 * x + 1] = uint8_t((m * k + 127) / 255);
        d[3 * x + 2] = uint8_t((c * k + 127) / 255);
    }
}

// The decoding itself. libjpeg may longjmp out of here, so nothing in this frame has a destructor.
void decompressInto(jpeg_decompress_struct* cinfo, const uint8_t* data, size_t n, Image* img,
                    std::vector<uint8_t>* rowBuf, std::vector<uint8_t>* exifOut, int minWidth, int minHeight) {
    jpeg_mem_src(cinfo, data, static_cast<unsigned long>(n));
    jpeg_save_markers(cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(cinfo, TRUE);
    checkSize(cinfo->image_width, cinfo->image_height, "JPEG");
    // libjpeg's memory in proportion to the frame: a progressive picture keeps every coefficient
    // (128 bytes a block), plus room for the tables and row buffers.
    uint64_t blocks = 0;
    for (int c = 0; c < cinfo->num_components; ++c)
        blocks += uint64_t(cinfo->comp_info[c].width_in_blocks + cinfo->comp_info[c].h_samp_factor) *
                  (cinfo->comp_info[c].height_in_blocks + cinfo->comp_info[c].v_samp_factor);
    cinfo->mem->max_memory_to_use = long(std::min<uint64_t>(blocks * 128 + (uint64_t(64) << 20), uint64_t(2000) << 20));
    bool turned = false;  // the upright picture's sides are the stored ones swapped
    for (jpeg_saved_marker_ptr m = cinfo->marker_list; m; m = m->next)
        if (m->marker == JPEG_APP0 + 1 && m->data_length >= 6 && std::memcmp(m->data, "Exif\0\0", 6) == 0) {
            if (exifOut) exifOut->assign(m->data, m->data + m->data_length);
            if (minWidth > 0 || minHeight > 0)
                turned = meta::orientationOf(std::vector<uint8_t>(m->data, m->data + m->data_length)) >= 5;
            break;
        }
    // A reduced picture straight from the coefficients: the largest of 1/8, 1/4, 1/2 that still
    // covers the size asked for (libjpeg's output side is the stored one times the scale, rounded up).
    if (minWidth > 0 || minHeight > 0) {
        const uint64_t needW = uint64_t(turned ? minHeight : minWidth), needH = uint64_t(turned ? minWidth : minHeight);
        for (unsigned denom : {8u, 4u, 2u})
            if ((cinfo->image_width + denom - 1) / denom >= needW && (cinfo->image_height + denom - 1) / denom >= needH) {
                cinfo->scale_num = 1;
                cinfo->scale_denom = denom;
                break;
            }
    }
    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    if (cmyk) cinfo->out_color_space = JCS_CMYK;
    else if (cinfo->jpeg_color_space == JCS_GRAYSCALE) cinfo->out_color_space = JCS_GRAYSCALE;
    else cinfo->out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(cinfo);
    const int w = int(cinfo->output_width);
    img->reset(w, int(cinfo->output_height));
    const int comps = cinfo->output_components;
    if (comps != 3) rowBuf->resize(mulSize(size_t(w), size_t(comps)));
    while (cinfo->output_scanline < cinfo->output_height) {
        const int y = int(cinfo->output_scanline);
        JSAMPROW rowPtr = comps == 3 ? img->row(y) : rowBuf->data();
        jpeg_read_scanlines(cinfo, &rowPtr, 1);
        uint8_t* d = img->row(y);
        if (comps == 1) {
            for (int x = 0; x < w; ++x) d[3 * x] = d[3 * x + 1] = d[3 * x + 2] = (*rowBuf)[size_t(x)];
        } else if (comps == 4) {
            cmykRowToBgr(rowBuf->data(), d, w, cinfo->saw_Adobe_marker);
        }
    }
    jpeg_finish_decompress(cinfo);
}

}  // namespace

Image readJpeg(const uint8_t* data, size_t n, std::vector<uint8_t>* exifOut) {
    return readJpegScaled(data, n, exifOut, 0, 0);
}

Image readJpegScaled(const uint8_t* data, size_t n, std::vector<uint8_t>* exifOut, int minWidth, int minHeight,
                     Progress* progressOut) {
    if (n < 3 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF) throw WrongSignature("not a JPEG file");
    // Everything the error path touches lives before setjmp and in memory.
    Image img;
    std::vector<uint8_t> rowBuf;
    checkOutline(outline(data, n), n);
    jpeg_decompress_struct cinfo;
    ErrorMgr err;
    err.reason[0] = 0;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = onError;
    err.pub.emit_message = onMessage;
    RowReporter rows(progressOut);
    ProgressMgr progress;
    progress.pub.progress_monitor = onProgress;
    progress.rows = &rows;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        if (err.reason[0]) fail(err.reason);
        fail(std::string("bad JPEG data: ") + err.message);
    }
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &progress.pub;
    try {
        decompressInto(&cinfo, data, n, &img, &rowBuf, exifOut, minWidth, minHeight);
    } catch (...) {
        jpeg_destroy_decompress(&cinfo);
        throw;
    }
    jpeg_destroy_decompress(&cinfo);
    rows.complete(img.height());
    return img;
}

namespace {

struct CompressJob {
    const Image* img;
    const JpegWriteOptions* o;
    bool grey;                  ///< every pixel has B = G = R: one component is stored
    std::vector<uint8_t>* row;  ///< one grey row
};

// A grey picture needs one component: a third of the data to transform and code, and what a
// reader shows as greyscale.
bool allGrey(const Image& img) {
    for (int y = 0; y < img.height(); ++y) {
        const uint8_t* s = img.row(y);
        unsigned diff = 0;
        for (int x = 0; x < img.width(); ++x) diff |= unsigned(s[3 * x] ^ s[3 * x + 1]) | unsigned(s[3 * x] ^ s[3 * x + 2]);
        if (diff) return false;
    }
    return true;
}

void onCompressProgress(j_common_ptr c) { reportProgress(c, reinterpret_cast<j_compress_ptr>(c)->image_height); }

// Everything between setjmp and the end lives in memory the longjmp cannot clobber.
void compressRows(jpeg_compress_struct* cinfo, const CompressJob* job) {
    const Image& img = *job->img;
    cinfo->image_width = JDIMENSION(img.width());
    cinfo->image_height = JDIMENSION(img.height());
    cinfo->input_components = job->grey ? 1 : 3;
    cinfo->in_color_space = job->grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, std::clamp(job->o->quality, 1, 100), TRUE);
    cinfo->smoothing_factor = std::clamp(job->o->smoothing, 0, 100);
    cinfo->optimize_coding = job->o->optimal ? TRUE : FALSE;
    const std::vector<uint8_t>* exif = job->o->exif;
    const bool withExif = exif && !exif->empty() && exif->size() <= 65533;
    // An EXIF file has its APP1 right after the start marker, in place of the JFIF header.
    if (withExif) cinfo->write_JFIF_header = FALSE;
    jpeg_start_compress(cinfo, TRUE);
    if (withExif) jpeg_write_marker(cinfo, JPEG_APP0 + 1, exif->data(), unsigned(exif->size()));
    while (cinfo->next_scanline < cinfo->image_height) {
        const uint8_t* s = img.row(int(cinfo->next_scanline));
        JSAMPROW rowPtr = const_cast<uint8_t*>(s);
        if (job->grey) {
            uint8_t* g = job->row->data();
            for (int x = 0; x < img.width(); ++x) g[x] = s[3 * x];
            rowPtr = g;
        }
        jpeg_write_scanlines(cinfo, &rowPtr, 1);
    }
    jpeg_finish_compress(cinfo);
}

}  // namespace

std::vector<uint8_t> writeJpeg(const Image& src, const JpegWriteOptions& o) {
    if (!src.is24Bit()) return writeJpeg(toBgr24(src), o);
    std::vector<uint8_t> greyRow;
    const bool grey = allGrey(src);
    if (grey) greyRow.resize(size_t(src.width()));
    const CompressJob job{&src, &o, grey, &greyRow};
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    jpeg_compress_struct cinfo;
    ErrorMgr err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = onError;
    RowReporter rows(o.progress);
    ProgressMgr progress;
    progress.pub.progress_monitor = onCompressProgress;
    progress.rows = &rows;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buf);
        fail(std::string("JPEG encoder: ") + err.message);
    }
    jpeg_create_compress(&cinfo);
    if (rows.active()) cinfo.progress = &progress.pub;
    jpeg_mem_dest(&cinfo, &buf, &size);
    compressRows(&cinfo, &job);
    jpeg_destroy_compress(&cinfo);
    rows.complete(src.height());
    std::vector<uint8_t> out(buf, buf + size);
    std::free(buf);
    return out;
}

}  // namespace vx::document::codec
