// Picture files at 24 megapixels (6000 x 4000): PNG encoding for each filter and level (the
// "bytes" counter is the file size, to weigh size against time), PNG and JPEG decoding and
// encoding, and the reduced reads that thumbnails use. The input is the repository's coffee photo
// scaled up, so the files compress like a smooth photo, not like noise.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/image.h"
#include "core/document/codec_png_fast.h"
#include "core/document/picture_io.h"
#include "core/imageops/geometry.h"

namespace {

using namespace vx;
using namespace vx::document;

const Image& photo() {
    static const Image img = [] {
        Image p = readImage(std::string(VX_SOURCE_DIR) + "/docs/photos/coffee.jpg");
        imageops::Resample(p, 6000, 4000, imageops::kFilterLanczos3);
        return p;
    }();
    return img;
}

const std::vector<uint8_t>& photoFile(const std::string& ext) {
    static const std::vector<uint8_t> png = encodeImage("png", photo());
    static const std::vector<uint8_t> jpg = encodeImage("jpg", photo(), JpegParams{80, 0, false});
    return ext == "png" ? png : jpg;
}

// Arguments: filter (0 None, 1 Sub, 2 Up, 4 Paeth, 5 adaptive), deflater (0 zlib, 1 ISA-L), level.
void BM_PngEncodeSettings(benchmark::State& st) {
    codec::PngEncodeSettings s;
    s.filter = codec::PngFilter(st.range(0));
    s.deflater = codec::PngDeflater(st.range(1));
    s.level = int(st.range(2));
    size_t size = 0;
    for (auto _ : st) {
        std::vector<uint8_t> out = codec::writePngRgb(photo(), s);
        size = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    st.counters["MB"] = double(size) / 1e6;
}
void pngSettings(benchmark::internal::Benchmark* b) {
    for (int filter : {0, 1, 2, 4, 5}) {
        for (int level : {1, 2, 6}) b->Args({filter, 0, level});
        for (int level : {0, 1, 2, 3}) b->Args({filter, 1, level});
    }
}
BENCHMARK(BM_PngEncodeSettings)
    ->Apply(pngSettings)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_PngEncode(benchmark::State& st) {
    for (auto _ : st) benchmark::DoNotOptimize(encodeImage("png", photo()).data());
}
BENCHMARK(BM_PngEncode)->UseRealTime()->Unit(benchmark::kMillisecond);

// The whole save to a file, band by band as writeImage does it.
void BM_PngWriteFile(benchmark::State& st) {
    const std::string path = std::filesystem::temp_directory_path().string() + "/vx_bench_24mp_out.png";
    for (auto _ : st) writeImage(path, photo());
    std::filesystem::remove(path);
}
BENCHMARK(BM_PngWriteFile)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_PngDecode(benchmark::State& st) {
    const std::vector<uint8_t>& f = photoFile("png");
    for (auto _ : st) benchmark::DoNotOptimize(readImageFromMemory("a.png", f.data(), f.size()).data());
}
BENCHMARK(BM_PngDecode)->UseRealTime()->Unit(benchmark::kMillisecond);

// A file with the Paeth filter on every row, as ImageMagick writes photos: the unfilter, serial
// along each row, is then most of the read.
void BM_PngDecodePaeth(benchmark::State& st) {
    static const std::vector<uint8_t> f = [] {
        codec::PngEncodeSettings s;
        s.filter = codec::PngFilter::Paeth;
        return codec::writePngRgb(photo(), s);
    }();
    for (auto _ : st) benchmark::DoNotOptimize(readImageFromMemory("a.png", f.data(), f.size()).data());
}
BENCHMARK(BM_PngDecodePaeth)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_PngDecodeLibpng(benchmark::State& st) {
    const std::vector<uint8_t>& f = photoFile("png");
    for (auto _ : st) benchmark::DoNotOptimize(codec::readPngWithLibpng(f.data(), f.size()).data());
}
BENCHMARK(BM_PngDecodeLibpng)->UseRealTime()->Unit(benchmark::kMillisecond);

// Quality, optimised tables: the dialogs' default (80, plain) and the old command-line one (90, optimised).
void BM_JpegEncode(benchmark::State& st) {
    const JpegParams p{int(st.range(0)), 0, st.range(1) != 0};
    for (auto _ : st) benchmark::DoNotOptimize(encodeImage("jpg", photo(), p).data());
}
BENCHMARK(BM_JpegEncode)->Args({80, 0})->Args({90, 1})->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_JpegDecode(benchmark::State& st) {
    const std::vector<uint8_t>& f = photoFile("jpg");
    for (auto _ : st) benchmark::DoNotOptimize(readImageFromMemory("a.jpg", f.data(), f.size()).data());
}
BENCHMARK(BM_JpegDecode)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The thumbnail paths: the whole JPEG file read against the reduced read a preview or the command
// line's thumbnail run uses (argument: the least side asked for).
const std::string& jpegOnDisk() {
    static const std::string path = [] {
        const std::string p = std::filesystem::temp_directory_path().string() + "/vx_bench_24mp.jpg";
        vx::document::writeImage(p, photo(), vx::document::JpegParams{80, 0, false});
        return p;
    }();
    return path;
}

void BM_JpegReadWhole(benchmark::State& st) {
    for (auto _ : st) benchmark::DoNotOptimize(vx::document::readImage(jpegOnDisk()).data());
}
BENCHMARK(BM_JpegReadWhole)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_JpegReadScaled(benchmark::State& st) {
    const int side = int(st.range(0));
    for (auto _ : st) benchmark::DoNotOptimize(vx::document::readImageScaled(jpegOnDisk(), side, side).data());
}
BENCHMARK(BM_JpegReadScaled)->Arg(200)->Arg(400)->Arg(1000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
