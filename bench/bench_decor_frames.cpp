// The frame generator and the accent frames on a 24-megapixel photo (6000 x 4000), each against a
// JPEG decode + encode of the same picture measured in the same run.
//
// Measured with VEXLANE_THREADS=4 on a shared 15-core build machine: JPEG decode + encode 442 ms;
// frame kept 233 ms, free 220 ms, free with inner shadow 592 ms (1.3x); accents 157..512 ms, the
// slowest the feathered ones (the mask blur) and the blur band (1.2x).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/base/image.h"
#include "core/decor/accent_frame.h"
#include "core/decor/frame_generator.h"
#include "core/document/picture_io.h"
#include "bench_support.h"

namespace {

using namespace vx;

constexpr int kW = 6000, kH = 4000;

// Smooth gradients with some grain: pure noise would make the JPEG yardstick unrepresentative.
const Image& photo() {
    static const Image img = [] {
        Image p(kW, kH);
        const Image grain = vx::bench::noiseImage(64, 64, 99);
        for (int y = 0; y < kH; ++y) {
            uint8_t* q = p.row(y);
            const uint8_t* g = grain.row(y % 64);
            for (int x = 0; x < kW; ++x, q += 3) {
                const int t = g[(x % 64) * 3] >> 4;
                q[0] = uint8_t((x * 255 / kW + t) & 255);
                q[1] = uint8_t((y * 255 / kH + t) & 255);
                q[2] = uint8_t(((x + y) * 127 / (kW + kH) + 64 + t) & 255);
            }
        }
        return p;
    }();
    return img;
}

// The library's pieces are 50 x 50 mouldings.
const Image& piece() {
    static const Image img = vx::bench::noiseImage(50, 50, 5);
    return img;
}

void BM_DecorJpegDecodeEncode(benchmark::State& st) {
    const std::vector<uint8_t> jpeg = document::encodeImage("jpg", photo());
    for (auto _ : st) {
        Image img = document::readImageFromMemory("photo.jpg", jpeg.data(), jpeg.size());
        std::vector<uint8_t> out = document::encodeImage("jpg", img);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_DecorJpegDecodeEncode)->Unit(benchmark::kMillisecond)->UseRealTime();

// Args: keep proportions, inner shadow.
void BM_FrameGenerator(benchmark::State& st) {
    decor::FrameGeneratorSettings s;
    s.keepProportions = st.range(0) != 0;
    s.innerShadow = st.range(1) != 0;
    s.saturation = -40;
    s.hue = 30;
    for (auto _ : st) {
        Image out = decor::generateFrame(photo(), piece(), s);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_FrameGenerator)->Args({1, 0})->Args({0, 0})->Args({0, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

// Args: operation (AcKind), edge (0 sharp, 1 outline, 2 feathered).
void BM_AccentFrame(benchmark::State& st) {
    const decor::AccentSettings s{.kind = int(st.range(0)), .width = 25, .edge = decor::AccentEdge(st.range(1))};
    for (auto _ : st) {
        Image img = photo();
        decor::renderAccentFrame(img, s);
        benchmark::DoNotOptimize(img.data());
    }
}
BENCHMARK(BM_AccentFrame)
    ->Args({0, 1})->Args({3, 0})->Args({4, 0})->Args({8, 0})->Args({10, 2})->Args({1, 2})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
