// Conf.ini with many keys: what the main window pays at start (parse, read the settings) and at
// closing (rebuild section "Base", text). A hand-edited or hostile file may hold tens of thousands
// of keys; every step must stay linear in the file's size.
#include <benchmark/benchmark.h>

#include <string>

#include "core/base/ini.h"
#include "core/document/settings.h"

namespace {

using namespace vx;

// "[Base]" with the program's own keys and n more ("Key0=value0", ...): 30,000 keys make ~360 KB.
std::string confText(int n) {
    std::string t = "[Base]\r\nWindow=Custom\r\nLeft=10\r\nTop=20\r\nWidth=900\r\nHeight=700\r\n";
    for (int i = 0; i < n; ++i) t += "Key" + std::to_string(i) + "=value" + std::to_string(i) + "\r\n";
    t += "[Other]\r\nA=1\r\n";
    return t;
}

void BM_IniParse(benchmark::State& st) {
    const std::string text = confText(int(st.range(0)));
    for (auto _ : st) {
        IniFile ini = IniFile::parse(text);
        benchmark::DoNotOptimize(ini);
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_IniParse)->Arg(1000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_IniWriteKeysAndText(benchmark::State& st) {
    const int n = int(st.range(0));
    for (auto _ : st) {
        IniFile ini;
        for (int i = 0; i < n; ++i) ini.writeString("Base", "Key" + std::to_string(i), "v");
        std::string text = ini.toText();
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_IniWriteKeysAndText)->Arg(1000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole round trip of a start and a close: parse, read the settings, rebuild "Base", text.
void BM_ConfStartAndClose(benchmark::State& st) {
    const std::string text = confText(int(st.range(0)));
    for (auto _ : st) {
        IniFile ini = IniFile::parse(text);
        document::Settings s = document::readSettings(ini);
        document::writeSettings(ini, s);
        std::string out = ini.toText();
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_ConfStartAndClose)->Arg(1000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
