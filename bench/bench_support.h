#pragma once
// Inputs shared by the benchmark suites.
#include <cstdint>

#include "core/base/image.h"

namespace vx::bench {

/// Fixed-seed noise (splitmix64), so every run and machine times the same bytes.
inline Image noiseImage(int w, int h, uint64_t seed) {
    Image img(w, h);
    uint64_t s = seed;
    for (int y = 0; y < h; ++y) {
        uint8_t* r = img.row(y);
        for (size_t i = 0; i < img.stride(); ++i) {
            uint64_t z = (s += 0x9E3779B97F4A7C15ull);
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            r[i] = static_cast<uint8_t>((z ^ (z >> 31)) >> 56);
        }
    }
    return img;
}

}  // namespace vx::bench
