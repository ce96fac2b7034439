// Filter and enhancement operations at the thumbnail (200 x 150), editor-preview (220 x 165) and
// 24-megapixel (6000 x 4000) sizes, from fixed-seed noise, with the arguments the editor, the
// enhancement dialog and the gallery pass.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/base/image.h"
#include "core/base/random.h"
#include "core/imageops/filters.h"
#include "bench_support.h"

namespace {

using namespace vx;
using namespace vx::imageops;

const Image& input(int w) {
    static Image small = vx::bench::noiseImage(200, 150, 1234), preview = vx::bench::noiseImage(220, 165, 1234), photo = vx::bench::noiseImage(6000, 4000, 1234);
    return w == 200 ? small : (w == 220 ? preview : photo);
}

template <class Op>
void run(benchmark::State& st, Op op) {
    const Image& src = input(int(st.range(0)));  // range(1), the height, names the size in the output
    seedRandom(42);
    for (auto _ : st) {
        Image img = src;
        op(img);
        benchmark::DoNotOptimize(img.data());
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(src.byteSize()));
}

#define VX_SIZES ->Args({200, 150})->Args({220, 165})->Args({6000, 4000})->UseRealTime()->Unit(benchmark::kMillisecond)

void BM_Blur1(benchmark::State& st) {
    run(st, [](Image& img) { Blur(img, 1); });
}
BENCHMARK(BM_Blur1) VX_SIZES;

void BM_Blur5(benchmark::State& st) {
    run(st, [](Image& img) { Blur(img, 5); });
}
BENCHMARK(BM_Blur5) VX_SIZES;

void BM_Blur50(benchmark::State& st) {
    run(st, [](Image& img) { Blur(img, 50); });
}
BENCHMARK(BM_Blur50) VX_SIZES;

void BM_Sharpen(benchmark::State& st) {
    run(st, [](Image& img) { Sharpen(img, 10, 4); });
}
BENCHMARK(BM_Sharpen) VX_SIZES;

void BM_ApplyFilterBlur(benchmark::State& st) {
    run(st, [](Image& img) { ApplyFilter(img, 1); });
}
BENCHMARK(BM_ApplyFilterBlur) VX_SIZES;

void BM_ApplyFilterLowPass2(benchmark::State& st) {
    run(st, [](Image& img) { ApplyFilter(img, 8); });
}
BENCHMARK(BM_ApplyFilterLowPass2) VX_SIZES;

void BM_Sobel(benchmark::State& st) {
    run(st, [](Image& img) { Sobel(img); });
}
BENCHMARK(BM_Sobel) VX_SIZES;

// The gallery's wave ("Vlna") thumbnail arguments for variant 3: round(W / 13), round(W / 7.2), phase 1.
void BM_Wave(benchmark::State& st) {
    run(st, [](Image& img) {
        const int w = img.width();
        Wave(img, int(w / 13.0 + 0.5), int(w / 7.2 + 0.5), 1, false);
    });
}
BENCHMARK(BM_Wave) VX_SIZES;

// The image menu's shadow: radius x, offsets b, canvas grown, black, 100 %.
void BM_AddSoftShadow(benchmark::State& st) {
    run(st, [](Image& img) { AddSoftShadow(img, 4, 3, 3, true, rgb(0, 0, 0), 100); });
}
BENCHMARK(BM_AddSoftShadow) VX_SIZES;

void BM_AddInnerShadow(benchmark::State& st) {
    run(st, [](Image& img) { AddInnerShadow(img, img.width() / 90.0, 0, 0, rgb(0, 0, 0)); });
}
BENCHMARK(BM_AddInnerShadow) VX_SIZES;

void BM_AddColorNoise(benchmark::State& st) {
    run(st, [](Image& img) { AddColorNoise(img, 40); });
}
BENCHMARK(BM_AddColorNoise) VX_SIZES;

void BM_AddMonoNoise(benchmark::State& st) {
    run(st, [](Image& img) { AddMonoNoise(img, 50, false); });
}
BENCHMARK(BM_AddMonoNoise) VX_SIZES;

void BM_WallisFilter(benchmark::State& st) {
    run(st, [](Image& img) { WallisFilter(img, 2, 2, false, 50, 10, 50, 50, 50); });
}
BENCHMARK(BM_WallisFilter) VX_SIZES;

void BM_AutoImageEnhance1(benchmark::State& st) {
    run(st, [](Image& img) { AutoImageEnhance1(img, 60, 20, 2, 25); });
}
BENCHMARK(BM_AutoImageEnhance1) VX_SIZES;

// The 24-megapixel blur at one thread and at every core (last argument 0).
void BM_Blur5Threads(benchmark::State& st) {
    const vx::bench::ThreadsForBenchmark threads(int(st.range(2)));
    run(st, [](Image& img) { Blur(img, 5); });
}
BENCHMARK(BM_Blur5Threads)->ArgsProduct({{6000}, {4000}, {1, 0}})->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
