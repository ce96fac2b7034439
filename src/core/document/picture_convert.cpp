#include "picture_convert.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <optional>
#include <thread>

#include "core/base/file_util.h"
#include "core/base/parallel.h"
#include "codec_jpeg_bands.h"
#include "file_types.h"
#include "picture_meta.h"

namespace vx::document {
namespace {

using codec::CodecError;
using codec::JpegBandReader;
using codec::JpegBandWriter;

// Rows per band: a multiple of libjpeg's largest row group (16), a few megabytes for a photo.
constexpr int kBandRows = 256;
// Bands in flight between the decoding thread and the encoder.
constexpr int kBandsInFlight = 3;

// Decodes band after band into a ring of pictures on its own thread while the caller encodes.
// Errors on either side stop both; the decoder's is thrown where the encoder takes the next band.
class BandPipeline {
public:
    BandPipeline(JpegBandReader& reader, int bands) : reader_(reader), bands_(bands) {
        const int w = reader.width(), h = std::min(reader.height(), kBandRows);
        for (int i = 0; i < std::min(kBandsInFlight, bands); ++i) ring_.emplace_back(w, h);
        thread_ = std::thread([this] { decodeAll(); });
    }
    ~BandPipeline() {
        {
            std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    BandPipeline(const BandPipeline&) = delete;
    BandPipeline& operator=(const BandPipeline&) = delete;

    /// Band b, once decoded; the previous band's picture may be reused from then on.
    const Image& take(int b) {
        std::unique_lock<std::mutex> lock(m_);
        taken_ = b;
        cv_.notify_all();
        cv_.wait(lock, [&] { return decoded_ > b || error_; });
        if (error_) std::rethrow_exception(error_);
        return ring_[size_t(b) % ring_.size()];
    }

private:
    void decodeAll() {
        try {
            for (int b = 0; b < bands_; ++b) {
                {
                    // The ring's slot for b is free once the encoder has moved past b - size.
                    std::unique_lock<std::mutex> lock(m_);
                    cv_.wait(lock, [&] { return stop_ || taken_ > b - int(ring_.size()); });
                    if (stop_) return;
                }
                const int rows = std::min(kBandRows, reader_.height() - b * kBandRows);
                reader_.read(ring_[size_t(b) % ring_.size()], 0, rows);
                if (b + 1 == bands_) reader_.finish();
                std::lock_guard<std::mutex> lock(m_);
                decoded_ = b + 1;
                cv_.notify_all();
            }
        } catch (...) {
            std::lock_guard<std::mutex> lock(m_);
            error_ = std::current_exception();
            cv_.notify_all();
        }
    }

    JpegBandReader& reader_;
    const int bands_;
    std::vector<Image> ring_;
    std::mutex m_;
    std::condition_variable cv_;
    int decoded_ = 0, taken_ = -1;
    bool stop_ = false;
    std::exception_ptr error_;
    std::thread thread_;  // last: it starts once everything above exists
};

// The error a whole-picture read would give for what the codec said.
[[noreturn]] void rethrowAsRead(const std::string& path) {
    try {
        throw;
    } catch (const CodecError& e) {
        throw ConvertError(true, ImageIoError(path, e.what()));
    } catch (const std::bad_alloc&) {
        throw ConvertError(true, ImageIoError(path, "not enough memory to read the picture"));
    }
}

// A JPEG decoded and encoded band by band; false when the file needs the general path (another
// type under a JPEG name, or an orientation to apply).
bool convertJpegInBands(const std::string& in, const std::string& out, const JpegParams& jpeg) {
    std::string bytes;
    readPictureFile(in, bytes);
    const auto* d = reinterpret_cast<const uint8_t*>(bytes.data());
    const size_t n = bytes.size();
    if (n < 3 || d[0] != 0xFF || d[1] != 0xD8 || d[2] != 0xFF) return false;
    std::optional<JpegBandReader> reader;
    try {
        reader.emplace(d, n);
    } catch (...) {
        rethrowAsRead(in);
    }
    if (!reader->exif().empty() && meta::orientationOf(reader->exif()) != 1) return false;
    const int w = reader->width(), h = reader->height();
    const int bands = (h + kBandRows - 1) / kBandRows;
    std::vector<uint8_t> file;
    try {
        JpegBandWriter writer(w, h, codec::JpegWriteOptions{jpeg.quality, jpeg.smoothing, jpeg.optimal, nullptr, nullptr});
        if (threadCount() > 1 && bands > 1) {
            BandPipeline pipeline(*reader, bands);
            for (int b = 0; b < bands; ++b) {
                const Image* band = nullptr;
                try {
                    band = &pipeline.take(b);
                } catch (...) {
                    rethrowAsRead(in);
                }
                writer.write(*band, 0, std::min(kBandRows, h - b * kBandRows));
            }
        } else {
            Image band(w, std::min(h, kBandRows));
            for (int b = 0; b < bands; ++b) {
                const int rows = std::min(kBandRows, h - b * kBandRows);
                try {
                    reader->read(band, 0, rows);
                    if (b + 1 == bands) reader->finish();
                } catch (...) {
                    rethrowAsRead(in);
                }
                writer.write(band, 0, rows);
            }
            if (bands == 0) {
                try {
                    reader->finish();
                } catch (...) {
                    rethrowAsRead(in);
                }
            }
        }
        reader.reset();
        file = writer.finish();
    } catch (const CodecError& e) {
        throw ConvertError(false, ImageIoError(out, e.what()));
    } catch (const std::bad_alloc&) {
        throw ConvertError(false, ImageIoError(out, "not enough memory to write the picture"));
    }
    std::string why;
    if (!writeFileAtomically(out, std::string_view(reinterpret_cast<const char*>(file.data()), file.size()), &why))
        throw ConvertError(false, ImageIoError(out, why.empty() ? "cannot write the file" : why));
    return true;
}

}  // namespace

void convertPicture(const std::string& in, const std::string& out, const JpegParams& jpeg) {
    const std::string inExt = lowerExtension(in), outExt = lowerExtension(out);
    if (readFormatOf(inExt) == PictureFormat::Jpeg && writeFormatOf(outExt) == PictureFormat::Jpeg) {
        try {
            if (convertJpegInBands(in, out, jpeg)) return;
        } catch (const ConvertError&) {
            throw;
        } catch (const ImageIoError& e) {
            throw ConvertError(true, e);  // the file itself could not be read
        }
    }
    Image img;
    try {
        img = readImage(in);
    } catch (const ImageIoError& e) {
        throw ConvertError(true, e);
    }
    try {
        writeImage(out, img, jpeg);
    } catch (const ImageIoError& e) {
        throw ConvertError(false, e);
    }
}

}  // namespace vx::document
