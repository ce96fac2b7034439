// Burning a caption into a 24-megapixel photo (6000 x 4000) with the default box and the start
// size round(W / 100) + 14 = 74 points: the outline, the shadow and the painted part of the photo.
// Needs Qt's font engine (offscreen platform, made here).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>

#include "core/decor/caption_layout.h"
#include "ui/decor/caption_burn.h"
#include "ui/decor/caption_object.h"
#include "bench_support.h"

namespace {

using namespace vx;

void fontEngine() {
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "vx_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

void BM_CaptionBurn(benchmark::State& st) {
    fontEngine();
    constexpr int kW = 6000, kH = 4000;
    const Image src = bench::noiseImage(kW, kH, 99);
    decor::CaptionSettings s;
    s.fontFamily = "DejaVu Sans";
    s.fontSize = decor::newCaptionFontSize(kW);
    s.shape = decor::CaptionShape(st.range(0));
    s.shadow = st.range(1) != 0;
    const decor::CaptionBox b = decor::newCaptionBox(kW, kH);
    for (auto _ : st) {
        Image img = src;
        // A fresh caption each time: the outline and the shadow are made, not taken from a cache.
        ui::CaptionObject c(ui::CaptionObject::Kind::SingleLine, QRectF(b.left, b.top, b.width(), b.height()), s);
        c.setText(QString::fromUtf8("Příliš žluťoučký kůň — Съешь же ещё этих булок"));
        ui::burnCaptions(img, {&c});
        benchmark::DoNotOptimize(img.data());
    }
}
BENCHMARK(BM_CaptionBurn)->ArgNames({"shape", "shadow"})->Args({0, 0})->Args({1, 0})->Args({0, 1})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace {
// The worst a user can make: a text block of 800-point letters over the whole photo, shadowed.
void BM_CaptionBurnFullBlock(benchmark::State& st) {
    using namespace vx;
    fontEngine();
    constexpr int kW = 6000, kH = 4000;
    const Image src = bench::noiseImage(kW, kH, 99);
    decor::CaptionSettings s;
    s.fontFamily = "DejaVu Sans";
    s.fontSize = 800;
    s.shadow = st.range(0) != 0;
    for (auto _ : st) {
        Image img = src;
        ui::CaptionObject c(ui::CaptionObject::Kind::TextBlock, QRectF(0, 0, kW, kH), s);
        c.setText(QString::fromUtf8("Příliš žluťoučký kůň úpěl ďábelské ódy. Съешь же ещё этих булок"));
        ui::burnCaptions(img, {&c});
        benchmark::DoNotOptimize(img.data());
    }
}
BENCHMARK(BM_CaptionBurnFullBlock)->ArgNames({"shadow"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

namespace {
// A change of a control on a big shadowed caption, seen at the 10 % a 24-megapixel photo is shown
// at: the view makes the caption's outline and shadow anew and paints them.
void BM_CaptionShadowInZoomedOutView(benchmark::State& st) {
    using namespace vx;
    fontEngine();
    decor::CaptionSettings s;
    s.fontFamily = "DejaVu Sans";
    s.fontSize = 800;
    s.shadow = true;
    QImage screen(600, 400, QImage::Format_RGB32);
    for (auto _ : st) {
        ui::CaptionObject c(ui::CaptionObject::Kind::SingleLine, QRectF(600, 2800, 4800, 400), s);
        c.setText(QString::fromUtf8("Příliš žluťoučký kůň"));
        QPainter p(&screen);
        p.scale(0.1, 0.1);
        c.paint(p, false);
        p.end();
        benchmark::DoNotOptimize(screen.constBits());
    }
}
BENCHMARK(BM_CaptionShadowInZoomedOutView)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
