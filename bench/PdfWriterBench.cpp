// A PDF of 10 report items x 10,000 records: one graph per item (each trace
// thinned to 4000 points) and the data table of every record, drawn through
// CPDFObj, against libharu alone drawing the same lines, rectangles and
// text on pages of the same size, in the same run. vs_plain is the writer's
// time over the plain time: 1.0 means no overhead.

#include "graphics/charts/CGraphData.h"
#include "reports/model/CPDFReptProp.h"
#include "reports/output/CPDFObj.h"
#include "reports/output/PdfTracePoints.h"
#include "tests/shell/ShellSettings.h"

#include "bench/HaruBaseline.h"

#include <benchmark/benchmark.h>
#include <hpdf.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kItems = 10;
constexpr int kRecords = 10000;
constexpr double kStart = 1700000000.0;
constexpr double kInterval = 60.0;
constexpr float kRowHeight = 0.13f;
constexpr int kTableColumns = kItems + 1;

double Value(int i, int k)
{
    return 10.0 * i + 4.0 * std::sin(0.01 * k + i);
}

std::vector<CPdfTracePoint> ItemPoints(int i)
{
    std::vector<CPdfTracePoint> samples;
    samples.reserve(kRecords);
    for (int k = 0; k < kRecords; ++k)
        samples.push_back({kStart + kInterval * k, Value(i, k)});
    return PdfTracePoints(samples, kRecords);
}

void FillItem(CGraphData& data, const std::vector<CPdfTracePoint>& points, int i)
{
    data.Reset();
    data.m_nAxisCount = 1;
    data.m_dStartTime = kStart;
    data.m_dEndTime = kStart + kInterval * (kRecords - 1);
    data.m_crBackground = 0xFFFFFF;
    data.m_crGrid = 0xD0D0D0;
    for (const CPdfTracePoint& p : points) {
        data.m_times[0].push_back(p.time);
        data.m_values[0].push_back(p.value);
    }
    data.m_pointCounts[0] = static_cast<int>(points.size());
    data.m_minima[0] = 10.0 * i - 4.0;
    data.m_maxima[0] = 10.0 * i + 4.0;
    data.m_decimals[0] = 1;
    data.m_rounded[0] = 1;
    data.m_colors[0] = 0x000040u * static_cast<COLORREF>(i + 1);
    data.m_legends[0].Format("Item %d", i);
}

CString Cell(int i, int k)
{
    CString text;
    text.Format("%.2f", Value(i, k));
    return text;
}

bool WriteThroughWriter(const std::string& path, CPDFReptProp& prop,
                        const std::vector<std::vector<CPdfTracePoint>>& points)
{
    CPDFObj pdf;
    pdf.ApplyPageProp(prop);
    if (!pdf.Open(path.c_str()))
        return false;
    pdf.NewPage(prop);
    CGraphData data(1, kRecords);
    float y = 0;
    for (int i = 0; i < kItems; ++i) {
        if (y > pdf.GetContentHeight() - 3.0f) {
            pdf.NewPage(prop);
            y = 0;
        }
        FillItem(data, points[static_cast<std::size_t>(i)], i);
        y = pdf.DrawGraph(data, "Time", "Bench site", "Item", {}, {}, y);
    }
    const float cw = pdf.GetContentWidth();
    const float column = cw / kTableColumns;
    pdf.SetFont(CPDFObj::kHelvetica, 6, FALSE, FALSE);
    pdf.SetTextAlign(CPDFObj::kAnchorUpperLeft);
    y = pdf.GetContentHeight();
    for (int k = 0; k < kRecords; ++k) {
        if (y + kRowHeight > pdf.GetContentHeight()) {
            pdf.NewPage(prop);
            y = 0;
        }
        pdf.DrawColumnBox(0, y, cw, kRowHeight, column, kTableColumns);
        CString time;
        time.Format("%d", k);
        pdf.Text(time, 0.02f, y + 0.02f);
        for (int i = 0; i < kItems; ++i)
            pdf.Text(Cell(i, k), column * static_cast<float>(i + 1) + 0.02f, y + 0.02f);
        y += kRowHeight;
    }
    return pdf.Finish() == TRUE;
}

