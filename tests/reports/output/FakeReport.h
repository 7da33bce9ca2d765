#pragma once
// A small report of fixed columns and rows that answers the page writer
// (CReportPageSource): what the page tests and the page benchmark write.

#include "reports/model/CGraphProperty.h"
#include "reports/model/CPDFReptProp.h"
#include "reports/model/CReptHeadFoot.h"
#include "reports/model/CReptFlagOutput.h"
#include "reports/model/CReptProperty.h"
#include "reports/model/CReptStatOpt.h"
#include "reports/model/CSummaryProperty.h"
#include "reports/output/CReportPageSource.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

namespace pagetest {

// 2026-04-14 00:00:00 UTC.
constexpr long kDay = 1776124800L;

inline CTimeStampData Sample(long t, double value, DWORD status = 0)
{
    return CTimeStampData(status, CTime(static_cast<__time64_t>(t)), value);
}

class FakeColumn : public CReportPageColumn {
public:
    CString source = "Logger 1";
    CString longName = "Water Temperature";
    CString shortName = "WTemp";
    CString unit = "deg C";
    int decimals = 1;
    int statKind = 0;
    std::vector<CTimeStampData> rows;
    CStatisticObj stats;
    const void* key = nullptr;
    CReportGraphLook look;
    DWORD dispUnit = 0;
    int deviceId = 7;
    int parmNo = 1;

    // Statistics of the rows, as the report item keeps them.
    void ComputeStats()
    {
        stats.Reset();
        for (const CTimeStampData& row : rows)
            stats.AddValue(row);
        stats.Calculate();
    }

    CString GetSourceName() const override { return source; }
    CString GetLongName() const override { return longName; }
    CString GetShortName() const override { return shortName; }
    CString GetLongUnit() const override { return unit; }
    int GetDecimals() const override { return decimals; }
    int GetStatKind() const override { return statKind; }
    int GetRowCount() const override { return static_cast<int>(rows.size()); }
    CTimeStampData GetSample(int row) const override
    {
        if (row < 0 || row >= GetRowCount())
            return CTimeStampData(CTimeStampData::kNotValid, CTime(static_cast<__time64_t>(0)), 0.0);
        return rows[static_cast<size_t>(row)];
    }
    const CStatisticObj& GetStatistics() const override { return stats; }
    const void* GetDataKey() const override { return key != nullptr ? key : this; }
    CReportGraphLook GetGraphLook() const override { return look; }
    DWORD GetDispUnit() const override { return dispUnit; }
    int GetDeviceId() const override { return deviceId; }
    int GetParmNo() const override { return parmNo; }
    CString GetTimeAxisLabel() const override { return "Date"; }
    CString GetTimeColumnLabel() const override { return "Time"; }
};

class FakeReport : public CReportPageSource {
public:
    CString htmlPath;
    CString workFolder;
    CString projectPath;
    CString projectText = "Lake Project";
    CReptProperty property;
    CReptStatOpt statOpt;
    CSummaryProperty summary;
    CReptFlagOutput flagOutput;
    CGraphProperty graph;
    int reportMode = 0;
    CString periodText = "04/14/2026 12:00 AM - 04/14/2026 11:59 PM";
    CString dateFmt = "%m/%d/%Y";
    CString timeFmt = "%H:%M";
    CString title = "Daily Data Report";
    CReptHeadFoot footer;
    CPDFReptProp pdfProp;
    BOOL breakSummary = FALSE;
    BOOL breakStats = FALSE;
    BOOL breakGraph = FALSE;
    std::vector<std::unique_ptr<FakeColumn>> columns;
    int leadingEmpty = 0;
    std::vector<std::pair<long, CString>> notes;
    int fieldNoteReads = 0;

    FakeColumn& AddColumn()
    {
        columns.push_back(std::make_unique<FakeColumn>());
        return *columns.back();
    }

    CString GetHtmlPath() const override { return htmlPath; }
    CString GetWorkFolder() const override { return workFolder; }
    CString GetProjectPath() const override { return projectPath; }
    CString GetProjectText() const override { return projectText; }
    const CReptProperty& GetReportProperty() const override { return property; }
    const CReptStatOpt& GetStatOpt() const override { return statOpt; }
    const CSummaryProperty& GetSummary() const override { return summary; }
    const CReptFlagOutput& GetFlagOutput() const override { return flagOutput; }
    const CGraphProperty& GetGraphProperty() const override { return graph; }
    int GetReportMode() const override { return reportMode; }
    CString GetReportPeriodText() const override { return periodText; }
    CString GetDateFormat() const override { return dateFmt; }
    CString GetTimeFormat() const override { return timeFmt; }
    CString GetGraphDateFormat() const override { return "%m/%d/%y"; }
    CString GetGraphTimeFormat() const override { return "%H:%M"; }
    CString GetAutoReportName() const override { return "Lake_Daily"; }
    CString GetReportTitle() const override { return title; }
    const CReptHeadFoot& GetFooter() const override { return footer; }
    CPDFReptProp GetPdfPageProperty() const override { return pdfProp; }
    BOOL GetBreakAfterSummary() const override { return breakSummary; }
    BOOL GetBreakAfterStatistics() const override { return breakStats; }
    BOOL GetBreakAfterGraph() const override { return breakGraph; }
    int GetColumnCount() const override { return static_cast<int>(columns.size()); }
    const CReportPageColumn& GetColumn(int index) const override { return *columns[static_cast<size_t>(index)]; }
    void SetColumnTraceColor(int index, COLORREF color) override
    {
        columns[static_cast<size_t>(index)]->look.crTrace = color;
    }
    int GetLeadingEmptyRows() const override { return leadingEmpty; }
    int GetMaxRowCount() const override
    {
        int rows = 0;
        for (const auto& column : columns)
            rows = std::max(rows, column->GetRowCount());
        return rows;
    }
    CString ReadFieldNotes(const CString& noteFile) override
    {
        ++fieldNoteReads;
        const CString copy = workFolder + "fieldnote.xml";
        std::filesystem::copy_file(noteFile.GetString(), copy.GetString(),
                                   std::filesystem::copy_options::overwrite_existing);
        return copy;
    }
    int GetFieldNoteCount() const override { return static_cast<int>(notes.size()); }
    CTime GetFieldNoteTime(int index) const override
    {
        return CTime(static_cast<__time64_t>(notes[static_cast<size_t>(index)].first));
    }
    CString GetFieldNoteText(int index) const override { return notes[static_cast<size_t>(index)].second; }
};

} // namespace pagetest
