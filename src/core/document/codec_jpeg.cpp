// JPEG through the IJG API (libjpeg-turbo). libjpeg reports fatal errors by calling error_exit;
// ours longjmps back into the function that owns the decompressor, which then throws.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <jerror.h>

#include "codec_common.h"

namespace vx::document::codec {
namespace {

struct ErrorMgr {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr c) {
    auto* e = reinterpret_cast<ErrorMgr*>(c->err);
    (*c->err->format_message)(c, e->message);
    std::longjmp(e->jump, 1);
}

// Warnings are ignored except a premature end of data: a truncated photo is refused rather than
// shown with a grey lower part. A flood of corrupt-data warnings is refused as well.
void onMessage(j_common_ptr c, int level) {
    if (level >= 0) return;
    if (c->err->msg_code == JWRN_JPEG_EOF) {
        c->err->msg_code = JERR_INPUT_EOF;
        onError(c);
    }
    if (++c->err->num_warnings > 1000) onError(c);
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
                    std::vector<uint8_t>* rowBuf, std::vector<uint8_t>* exifOut) {
    cinfo->mem->max_memory_to_use = 2000L * 1024 * 1024;
    jpeg_mem_src(cinfo, data, static_cast<unsigned long>(n));
    jpeg_save_markers(cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(cinfo, TRUE);
    checkSize(cinfo->image_width, cinfo->image_height, "JPEG");
    for (jpeg_saved_marker_ptr m = cinfo->marker_list; m; m = m->next)
        if (m->marker == JPEG_APP0 + 1 && m->data_length >= 6 && std::memcmp(m->data, "Exif\0\0", 6) == 0) {
            if (exifOut) exifOut->assign(m->data, m->data + m->data_length);
            break;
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
    if (n < 3 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF) throw WrongSignature("not a JPEG file");
    // Everything the error path touches lives before setjmp and in memory.
    Image img;
    std::vector<uint8_t> rowBuf;
    jpeg_decompress_struct cinfo;
    ErrorMgr err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = onError;
    err.pub.emit_message = onMessage;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        fail(std::string("bad JPEG data: ") + err.message);
    }
    jpeg_create_decompress(&cinfo);
    try {
        decompressInto(&cinfo, data, n, &img, &rowBuf, exifOut);
    } catch (...) {
        jpeg_destroy_decompress(&cinfo);
        throw;
    }
    jpeg_destroy_decompress(&cinfo);
    return img;
}

namespace {

struct CompressJob {
    const Image* img;
    const JpegWriteOptions* o;
};

// Everything between setjmp and the end lives in memory the longjmp cannot clobber.
void compressRows(jpeg_compress_struct* cinfo, const CompressJob* job) {
    const Image& img = *job->img;
    cinfo->image_width = JDIMENSION(img.width());
    cinfo->image_height = JDIMENSION(img.height());
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_EXT_BGR;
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
        JSAMPROW rowPtr = const_cast<uint8_t*>(img.row(int(cinfo->next_scanline)));
        jpeg_write_scanlines(cinfo, &rowPtr, 1);
    }
    jpeg_finish_compress(cinfo);
}

}  // namespace

std::vector<uint8_t> writeJpeg(const Image& src, const JpegWriteOptions& o) {
    if (!src.is24Bit()) return writeJpeg(toBgr24(src), o);
    const CompressJob job{&src, &o};
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    jpeg_compress_struct cinfo;
    ErrorMgr err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = onError;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buf);
        fail(std::string("JPEG encoder: ") + err.message);
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buf, &size);
    compressRows(&cinfo, &job);
    jpeg_destroy_compress(&cinfo);
    std::vector<uint8_t> out(buf, buf + size);
    std::free(buf);
    return out;
}

}  // namespace vx::document::codec
