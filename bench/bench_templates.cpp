// The template composition with a 24-megapixel photo: the preview (the photo copied into its
// layer, the mask's alpha) and the apply (the photo scaled down under a 900 x 1200 template).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_support.h"
#include "core/decor/template_composition.h"
#include "core/decor/template_library.h"
#include "core/document/picture_io.h"

namespace {

// A portrait template with its mask, written once into a scratch folder.
const std::string& templatePath() {
    static const std::string path = [] {
        const auto dir = std::filesystem::temp_directory_path() / "vx-bench-templates";
        std::filesystem::create_directories(dir);
        const std::string p = (dir / "Frame.jpg").string();
        vx::document::writeImage(p, vx::bench::noiseImage(900, 1200, 7));
        vx::document::writeImage(vx::decor::cardMaskPath(p) + ".png", vx::bench::noiseImage(900, 1200, 8));
        std::filesystem::rename(vx::decor::cardMaskPath(p) + ".png", vx::decor::cardMaskPath(p));
        return p;
    }();
    return path;
}

void BM_TemplatePreviewAndApply(benchmark::State& st) {
    const vx::Image photo = vx::bench::noiseImage(int(st.range(0)), int(st.range(1)), 1234);
    const std::string t = templatePath();
    for (auto _ : st) {
        vx::document::Document doc;
        doc.setWorkingImage(photo);
        doc.commitToBase();
        vx::decor::previewCardTemplate(doc, {t, false});
        vx::decor::applyTemplate(doc);
        benchmark::DoNotOptimize(doc.workingImage().data());
    }
}
BENCHMARK(BM_TemplatePreviewAndApply)->Args({200, 150})->Args({6000, 4000})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
