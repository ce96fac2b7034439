// JPEG through the IJG API (libjpeg-turbo). libjpeg reports fatal errors by calling error_exit;
// ours longjmps back into the function that owns the decompressor, which then throws.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <jpeglib.h>
#include <jerror.h>

#include "codec_common.h"
#include "codec_jpeg_bands.h"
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

// Reads the headers and sets up the decompressor. libjpeg may longjmp out of here, so nothing in
// this frame is alive with a destructor while libjpeg runs.
void startDecompress(jpeg_decompress_struct* cinfo, const uint8_t* data, size_t n, std::vector<uint8_t>* exifOut,
                     int minWidth, int minHeight) {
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
            exifOut->assign(m->data, m->data + m->data_length);
            if (minWidth > 0 || minHeight > 0) turned = meta::orientationOf(*exifOut) >= 5;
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
}

// Rows straight into the picture when libjpeg gives B,G,R; through one row otherwise.
void readRows(jpeg_decompress_struct* cinfo, Image* img, int firstRow, int count, uint8_t* rowBuf) {
    const int w = int(cinfo->output_width);
    const int comps = cinfo->output_components;
    for (int i = 0; i < count;) {
        uint8_t* d = img->row(firstRow + i);
        if (comps == 3) {
            // Several rows a call: libjpeg then hands over whole row groups without staging them.
            JSAMPROW rows[16];
            const int k = std::min(count - i, 16);
            for (int j = 0; j < k; ++j) rows[j] = img->row(firstRow + i + j);
            i += int(jpeg_read_scanlines(cinfo, rows, JDIMENSION(k)));
            continue;
        }
        JSAMPROW rowPtr = rowBuf;
        i += int(jpeg_read_scanlines(cinfo, &rowPtr, 1));
        if (comps == 1) {
            for (int x = 0; x < w; ++x) d[3 * x] = d[3 * x + 1] = d[3 * x + 2] = rowBuf[x];
        } else {
            cmykRowToBgr(rowBuf, d, w, cinfo->saw_Adobe_marker);
        }
    }
}

}  // namespace

struct JpegBandReader::State {
    jpeg_decompress_struct cinfo{};
    ErrorMgr err{};
    RowReporter rows;
    ProgressMgr progress;
    std::vector<uint8_t> rowBuf, exif;
    bool live = false;  ///< cinfo holds libjpeg's memory
    int storedComponents = 0;

    explicit State(Progress* p) : rows(p) {}
    ~State() { destroy(); }
    void destroy() {
        if (live) jpeg_destroy_decompress(&cinfo);
        live = false;
    }
    [[noreturn]] void failed() {
        destroy();
        if (err.reason[0]) fail(err.reason);
        fail(std::string("bad JPEG data: ") + err.message);
    }
};

JpegBandReader::JpegBandReader(const uint8_t* data, size_t n, int minWidth, int minHeight, Progress* progress)
    : s_(std::make_unique<State>(progress)) {
    if (n < 3 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF) throw WrongSignature("not a JPEG file");
    checkOutline(outline(data, n), n);
    State& s = *s_;
    s.err.reason[0] = 0;
    s.cinfo.err = jpeg_std_error(&s.err.pub);
    s.err.pub.error_exit = onError;
    s.err.pub.emit_message = onMessage;
    s.progress.pub.progress_monitor = onProgress;
    s.progress.rows = &s.rows;
    if (setjmp(s.err.jump)) s.failed();
    jpeg_create_decompress(&s.cinfo);
    s.live = true;
    s.cinfo.progress = &s.progress.pub;
    try {
        startDecompress(&s.cinfo, data, n, &s.exif, minWidth, minHeight);
    } catch (...) {
        s.destroy();
        throw;
    }
    s.storedComponents = s.cinfo.num_components;
    if (s.cinfo.output_components != 3) s.rowBuf.resize(mulSize(size_t(s.cinfo.output_width), size_t(s.cinfo.output_components)));
}

