#pragma once
// The raster every subsystem works on: rows top to bottom, 3 bytes per pixel B,G,R, an optional
// 8-bit alpha plane (255 opaque), or the 1-bit black-and-white form.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "rgb.h"

namespace vx {

enum class PixelFormat : uint8_t {
    Bgr24,  ///< 3 bytes per pixel, B,G,R
    Bw1,    ///< 1 bit per pixel, stored one byte per pixel: 0 black, 1 white
};

/// Uninitialised byte buffer with value semantics (copying a 24-megapixel picture should not
/// first zero 72 MB).
class ByteBuffer {
public:
    ByteBuffer() = default;
    explicit ByteBuffer(size_t n) : data_(n ? std::make_unique_for_overwrite<uint8_t[]>(n) : nullptr), size_(n) {}
    /// n bytes, with `spare` more behind them that a producer may use as scratch before the
    /// buffer holds its final n (a decoder expanding in place); copies take the n only.
    ByteBuffer(size_t n, size_t spare)
        : data_(n + spare ? std::make_unique_for_overwrite<uint8_t[]>(n + spare) : nullptr), size_(n) {}
    ByteBuffer(const ByteBuffer& o);
    ByteBuffer& operator=(const ByteBuffer& o);
    ByteBuffer(ByteBuffer&& o) noexcept : data_(std::move(o.data_)), size_(o.size_) { o.size_ = 0; }
    ByteBuffer& operator=(ByteBuffer&& o) noexcept {
        data_ = std::move(o.data_);
        size_ = o.size_;
        o.size_ = 0;
        return *this;
    }
    uint8_t* data() { return data_.get(); }
    const uint8_t* data() const { return data_.get(); }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

private:
    std::unique_ptr<uint8_t[]> data_;
    size_t size_ = 0;
};

class Image {
public:
    /// An empty image (0 x 0). Most callers make 1 x 1 or larger.
    Image() = default;
    /// W x H, 24-bit, contents uninitialised.
    Image(int width, int height, PixelFormat fmt = PixelFormat::Bgr24);
    static Image filled(int width, int height, Bgr c);
    /// W x H, 24-bit, taking `pixels` (at least 3 W H bytes) without a copy.
    Image(int width, int height, ByteBuffer&& pixels);

    int width() const { return w_; }
    int height() const { return h_; }
    bool empty() const { return w_ == 0 || h_ == 0; }
    PixelFormat format() const { return fmt_; }
    bool is24Bit() const { return fmt_ == PixelFormat::Bgr24; }
    bool isBW() const { return fmt_ == PixelFormat::Bw1; }

    /// Bytes per row of the pixel plane: 3 W for 24-bit, W for the 1-bit form (one byte per pixel).
    size_t stride() const { return fmt_ == PixelFormat::Bgr24 ? size_t(w_) * 3 : size_t(w_); }
    size_t byteSize() const { return pix_.size(); }
    uint8_t* data() { return pix_.data(); }
    const uint8_t* data() const { return pix_.data(); }
    uint8_t* row(int y) { return pix_.data() + size_t(y) * stride(); }
    const uint8_t* row(int y) const { return pix_.data() + size_t(y) * stride(); }

    /// 24-bit pixel access (tests and slow paths; hot loops use row()).
    Bgr at(int x, int y) const {
        const uint8_t* p = row(y) + size_t(x) * 3;
        return Bgr{p[0], p[1], p[2]};
    }
    void set(int x, int y, Bgr c) {
        uint8_t* p = row(y) + size_t(x) * 3;
        p[0] = c.b;
        p[1] = c.g;
        p[2] = c.r;
    }
    /// 1-bit access: 0 black, 1 white.
    uint8_t bit(int x, int y) const { return row(y)[x]; }
    void setBit(int x, int y, bool white) { row(y)[x] = white ? 1 : 0; }

    void fill(Bgr c);

    // Alpha plane.
    bool hasAlpha() const { return !alpha_.empty(); }
    /// Adds an alpha plane set to `value` (255 = opaque) if there is none.
    void ensureAlpha(uint8_t value = 255);
    void dropAlpha() { alpha_ = ByteBuffer(); }
    uint8_t* alphaRow(int y) { return alpha_.data() + size_t(y) * size_t(w_); }
    const uint8_t* alphaRow(int y) const { return alpha_.data() + size_t(y) * size_t(w_); }
    uint8_t alphaAt(int x, int y) const { return hasAlpha() ? alphaRow(y)[x] : 255; }
    /// True when there is no alpha plane or every alpha value is 255.
    bool isOpaque() const;

    /// Reallocate as W x H in the given format, dropping contents and alpha.
    void reset(int width, int height, PixelFormat fmt = PixelFormat::Bgr24);

    /// Same size, format, pixels and alpha.
    bool sameAs(const Image& o) const;

private:
    int w_ = 0, h_ = 0;
    PixelFormat fmt_ = PixelFormat::Bgr24;
    ByteBuffer pix_;
    ByteBuffer alpha_;
};

/// to := from, the rows copied on all cores into to's own storage when the sizes agree: copying
/// 24 megapixels on one core costs about as much as most operations on them.
void copyPicture(const Image& from, Image& to);

}  // namespace vx
