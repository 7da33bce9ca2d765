// The HTML report page and its XML data file for 10 items over a month of
// 1-minute rows (43,200 rows), written by the page writer, against writing
// the same bytes plainly (the finished page and data file written again with
// fwrite) in the same run. vs_plain is the page time over the plain time:
// the goal is within 4.

#include "reports/output/CMirelHtmlPage.h"
#include "tests/core/CoreTestShell.h"
#include "tests/reports/output/FakeReport.h"
#include "tests/shell/ShellSettings.h"

#include "bench/BenchScratch.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using PageClock = std::chrono::steady_clock;

constexpr int kPageItems = 10;
constexpr int kPageRows = 30 * 24 * 60;

std::string PageBenchRead(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool PageBenchWrite(const std::string& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

void BM_ReportPageAndXml(benchmark::State& state)
{
    CShellTestSettings settings;
    CCoreTestShell shell;
    CBenchScratch scratch("quorix-page-bench");
    std::filesystem::create_directories(scratch / "IMG");
    pagetest::FakeReport report;
    report.workFolder = (scratch / "").c_str();
    report.htmlPath = (scratch / "Report.htm").c_str();
    report.projectPath = (scratch / "Lake.qpr").c_str();
    report.property.SetIncludeSummary(TRUE);
    report.property.SetIncludeStat(TRUE);
    report.property.SetIncludeGraph(FALSE);
    report.property.SetIncludeData(TRUE);
    for (int i = 0; i < kPageItems; ++i) {
        pagetest::FakeColumn& column = report.AddColumn();
        column.source = ("Logger " + std::to_string(i)).c_str();
        column.rows.reserve(kPageRows);
        for (int k = 0; k < kPageRows; ++k)
            column.rows.push_back(pagetest::Sample(pagetest::kDay + 60L * k, 10.0 * i + std::sin(0.01 * k)));
        column.ComputeStats();
    }

    double pageSeconds = 0;
    double plainSeconds = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        auto start = PageClock::now();
        CMirelHtmlPage page(report);
        if (page.OutputToHTMLFile() != 1)
            state.SkipWithError("the page was not written");
        const double seconds = std::chrono::duration<double>(PageClock::now() - start).count();
        pageSeconds += seconds;
        state.SetIterationTime(seconds);

        const std::string html = PageBenchRead(scratch / "Report.htm");
        const std::string xml = PageBenchRead(scratch / "Report.xml");
        bytes = html.size() + xml.size();
        start = PageClock::now();
        if (!PageBenchWrite(scratch / "plain.htm", html) || !PageBenchWrite(scratch / "plain.xml", xml))
            state.SkipWithError("the plain files were not written");
        plainSeconds += std::chrono::duration<double>(PageClock::now() - start).count();
    }
    state.counters["rows"] = kPageRows;
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["plain_ms"] = 1000.0 * plainSeconds / static_cast<double>(state.iterations());
    state.counters["vs_plain"] = pageSeconds / plainSeconds;
}

} // namespace

BENCHMARK(BM_ReportPageAndXml)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