JpegBandReader::~JpegBandReader() = default;

int JpegBandReader::width() const { return int(s_->cinfo.output_width); }
int JpegBandReader::height() const { return int(s_->cinfo.output_height); }
int JpegBandReader::storedComponents() const { return s_->storedComponents; }
const std::vector<uint8_t>& JpegBandReader::exif() const { return s_->exif; }
int JpegBandReader::rowsRead() const { return int(s_->cinfo.output_scanline); }

void JpegBandReader::read(Image& into, int firstRow, int count) {
    State& s = *s_;
    if (!s.live) fail("JPEG decoder already stopped");
    if (count < 0 || int64_t(s.cinfo.output_scanline) + count > int64_t(s.cinfo.output_height) || into.width() != width() ||
        !into.is24Bit() || firstRow < 0 || firstRow + count > into.height())
        fail("JPEG rows asked for out of range");
    if (setjmp(s.err.jump)) s.failed();
    readRows(&s.cinfo, &into, firstRow, count, s.rowBuf.data());
}

void JpegBandReader::finish() {
    State& s = *s_;
    if (!s.live) fail("JPEG decoder already stopped");
    if (setjmp(s.err.jump)) s.failed();
    jpeg_finish_decompress(&s.cinfo);
    s.rows.complete(s.cinfo.output_height);
    s.destroy();
}

Image readJpeg(const uint8_t* data, size_t n, std::vector<uint8_t>* exifOut) {
    return readJpegScaled(data, n, exifOut, 0, 0);
}

Image readJpegScaled(const uint8_t* data, size_t n, std::vector<uint8_t>* exifOut, int minWidth, int minHeight,
                     Progress* progressOut) {
    JpegBandReader reader(data, n, minWidth, minHeight, progressOut);
    Image img(reader.width(), reader.height());
    reader.read(img, 0, img.height());
    reader.finish();
    if (exifOut) *exifOut = reader.exif();
    return img;
}

namespace {

// A grey picture needs one component: a third of the data to transform and code, and what a
// reader shows as greyscale.
bool allGrey(const Image& img, int firstRow, int count) {
    for (int y = firstRow; y < firstRow + count; ++y) {
        const uint8_t* s = img.row(y);
        unsigned diff = 0;
        for (int x = 0; x < img.width(); ++x) diff |= unsigned(s[3 * x] ^ s[3 * x + 1]) | unsigned(s[3 * x] ^ s[3 * x + 2]);
        if (diff) return false;
    }
    return true;
}

void onCompressProgress(j_common_ptr c) { reportProgress(c, reinterpret_cast<j_compress_ptr>(c)->image_height); }

// The encoder's output in one growing block: realloc moves large blocks by remapping pages, and
// pages never written cost nothing, so the first guess may be generous.
struct GrowingDest {
    jpeg_destination_mgr pub{};
    uint8_t* data = nullptr;
    size_t capacity = 0;
    size_t guess = 0;

    static void init(j_compress_ptr c) {
        auto* d = reinterpret_cast<GrowingDest*>(c->dest);
        d->capacity = std::max<size_t>(d->guess, 65536);
        d->data = static_cast<uint8_t*>(std::malloc(d->capacity));
        if (!d->data) ERREXIT1(c, JERR_OUT_OF_MEMORY, 0);
        d->pub.next_output_byte = d->data;
        d->pub.free_in_buffer = d->capacity;
    }
    static boolean empty(j_compress_ptr c) {
        auto* d = reinterpret_cast<GrowingDest*>(c->dest);
        const size_t used = d->capacity;  // libjpeg calls this with the whole block full
        auto* grown = static_cast<uint8_t*>(std::realloc(d->data, used * 2));
        if (!grown) ERREXIT1(c, JERR_OUT_OF_MEMORY, 1);
        d->data = grown;
        d->capacity = used * 2;
        d->pub.next_output_byte = d->data + used;
        d->pub.free_in_buffer = d->capacity - used;
        return TRUE;
    }
    static void term(j_compress_ptr) {}
    size_t size() const { return capacity - pub.free_in_buffer; }
};

}  // namespace

