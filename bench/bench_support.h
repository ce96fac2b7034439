#pragma once
// Inputs shared by the benchmark suites.
#include <cstdint>

#include "core/base/image.h"
#include "core/base/parallel.h"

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

/// For the length of one benchmark run, `threads` workers (0: every core, the program's default);
/// the previous count comes back afterwards. Benchmarks pass it as their last argument.
class ThreadsForBenchmark {
public:
    explicit ThreadsForBenchmark(int threads) : saved_(threadCount()) {
        if (threads > 0) setThreadCount(threads);
    }
    ~ThreadsForBenchmark() { setThreadCount(saved_); }
    ThreadsForBenchmark(const ThreadsForBenchmark&) = delete;
    ThreadsForBenchmark& operator=(const ThreadsForBenchmark&) = delete;

private:
    int saved_;
};

}  // namespace vx::bench
