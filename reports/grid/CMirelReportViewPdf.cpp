// The report grid's PDF output. The layout itself is CReportGridPdf's; the
// view hands it the report's items as it reads them and the texts of its
// report.

#include "reports/grid/CMirelReportView.h"

#include "reports/document/CMirelReportDoc.h"
#include "reports/grid/CReportGridPdf.h"
#include "reports/grid/CReptPdfLayout.h"
#include "reports/model/CReptHeadFoot.h"
#include "reports/model/CSummaryProperty.h"
#include "reports/output/ui/CReportDocPageSource.h"

#include <memory>

namespace {

// The footer of a view whose report is gone.
const CReptHeadFoot& ReportViewPdfNoFooter()
{
    static const CReptHeadFoot none;
    return none;
}

// A writer over the view's items and the texts of pDoc (none without one).
CReportGridPdf ReportViewPdfWriter(const CReportPageSource& source, CMirelReportDoc* pDoc,
                                   const BOOL* pStatColumns, BOOL bInteractive)
{
    CReportGridPdf writer(source, pDoc != nullptr ? pDoc->GetFooter() : ReportViewPdfNoFooter());
    writer.m_bInteractive = bInteractive;
    for (int c = 0; c < CReportGridPdf::kStatColumnCount; ++c)
        writer.m_statColumns[static_cast<std::size_t>(c)] = pStatColumns[c];
    if (pDoc == nullptr)
        return writer;
    writer.m_strReportTitle = pDoc->GetReportTitle();
    writer.m_strAreaName = pDoc->m_strProjectName;
    writer.m_strAuthor = pDoc->GetSummary().GetText(CSummaryProperty::kAuthor);
    writer.m_strRecipient = pDoc->GetSchedule().GetEmailAddress();
    return writer;
}

}  // namespace

int CMirelReportView::OutputToPDFFile(LPCTSTR lpszPath, CMirelReportDoc* pDoc, BOOL bInteractive)
{
    // The sample count is always in the statistics tables.
    m_bStatColumns[0] = TRUE;
    const CReportPageSource* pSource = GetReportSource();
    std::unique_ptr<CReportPageSource> pDocSource;
    if (pSource == nullptr && pDoc != nullptr) {
        pDocSource = std::make_unique<CReportDocPageSource>(*pDoc);
        pSource = pDocSource.get();
    }
    if (pSource == nullptr)
        return 0;
    // The page breaks the statistics switch on stay in the report's own
    // properties.
    CPDFReptProp none;
    CPDFReptProp& prop = pDoc != nullptr ? pDoc->GetSchedule().GetPDFProp() : none;
    return ReportViewPdfWriter(*pSource, pDoc, m_bStatColumns, bInteractive).OutputToPDFFile(lpszPath, prop);
}

void CMirelReportView::WritePdfSummaryHead(CPDFObj& pdf, CReptPdfLayout& layout)
{
    if (const CReportPageSource* pSource = GetReportSource())
        ReportViewPdfWriter(*pSource, GetDocument(), m_bStatColumns, TRUE).WritePdfSummaryHead(pdf, layout);
}

void CMirelReportView::WritePdfStatistics(CPDFObj& pdf, CReptPdfLayout& layout)
{
    if (const CReportPageSource* pSource = GetReportSource())
        ReportViewPdfWriter(*pSource, GetDocument(), m_bStatColumns, TRUE).WritePdfStatistics(pdf, layout);
}

int CMirelReportView::WritePdfStatisticsHeader(CPDFObj& pdf, CReptPdfLayout& layout)
{
    const CReportPageSource* pSource = GetReportSource();
    if (pSource == nullptr)
        return 0;
    return ReportViewPdfWriter(*pSource, GetDocument(), m_bStatColumns, TRUE).WritePdfStatisticsHeader(pdf, layout);
}

void CMirelReportView::WritePdfDataTable(CPDFObj& pdf, CReptPdfLayout& layout)
{
    if (const CReportPageSource* pSource = GetReportSource())
        ReportViewPdfWriter(*pSource, GetDocument(), m_bStatColumns, TRUE).WritePdfDataTable(pdf, layout);
}

void CMirelReportView::WritePdfDataTableHeader(CPDFObj& pdf, CReptPdfLayout& layout)
{
    if (const CReportPageSource* pSource = GetReportSource())
        ReportViewPdfWriter(*pSource, GetDocument(), m_bStatColumns, TRUE).WritePdfDataTableHeader(pdf, layout);
}

void CMirelReportView::WritePdfItemHeaders(CPDFObj& pdf, CReptPdfLayout& layout)
{
    if (const CReportPageSource* pSource = GetReportSource())
        ReportViewPdfWriter(*pSource, GetDocument(), m_bStatColumns, TRUE).WritePdfItemHeaders(pdf, layout);
}

void CMirelReportView::WritePdfFooters(CPDFObj& pdf, CReptPdfLayout& layout)
{
    if (const CReportPageSource* pSource = GetReportSource())
        ReportViewPdfWriter(*pSource, GetDocument(), m_bStatColumns, TRUE).WritePdfFooters(pdf, layout);
}

CString CMirelReportView::ExpandPdfFooterTokens(const CString& text, int nPage, int nPageCount) const
{
    return CReportGridPdf::ExpandPdfFooterTokens(text, nPage, nPageCount, CTime::GetCurrentTime());
}

void CMirelReportView::DrawPdfPageFrame(CPDFObj& pdf, CReptPdfLayout& layout)
{
    if (const CReportPageSource* pSource = GetReportSource())
        ReportViewPdfWriter(*pSource, GetDocument(), m_bStatColumns, TRUE).DrawPdfPageFrame(pdf, layout);
}
