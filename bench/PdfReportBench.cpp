// The PDF report layout of 10 items x 10,000 one-minute records (a graph per
// item, its trace thinned to 4000 points, and the data table of every
// record), against libharu drawing the same traces, table bands, separators
// and cell texts directly, in the same run.

#include "reports/model/CPDFReptProp.h"
#include "reports/output/CPdfReportWriter.h"
#include "reports/output/PdfTracePoints.h"
#include "tests/core/CoreTestShell.h"
#include "tests/reports/output/FakeReport.h"
#include "tests/shell/ShellSettings.h"

#include "bench/BenchScratch.h"
#include "bench/HaruBaseline.h"

#include <benchmark/benchmark.h>
#include <hpdf.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using LayoutClock = std::chrono::steady_clock;

constexpr int kLayoutItems = 10;
constexpr int kLayoutRecords = 10000;

double LayoutValue(int i, int k)
{
    return 10.0 * i + 4.0 * std::sin(0.01 * k + i);
}

// The same drawing with libharu alone: per item a trace of its thinned
// points, then per record a banded row with its separators and texts.
bool WriteLayoutThroughHaru(const std::string& path)
{
    using namespace haru_baseline;
    CHaruLetterPdf pdf;
    if (!pdf.IsOpen())
        return false;
    HPDF_Font font = pdf.Font();
    HPDF_Page page = StrokeHaruGraphs(pdf, kLayoutItems, pagetest::kDay, 60.0 * (kLayoutRecords - 1), [](int i) {
        std::vector<CPdfTracePoint> samples;
        for (int k = 0; k < kLayoutRecords; ++k)
            samples.push_back({static_cast<double>(pagetest::kDay + 60L * k), LayoutValue(i, k)});
        return PdfTracePoints(samples, kLayoutRecords);
    });
    const float cw = 7.5f * 72;
    const float column = 0.75f * 72;
    const float row = (7.0f * 1.5f + 2.0f);
    const int columns = kLayoutItems + 4;
    float y = 9.75f * 72;
    for (int k = 0; k < kLayoutRecords; ++k) {
        if (y + row > 9.75f * 72) {
            page = pdf.NewPage();
            y = 0;
        }
        HPDF_Page_SetGrayFill(page, k % 2 == 0 ? 0.8f : 0.9f);
        HPDF_Page_Rectangle(page, kLeft, kTop - y, cw, -row);
        HPDF_Page_FillStroke(page);
        for (int c = 1; c < columns; ++c) {
            HPDF_Page_MoveTo(page, kLeft + c * column, kTop - y);
            HPDF_Page_LineTo(page, kLeft + c * column, kTop - y - row);
            HPDF_Page_Stroke(page);
        }
        HPDF_Page_SetGrayFill(page, 0.0f);
        char text[64];
        HPDF_Page_BeginText(page);
        HPDF_Page_SetFontAndSize(page, font, 7);
        std::snprintf(text, sizeof text, " %-5d", k + 1);
        HPDF_Page_TextOut(page, kLeft, kTop - y - 7, text);
        HPDF_Page_TextOut(page, kLeft + column, kTop - y - 7, " 04/14/2026");
        HPDF_Page_TextOut(page, kLeft + 2 * column, kTop - y - 7, " 12:00");
        for (int i = 0; i < kLayoutItems; ++i) {
            std::snprintf(text, sizeof text, "%1.*f ", 1, LayoutValue(i, k));
            HPDF_Page_TextOut(page, kLeft + (4 + i) * column - 20, kTop - y - 7, text);
        }
        HPDF_Page_EndText(page);
        y += row;
    }
    return pdf.Save(path);
}

void BM_PdfReportLayout(benchmark::State& state)
{
    CShellTestSettings settings;
    CCoreTestShell shell;
    CBenchScratch scratch("quorix-pdf-layout-bench");
    pagetest::FakeReport report;
    report.workFolder = (scratch / "").c_str();
    report.projectPath = (scratch / "Lake.qpr").c_str();
    report.property.SetIncludeSummary(FALSE);
    report.property.SetIncludeStat(FALSE);
    report.property.SetIncludeGraph(TRUE);
    report.property.SetIncludeData(TRUE);
    report.pdfProp.SetHtmlBreak(CPDFReptProp::kBreakAfterGraph, FALSE);
    report.footer.SetText(0, 2, "Page $P of $N");
    for (int i = 0; i < kLayoutItems; ++i) {
        pagetest::FakeColumn& column = report.AddColumn();
        column.source = ("Logger " + std::to_string(i)).c_str();
        column.rows.reserve(kLayoutRecords);
        for (int k = 0; k < kLayoutRecords; ++k)
            column.rows.push_back(pagetest::Sample(pagetest::kDay + 60L * k, LayoutValue(i, k)));
        column.ComputeStats();
    }
    const std::string writerPath = scratch / "layout.pdf";
    const std::string plainPath = scratch / "plain.pdf";

    double writerSeconds = 0;
    double plainSeconds = 0;
    int round = 0;
    int pages = 0;
    for (auto _ : state) {
        // The two take turns at going first, so that neither alone pays for
        // the heap growing to the size of a document.
        auto plain = [&]() {
            const auto start = LayoutClock::now();
            if (!WriteLayoutThroughHaru(plainPath))
                state.SkipWithError("the plain PDF was not written");
            plainSeconds += std::chrono::duration<double>(LayoutClock::now() - start).count();
        };
        if (round % 2 == 0)
            plain();
        const auto start = LayoutClock::now();
        CPdfReportWriter writer(report);
        if (!writer.Write(writerPath.c_str(), FALSE))
            state.SkipWithError("the report PDF was not written");
        const double seconds = std::chrono::duration<double>(LayoutClock::now() - start).count();
        pages = writer.GetPageCount();
        writerSeconds += seconds;
        state.SetIterationTime(seconds);
        if (round++ % 2 == 1)
            plain();
    }
    state.counters["records"] = kLayoutItems * kLayoutRecords;
    state.counters["pages"] = pages;
    state.counters["plain_ms"] = 1000.0 * plainSeconds / static_cast<double>(state.iterations());
    state.counters["vs_plain"] = writerSeconds / plainSeconds;
}

} // namespace

BENCHMARK(BM_PdfReportLayout)->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
