#include "reports/sidebar/CReportGraphStatToolBar.h"

IMPLEMENT_DYNAMIC(CReportGraphStatToolBar, CReportItemTreePage)

CReportGraphStatToolBar::CReportGraphStatToolBar() : CReportItemTreePage(IDC_ITEM_TREE)
{
}

void CReportGraphStatToolBar::AttachReport(CMirelReportDoc& doc)
{
    CReportItemTreePage::AttachReport(doc);
    LoadTree();
}
