// The report grid's PDF graphs: one graph per report item, drawn by
// CReportGridPdf over the view's items.

#include "reports/grid/CMirelReportView.h"

#include "reports/grid/CReportGridPdf.h"
#include "reports/grid/CReptPdfLayout.h"
#include "reports/model/CReptHeadFoot.h"

int CMirelReportView::WritePdfGraphs(CPDFObj& pdf, CReptPdfLayout& layout)
{
    const CReportPageSource* pSource = GetReportSource();
    if (pSource == nullptr)
        return 0;
    // The graphs read no footer.
    static const CReptHeadFoot noFooter;
    CReportGridPdf writer(*pSource, noFooter);
    // A section that begins a page finds the cursor at its top.
    return writer.WritePdfGraphs(pdf, layout, layout.m_fCursor <= 0.0f ? TRUE : FALSE);
}
