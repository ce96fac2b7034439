// Combination, multi-photo, mosaic and cubism at the thumbnail size and on a 24-megapixel photo,
// plus the region routines on their own. Each iteration starts from a copy of the source.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/base/image.h"
#include "core/effects/combination.h"
#include "core/effects/cubism.h"
#include "core/effects/mosaic.h"
#include "core/effects/multi_photo.h"
#include "bench_support.h"

namespace {

using vx::Image;
using namespace vx::effects;

// Returns the 200 x 150 picture for width 200 and the 6000 x 4000 one for any other width. The
// large one is made at the first call that needs it, so a run of thumbnail sizes alone doesn't pay
// for it. Callers share these pictures and must change only copies.
const Image& source(int w) {
    static Image small = vx::bench::noiseImage(200, 150, 1234), photo;
    if (w == 200) return small;
    if (photo.empty()) photo = vx::bench::noiseImage(6000, 4000, 1234);
    return photo;
}

// Only range(0), the width, picks the picture; range(1) just shows the height in the benchmark's
// name. The copy is made inside the timed loop, so each result includes it.
template <class Fn>
void run(benchmark::State& st, Fn fn) {
    const Image& src = source(int(st.range(0)));
    for (auto _ : st) {
        Image img = src;
        fn(img);
        benchmark::DoNotOptimize(img.data());
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(src.byteSize()));
}

// Starts with an arrow because it continues the BENCHMARK(...) expression before it. Real time is
// used because the default CPU time covers only the main thread.
#define SIZES ->Args({200, 150})->Args({6000, 4000})->Unit(benchmark::kMillisecond)->UseRealTime()

// The empty operation leaves just the copy that run() makes: subtract this time from the others to
// get an effect's own cost.
void BM_Copy(benchmark::State& st) {
    run(st, [](Image&) {});
}
BENCHMARK(BM_Copy) SIZES;

// The panel's defaults: 25 elements (60000 cells on 24 megapixels), contour 1, hexagons, smoothing.
void BM_MosaicDefault(benchmark::State& st) {
    run(st, [](Image& img) { applyMosaic(img, MosaicSettings{}); });
}
BENCHMARK(BM_MosaicDefault) SIZES;

void BM_MosaicSquaresNoContourNoSmoothing(benchmark::State& st) {
    run(st, [](Image& img) {
        Mosaic(img, mosaicCellCount(img.width(), img.height(), 25), 0, false, 0, MosaicShape::Square);
    });
}
BENCHMARK(BM_MosaicSquaresNoContourNoSmoothing) SIZES;

void BM_MosaicFineDiamonds(benchmark::State& st) {
    run(st, [](Image& img) {
        applyMosaic(img, {.elements = 50, .contour = 1, .cells = MosaicSettings::Cells::Diamond, .smoothing = true});
    });
}
BENCHMARK(BM_MosaicFineDiamonds) SIZES;

void BM_Cubism200(benchmark::State& st) {
    run(st, [](Image& img) { Cubism(img, 200, 0, true, uint64_t(7)); });
}
BENCHMARK(BM_Cubism200) SIZES;

void BM_Combination(benchmark::State& st) {
    // The third argument is the variant; run() never reads it, so it is captured here.
    const int k = int(st.range(2));
    run(st, [k](Image& img) { Combination(img, k, false); });
}
BENCHMARK(BM_Combination)
    ->Args({200, 150, 0})
    ->Args({200, 150, 3})
    ->Args({200, 150, 4})
    ->Args({6000, 4000, 0})
    ->Args({6000, 4000, 3})
    ->Args({6000, 4000, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_MultiPhoto(benchmark::State& st) {
    const int v = int(st.range(2));
    run(st, [v](Image& img) { MultiPhoto(img, v, kMultiPhotoFullSize); });
}
BENCHMARK(BM_MultiPhoto)
    ->Args({200, 150, 1})
    ->Args({200, 150, 5})
    ->Args({6000, 4000, 1})
    ->Args({6000, 4000, 5})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The region routines alone on the default hexagon lattice of a 24-megapixel picture.
struct Lattice {
    // Kept as drawn, so that BM_LabelRegions can start each iteration from an unlabelled lattice.
    BinaryMask mask;
    IndexMask labels;
    // Belongs to the labels of the same LabelRegions call; AverageRegions takes the two together.
    int regions = 0;
    PixelGrid source;
};
// Built once, at the first call. Callers fetch it before their timed loop, which keeps the drawing
// and labelling out of their results.
const Lattice& lattice() {
    static Lattice l = [] {
        Lattice r;
        const Image& img = source(6000);
        r.mask.reset(img.width(), img.height(), BinaryMask::kOpen);
        drawMosaicLattice(r.mask, mosaicCellCount(img.width(), img.height(), 25), 0, 1, MosaicShape::Hexagon);
        // Labelling works on a copy so that r.mask stays untouched.
        BinaryMask m = r.mask;
        r.regions = LabelRegions(m, r.labels);
        r.source.loadFromImage(img, 1);
        return r;
    }();
    return l;
}

void BM_DrawHexagonLattice(benchmark::State& st) {
    // Fetched before the loop so that making the noise isn't timed; the mask's allocation is.
    const Image& img = source(6000);
    for (auto _ : st) {
        BinaryMask m;
        m.reset(img.width(), img.height(), BinaryMask::kOpen);
        drawMosaicLattice(m, mosaicCellCount(img.width(), img.height(), 25), 0, 1, MosaicShape::Hexagon);
        benchmark::DoNotOptimize(m.row(0));
    }
}
BENCHMARK(BM_DrawHexagonLattice)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LabelRegions(benchmark::State& st) {
    const Lattice& l = lattice();
    for (auto _ : st) {
        // The mask copy and the new label storage count in the time.
        BinaryMask m = l.mask;
        IndexMask labels;
        benchmark::DoNotOptimize(LabelRegions(m, labels));
    }
}
BENCHMARK(BM_LabelRegions)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AverageRegionsScale2(benchmark::State& st) {
    const Lattice& l = lattice();
    for (auto _ : st) {
        PixelGrid dest;
        // A new destination for each iteration, so its allocation and fill are timed along with
        // the averaging.
        dest.allocate(l.source.width(), l.source.height(), 2, 255);
        AverageRegions(l.regions, l.labels, l.source, dest);
        benchmark::DoNotOptimize(dest.row(0));
    }
}
BENCHMARK(BM_AverageRegionsScale2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
