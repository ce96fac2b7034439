// The mask and border applies on a 24-megapixel photo (6000 x 4000), each the whole command on a
// document (from the base copy to the new working image and its undo copy), against a JPEG
// decode + encode of the same picture in the same run.
//
// Medians of 3 on the shared 15-core build machine (2026-12-21, load average about 14): JPEG
// decode + encode 395-441 ms; mask plain 179 ms, with shadow 462 ms, overall shadow 607 ms; border
// plain 213 ms, texture with outline 203 ms, shadow right 563 ms, glow 591 ms. The slowest is about
// 1.5 times the yardstick; the shadows' cost is the blur of the alpha plane (radius 83 to 125 here).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/decor/border.h"
#include "core/decor/mask_apply.h"
#include "core/document/document.h"
#include "core/document/picture_io.h"

namespace {

using namespace vx;

constexpr int kW = 6000, kH = 4000;

// A smooth photo-like picture: noise would make the JPEG yardstick unrepresentative.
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

std::string scratch(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / "vexlane_bench_decor";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// An oval mask the size the library's masks have (a soft white ellipse on black).
const std::string& maskFile() {
    static const std::string path = [] {
        Image m(800, 600);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                const double dx = (x - 400) / 380.0, dy = (y - 300) / 280.0;
                const double r = std::sqrt(dx * dx + dy * dy);
                const uint8_t v = uint8_t(r < 0.9 ? 255 : r > 1 ? 0 : (1 - r) * 2550);
                m.set(x, y, rgb(v, v, v));
            }
        const std::string p = scratch("oval.png");
        document::writeImage(p, m);
        return p;
    }();
    return path;
}

const std::string& textureFile() {
    static const std::string path = [] {
        const std::string p = scratch("texture.jpg");
        document::writeImage(p, vx::bench::noiseImage(256, 256, 5));
        return p;
    }();
    return path;
}

document::Document& doc() {
    static document::Document* d = [] {
        auto* dd = new document::Document;
        dd->setWorkingImage(src());
        dd->commitToBase();
        return dd;
    }();
    return *d;
}

static void BM_JpegDecodeEncode(benchmark::State& st) {
    const std::vector<uint8_t> jpeg = document::encodeImage("jpg", src());
    for (auto _ : st) {
        Image img = document::readImageFromMemory("photo.jpg", jpeg.data(), jpeg.size());
        std::vector<uint8_t> out = document::encodeImage("jpg", img);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_JpegDecodeEncode)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Mask(benchmark::State& st) {
    decor::MaskSettings s;
    s.effect = int(st.range(0));
    s.maskFile = maskFile();
    for (auto _ : st) {
        decor::applyMask(doc(), s);
        benchmark::DoNotOptimize(doc().workingImage().data());
    }
}
// 0 "Jednoduchá maska", 1 "Maska se stínem", 2 "Celkový stín"
BENCHMARK(BM_Mask)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Border(benchmark::State& st) {
    decor::BorderSettings s;
    s.effect = int(st.range(0));
    s.texture = st.range(1) != 0;
    s.outline = st.range(2) != 0;
    if (s.texture) s.textureFile = textureFile();
    for (auto _ : st) {
        decor::applyBorder(doc(), s);
        benchmark::DoNotOptimize(doc().workingImage().data());
    }
}
// {BorderProc, texture, outline}
BENCHMARK(BM_Border)
    ->Args({0, 0, 0})
    ->Args({0, 1, 1})
    ->Args({1, 0, 0})
    ->Args({2, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
