#include "picture_convert.h"

#include <algorithm>
#include <memory>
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

// Rows per band: a multiple of libjpeg's largest row group (16); for a photo 2 MB or so, which
// measured faster than 64 or 256 rows both at one thread and with six.
constexpr int kBandRows = 128;
// Bands in flight between the thread that makes them and the encoder.
constexpr int kBandsInFlight = 3;

int bandCount(int height) { return (height + kBandRows - 1) / kBandRows; }
int rowsOfBand(int b, int height) { return std::min(kBandRows, height - b * kBandRows); }

// Makes band after band into a ring of pictures on its own thread while the caller encodes.
// An error there stops the thread and is thrown where the encoder takes its next band.
class BandPipeline {
public:
    explicit BandPipeline(BandedPicture& source) : source_(source), bands_(bandCount(source.height())) {
        const int w = source.width(), h = std::min(source.height(), kBandRows);
        for (int i = 0; i < std::min(kBandsInFlight, bands_); ++i) ring_.emplace_back(w, h);
        thread_ = std::thread([this] { makeAll(); });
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

    /// Band b, once made; the picture of the band before may be reused from then on.
    const Image& take(int b) {
        std::unique_lock<std::mutex> lock(m_);
        taken_ = b;
        cv_.notify_all();
        cv_.wait(lock, [&] { return made_ > b || error_; });
        if (error_) std::rethrow_exception(error_);
        return ring_[size_t(b) % ring_.size()];
    }

private:
    void makeAll() {
        try {
            for (int b = 0; b < bands_; ++b) {
                {
                    // Band b takes the ring slot of band b - size, which the encoder left once it took
                    // the band after that one.
                    std::unique_lock<std::mutex> lock(m_);
                    cv_.wait(lock, [&] { return stop_ || taken_ > b - int(ring_.size()); });
                    if (stop_) return;
                }
                source_.render(b * kBandRows, rowsOfBand(b, source_.height()), ring_[size_t(b) % ring_.size()]);
                std::lock_guard<std::mutex> lock(m_);
                made_ = b + 1;
                cv_.notify_all();
            }
        } catch (...) {
            std::lock_guard<std::mutex> lock(m_);
            error_ = std::current_exception();
            cv_.notify_all();
        }
    }

    BandedPicture& source_;
    const int bands_;
    std::vector<Image> ring_;
    std::mutex m_;
    std::condition_variable cv_;
    int made_ = 0, taken_ = -1;
    bool stop_ = false;
    std::exception_ptr error_;
    std::thread thread_;  // last: it starts once everything above exists
};

void saveFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string why;
    if (!writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &why))
        throw ImageIoError(path, why.empty() ? "cannot write the file" : why);
}

// The rows of a JPEG file as they are decoded; errors are the ones a whole read gives.
class JpegFileRows : public BandedPicture {
public:
    JpegFileRows(const std::string& path, std::string&& bytes) : path_(path), bytes_(std::move(bytes)) {
        try {
            reader_.emplace(reinterpret_cast<const uint8_t*>(bytes_.data()), bytes_.size());
        } catch (...) {
            rethrowAsRead();
        }
    }
    const JpegBandReader& reader() const { return *reader_; }
    int width() const override { return reader_->width(); }
    int height() const override { return reader_->height(); }
    void render(int firstRow, int count, Image& band) override {
        try {
            reader_->read(band, 0, count);
            // The end of the data is read with the last rows, as a whole read does.
            if (firstRow + count == height()) reader_->finish();
        } catch (...) {
            rethrowAsRead();
        }
    }

private:
    [[noreturn]] void rethrowAsRead() {
        try {
            throw;
        } catch (const CodecError& e) {
            throw ConvertError(true, ImageIoError(path_, e.what()));
        } catch (const std::bad_alloc&) {
            throw ConvertError(true, ImageIoError(path_, "not enough memory to read the picture"));
        }
    }

    std::string path_;
    std::string bytes_;
    std::optional<JpegBandReader> reader_;
};

// The file's rows as they are decoded when it is a JPEG that needs no turning; null otherwise.
std::unique_ptr<JpegFileRows> jpegRows(const std::string& path) {
    if (readFormatOf(lowerExtension(path)) != PictureFormat::Jpeg) return nullptr;
    std::string bytes;
    try {
        readPictureFile(path, bytes);
    } catch (const ImageIoError& e) {
        throw ConvertError(true, e);
    }
    const auto* d = reinterpret_cast<const uint8_t*>(bytes.data());
    if (bytes.size() < 3 || d[0] != 0xFF || d[1] != 0xD8 || d[2] != 0xFF) return nullptr;
    auto rows = std::make_unique<JpegFileRows>(path, std::move(bytes));
    if (!rows->reader().exif().empty() && meta::orientationOf(rows->reader().exif()) != 1) return nullptr;
    return rows;
}

}  // namespace

void writeImageInBands(const std::string& path, BandedPicture& source, const JpegParams& jpeg) {
    const int w = source.width(), h = source.height();
    if (writeFormatOf(lowerExtension(path)) != PictureFormat::Jpeg) {
        Image whole(w, h);
        if (h > 0) source.render(0, h, whole);
        writeImage(path, whole, jpeg);
        return;
    }
    const int bands = bandCount(h);
    std::vector<uint8_t> file;
    try {
        JpegBandWriter writer(w, h, codec::JpegWriteOptions{jpeg.quality, jpeg.smoothing, jpeg.optimal, nullptr, nullptr});
        if (threadCount() > 1 && bands > 1) {
            BandPipeline pipeline(source);
            for (int b = 0; b < bands; ++b) writer.write(pipeline.take(b), 0, rowsOfBand(b, h));
        } else {
            Image band(w, std::min(h, kBandRows));
            for (int b = 0; b < bands; ++b) {
                source.render(b * kBandRows, rowsOfBand(b, h), band);
                writer.write(band, 0, rowsOfBand(b, h));
            }
        }
        file = writer.finish();
    } catch (const CodecError& e) {
        throw ImageIoError(path, e.what());
    } catch (const std::bad_alloc&) {
        throw ImageIoError(path, "not enough memory to write the picture");
    }
    saveFile(path, file);
}

std::unique_ptr<BandedPicture> readPictureInBands(const std::string& path, Image& whole) {
    if (std::unique_ptr<JpegFileRows> rows = jpegRows(path)) return rows;
    try {
        whole = readImage(path);
    } catch (const ImageIoError& e) {
        throw ConvertError(true, e);
    }
    return nullptr;
}

void convertPicture(const std::string& in, const std::string& out, const JpegParams& jpeg) {
    if (writeFormatOf(lowerExtension(out)) == PictureFormat::Jpeg) {
        if (std::unique_ptr<JpegFileRows> rows = jpegRows(in)) {
            try {
                writeImageInBands(out, *rows, jpeg);
            } catch (const ConvertError&) {
                throw;
            } catch (const ImageIoError& e) {
                throw ConvertError(false, e);
            }
            return;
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
