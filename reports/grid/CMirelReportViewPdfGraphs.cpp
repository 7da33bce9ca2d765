// The report grid's PDF output: one graph per report item.

#include "reports/grid/CMirelReportView.h"

int CMirelReportView::WritePdfGraphs(CPDFObj&, CReptPdfLayout&)
{
    return 0;
}
