// Saving a 24-megapixel photo the way "Ukládání" does: vx::document::writeImage with the program's
// JPEG parameters (the quality question starts at 80) or as PNG, into a scratch file. The photo is
// docs/photos/coffee.jpg enlarged to 6000 x 4000, so the encoders see photo-like content; the noise
// run is the encoders' worst case.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench_support.h"
#include "core/document/picture_io.h"
#include "core/imageops/geometry.h"

namespace {

const vx::Image& photo24() {
    static const vx::Image img = [] {
        vx::Image p = vx::document::readImage(std::string(VX_SOURCE_DIR) + "/docs/photos/coffee.jpg");
        vx::imageops::Resample(p, 6000, 4000, vx::imageops::kFilterTriangle);
        return p;
    }();
    return img;
}

const vx::Image& noise24() {
    static const vx::Image img = vx::bench::noiseImage(6000, 4000, 1234);
    return img;
}

// What the worker's Progress costs at most: two relaxed stores a report.
struct CountingProgress : vx::Progress {
    int reports = 0;
    void rows(int, int) override { ++reports; }
};

void saveAs(benchmark::State& st, const vx::Image& img, const char* ext, bool reporting = false) {
    const std::string file =
        (std::filesystem::temp_directory_path() / (std::string("vexlane_bench_save.") + ext)).string();
    vx::document::JpegParams params;
    params.quality = 80;  // the quality dialog's start value
    CountingProgress progress;
    for (auto _ : st) vx::document::writeImage(file, img, params, nullptr, reporting ? &progress : nullptr);
    if (reporting) st.counters["reports"] = double(progress.reports) / double(st.iterations());
    st.counters["MB"] = double(std::filesystem::file_size(file)) / 1e6;
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(img.byteSize()));
    std::filesystem::remove(file);
}

void BM_SavePhoto24_Png(benchmark::State& st) { saveAs(st, photo24(), "png"); }
void BM_SavePhoto24_Jpeg(benchmark::State& st) { saveAs(st, photo24(), "jpg"); }
void BM_SavePhoto24_PngReporting(benchmark::State& st) { saveAs(st, photo24(), "png", true); }
void BM_SavePhoto24_JpegReporting(benchmark::State& st) { saveAs(st, photo24(), "jpg", true); }
void BM_SaveNoise24_Png(benchmark::State& st) { saveAs(st, noise24(), "png"); }
void BM_SaveNoise24_Jpeg(benchmark::State& st) { saveAs(st, noise24(), "jpg"); }

}  // namespace

BENCHMARK(BM_SavePhoto24_Png)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_SavePhoto24_Jpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SavePhoto24_PngReporting)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_SavePhoto24_JpegReporting)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SaveNoise24_Png)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_SaveNoise24_Jpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
