// Geometry operations at the thumbnail (200 x 150), editor-preview (220 x 165) and 24-megapixel
// (6000 x 4000) sizes, plus the 24-megapixel reduction to 1500 x 1000 with every filter.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/base/image.h"
#include "core/imageops/geometry.h"
#include "bench_support.h"

namespace {

using namespace vx;
using namespace vx::imageops;

// All three pictures are built on the first call, whichever width is asked for, so even a
// 200-pixel run pays once for the 24-megapixel noise. Any width other than 200 or 220 gets the
// large photo.
const Image& input(int w) {
    static Image small = vx::bench::noiseImage(200, 150, 1234), preview = vx::bench::noiseImage(220, 165, 1234), photo = vx::bench::noiseImage(6000, 4000, 1234);
    return w == 200 ? small : (w == 220 ? preview : photo);
}

const Bgr kBackground = rgb(128, 128, 128);

template <class Op>
void run(benchmark::State& st, Op op) {
    // Fetched before the timed loop, so building the noise is not measured.
    const Image& src = input(int(st.range(0)));  // range(1), the height, names the size in the output
    for (auto _ : st) {
        // The operations change their picture in place, so each iteration needs a fresh copy of
        // the shared input; the time of that copy is part of every result.
        Image img = src;
        op(img);
        benchmark::DoNotOptimize(img.data());
    }
    // Counts the source's bytes, even where the operation changes the picture's size.
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(src.byteSize()));
}

// Begins with -> and has no semicolon, because it continues a BENCHMARK(...) expression.
#define VX_SIZES ->Args({200, 150})->Args({220, 165})->Args({6000, 4000})->UseRealTime()->Unit(benchmark::kMillisecond)

// Three quarters of the width, proportional height, the linear filter of the previews.
void BM_Resample(benchmark::State& st) {
    run(st, [&](Image& img) { Resample(img, img.width() * 3 / 4, -1, kFilterLinear); });
}
BENCHMARK(BM_Resample) VX_SIZES;

void BM_Rotate30(benchmark::State& st) {
    run(st, [&](Image& img) { Rotate(img, 30, st.range(2) != 0, kBackground); });
}
// One ArgsProduct for each size keeps width and height paired; a single product over all of them
// would also run mixtures such as 200 x 4000.
BENCHMARK(BM_Rotate30)
    ->ArgsProduct({{200}, {150}, {0, 1}})
    ->ArgsProduct({{220}, {165}, {0, 1}})
    ->ArgsProduct({{6000}, {4000}, {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_Rotate90(benchmark::State& st) {
    run(st, [](Image& img) { Rotate(img, 90, false, kBackground); });
}
BENCHMARK(BM_Rotate90) VX_SIZES;

void BM_RotateAndCrop(benchmark::State& st) {
    run(st, [](Image& img) { RotateAndCrop(img, 30, true, kBackground); });
}
BENCHMARK(BM_RotateAndCrop) VX_SIZES;

void BM_ImageResize(benchmark::State& st) {
    run(st, [](Image& img) {
        ImageResize(img, img.width() + 40, img.height() + 40, kAlignCentre, kAlignCentre, 255, kBackground);
    });
}
BENCHMARK(BM_ImageResize) VX_SIZES;

void BM_FlipHorizontal(benchmark::State& st) {
    run(st, [](Image& img) { Flip(img, kFlipHorizontal); });
}
BENCHMARK(BM_FlipHorizontal) VX_SIZES;

void BM_FlipVertical(benchmark::State& st) {
    run(st, [](Image& img) { Flip(img, kFlipVertical); });
}
BENCHMARK(BM_FlipVertical) VX_SIZES;

void BM_CropSel(benchmark::State& st) {
    run(st, [](Image& img) {
        // Integer division: 200 x 150 gives a 100 x 75 selection at (50, 37).
        const int w = img.width(), h = img.height();
        CropSel(img, CropSelection{w / 4, h / 4, w / 2, h / 2, {}}, kBackground);
    });
}
BENCHMARK(BM_CropSel) VX_SIZES;

// a = Round(W / (b + 5)) for the setting b = 5.
void BM_Tile(benchmark::State& st) {
    // All three widths are multiples of 10, so the division is exact: 20, 22 and 600.
    run(st, [](Image& img) { Tile(img, img.width() / 10); });
}
BENCHMARK(BM_Tile) VX_SIZES;

void BM_ResampleTo1500(benchmark::State& st) {
    run(st, [&](Image& img) { Resample(img, 1500, 1000, int(st.range(2))); });
}
BENCHMARK(BM_ResampleTo1500)
    ->ArgsProduct({{6000}, {4000}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The 24-megapixel antialiased rotation at one thread and at every core (last argument 0).
void BM_Rotate30Threads(benchmark::State& st) {
    // Must stay a named local: its destructor restores the previous thread count, and a temporary
    // would do so before run starts.
    const vx::bench::ThreadsForBenchmark threads(int(st.range(2)));
    run(st, [&](Image& img) { Rotate(img, 30, true, kBackground); });
}
BENCHMARK(BM_Rotate30Threads)->ArgsProduct({{6000}, {4000}, {1, 0}})->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
