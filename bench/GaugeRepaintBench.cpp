// Repainting a gauge window 1,000 times with new values, against drawing
// its cached bitmap and a line with plain QPainter as often, in the same
// run. The gauge is the 300-degree dial over its shipped bitmap; each value
// goes through the window's value path (stored, painted at once, the page
// told), as the page feeds it.
// Counters:
//   gauge_ms   1,000 values through the window;
//   plain_ms   1,000 paints of the bitmap and a needle line with QPainter;
//   ratio      gauge_ms / plain_ms (the cost of the gauge window).

#include "graphics/drawing/CBMDispFuelGagWnd.h"

#include "graphics/drawing/CDrawingComp.h"
#include "settings/CFontStruct.h"

#include "bench/BenchApplication.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <chrono>
#include <cmath>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRepaints = 1000;

void BM_GaugeRepaint(benchmark::State& state)
{
    BenchApplication();
    const CString bitmap = QUORIX_SOURCE_DIR "/resources/System/new_full_dial.bmp";
    CWnd page;
    page.Create(nullptr, "Page", WS_VISIBLE, CRect(0, 0, 520, 380), nullptr, 0);
    CDrawingComp owner(15, LOGPEN{PS_SOLID, {1, 0}, RGB(0, 0, 0)}, 0, 0, 1000, 1000);
    CFontStruct font;
    font.Set("Arial", 60, RGB(0, 0, 0), 0, 0, 0, 0);
    CBMDispFuelGagWnd gauge;
    gauge.SetBitmapPath(bitmap);
    if (!gauge.CreateGauge(font, "0", CRect(10, 10, 490, 350), &page, &owner, 100.0, 0.0, 1) || !gauge.HasImage()) {
        state.SkipWithError("the gauge or its bitmap could not be made");
        return;
    }
    QCoreApplication::processEvents();

    // The plain side: the same picture, prepared once, and a needle line.
    QImage picture(bitmap.GetString());
    picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage surface(480, 340, QImage::Format_RGB32);

    double gaugeSeconds = 0;
    double plainSeconds = 0;
    char text[32];
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < kRepaints; ++i) {
            std::snprintf(text, sizeof text, "%.2f", (i % 101) * 1.0);
            gauge.SetValueText(0, text);
        }
        const auto middle = Clock::now();
        for (int i = 0; i < kRepaints; ++i) {
            QPainter painter(&surface);
            painter.drawImage(0, 0, picture);
            const double radians = (240.0 - 3.0 * (i % 101)) * 3.1415926 / 180.0;
            painter.drawLine(120, 124, static_cast<int>(120 + 90 * std::cos(radians)),
                             static_cast<int>(124 - 90 * std::sin(radians)));
        }
        const auto end = Clock::now();
        QCoreApplication::processEvents(); // the value notices posted to the page
        const double gaugeTime = std::chrono::duration<double>(middle - start).count();
        gaugeSeconds += gaugeTime;
        plainSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(gaugeTime);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["gauge_ms"] = gaugeSeconds / n * 1000.0;
    state.counters["plain_ms"] = plainSeconds / n * 1000.0;
    state.counters["ratio"] = plainSeconds > 0 ? gaugeSeconds / plainSeconds : 0.0;
    gauge.DestroyWindow();
    page.DestroyWindow();
}

} // namespace

BENCHMARK(BM_GaugeRepaint)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
