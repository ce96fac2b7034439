// A gallery rebuild from a 24-megapixel working image (6000 x 4000): the commit to the base copy,
// the 200-pixel reduction, the N copies and the N thumbnail runs, per mode. The reduction alone is
// timed too, since it is the part that grows with the photo. Each runs with all the pool's threads
// and with one. "Noční osvětlení" (18 slots, the largest grid) reads Data/Small/Night pictures,
// written once into a scratch program folder.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/base/image.h"
#include "core/base/parallel.h"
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

// The pool's thread count for one benchmark: `threads` 0 keeps it (the cores, or VEXLANE_THREADS),
// 1 runs every row on the calling thread, as on a one-core machine.
class PoolThreads {
public:
    explicit PoolThreads(int64_t threads) : saved_(threadCount()) {
        if (threads > 0) setThreadCount(int(threads));
    }
    ~PoolThreads() { setThreadCount(saved_); }
    PoolThreads(const PoolThreads&) = delete;
    PoolThreads& operator=(const PoolThreads&) = delete;

private:
    int saved_;
};

// Args: threads (0 all, 1 one).
void BM_ThumbnailSource(benchmark::State& st) {
    const PoolThreads pool(st.range(0));
    for (auto _ : st) {
        Image t = gallery::thumbnailSource(photo());
        benchmark::DoNotOptimize(t.data());
    }
    st.SetBytesProcessed(st.iterations() * int64_t(photo().byteSize()));
}
BENCHMARK(BM_ThumbnailSource)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Args: category, mode, threads (0 all, 1 one).
void BM_Rebuild(benchmark::State& st) {
    setProgramDir(nightProgramDir());
    const PoolThreads pool(st.range(2));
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
void rebuildModes(benchmark::internal::Benchmark* b) {
    for (int threads : {0, 1}) {
        b->Args({0, 0, threads});  // "Odstín", 14 slots
        b->Args({1, 0, threads});  // "Noční osvětlení", 18 slots
        b->Args({2, 2, threads});  // "Vlna", 16 slots
        b->Args({3, 0, threads});  // "Jas", 12 slots
        b->Args({4, 2, threads});  // "Kombinace", 12 slots
        b->Args({5, 1, threads});  // "Kamenotisk", 12 slots
        b->Args({6, 3, threads});  // "Efekt noci", 12 slots
    }
}
BENCHMARK(BM_Rebuild)->Apply(rebuildModes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
