// The report grid's cell query on a report of 100,000 records: the time
// per visible cell of the first screen of records and of the last, in the
// same run. The data block is virtual (each cell read from the report when
// asked), so both should cost the same. The values have the same number
// of digits at both ends, so their formatting costs the same too.
// Counters:
//   first_ns   nanoseconds a cell, the first 40 records' rows;
//   last_ns    nanoseconds a cell, the last 40 records' rows;
//   ratio      last_ns / first_ns (1.0: constant time a cell).

#include "reports/document/CMirelReportDoc.h"
#include "reports/grid/CMirelReportView.h"
#include "reports/model/CReptProperty.h"
#include "tests/reports/output/FakeReport.h"
#include "tests/shell/ShellSettings.h"

#include "bench/BenchApplication.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRecords = 100000;
constexpr int kItems = 6;
constexpr int kScreenRows = 40;
constexpr int kPasses = 50;

// A report of kItems items of kRecords samples a minute apart, every 97th
// flagged as an error.
std::unique_ptr<pagetest::FakeReport> MakeBenchGridReport()
{
    auto report = std::make_unique<pagetest::FakeReport>();
    for (int i = 0; i < kItems; ++i) {
        pagetest::FakeColumn& column = report->AddColumn();
        column.source = "Buoy";
        column.decimals = 2;
        column.deviceId = 1;
        column.parmNo = i;
        for (int k = 0; k < kRecords; ++k) {
            const DWORD status = k % 97 == 0 ? static_cast<DWORD>(CTimeStampData::kError) : 0u;
            column.rows.push_back(pagetest::Sample(pagetest::kDay + 60L * k, 10.0 + (k % 1000) * 0.001 + i, status));
        }
        column.ComputeStats();
    }
    return report;
}

// Nanoseconds a cell over the screen of records from row nFirst.
double TimeScreen(const CMirelReportView& grid, ROWCOL nFirst)
{
    CGXStyle style;
    const ROWCOL nCols = grid.GetColCount();
    const auto start = Clock::now();
    for (int pass = 0; pass < kPasses; ++pass) {
        for (ROWCOL r = nFirst; r < nFirst + kScreenRows; ++r) {
            for (ROWCOL c = 1; c <= nCols; ++c) {
                grid.ComposeStyleRowCol(r, c, style);
                benchmark::DoNotOptimize(style);
            }
        }
    }
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    return ns / (static_cast<double>(kPasses) * kScreenRows * nCols);
}

void BM_ReportGridCellQuery(benchmark::State& state)
{
    BenchApplication();
    CShellTestSettings settings;
    CWnd host;
    host.Create(nullptr, "Grid", WS_VISIBLE, CRect(0, 0, 900, 700), nullptr, 0);
    CMirelReportDoc doc;
    // The document lives on this stack: its last view must not delete it.
    doc.m_bAutoDelete = FALSE;
    doc.GetReptProperty().SetIncludeData(TRUE);
    doc.GetReptProperty().SetIncludeGraph(TRUE);
    auto* grid = new CMirelReportView;
    grid->CreateView(&host, AFX_IDW_PANE_FIRST, nullptr);
    doc.AddView(grid);
    grid->SetReportSource(MakeBenchGridReport());
    grid->OnInitialUpdate();
    const ROWCOL nFirst = static_cast<ROWCOL>(grid->GetFirstRecordRow());
    const ROWCOL nLast = grid->GetRowCount() - kScreenRows + 1;
    double first = 0;
    double last = 0;
    for (auto _ : state) {
        first = TimeScreen(*grid, nFirst);
        last = TimeScreen(*grid, nLast);
    }
    state.counters["first_ns"] = first;
    state.counters["last_ns"] = last;
    state.counters["ratio"] = first > 0 ? last / first : 0.0;
    host.DestroyWindow();
}
BENCHMARK(BM_ReportGridCellQuery)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
