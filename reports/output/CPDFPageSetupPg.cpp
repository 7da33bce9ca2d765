#include "reports/output/CPDFPageSetupPg.h"

#include "platform/ui/DDX.h"
#include "reports/model/CPDFReptProp.h"

#include <cmath>

IMPLEMENT_DYNAMIC(CPDFPageSetupPg, CPropertyPage)

BEGIN_MESSAGE_MAP(CPDFPageSetupPg, CPropertyPage)
    ON_CBN_SELCHANGE(CPDFPageSetupPg::IDC_PAPER_SIZE, OnSelchangePaperSize)
END_MESSAGE_MAP()

CPDFPageSetupPg::CPDFPageSetupPg() : CPropertyPage(IDD) {}

void CPDFPageSetupPg::LoadFrom(const CPDFReptProp& prop)
{
    m_nPaperSize = prop.GetPaperSize();
    m_fWidth = static_cast<float>(prop.GetCustomWidth()) / 1000.0f;
    m_fHeight = static_cast<float>(prop.GetCustomHeight()) / 1000.0f;
    m_nOrientation = prop.GetOrientation();
    m_nFontSize = prop.GetFontSize() / 10;
    m_nScale = prop.GetScale();
    m_nYScaleOrientation =
        prop.GetYScaleOrientation() == CPDFReptProp::kYScaleHorizontal ? kYHorizontal : kYVertical;
}

void CPDFPageSetupPg::StoreTo(CPDFReptProp& prop) const
{
    prop.SetPaperSize(m_nPaperSize);
    prop.SetCustomSize(static_cast<int>(std::lround(m_fWidth * 1000.0f)),
                       static_cast<int>(std::lround(m_fHeight * 1000.0f)));
    prop.SetOrientation(m_nOrientation);
    prop.SetFontSize(m_nFontSize * 10);
    prop.SetScale(m_nScale);
    prop.SetYScaleOrientation(m_nYScaleOrientation == kYHorizontal ? CPDFReptProp::kYScaleHorizontal
                                                                     : CPDFReptProp::kYScaleVertical);
}

BOOL CPDFPageSetupPg::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    EnableCustomSize();
    return TRUE;
}

void CPDFPageSetupPg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_PORTRAIT, m_nOrientation);
    DDX_Radio(pDX, IDC_Y_HORIZONTAL, m_nYScaleOrientation);
    DDX_Text(pDX, IDC_WIDTH, m_fWidth);
    DDX_CBIndex(pDX, IDC_PAPER_SIZE, m_nPaperSize);
    DDX_Text(pDX, IDC_HEIGHT, m_fHeight);
    DDX_Text(pDX, IDC_FONT_SIZE, m_nFontSize);
    DDX_Text(pDX, IDC_SCALE, m_nScale);
}

void CPDFPageSetupPg::OnSelchangePaperSize()
{
    // The other fields as typed so far survive the refresh below.
    if (!UpdateData(TRUE))
        return;
    EnableCustomSize();
    UpdateData(FALSE);
}

void CPDFPageSetupPg::EnableCustomSize()
{
    const BOOL bCustom = m_nPaperSize == kPaperCustom;
    if (CWnd* pWidth = GetDlgItem(IDC_WIDTH))
        pWidth->EnableWindow(bCustom);
    if (CWnd* pHeight = GetDlgItem(IDC_HEIGHT))
        pHeight->EnableWindow(bCustom);
}
