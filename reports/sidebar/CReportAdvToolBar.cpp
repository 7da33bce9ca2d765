#include "reports/sidebar/CReportAdvToolBar.h"

IMPLEMENT_DYNAMIC(CReportAdvToolBar, CReportItemTreePage)

CReportAdvToolBar::CReportAdvToolBar() : CReportItemTreePage(IDC_ITEM_TREE)
{
}

void CReportAdvToolBar::AttachReport(CMirelReportDoc& doc)
{
    CReportItemTreePage::AttachReport(doc);
    LoadTree();
}