struct JpegBandWriter::State {
    jpeg_compress_struct cinfo{};
    ErrorMgr err{};
    RowReporter rows;
    ProgressMgr progress;
    GrowingDest dest;
    JpegWriteOptions options;
    int width, height;
    bool live = false, started = false;
    int rowsGiven = 0;
    std::vector<uint8_t> heldGrey;  ///< grey rows held back, one byte a pixel
    int heldRows = 0;
    std::vector<uint8_t> row;       ///< one grey row, or one grey row widened to B,G,R

    State(int w, int h, const JpegWriteOptions& o) : rows(o.progress), options(o), width(w), height(h) {}
    ~State() { destroy(); }
    void destroy() {
        if (live) jpeg_destroy_compress(&cinfo);
        live = false;
        std::free(dest.data);
        dest.data = nullptr;
    }
    [[noreturn]] void failed() {
        destroy();
        fail(std::string("JPEG encoder: ") + err.message);
    }
};

namespace {

// libjpeg may longjmp out of these; the frames hold nothing with a destructor.
void startCompress(jpeg_compress_struct* cinfo, const JpegWriteOptions& o, int width, int height, bool grey) {
    cinfo->image_width = JDIMENSION(width);
    cinfo->image_height = JDIMENSION(height);
    cinfo->input_components = grey ? 1 : 3;
    cinfo->in_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, std::clamp(o.quality, 1, 100), TRUE);
    cinfo->smoothing_factor = std::clamp(o.smoothing, 0, 100);
    cinfo->optimize_coding = o.optimal ? TRUE : FALSE;
    const std::vector<uint8_t>* exif = o.exif;
    const bool withExif = exif && !exif->empty() && exif->size() <= 65533;
    // An EXIF file has its APP1 right after the start marker, in place of the JFIF header.
    if (withExif) cinfo->write_JFIF_header = FALSE;
    jpeg_start_compress(cinfo, TRUE);
    if (withExif) jpeg_write_marker(cinfo, JPEG_APP0 + 1, exif->data(), unsigned(exif->size()));
}

void writeColourRows(jpeg_compress_struct* cinfo, const Image& band, int firstRow, int count) {
    for (int i = 0; i < count;) {
        JSAMPROW rows[16];
        const int k = std::min(count - i, 16);
        for (int j = 0; j < k; ++j) rows[j] = const_cast<uint8_t*>(band.row(firstRow + i + j));
        i += int(jpeg_write_scanlines(cinfo, rows, JDIMENSION(k)));
    }
}

void writeGreyRows(jpeg_compress_struct* cinfo, const Image& band, int firstRow, int count, uint8_t* row) {
    for (int i = 0; i < count; ++i) {
        const uint8_t* s = band.row(firstRow + i);
        for (int x = 0; x < band.width(); ++x) row[x] = s[3 * x];
        JSAMPROW p = row;
        jpeg_write_scanlines(cinfo, &p, 1);
    }
}

// Rows held as one byte a pixel, written as one component or widened back to B,G,R.
void writeHeldRows(jpeg_compress_struct* cinfo, const uint8_t* held, int width, int count, bool grey, uint8_t* row) {
    for (int i = 0; i < count; ++i) {
        const uint8_t* g = held + size_t(i) * size_t(width);
        JSAMPROW p = const_cast<uint8_t*>(g);
        if (!grey) {
            for (int x = 0; x < width; ++x) row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = g[x];
            p = row;
        }
        jpeg_write_scanlines(cinfo, &p, 1);
    }
}

}  // namespace

