#pragma once
// What the HTML report page reads of its report. The report document answers
// it for the page writer (CMirelHtmlPage); tests answer it with small fixed
// reports of their own.
//
// A column is one column of the report's table: one report item of a
// standard report, or one shown statistic of an item of a condensed report.

#include "core/CStatisticObj.h"
#include "core/CTimeStampData.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

class CGraphProperty;
class CPDFReptProp;
class CReptFlagOutput;
class CReptHeadFoot;
class CReptProperty;
class CReptStatOpt;
class CSummaryProperty;

// How a column's parameter wants its graph drawn (its display properties).
// The trace colours the graph writer chooses go back into the parameter
// through CReportPageSource::SetColumnTraceColor.
struct CReportGraphLook {
    COLORREF crTrace = 0xFF0000;
    BOOL bUserColor = FALSE;
    COLORREF crBackground = 0xFFFFFF;
    COLORREF crGrid1 = 0;
    COLORREF crGrid2 = 0xCDCDCD;
    int nTraceWidth = 1;
    CString strXLabel;
    CString strYLabel;
    CString strTitle1;
    CString strTitle2;
    // The parameter's graph value axis and the report's value axis.
    BOOL bGraphAutoscale = TRUE;
    BOOL bReportAutoscale = TRUE;
    double dLower = 0.0;
    double dUpper = 100.0;
};

class CReportPageColumn {
public:
    virtual ~CReportPageColumn() = default;

    virtual CString GetSourceName() const = 0;
    virtual CString GetLongName() const = 0;
    virtual CString GetShortName() const = 0;
    virtual CString GetLongUnit() const = 0;
    virtual int GetDecimals() const = 0;
    // 0 to 5: samples, sum, avg, max, min, std.
    virtual int GetStatKind() const = 0;
    virtual int GetRowCount() const = 0;
    // The sample of row; a row outside the data gives an Empty sample.
    virtual CTimeStampData GetSample(int row) const = 0;
    // The statistics of the column's values over the report.
    virtual const CStatisticObj& GetStatistics() const = 0;
    // Columns with the same key read the same parameter's data.
    virtual const void* GetDataKey() const = 0;

    // What the graph images need.
    virtual CReportGraphLook GetGraphLook() const = 0;
    virtual DWORD GetDispUnit() const = 0;
    virtual int GetDeviceId() const = 0;
    virtual int GetParmNo() const = 0;
    // "Date" for report modes 0 and 1.
    virtual CString GetTimeAxisLabel() const = 0;
    // The heading of the data table's time column.
    virtual CString GetTimeColumnLabel() const = 0;
};

class CReportPageSource {
public:
    virtual ~CReportPageSource() = default;

    // The page file, and the work folder ("/"-ended) of its copies.
    virtual CString GetHtmlPath() const = 0;
    virtual CString GetWorkFolder() const = 0;
    // The project file the report belongs to.
    virtual CString GetProjectPath() const = 0;
    virtual CString GetProjectText() const = 0;

    virtual const CReptProperty& GetReportProperty() const = 0;
    virtual const CReptStatOpt& GetStatOpt() const = 0;
    virtual const CSummaryProperty& GetSummary() const = 0;
    virtual const CReptFlagOutput& GetFlagOutput() const = 0;
    virtual const CGraphProperty& GetGraphProperty() const = 0;
    // 0 standard, 1 condensed.
    virtual int GetReportMode() const = 0;
    virtual CString GetReportPeriodText() const = 0;
    virtual CString GetDateFormat() const = 0;
    virtual CString GetTimeFormat() const = 0;
    virtual CString GetGraphDateFormat() const = 0;
    virtual CString GetGraphTimeFormat() const = 0;
    // The standard automatic output name, without the time.
    virtual CString GetAutoReportName() const = 0;

    // The title of the report's kind and period.
    virtual CString GetReportTitle() const = 0;
    // The footer rows of the printed pages.
    virtual const CReptHeadFoot& GetFooter() const = 0;
    // The page setup of the report's PDF output (its schedule's).
    virtual CPDFReptProp GetPdfPageProperty() const = 0;

    virtual BOOL GetBreakAfterSummary() const = 0;
    virtual BOOL GetBreakAfterStatistics() const = 0;
    virtual BOOL GetBreakAfterGraph() const = 0;

    virtual int GetColumnCount() const = 0;
    virtual const CReportPageColumn& GetColumn(int index) const = 0;
    // Makes color the trace colour of the column's parameter, in the
    // report's own copy of it, so that the report keeps it when saved.
    virtual void SetColumnTraceColor(int index, COLORREF color) = 0;
    virtual int GetLeadingEmptyRows() const = 0;
    virtual int GetMaxRowCount() const = 0;

    // Copies the project's note file into the work folder's
    // "fieldnote.xml", takes its notes, and returns that copy's path.
    virtual CString ReadFieldNotes(const CString& noteFile) = 0;
    // The notes the report holds, in time order.
    virtual int GetFieldNoteCount() const = 0;
    virtual CTime GetFieldNoteTime(int index) const = 0;
    virtual CString GetFieldNoteText(int index) const = 0;
};
