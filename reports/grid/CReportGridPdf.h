#pragma once
// The report grid's PDF: a summary page head, the statistics tables, one
// graph per report item, the data table and the footer lines on every page,
// drawn through the program's PDF writer (CPDFObj). It reads the report
// through CReportPageSource (one item per column of the report's table) and
// the texts the report view hands it; the grid itself takes no part.
//
// A report that shows its statistics switches the page breaks before the
// graphs and before the data on in the report's own PDF properties, where
// they stay: every later PDF of the report, and the report file once saved,
// has them.
//
// The written file opens in the desktop's PDF viewer, for scheduled output
// too. Failures are shown in a message box while interactive; an unattended
// run (scheduled output) writes them to the log file and the diagnostic
// output, since a box would hold up the schedule until someone answered it.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <array>
#include <vector>

class CPDFObj;
class CPDFReptProp;
class CReportPageColumn;
class CReportPageSource;
class CReptHeadFoot;
class CReptPdfLayout;
class CTimeStampData;

class CReportGridPdf {
public:
    // The data table stops at this page count.
    static constexpr int kMaxPages = 290;
    static constexpr const char* kInitFailText = "OutputToPDFFile(): Fail to initialize PDF file '%s'.";
    static constexpr const char* kWriteFailText = "OutputToPDFFile(): Fail to write PDF file '%s'.";
    static constexpr const char* kMaxPagesText = "Maximum number of pages exceeded for pdf document";
    // The columns of the statistics tables, in their order.
    enum StatColumn : int {
        kStatSamples = 0,
        kStatTotal = 1,
        kStatAvg = 2,
        kStatMax = 3,
        kStatMin = 4,
        kStatStd = 5,
        kStatColumnCount = 6,
    };

    CReportGridPdf(const CReportPageSource& source, const CReptHeadFoot& footer);

    // The document-information subject.
    CString m_strReportTitle;
    // " Monitoring Area:": the project name of the report's project part.
    CString m_strAreaName;
    CString m_strAuthor;
    CString m_strRecipient;
    // Which statistics columns show; the sample count always does.
    std::array<BOOL, kStatColumnCount> m_statColumns{TRUE, FALSE, FALSE, FALSE, FALSE, FALSE};
    BOOL m_bInteractive = TRUE;

    // Writes the PDF to path on pages of the report's page properties,
    // switching their later page breaks on when the statistics show. 1
    // when the file was written, 0 (after a message) when it was not.
    int OutputToPDFFile(const CString& path, CPDFReptProp& reportProp);

    void WritePdfSummaryHead(CPDFObj& pdf, CReptPdfLayout& layout);
    // The column count of the tables.
    int WritePdfStatisticsHeader(CPDFObj& pdf, CReptPdfLayout& layout);
    void WritePdfStatistics(CPDFObj& pdf, CReptPdfLayout& layout);
    // One graph per item, three to a page; the first in the top slot on a
    // fresh page, else in the bottom slot of the current one. An item
    // without a point gets no graph and the next one goes on. 1 when a graph
    // was drawn (the data then starts on a page of its own), 0 when none.
    int WritePdfGraphs(CPDFObj& pdf, CReptPdfLayout& layout, BOOL bFreshPage);
    void WritePdfDataTableHeader(CPDFObj& pdf, CReptPdfLayout& layout);
    void WritePdfItemHeaders(CPDFObj& pdf, CReptPdfLayout& layout);
    void WritePdfDataTable(CPDFObj& pdf, CReptPdfLayout& layout);
    void WritePdfFooters(CPDFObj& pdf, CReptPdfLayout& layout);
    // "$p"/"$P" the page, "$n"/"$N" the page count, "$d"/"$D" the date and
    // time now; every other text stays.
    static CString ExpandPdfFooterTokens(const CString& text, int nPage, int nPageCount, const CTime& now);
    void DrawPdfPageFrame(CPDFObj& pdf, const CReptPdfLayout& layout);

    // The logo of the page head: the report's own logo file when it has one,
    // else the LogoImage setting's file (a copy in the report's work folder
    // first), else the shipped header image.
    CString ChooseLogoPath() const;
    // Items of one parameter side by side form a group: the first item of
    // each group.
    std::vector<int> GroupStarts() const;
    // An item's value or flag text in the data table.
    static CString FormatPdfValue(const CTimeStampData& record, int nDecimals);

private:
    // A new page: page count + 1 and the cursor at its top. FALSE when the
    // writer refused the page.
    BOOL BeginPage(CPDFObj& pdf, CReptPdfLayout& layout);
    void DrawLogo(CPDFObj& pdf);
    void WriteStatisticsRow(CPDFObj& pdf, CReptPdfLayout& layout, const CReportPageColumn& column, int nColumns,
                            float fFirstWidth);
    void WriteDataRow(CPDFObj& pdf, CReptPdfLayout& layout, int nRecord);
    void DrawDataBand(CPDFObj& pdf, CReptPdfLayout& layout, float fY);
    // The value range of an item's graph.
    void GraphRange(const CReportPageColumn& column, double& dLow, double& dHigh) const;
    void Report(const CString& text) const;
    BOOL IsStatisticsMode() const;

    const CReportPageSource& m_source;
    const CReptHeadFoot& m_footer;
};
