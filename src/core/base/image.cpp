/*
 * Allocates, fills, compares and copies pictures held as a pixel plane plus an optional alpha
 * plane, both plain byte buffers. Width, height and format decide the row layout, so reset stores
 * all three before stride() sizes the pixel plane. An alpha plane counts as present when its
 * buffer is non-empty, so a 0 x 0 picture has none even after ensureAlpha.
 */
#include "image.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "parallel.h"

namespace vx {

ByteBuffer::ByteBuffer(const ByteBuffer& o) : ByteBuffer(o.size_) {
    if (size_) std::memcpy(data_.get(), o.data_.get(), size_);
}

ByteBuffer& ByteBuffer::operator=(const ByteBuffer& o) {
    if (this == &o) return *this;
    // Equal sizes reuse the block already held. Otherwise the new block is allocated before size_
    // changes, so a failed allocation leaves the old contents intact.
    if (size_ != o.size_) {
        data_ = o.size_ ? std::make_unique_for_overwrite<uint8_t[]>(o.size_) : nullptr;
        size_ = o.size_;
    }
    if (size_) std::memcpy(data_.get(), o.data_.get(), size_);
    return *this;
}

Image::Image(int width, int height, PixelFormat fmt) { reset(width, height, fmt); }

Image::Image(int width, int height, ByteBuffer&& pixels) {
    if (width < 0 || height < 0) throw std::invalid_argument("negative image size");
    // The size_t casts keep the product out of int range trouble: 30000 x 30000 needs
    // 2,700,000,000 bytes. A larger buffer is accepted too, so byteSize() may exceed stride()
    // times the height.
    if (pixels.size() < size_t(width) * 3 * size_t(height)) throw std::invalid_argument("pixel buffer too small");
    w_ = width;
    h_ = height;
    pix_ = std::move(pixels);
}

void Image::reset(int width, int height, PixelFormat fmt) {
    if (width < 0 || height < 0) throw std::invalid_argument("negative image size");
    w_ = width;
    h_ = height;
    fmt_ = fmt;
    pix_ = ByteBuffer(stride() * size_t(h_));
    alpha_ = ByteBuffer();
}

Image Image::filled(int width, int height, Bgr c) {
    Image img(width, height);
    img.fill(c);
    return img;
}

void Image::fill(Bgr c) {
    if (!is24Bit()) {
        // One byte per pixel lets a single memset cover the plane; a grey of 127 gives black, 128
        // gives white.
        std::memset(pix_.data(), greyOf(c) >= 128 ? 1 : 0, pix_.size());
        return;
    }
    if (empty()) return;
    uint8_t* r0 = row(0);
    for (int x = 0; x < w_; ++x) {
        r0[3 * x] = c.b;
        r0[3 * x + 1] = c.g;
        r0[3 * x + 2] = c.r;
    }
    for (int y = 1; y < h_; ++y) std::memcpy(row(y), r0, stride());
}

void Image::ensureAlpha(uint8_t value) {
    if (hasAlpha()) return;
    alpha_ = ByteBuffer(size_t(w_) * size_t(h_));
    if (alpha_.size()) std::memset(alpha_.data(), value, alpha_.size());
}

bool Image::isOpaque() const {
    if (!hasAlpha()) return true;
    const uint8_t* a = alpha_.data();
    return std::all_of(a, a + alpha_.size(), [](uint8_t v) { return v == 255; });
}

bool Image::sameAs(const Image& o) const {
    if (w_ != o.w_ || h_ != o.h_ || fmt_ != o.fmt_ || hasAlpha() != o.hasAlpha()) return false;
    if (pix_.size() && std::memcmp(pix_.data(), o.pix_.data(), pix_.size()) != 0) return false;
    if (alpha_.size() && std::memcmp(alpha_.data(), o.alpha_.data(), alpha_.size()) != 0) return false;
    return true;
}

void copyPicture(const Image& from, Image& to) {
    if (&from == &to) return;
    if (to.width() != from.width() || to.height() != from.height() || to.format() != from.format() ||
        to.byteSize() != from.byteSize())
        to.reset(from.width(), from.height(), from.format());
    if (!from.hasAlpha()) to.dropAlpha();
    else to.ensureAlpha();
    const size_t n = from.stride(), a = from.hasAlpha() ? size_t(from.width()) : 0;
    // Both planes of the target are in place by now, so the rows running side by side only write
    // into their own slices and never allocate.
    forEachRow(from.height(), [&](int y) {
        std::memcpy(to.row(y), from.row(y), n);
        if (a) std::memcpy(to.alphaRow(y), from.alphaRow(y), a);
    }, rowsForWork(double(from.width()) * double(from.height())));
}

}  // namespace vx
