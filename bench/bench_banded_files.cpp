// A 24-megapixel JPEG (6000 x 4000, quality 90) to a JPEG at quality 80, through a file each way:
// decoded whole then encoded, against decoded and encoded band by band (the decoding of a band
// beside the encoding of the one before when threads allow); and a rotation of 30 degrees written
// whole against written as its rows are made. Arg: the thread count.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/base/parallel.h"
#include "core/document/picture_convert.h"
#include "core/document/picture_io.h"
#include "core/imageops/geometry.h"

namespace {

using namespace vx;
using namespace vx::document;

const std::string& jpegPhotoPath() {
    static const std::string path = [] {
        Image p = readImage(std::string(VX_SOURCE_DIR) + "/docs/photos/coffee.jpg");
        imageops::Resample(p, 6000, 4000, imageops::kFilterLanczos3);
        const std::string f = (std::filesystem::temp_directory_path() / "vexlane-bench-banded-in.jpg").string();
        writeImage(f, p, JpegParams{90, 0, false});
        return f;
    }();
    return path;
}

std::string outPath() { return (std::filesystem::temp_directory_path() / "vexlane-bench-banded-out.jpg").string(); }

class ThreadsFromArg {
public:
    explicit ThreadsFromArg(const benchmark::State& st) : saved_(threadCount()) { setThreadCount(int(st.range(0))); }
    ~ThreadsFromArg() { setThreadCount(saved_); }

private:
    int saved_;
};

void BM_JpegToJpegWhole(benchmark::State& st) {
    const std::string in = jpegPhotoPath();
    ThreadsFromArg threads(st);
    for (auto _ : st) writeImage(outPath(), readImage(in), JpegParams{80, 0, false});
}
BENCHMARK(BM_JpegToJpegWhole)->Arg(1)->Arg(6)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_JpegToJpegInBands(benchmark::State& st) {
    const std::string in = jpegPhotoPath();
    ThreadsFromArg threads(st);
    for (auto _ : st) convertPicture(in, outPath(), JpegParams{80, 0, false});
}
BENCHMARK(BM_JpegToJpegInBands)->Arg(1)->Arg(6)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_RotateToJpegWhole(benchmark::State& st) {
    const std::string in = jpegPhotoPath();
    ThreadsFromArg threads(st);
    for (auto _ : st) {
        Image img = readImage(in);
        imageops::Rotate(img, 30, true, rgb(128, 128, 128));
        writeImage(outPath(), img, JpegParams{80, 0, false});
    }
}
BENCHMARK(BM_RotateToJpegWhole)->Arg(1)->Arg(6)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_RotateToJpegInBands(benchmark::State& st) {
    const std::string in = jpegPhotoPath();
    ThreadsFromArg threads(st);
    for (auto _ : st) {
        Image img = readImage(in);
        auto rows = imageops::rotateInBands(img, 30, true, rgb(128, 128, 128));
        writeImageInBands(outPath(), *rows, JpegParams{80, 0, false});
    }
}
BENCHMARK(BM_RotateToJpegInBands)->Arg(1)->Arg(6)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
