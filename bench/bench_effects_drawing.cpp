// The full-size runs of the overlay-picture and drawing effects on a 24-megapixel photo
// (6000 x 4000), plus a JPEG decode + encode of the same picture as the yardstick the effects
// are measured against in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/image.h"
#include "core/base/paths.h"
#include "core/document/picture_io.h"
#include "core/effects/drawing_effects.h"
#include "core/effects/overlay_effects.h"
#include "bench_support.h"

namespace {

using namespace vx;
using namespace vx::effects;

constexpr int kW = 6000, kH = 4000;

// A smooth photo-like picture (gradients with some texture): noise would make the edge effects
// and the JPEG yardstick unrepresentative.
Image photo(int w, int h) {
    Image img(w, h);
    const Image grain = vx::bench::noiseImage(64, 64, 99);
    for (int y = 0; y < h; ++y) {
        uint8_t* p = img.row(y);
        const uint8_t* g = grain.row(y % 64);
        for (int x = 0; x < w; ++x, p += 3) {
            const int t = g[(x % 64) * 3] >> 4;
            p[0] = uint8_t((x * 255 / w + t) & 255);
            p[1] = uint8_t((y * 255 / h + t) & 255);
            p[2] = uint8_t(((x + y) * 127 / (w + h) + 64 + t) & 255);
        }
    }
    return img;
}

const Image& src() {
    static const Image img = photo(kW, kH);
    return img;
}

// The full-size data pictures are photo-sized JPEGs; a 3000 x 2000 one makes the fit a real resample.
const Image& dataPicture() {
    static const Image img = vx::bench::noiseImage(3000, 2000, 7);
    return img;
}

template <class Fn>
void run(benchmark::State& st, Fn fn) {
    for (auto _ : st) {
        Image img = src();
        fn(img);
        benchmark::DoNotOptimize(img.data());
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(src().byteSize()));
}

#define VX_BENCH(name, body)                                               \
    static void BM_##name(benchmark::State& st) { run(st, [](Image& img) { body; }); } \
    BENCHMARK(BM_##name)->Unit(benchmark::kMillisecond)->UseRealTime()

// ---- yardstick ----
static void BM_JpegDecodeEncode(benchmark::State& st) {
    const std::vector<uint8_t> jpeg = document::encodeImage("jpg", src());
    for (auto _ : st) {
        Image img = document::readImageFromMemory("photo.jpg", jpeg.data(), jpeg.size());
        std::vector<uint8_t> out = document::encodeImage("jpg", img);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_JpegDecodeEncode)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- overlay-picture effects (given the data picture: the file read is the yardstick's decode) ----
VX_BENCH(GradientTint, GradientTint(img, dataPicture()));
VX_BENCH(ColorLightTint, ColorLightTint(img, dataPicture(), 40));
VX_BENCH(NaturalTint, NaturalTint(img, dataPicture(), 80));
VX_BENCH(NightLight, NightLight(img, dataPicture(), 60, 80));
VX_BENCH(SpotLight, SpotLight(img, dataPicture(), 40, 110));
VX_BENCH(TextureTint, TextureTint(img, dataPicture(), 6, 25, 80));
VX_BENCH(LightOverlayAdd, LightOverlay(img, dataPicture(), 0, 30));
VX_BENCH(LightOverlayScreen, LightOverlay(img, dataPicture(), 3, 30));
VX_BENCH(AtmosScreen, AtmosScreen(img, dataPicture(), false, 20));
VX_BENCH(AncientPhoto3, AncientPhoto(img, dataPicture(), 3, false));

// ---- drawing and graphic-art effects ----
VX_BENCH(ColorStep, ColorStep(img, 70));
VX_BENCH(FishEye, FishEye(img, 6));
VX_BENCH(Twist, Twist(img, 4));
VX_BENCH(BrightnessPreset, BrightnessPreset(img, 8));
VX_BENCH(MirrorFlip0, MirrorFlip(img, 0));
VX_BENCH(MirrorFlip5, MirrorFlip(img, 5));
VX_BENCH(SoftLens, SoftBlur(img, 2, 0));
VX_BENCH(SoftBlurGaussian, SoftBlur(img, 2, 1));
VX_BENCH(GrainNoise, GrainNoise(img, 45, 2));
VX_BENCH(NightTint, NightTint(img, 9));
VX_BENCH(LithographBW, Lithograph(img, 1));
VX_BENCH(LithographTwoTone, Lithograph(img, 5));
VX_BENCH(PencilDrawing, (void)PencilDrawing(img, PencilSettings{}));
static PencilSettings twelveColours() {
    PencilSettings s;
    s.style = 2;
    return s;
}
VX_BENCH(PencilDrawing12Colours, (void)PencilDrawing(img, twelveColours()));
VX_BENCH(BookIllustration, BookIllustration(img, ComicsSettings{}));
VX_BENCH(GlowingEdges, GlowingEdges(img, GlowSettings{}));

static void BM_WoodBurning(benchmark::State& st) {
    const std::string home = (std::filesystem::temp_directory_path() / "vexlane-bench-wood").string();
    std::filesystem::create_directories(home + "/Data/Full/Wood");
    document::writeImage(home + "/Data/Full/Wood/3.jpg", vx::bench::noiseImage(3000, 2000, 5));
    setProgramDir(home);
    run(st, [](Image& img) { (void)WoodBurning(img, WoodSettings{}); });
    setProgramDir("");
}
BENCHMARK(BM_WoodBurning)->Unit(benchmark::kMillisecond)->UseRealTime();

// The lens and the swirl at one thread and at every core (argument 0).
static void BM_FishEyeThreads(benchmark::State& st) {
    const vx::bench::ThreadsForBenchmark threads(int(st.range(0)));
    run(st, [](Image& img) { FishEye(img, 6); });
}
BENCHMARK(BM_FishEyeThreads)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
static void BM_TwistThreads(benchmark::State& st) {
    const vx::bench::ThreadsForBenchmark threads(int(st.range(0)));
    run(st, [](Image& img) { Twist(img, 4); });
}
BENCHMARK(BM_TwistThreads)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
