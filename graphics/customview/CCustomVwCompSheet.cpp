#include "graphics/customview/CCustomVwCompSheet.h"

#include "platform/ui/DDX.h"

IMPLEMENT_DYNCREATE(CCustomVwCompColorPg, CPropertyPage)
IMPLEMENT_DYNAMIC(CCustomVwCompSheet, CPropertySheet)

BEGIN_MESSAGE_MAP(CCustomVwCompColorPg, CPropertyPage)
    ON_BN_CLICKED(CCustomVwCompColorPg::IDC_FILL_COLOR, OnFillColor)
    ON_BN_CLICKED(CCustomVwCompColorPg::IDC_LINE_COLOR, OnLineColor)
END_MESSAGE_MAP()

CCustomVwCompColorPg::CCustomVwCompColorPg() : CPropertyPage(IDD) {}

void CCustomVwCompColorPg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_LBIndex(pDX, IDC_STYLE, m_nStyle);
    DDX_Text(pDX, IDC_WIDTH, m_nWidth);
    DDX_Check(pDX, IDC_NO_FILL, m_bNoFill);
}

BOOL CCustomVwCompColorPg::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_StyleList.AttachToDialog(IDC_STYLE, this);
    for (int nStyle = 0; nStyle < CPenStyleListBox::kStyleCount; ++nStyle)
        m_StyleList.AddStyle(nStyle);
    UpdateData(FALSE);
    m_FillButton.Attach(IDC_FILL_COLOR, this);
    m_FillButton.SetColor(m_crInitialFill);
    m_LineButton.Attach(IDC_LINE_COLOR, this);
    m_LineButton.SetColor(m_crInitialLine);
    return TRUE;
}

void CCustomVwCompColorPg::OnFillColor() { m_FillButton.PickColor(this); }

void CCustomVwCompColorPg::OnLineColor() { m_LineButton.PickColor(this); }

CCustomVwCompSheet::CCustomVwCompSheet(CWnd* pParentWnd) : CPropertySheet("Draw Object Property", pParentWnd)
{
    AddPage(&m_ColorPage);
}