// The same drawing with libharu alone: the same trace lines, table boxes,
// separators and cell texts on Letter pages with the same margins.
bool WriteThroughHaru(const std::string& path, const std::vector<std::vector<CPdfTracePoint>>& points)
{
    using namespace haru_baseline;
    CHaruLetterPdf pdf;
    if (!pdf.IsOpen())
        return false;
    HPDF_Font font = pdf.Font();
    HPDF_Page page = StrokeHaruGraphs(pdf, kItems, kStart, kInterval * (kRecords - 1),
                                      [&](int i) -> const std::vector<CPdfTracePoint>& {
                                          return points[static_cast<std::size_t>(i)];
                                      });
    const float cw = 7.5f * 72;
    const float column = cw / kTableColumns;
    const float row = kRowHeight * 72;
    float y = 9.75f * 72;
    for (int k = 0; k < kRecords; ++k) {
        if (y + row > 9.75f * 72) {
            page = pdf.NewPage();
            y = 0;
        }
        HPDF_Page_Rectangle(page, kLeft, kTop - y, cw, -row);
        HPDF_Page_Stroke(page);
        for (int c = 1; c < kTableColumns; ++c) {
            HPDF_Page_MoveTo(page, kLeft + c * column, kTop - y);
            HPDF_Page_LineTo(page, kLeft + c * column, kTop - y - row);
            HPDF_Page_Stroke(page);
        }
        CString time;
        time.Format("%d", k);
        HPDF_Page_BeginText(page);
        HPDF_Page_SetFontAndSize(page, font, 6);
        HPDF_Page_TextOut(page, kLeft + 1.44f, kTop - y - 1.44f - 6, time.GetString());
        HPDF_Page_EndText(page);
        for (int i = 0; i < kItems; ++i) {
            HPDF_Page_BeginText(page);
            HPDF_Page_SetFontAndSize(page, font, 6);
            HPDF_Page_TextOut(page, kLeft + column * (i + 1) + 1.44f, kTop - y - 1.44f - 6, Cell(i, k).GetString());
            HPDF_Page_EndText(page);
        }
        y += row;
    }
    return pdf.Save(path);
}

void BM_PdfReport(benchmark::State& state)
{
    CShellTestSettings settings;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quorix-pdf-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string writerPath = (folder / "writer.pdf").string();
    const std::string plainPath = (folder / "plain.pdf").string();
    CPDFReptProp prop;
    prop.SetMargin(CPDFReptProp::kMarginLeft, 500);
    prop.SetMargin(CPDFReptProp::kMarginTop, 500);
    prop.SetMargin(CPDFReptProp::kMarginRight, 500);
    prop.SetMargin(CPDFReptProp::kMarginBottom, 750);

    double writerSeconds = 0;
    double plainSeconds = 0;
    int round = 0;
    for (auto _ : state) {
        std::vector<std::vector<CPdfTracePoint>> points;
        for (int i = 0; i < kItems; ++i)
            points.push_back(ItemPoints(i));
        // Whichever drawing runs first also pays for the heap growing to the
        // size of a document, so the two take turns at going first.
        auto plain = [&]() {
            const auto start = Clock::now();
            if (!WriteThroughHaru(plainPath, points))
                state.SkipWithError("the plain PDF was not written");
            plainSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        };
        if (round % 2 == 0)
            plain();
        const auto start = Clock::now();
        if (!WriteThroughWriter(writerPath, prop, points))
            state.SkipWithError("the writer's PDF was not written");
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        writerSeconds += seconds;
        state.SetIterationTime(seconds);
        if (round++ % 2 == 1)
            plain();
    }
    state.counters["records"] = kItems * kRecords;
    state.counters["plain_ms"] = 1000.0 * plainSeconds / static_cast<double>(state.iterations());
    state.counters["vs_plain"] = writerSeconds / plainSeconds;
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_PdfReport)->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
