#include "setup/newdev/CNewDevWizBasePg.h"

#include "setup/newdev/CNewDevWizSheet.h"

IMPLEMENT_DYNAMIC(CNewDevWizBasePg, CPropertyPageEx)

CNewDevWizBasePg::CNewDevWizBasePg(UINT nIDTemplate, LPCTSTR pszHeaderTitle, LPCTSTR pszHeaderSubTitle)
    : CPropertyPageEx(nIDTemplate), m_nIDTemplate(nIDTemplate)
{
    m_psp.dwFlags &= ~PSP_HASHELP;
    if (pszHeaderTitle != nullptr)
        m_strHeaderTitle = pszHeaderTitle;
    if (pszHeaderSubTitle != nullptr)
        m_strHeaderSubTitle = pszHeaderSubTitle;
}

CNewDevWizSheet* CNewDevWizBasePg::GetWizSheet() const
{
    return CNewDevWizSheet::FromPage(this);
}

void CNewDevWizBasePg::SetWizardButtons(DWORD dwFlags)
{
    if (CNewDevWizSheet* pSheet = GetWizSheet())
        pSheet->SetWizardButtons(dwFlags);
}

LRESULT CNewDevWizBasePg::OnWizardNext()
{
    CNewDevWizSheet* pSheet = GetWizSheet();
    return pSheet != nullptr ? pSheet->GetNextPage(static_cast<int>(m_nIDTemplate)) : -1;
}

LRESULT CNewDevWizBasePg::OnWizardBack()
{
    CNewDevWizSheet* pSheet = GetWizSheet();
    return pSheet != nullptr ? pSheet->GetPrevPage(static_cast<int>(m_nIDTemplate)) : -1;
}
