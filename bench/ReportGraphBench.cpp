// A report graph of 10 series with 10,000 points each, drawn by CHtmlGraph
// and written as PNG, against libgd alone drawing the same polylines on an
// image of the same size and writing it the same way, in the same run.
// vs_plain is the graph's time over the plain time: 1.0 means no overhead.

#include "graphics/charts/CGraphData.h"
#include "graphics/charts/CHtmlGraph.h"
#include "tests/shell/ShellSettings.h"

#include <benchmark/benchmark.h>
#include <gd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSeries = 10;
constexpr int kPoints = 10000;
constexpr double kStart = 1700000000.0;
constexpr double kInterval = 60.0;

double Value(int i, int k)
{
    return 10.0 * i + 4.0 * std::sin(0.01 * k + i);
}

void FillGraph(CGraphData& data)
{
    data.m_dStartTime = kStart;
    data.m_dEndTime = kStart + kInterval * (kPoints - 1);
    data.m_crBackground = 0xFFFFFF;
    data.m_crGrid = 0xD0D0D0;
    for (int i = 0; i < kSeries; ++i) {
        for (int k = 0; k < kPoints; ++k) {
            data.m_times[i].push_back(kStart + kInterval * k);
            data.m_values[i].push_back(Value(i, k));
            data.m_flags[i].push_back(0);
        }
        data.m_pointCounts[i] = kPoints;
        data.m_minima[i] = 10.0 * i - 4.0;
        data.m_maxima[i] = 10.0 * i + 4.0;
        data.m_decimals[i] = 0;
        data.m_rounded[i] = 0;
        data.m_colors[i] = 0x000040u * static_cast<COLORREF>(i + 1);
    }
}

// The same lines with libgd alone: the graph's plot area and value ranges.
bool PlainPolylines(const std::string& path, double width, double height)
{
    gdImagePtr image = gdImageCreateTrueColor(static_cast<int>(width), static_cast<int>(height));
    gdImageFill(image, 8, 8, 0xFFFFFF);
    const double left = 70;
    const double right = 30;
    const double bottom = 55;
    const double top = 50;
    const double xScale = (width - left - right) / (kInterval * (kPoints - 1));
    const double yScale = (height - bottom - top) / 8.0;
    gdImageSetThickness(image, 1);
    for (int i = 0; i < kSeries; ++i) {
        const int color = 0x400000 * (i + 1) & 0xFFFFFF;
        auto x = [&](int k) { return static_cast<int>(kInterval * k * xScale + left); };
        auto y = [&](int k) { return static_cast<int>(height - bottom - (Value(i, k) - (10.0 * i - 4.0)) * yScale); };
        for (int k = 1; k < kPoints; ++k)
            gdImageLine(image, x(k - 1), y(k - 1), x(k), y(k), color);
    }
    int size = 0;
    void* buffer = gdImagePngPtr(image, &size);
    FILE* file = std::fopen(path.c_str(), "wb");
    const bool written = file != nullptr && std::fwrite(buffer, 1, static_cast<std::size_t>(size), file) ==
                                                static_cast<std::size_t>(size);
    if (file != nullptr)
        std::fclose(file);
    gdFree(buffer);
    gdImageDestroy(image);
    return written;
}

void BM_ReportGraphPng(benchmark::State& state)
{
    CShellTestSettings settings;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quorix-graph-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string graphPath = (folder / "graph").string();
    const std::string plainPath = (folder / "plain.png").string();

    CGraphData data(kSeries, kPoints);
    double graphSeconds = 0;
    double plainSeconds = 0;
    for (auto _ : state) {
        data.Reset();
        FillGraph(data);
        CHtmlGraph graph;
        auto start = Clock::now();
        graph.DrawGraph(CString(graphPath.c_str()), "Time", "Site", "Bench", &data, {}, {}, CHtmlGraph::FormatPng,
                        "%H:%M", "%m/%d/%y");
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        graphSeconds += seconds;
        state.SetIterationTime(seconds);

        start = Clock::now();
        if (!PlainPolylines(plainPath, graph.GetWidth(), graph.GetHeight()))
            state.SkipWithError("the plain image could not be written");
        plainSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    if (!std::filesystem::exists(graphPath + ".png"))
        state.SkipWithError("the graph was not written");
    state.counters["points"] = kSeries * kPoints;
    state.counters["plain_ms"] = 1000.0 * plainSeconds / static_cast<double>(state.iterations());
    state.counters["vs_plain"] = graphSeconds / plainSeconds;
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_ReportGraphPng)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
