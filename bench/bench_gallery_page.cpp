// The effects page's background rebuild on a 24-megapixel photo (6000 x 4000): what the GUI thread
// spends to start it (the commit to the base copy and the 200-pixel reduction the job starts from),
// and the time from that start to the first and to the last cell handed over by the ThumbnailJob,
// the path the page takes. The serial rebuild of the same category, during which a window would not paint,
// is timed beside it. The data pictures are the generated library beside the executable
// (build/bin/Data, written by tools/datagen).
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>

#include "core/base/image.h"
#include "core/base/paths.h"
#include "core/document/document.h"
#include "core/gallery/gallery.h"
#include "core/gallery/thumbnail_job.h"
#include "bench_support.h"

namespace {

using namespace vx;
using Clock = std::chrono::steady_clock;

constexpr int kW = 6000, kH = 4000;

const Image& photo() {
    static const Image img = vx::bench::noiseImage(kW, kH, 4321);
    return img;
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The executable's folder and its generated data library; false (and the benchmark skipped) without it.
bool useGeneratedLibrary(benchmark::State& st) {
    setProgramDir("");
    if (std::filesystem::is_directory(programPath("Data/Small/Night"))) return true;
    st.SkipWithError("no data library beside the executable (configure with VX_BUILD_DATA=ON)");
    return false;
}

// Args: category, mode.
void BM_PageRebuild(benchmark::State& st) {
    if (!useGeneratedLibrary(st)) return;
    document::Document doc;
    doc.setWorkingImage(photo());
    gallery::Gallery g;
    g.category = int(st.range(0));
    g.mode[size_t(g.category)] = int(st.range(1));
    double guiMs = 0, firstMs = 0, lastMs = 0;
    int failed = 0;
    for (auto _ : st) {
        const Clock::time_point start = Clock::now();
        const std::optional<gallery::CellPlan> plan = g.beginRebuildCurrent(doc);
        gallery::ThumbnailJob::Reduced reduced{gallery::thumbnailSource(doc.workingImage())};
        const Clock::time_point started = Clock::now();

        std::mutex m;
        std::condition_variable cv;
        bool over = false;
        int cells = 0;
        Clock::time_point first, last;
        gallery::ThumbnailJob job(
            std::move(reduced), *plan,
            [&](gallery::ReadyCell c) {
                const Clock::time_point now = Clock::now();
                std::lock_guard lock(m);
                if (cells++ == 0) first = now;
                last = now;
                failed += !c.message.empty();
            },
            [&](bool) {
                std::lock_guard lock(m);
                over = true;
                cv.notify_all();
            });
        {
            std::unique_lock lock(m);
            cv.wait(lock, [&] { return over; });
        }
        job.wait();
        guiMs += ms(started - start);
        firstMs += ms(first - start);
        lastMs += ms(last - start);
        benchmark::DoNotOptimize(cells);
    }
    st.counters["gui_ms"] = benchmark::Counter(guiMs, benchmark::Counter::kAvgIterations);
    st.counters["first_ms"] = benchmark::Counter(firstMs, benchmark::Counter::kAvgIterations);
    st.counters["last_ms"] = benchmark::Counter(lastMs, benchmark::Counter::kAvgIterations);
    if (failed) st.SkipWithError("a thumbnail run could not read its data picture");
    st.SetLabel(gallery::findMode(g.category, g.mode[size_t(g.category)])->caption);
    setProgramDir("");
}

// The same rebuild in one go on the calling thread, for comparison: the whole of it is GUI time.
void BM_SerialRebuild(benchmark::State& st) {
    if (!useGeneratedLibrary(st)) return;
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
}

// Args: category, mode.
void galleryModes(benchmark::internal::Benchmark* b) {
    b->Args({0, 0});  // "Odstín", 14 slots
    b->Args({0, 2});  // "Prolínání", 14 gradient pictures
    b->Args({1, 0});  // "Noční osvětlení", 18 slots
    b->Args({2, 2});  // "Vlna", 16 slots
    b->Args({3, 0});  // "Jas", 12 slots
    b->Args({4, 2});  // "Kombinace", 12 slots
    b->Args({5, 1});  // "Kamenotisk", 12 slots
    b->Args({5, 2});  // "Efekty textur", 12 texture pictures
    b->Args({6, 3});  // "Efekt noci", 12 slots
}

BENCHMARK(BM_PageRebuild)->Apply(galleryModes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SerialRebuild)->Apply(galleryModes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
