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
#include "reports/model/CGraphProperty.h"
#include "reports/model/CReptFlagOutput.h"
#include "reports/model/CReptProperty.h"
#include "reports/model/CReptStatOpt.h"
#include "reports/model/CSummaryProperty.h"
#include "reports/output/CReportPageSource.h"
#include "tests/shell/ShellSettings.h"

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

QApplication& BenchApplication()
{
    static int argc = 1;
    static char name[] = "ReportGridBench";
    static char* argv[] = {name, nullptr};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(argc, argv);
    return app;
}

// An item of kRecords samples a minute apart.
class BenchGridItem : public CReportPageColumn {
public:
    explicit BenchGridItem(int nItem) : m_nItem(nItem)
    {
        for (int k = 0; k < kRecords; ++k) {
            const DWORD status = k % 97 == 0 ? static_cast<DWORD>(CTimeStampData::kError) : 0u;
            m_samples.emplace_back(status, CTime(static_cast<__time64_t>(1776124800L + 60L * k)),
                                   10.0 + (k % 1000) * 0.001 + nItem);
            m_stats.AddValue(m_samples.back());
        }
        m_stats.Calculate();
    }
    CString GetSourceName() const override { return "Buoy"; }
    CString GetLongName() const override { return "Water Temperature"; }
    CString GetShortName() const override { return "WTemp"; }
    CString GetLongUnit() const override { return "deg C"; }
    int GetDecimals() const override { return 2; }
    int GetStatKind() const override { return 0; }
    int GetRowCount() const override { return kRecords; }
    CTimeStampData GetSample(int row) const override
    {
        if (row < 0 || row >= kRecords)
            return CTimeStampData(CTimeStampData::kNotValid, CTime(static_cast<__time64_t>(0)), 0.0);
        return m_samples[static_cast<std::size_t>(row)];
    }
    const CStatisticObj& GetStatistics() const override { return m_stats; }
    const void* GetDataKey() const override { return this; }
    CReportGraphLook GetGraphLook() const override { return CReportGraphLook(); }
    DWORD GetDispUnit() const override { return 0; }
    int GetDeviceId() const override { return 1; }
    int GetParmNo() const override { return m_nItem; }
    CString GetTimeAxisLabel() const override { return "Date"; }

private:
    int m_nItem;
    std::vector<CTimeStampData> m_samples;
    CStatisticObj m_stats;
};

class BenchGridReport : public CReportPageSource {
public:
    BenchGridReport()
    {
        for (int i = 0; i < kItems; ++i)
            m_items.push_back(std::make_unique<BenchGridItem>(i));
    }
    CString GetHtmlPath() const override { return CString(); }
    CString GetWorkFolder() const override { return CString(); }
    CString GetProjectPath() const override { return CString(); }
    CString GetProjectText() const override { return CString(); }
    const CReptProperty& GetReportProperty() const override { return m_property; }
    const CReptStatOpt& GetStatOpt() const override { return m_statOpt; }
    const CSummaryProperty& GetSummary() const override { return m_summary; }
    const CReptFlagOutput& GetFlagOutput() const override { return m_flags; }
    const CGraphProperty& GetGraphProperty() const override { return m_graph; }
    int GetReportMode() const override { return 0; }
    CString GetReportPeriodText() const override { return CString(); }
    CString GetDateFormat() const override { return "%m/%d/%Y"; }
    CString GetTimeFormat() const override { return "%H:%M"; }
    CString GetGraphDateFormat() const override { return "%m/%d/%y"; }
    CString GetGraphTimeFormat() const override { return "%H:%M"; }
    CString GetAutoReportName() const override { return "Bench"; }
    BOOL GetBreakAfterSummary() const override { return FALSE; }
    BOOL GetBreakAfterStatistics() const override { return FALSE; }
    BOOL GetBreakAfterGraph() const override { return FALSE; }
    int GetColumnCount() const override { return kItems; }
    const CReportPageColumn& GetColumn(int index) const override { return *m_items[static_cast<std::size_t>(index)]; }
    int GetLeadingEmptyRows() const override { return 0; }
    int GetMaxRowCount() const override { return kRecords; }
    CString ReadFieldNotes(const CString&) override { return CString(); }
    int GetFieldNoteCount() const override { return 0; }
    CTime GetFieldNoteTime(int) const override { return CTime(); }
    CString GetFieldNoteText(int) const override { return CString(); }

private:
    std::vector<std::unique_ptr<BenchGridItem>> m_items;
    CReptProperty m_property;
    CReptStatOpt m_statOpt;
    CSummaryProperty m_summary;
    CReptFlagOutput m_flags;
    CGraphProperty m_graph;
};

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
    grid->SetReportSource(std::make_unique<BenchGridReport>());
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
