// A gallery rebuild from a 24-megapixel working image (6000 x 4000): the 200-pixel reduction,
// the N copies and the N thumbnail runs, per mode. The reduction alone is timed too, since it
// is the part that grows with the photo. "Noční osvětlení" (18 slots, the largest grid) reads
// Data/Small/Night pictures, written once into a scratch program folder.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/base/image.h"
#include "core/base/paths.h"
#include "core/document/document.h"
#include "core/document/picture_io.h"
#include "core/gallery/gallery.h"
#include "bench_support.h"

namespace {

using namespace vx;

constexpr int kW = 6000, kH = 4000;

const Image& photo() {
    static const Image img = vx::bench::noiseImage(kW, kH, 1234);
    return img;
}

// A program folder holding the small night pictures the lighting thumbnails read.
const std::string& nightProgramDir() {
    static const std::string dir = [] {
        const std::string d = (std::filesystem::temp_directory_path() / "vexlane-bench-gallery").string();
        std::filesystem::create_directories(d + "/Data/Small/Night");
        for (int n = 0; n < 18; ++n)
            document::writeImage(d + "/Data/Small/Night/" + std::to_string(n) + ".jpg", vx::bench::noiseImage(200, 133, 77 + n));
        return d;
    }();
    return dir;
}

void BM_ThumbnailSource(benchmark::State& st) {
    for (auto _ : st) {
        Image t = gallery::thumbnailSource(photo());
        benchmark::DoNotOptimize(t.data());
    }
    st.SetBytesProcessed(st.iterations() * int64_t(photo().byteSize()));
}
BENCHMARK(BM_ThumbnailSource)->Unit(benchmark::kMillisecond)->UseRealTime();

// Args: category, mode.
void BM_Rebuild(benchmark::State& st) {
    setProgramDir(nightProgramDir());
    document::Document doc;
    doc.setWorkingImage(photo());
    gallery::Gallery g;
    g.category = int(st.range(0));
    g.mode[size_t(g.category)] = int(st.range(1));
    for (auto _ : st) {
        g.rebuildCurrent(doc);
        benchmark::DoNotOptimize(g.grids[size_t(g.category)].cells.data());
    }
    st.SetLabel(gallery::findMode(g.category, g.mode[size_t(g.category)])->caption);
    setProgramDir("");
}
BENCHMARK(BM_Rebuild)
    ->Args({0, 0})   // "Odstín", 14 slots
    ->Args({1, 0})   // "Noční osvětlení", 18 slots
    ->Args({2, 2})   // "Vlna", 16 slots
    ->Args({3, 0})   // "Jas", 12 slots
    ->Args({4, 2})   // "Kombinace", 12 slots
    ->Args({5, 1})   // "Kamenotisk", 12 slots
    ->Args({6, 3})   // "Efekt noci", 12 slots
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
