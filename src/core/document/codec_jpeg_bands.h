#pragma once
// JPEG read and written a band of rows at a time, so that a picture can flow from a file to a file
// without ever being whole in memory. The whole-picture reader and writer are these same classes
// given every row at once, so both ways give the same pixels and the same bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "codec_common.h"

namespace vx::document::codec {

/// Decodes rows from the top down, into the caller's pictures. Damaged data, refused sizes and
/// libjpeg's errors throw CodecError (WrongSignature when the bytes are not a JPEG at all).
class JpegBandReader {
public:
    /// Reads the headers and starts decoding. `data` must outlive the reader. With minWidth or
    /// minHeight above 0 the picture is reduced in the DCT domain, as readJpegScaled describes.
    JpegBandReader(const uint8_t* data, size_t size, int minWidth = 0, int minHeight = 0, Progress* progress = nullptr);
    ~JpegBandReader();
    JpegBandReader(const JpegBandReader&) = delete;
    JpegBandReader& operator=(const JpegBandReader&) = delete;

    int width() const;
    int height() const;
    /// 1 grey, 3 colour, 4 CMYK (which comes out as B,G,R as well).
    int storedComponents() const;
    /// The EXIF APP1 payload, empty when there is none.
    const std::vector<uint8_t>& exif() const;
    /// Decodes the next `count` rows into rows firstRow .. firstRow + count - 1 of `into`, a 24-bit
    /// picture width() wide. Rows come in order; asking past the last one throws.
    void read(Image& into, int firstRow, int count);
    int rowsRead() const;
    /// Reads to the end of the data, as a whole-picture read does (and fails where it would).
    void finish();

private:
    struct State;
    std::unique_ptr<State> s_;
};

/// Encodes rows given from the top down. A picture whose every pixel is grey is stored with one
/// component, like writeJpeg does: grey rows are held back (a byte each) until a coloured row shows
/// the picture is not grey or the last row shows it is.
class JpegBandWriter {
public:
    JpegBandWriter(int width, int height, const JpegWriteOptions& options);
    ~JpegBandWriter();
    JpegBandWriter(const JpegBandWriter&) = delete;
    JpegBandWriter& operator=(const JpegBandWriter&) = delete;

    /// The next `count` rows of the picture, taken from rows firstRow .. of `band` (24-bit).
    void write(const Image& band, int firstRow, int count);
    /// The file's bytes, once every row has been written.
    std::vector<uint8_t> finish();

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace vx::document::codec
