#pragma once
// The PDF layout of a report: page by page, a header with the logo, the site
// information and report summary boxes with the field log, the statistical
// summary table, the data graphs, the data table, and on every page the
// footer rows with page numbers. It reads the report through the page
// writer's interface (CReportPageSource) and draws through CPDFObj.
//
// A report is held to MaxReportPages pages: every new page is tested
// against it, section breaks included; at the limit the body ends there,
// after one message, and the pages written so far get their footers.
//
// Asked runs (from the report's commands) show their messages in boxes and
// offer to open the file; unattended runs (scheduled output) write them to
// the log file and the diagnostic output and never wait for anybody.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"
#include "reports/output/CPDFObj.h"
#include "reports/output/CPDFReptLayout.h"

#include <vector>

class CGraphData;
class CReportPageColumn;
class CReportPageSource;
class CTimeStampData;
namespace pugi {
class xml_node;
}

class CPdfReportWriter {
public:
    // The header logo of a report without one of its own: the LogoImage
    // setting when that file (or its copy in the work folder) exists, else
    // the shipped header image. The report grid's PDF heads its pages alike.
    static CString ChooseSettingLogo(const CString& workFolder);

    // The pages a report may take.
    static constexpr int MaxReportPages = 290;
    // Behind the centre footer text.
    static constexpr const char* kMakerWebAddress = "https://www.korvane.com";

    explicit CPdfReportWriter(CReportPageSource& source);

    // Writes the report to path. FALSE, after "Unable to initialize output
    // PDF file '%s'.", when the file could not be made or written. With
    // bAsk the user is then offered to view it.
    BOOL Write(const CString& path, BOOL bAsk);

    // The footer text with "$p"/"$P" as the page number, "$n"/"$N" as the
    // page count and "$d"/"$D" as the local date and time.
    // $p, $n and $d (either case) of a footer text as the page, the page
    // count and the date in the given format.
    static CString ExpandFooterText(const CString& text, int nPage, int nPages, CTime now,
                                    LPCTSTR lpszDateFormat = "%A, %B %d, %Y %H:%M");

    int GetPageCount() const { return m_layout.nPageCount; }
    const CPDFReptLayout& GetLayout() const { return m_layout; }

private:
    // A failure or limit: a message box while asking, else the log file and
    // the diagnostic output.
    void Tell(const CString& text);
    // Starts the next page with y at the top; FALSE (after its one message)
    // when the report already holds MaxReportPages pages.
    bool NewPage();
    bool PageLimitReached() const { return m_bPageLimit; }
    void Bold();
    void Regular();

    void WriteHeader();
    void WriteSummary();
    void WriteFieldLog();
    void WriteFieldLogHeader();
    void WalkFieldLog(const pugi::xml_node& element);
    void WriteStatistics();
    void WriteStatisticsHeader(int nColumns, float fFirst, float fOther);
    // FALSE when no graph was drawn.
    bool WriteGraphs();
    // The sample times the graphs span; false when no sample is plottable.
    bool GraphTimeSpan(double& dStart, double& dEnd) const;
    void AddGraphTrace(CGraphData& data, int nSlot, int nColumn, int nRecords);
    void CombineGraphAxes(CGraphData& data, int nTraces) const;
    bool GraphFits(int nTraces) const;
    void WriteDataTable();
    void WriteDataTableHeader(float fColumn, float fRow);
    CString FlagText(const CTimeStampData& sample) const;
    void WriteFooters();

    CReportPageSource& m_source;
    CPDFObj m_pdf;
    CPDFReptLayout m_layout;
    BOOL m_bAsk = TRUE;
    bool m_bPageLimit = false;
    std::vector<CTime> m_markerTimes;
    std::vector<CString> m_markerLabels;
};
