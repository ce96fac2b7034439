// The blend montage and the clip-art flatten at the thumbnail size and on a 24-megapixel photo:
// the montage picture (800 x 600, as the data library's) and the oval mask are resampled to the
// photo's size in every run, as the page's "ANO" does.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "core/decor/clip_art.h"
#include "core/document/document.h"
#include "core/montage/blend_montage.h"

namespace {

using namespace vx;

void BM_BlendMontage(benchmark::State& st) {
    const Image photo = vx::bench::noiseImage(int(st.range(0)), int(st.range(1)), 1234);
    const Image ground = vx::bench::noiseImage(800, 600, 99);
    const Image oval = vx::bench::noiseImage(800, 600, 7);
    montage::MontageSettings s;
    s.mode = int(st.range(2));
    for (auto _ : st) {
        Image out = montage::blendMontage(photo, ground, &oval, s);
        benchmark::DoNotOptimize(out.data());
    }
    st.SetItemsProcessed(st.iterations() * st.range(0) * st.range(1));
}
// Modes 0 (relief) and 2..3 (layers); 1 and 4..5 take the same paths.
BENCHMARK(BM_BlendMontage)
    ->Args({200, 150, 0})->Args({200, 150, 2})
    ->Args({6000, 4000, 0})->Args({6000, 4000, 2})->Args({6000, 4000, 3})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// Two clips of 400 x 400 with alpha, one dragged past the right edge (the picture grows).
void BM_ClipArtApply(benchmark::State& st) {
    const Image photo = vx::bench::noiseImage(int(st.range(0)), int(st.range(1)), 1234);
    Image clip = vx::bench::noiseImage(400, 400, 5);
    clip.ensureAlpha(200);
    for (auto _ : st) {
        st.PauseTiming();
        document::Document doc;
        doc.setWorkingImage(photo);
        decor::addClipLayer(doc, clip, photo.width() - 200, 10);
        decor::addClipLayer(doc, clip, 10, 10);
        st.ResumeTiming();
        decor::applyClipArt(doc);
        benchmark::DoNotOptimize(doc.workingImage().data());
    }
}
BENCHMARK(BM_ClipArtApply)->Args({6000, 4000})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
