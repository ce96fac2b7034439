// Every colour operation at the thumbnail, editor-preview and 24-megapixel sizes, with the
// registry's default arguments, beside a plain copy of the same bytes (the floor a table-driven
// operation is measured against). Each iteration copies the source first, in both cases.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "core/base/image.h"
#include "core/imageops/colour.h"
#include "core/imageops/registry.h"
#include "bench_support.h"

namespace {

using vx::Image;
using namespace vx::imageops;

const Image& source(int w) {
    static Image small = vx::bench::noiseImage(200, 150, 1234), preview = vx::bench::noiseImage(220, 165, 1234), photo;
    if (w == 200) return small;
    if (w == 220) return preview;
    if (photo.empty()) photo = vx::bench::noiseImage(6000, 4000, 1234);
    return photo;
}

void copyBaseline(benchmark::State& st) {
    const Image& src = source(int(st.range(0)));
    Image dst(src.width(), src.height());
    for (auto _ : st) {
        std::memcpy(dst.data(), src.data(), src.byteSize());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(src.byteSize()));
}

void runOp(benchmark::State& st, const OpInfo* op) {
    const Image& src = source(int(st.range(0)));
    std::vector<ArgValue> args;
    for (const ArgSpec& a : op->args) args.push_back(defaultArg(a));
    Image img(src.width(), src.height());
    for (auto _ : st) {
        // The same copy as the baseline, so the difference is the operation's own time. The
        // black-and-white conversions hand back a new 1-bit picture: make room again.
        if (!img.is24Bit()) img = Image(src.width(), src.height());
        std::memcpy(img.data(), src.data(), src.byteSize());
        op->fn(img, args, OpContext{});
        benchmark::DoNotOptimize(img.data());
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(src.byteSize()));
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Args({200, 150})->Args({220, 165})->Args({6000, 4000})->UseRealTime()->Unit(benchmark::kMicrosecond);
}

// The 24-megapixel equalisation at one thread and at every core (last argument 0), copy included
// as in runOp.
void equalizeThreads(benchmark::State& st) {
    const vx::bench::ThreadsForBenchmark threads(int(st.range(2)));
    const Image& src = source(int(st.range(0)));
    Image img(src.width(), src.height());
    for (auto _ : st) {
        std::memcpy(img.data(), src.data(), src.byteSize());
        HistAutoEqualize(img);
        benchmark::DoNotOptimize(img.data());
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(src.byteSize()));
}

[[maybe_unused]] const bool registered = [] {
    sizes(benchmark::RegisterBenchmark("BM_CopyBaseline", copyBaseline));
    for (const OpInfo& op : colourOps())
        sizes(benchmark::RegisterBenchmark((std::string("BM_") + op.name).c_str(), runOp, &op));
    benchmark::RegisterBenchmark("BM_HistAutoEqualizeThreads", equalizeThreads)
        ->ArgsProduct({{6000}, {4000}, {1, 0}})
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
