#include "reports/grid/CReportPropertySheet.h"

#include "platform/ui/CGXGridView.h"
#include "platform/ui/DDX.h"

IMPLEMENT_DYNAMIC(CReportPrintPageSetupPg, CPropertyPage)
IMPLEMENT_DYNAMIC(CReportPrintLayoutPg, CPropertyPage)
IMPLEMENT_DYNAMIC(CReportHeadFootPg, CPropertyPage)
IMPLEMENT_DYNAMIC(CReportPropertySheet, CPropertySheet)

CReportPrintPageSetupPg::CReportPrintPageSetupPg() : CPropertyPage(IDD) {}

void CReportPrintPageSetupPg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_TOP, m_dTop);
    DDV_MinMaxDouble(pDX, m_dTop, 0.0, kLargestMargin);
    DDX_Text(pDX, IDC_BOTTOM, m_dBottom);
    DDV_MinMaxDouble(pDX, m_dBottom, 0.0, kLargestMargin);
    DDX_Text(pDX, IDC_LEFT, m_dLeft);
    DDV_MinMaxDouble(pDX, m_dLeft, 0.0, kLargestMargin);
    DDX_Text(pDX, IDC_RIGHT, m_dRight);
    DDV_MinMaxDouble(pDX, m_dRight, 0.0, kLargestMargin);
    DDX_Radio(pDX, IDC_PORTRAIT, m_nOrientation);
}

CReportPrintLayoutPg::CReportPrintLayoutPg() : CPropertyPage(IDD) {}

void CReportPrintLayoutPg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_PRINT_FRAME, m_bPrintFrame);
    DDX_Check(pDX, IDC_BLACK_WHITE, m_bBlackWhite);
    DDX_Check(pDX, IDC_ROW_HEADERS, m_bRowHeaders);
    DDX_Check(pDX, IDC_COL_HEADERS, m_bColHeaders);
}

CReportHeadFootPg::CReportHeadFootPg(LPCTSTR lpszTitle) : CPropertyPage(IDD)
{
    m_psp.pszTitle = lpszTitle;
    m_psp.dwFlags |= PSP_USETITLE;
}

void CReportHeadFootPg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c)
            DDX_Text(pDX, TextId(r, c), m_texts[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
    }
}

CReportPropertySheet::CReportPropertySheet(CGXProperties* pProperties, CGXStylesMap* pStylesMap, CView* pView)
    : CPropertySheet(kCaption, pView),
      m_HeaderPage("Header"),
      m_FooterPage("Footer"),
      m_pProperties(pProperties),
      m_pStylesMap(pStylesMap),
      m_pView(pView)
{
    AddPage(&m_PageSetupPage);
    AddPage(&m_LayoutPage);
    AddPage(&m_HeaderPage);
    AddPage(&m_FooterPage);
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
}

INT_PTR CReportPropertySheet::DoModal()
{
    LoadPages();
    const INT_PTR result = CPropertySheet::DoModal();
    if (result == IDOK)
        StorePages();
    return result;
}

void CReportPropertySheet::LoadPages()
{
    if (m_pProperties == nullptr)
        return;
    const CGXProperties& properties = *m_pProperties;
    properties.GetMargins(m_PageSetupPage.m_dTop, m_PageSetupPage.m_dLeft, m_PageSetupPage.m_dBottom,
                          m_PageSetupPage.m_dRight);
    m_PageSetupPage.m_nOrientation = properties.GetLandscape() ? 1 : 0;
    m_LayoutPage.m_bPrintFrame = properties.GetPrintFrame() ? 1 : 0;
    m_LayoutPage.m_bBlackWhite = properties.GetBlackWhite() ? 1 : 0;
    m_LayoutPage.m_bRowHeaders = properties.GetDisplayRowHeaders() ? 1 : 0;
    m_LayoutPage.m_bColHeaders = properties.GetDisplayColHeaders() ? 1 : 0;
    for (int r = 0; r < CReportHeadFootPg::kRows; ++r) {
        for (int c = 0; c < CReportHeadFootPg::kColumns; ++c) {
            const auto row = static_cast<std::size_t>(r);
            const auto column = static_cast<std::size_t>(c);
            m_HeaderPage.m_texts[row][column] = properties.GetHeaderText(r + 1, c + 1);
            m_FooterPage.m_texts[row][column] = properties.GetFooterText(r + 1, c + 1);
        }
    }
}

void CReportPropertySheet::StorePages()
{
    if (m_pProperties == nullptr)
        return;
    CGXProperties& properties = *m_pProperties;
    properties.SetMargins(m_PageSetupPage.m_dTop, m_PageSetupPage.m_dLeft, m_PageSetupPage.m_dBottom,
                          m_PageSetupPage.m_dRight);
    properties.SetLandscape(m_PageSetupPage.m_nOrientation == 1 ? TRUE : FALSE);
    properties.SetPrintFrame(m_LayoutPage.m_bPrintFrame != 0 ? TRUE : FALSE);
    properties.SetBlackWhite(m_LayoutPage.m_bBlackWhite != 0 ? TRUE : FALSE);
    properties.SetDisplayRowHeaders(m_LayoutPage.m_bRowHeaders != 0 ? TRUE : FALSE);
    properties.SetDisplayColHeaders(m_LayoutPage.m_bColHeaders != 0 ? TRUE : FALSE);
    for (int r = 0; r < CReportHeadFootPg::kRows; ++r) {
        for (int c = 0; c < CReportHeadFootPg::kColumns; ++c) {
            const auto row = static_cast<std::size_t>(r);
            const auto column = static_cast<std::size_t>(c);
            properties.SetHeaderText(r + 1, c + 1, m_HeaderPage.m_texts[row][column]);
            properties.SetFooterText(r + 1, c + 1, m_FooterPage.m_texts[row][column]);
        }
    }
}