JpegBandWriter::JpegBandWriter(int width, int height, const JpegWriteOptions& o)
    : s_(std::make_unique<State>(width, height, o)) {
    State& s = *s_;
    s.cinfo.err = jpeg_std_error(&s.err.pub);
    s.err.pub.error_exit = onError;
    s.progress.pub.progress_monitor = onCompressProgress;
    s.progress.rows = &s.rows;
    s.dest.pub.init_destination = GrowingDest::init;
    s.dest.pub.empty_output_buffer = GrowingDest::empty;
    s.dest.pub.term_destination = GrowingDest::term;
    // A photo at the usual qualities takes well under a byte a pixel.
    s.dest.guess = size_t(std::max(width, 0)) * size_t(std::max(height, 0)) / 2;
    if (setjmp(s.err.jump)) s.failed();
    jpeg_create_compress(&s.cinfo);
    s.live = true;
    if (s.rows.active()) s.cinfo.progress = &s.progress.pub;
    s.cinfo.dest = &s.dest.pub;
}

JpegBandWriter::~JpegBandWriter() = default;

void JpegBandWriter::write(const Image& band, int firstRow, int count) {
    State& s = *s_;
    if (!s.live) fail("JPEG encoder already stopped");
    if (count < 0 || s.rowsGiven + count > s.height || band.width() != s.width || !band.is24Bit() || firstRow < 0 ||
        firstRow + count > band.height())
        fail("JPEG rows given out of range");
    if (count == 0) return;
    const bool last = s.rowsGiven + count == s.height;
    const bool grey = !s.started && allGrey(band, firstRow, count);
    if (grey && !(last && s.heldRows == 0)) {
        // Still possibly a grey picture: keep the rows, a byte each.
        s.heldGrey.resize(size_t(s.heldRows + count) * size_t(s.width));
        for (int i = 0; i < count; ++i) {
            const uint8_t* p = band.row(firstRow + i);
            uint8_t* g = s.heldGrey.data() + size_t(s.heldRows + i) * size_t(s.width);
            for (int x = 0; x < s.width; ++x) g[x] = p[3 * x];
        }
        s.heldRows += count;
        s.rowsGiven += count;
        return;
    }
    const bool greyStart = grey;  // and so the whole picture, in this one call
    if (setjmp(s.err.jump)) s.failed();
    if (!s.started) {
        // Either a coloured row after grey ones (all written as colour) or a whole grey picture.
        s.row.resize(size_t(s.width) * 3);
        startCompress(&s.cinfo, s.options, s.width, s.height, greyStart);
        s.started = true;
        writeHeldRows(&s.cinfo, s.heldGrey.data(), s.width, s.heldRows, false, s.row.data());
    }
    if (greyStart) writeGreyRows(&s.cinfo, band, firstRow, count, s.row.data());
    else writeColourRows(&s.cinfo, band, firstRow, count);
    s.rowsGiven += count;
}

std::vector<uint8_t> JpegBandWriter::finish() {
    State& s = *s_;
    if (!s.live) fail("JPEG encoder already stopped");
    if (s.rowsGiven != s.height) fail("JPEG encoder given too few rows");
    if (setjmp(s.err.jump)) s.failed();
    if (!s.started) {
        // Every row grey (or no rows at all, which libjpeg refuses with its own message).
        s.row.resize(size_t(std::max(s.width, 0)) * 3);
        startCompress(&s.cinfo, s.options, s.width, s.height, true);
        s.started = true;
        writeHeldRows(&s.cinfo, s.heldGrey.data(), s.width, s.heldRows, true, s.row.data());
    }
    jpeg_finish_compress(&s.cinfo);
    s.rows.complete(s.height);
    std::vector<uint8_t> out(s.dest.data, s.dest.data + s.dest.size());
    s.destroy();
    return out;
}

std::vector<uint8_t> writeJpeg(const Image& src, const JpegWriteOptions& o) {
    if (!src.is24Bit()) return writeJpeg(toBgr24(src), o);
    JpegBandWriter writer(src.width(), src.height(), o);
    writer.write(src, 0, src.height());
    return writer.finish();
}

}  // namespace vx::document::codec
