#pragma once
// The report document as the page writer reads it: its settings, texts and
// field notes, and one column per column reference of its table.

#include "reports/output/CReportPageSource.h"

#include <memory>
#include <vector>

class CMirelReportDoc;
class CReptItemRef;

// One column reference of the document's table.
class CReptItemRefColumn : public CReportPageColumn {
public:
    explicit CReptItemRefColumn(const CReptItemRef& ref);

    CString GetSourceName() const override;
    CString GetLongName() const override;
    CString GetShortName() const override;
    CString GetLongUnit() const override;
    int GetDecimals() const override;
    int GetStatKind() const override;
    int GetRowCount() const override;
    CTimeStampData GetSample(int row) const override;
    const CStatisticObj& GetStatistics() const override;
    const void* GetDataKey() const override;
    CReportGraphLook GetGraphLook() const override;
    DWORD GetDispUnit() const override;
    int GetDeviceId() const override;
    int GetParmNo() const override;
    CString GetTimeAxisLabel() const override;
    CString GetTimeColumnLabel() const override;

private:
    const CReptItemRef& m_ref;
    CStatisticObj m_noStatistics;
};

class CReportDocPageSource : public CReportPageSource {
public:
    explicit CReportDocPageSource(CMirelReportDoc& doc);

    CString GetHtmlPath() const override;
    CString GetWorkFolder() const override;
    CString GetProjectPath() const override;
    CString GetProjectText() const override;
    const CReptProperty& GetReportProperty() const override;
    const CReptStatOpt& GetStatOpt() const override;
    const CSummaryProperty& GetSummary() const override;
    const CReptFlagOutput& GetFlagOutput() const override;
    const CGraphProperty& GetGraphProperty() const override;
    int GetReportMode() const override;
    CString GetReportPeriodText() const override;
    CString GetDateFormat() const override;
    CString GetTimeFormat() const override;
    CString GetGraphDateFormat() const override;
    CString GetGraphTimeFormat() const override;
    CString GetAutoReportName() const override;
    CString GetReportTitle() const override;
    const CReptHeadFoot& GetFooter() const override;
    CPDFReptProp GetPdfPageProperty() const override;
    BOOL GetBreakAfterSummary() const override;
    BOOL GetBreakAfterStatistics() const override;
    BOOL GetBreakAfterGraph() const override;
    int GetColumnCount() const override;
    const CReportPageColumn& GetColumn(int index) const override;
    void SetColumnTraceColor(int index, COLORREF color) override;
    int GetLeadingEmptyRows() const override;
    int GetMaxRowCount() const override;
    CString ReadFieldNotes(const CString& noteFile) override;
    int GetFieldNoteCount() const override;
    CTime GetFieldNoteTime(int index) const override;
    CString GetFieldNoteText(int index) const override;

private:
    CMirelReportDoc& m_doc;
    std::vector<std::unique_ptr<CReptItemRefColumn>> m_columns;
};
