#include "widgets/CPageSetupSht.h"

#include "platform/ui/DDX.h"

IMPLEMENT_DYNAMIC(CPageSetupPg, CPropertyPage)
IMPLEMENT_DYNAMIC(CPageSetupSht, CPropertySheet)

CPageSetupPg::CPageSetupPg() : CPropertyPage(IDD) {}

void CPageSetupPg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_BOTTOM, m_fBottom);
    DDX_Text(pDX, IDC_LEFT, m_fLeft);
    DDX_Text(pDX, IDC_RIGHT, m_fRight);
    DDX_Text(pDX, IDC_TOP, m_fTop);
    DDX_Check(pDX, IDC_BREAK_AFTER_GRAPH, m_bBreakAfterGraph);
    DDX_Check(pDX, IDC_BREAK_AFTER_STATS_SUMMARY, m_bBreakAfterStatsSummary);
    DDX_Check(pDX, IDC_BREAK_AFTER_SUMMARY, m_bBreakAfterSummary);
}

CPageSetupSht::CPageSetupSht(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage, CPropertyPage* pPdfPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage)
{
    AddPage(&m_GeneralPage);
    if (pPdfPage != nullptr)
        AddPage(pPdfPage);
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
}
