#pragma once
// Helpers shared by the picture-file tests: bytes in and out, little hand-built headers.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/image.h"
#include "core/document/picture_io.h"

namespace vx::test {

using Bytes = std::vector<uint8_t>;

inline void le16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void le32(Bytes& b, uint32_t v) {
    le16(b, v & 0xFFFF);
    le16(b, v >> 16);
}
inline void be16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}
inline void be32(Bytes& b, uint32_t v) {
    be16(b, v >> 16);
    be16(b, v & 0xFFFF);
}
inline void append(Bytes& b, const std::string& s) {
    for (char c : s) b.push_back(uint8_t(c));  // a loop: GCC 12 warns falsely on insert here
}

inline Image decode(const std::string& name, const Bytes& b, document::PictureMeta* meta = nullptr) {
    return document::readImageFromMemory(name, b.data(), b.size(), meta);
}

/// Largest per-channel difference between two same-sized pictures.
inline int maxDiff(const Image& a, const Image& b) {
    int m = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width() * 3; ++x) m = std::max(m, std::abs(int(a.row(y)[x]) - int(b.row(y)[x])));
    return m;
}

}  // namespace vx::test
