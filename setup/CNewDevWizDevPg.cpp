#include "setup/CNewDevWizDevPg.h"

#include "platform/ui/AfxMessageBox.h"
#include "setup/CNewDevWizPageHost.h"

IMPLEMENT_DYNAMIC(CNewDevWizDevPg, CPropertyPageEx)

CNewDevWizDevPg::CNewDevWizDevPg(UINT nIDTemplate) : CPropertyPageEx(nIDTemplate), m_nIDD(nIDTemplate) {}

CNewDevWizPageHost* CNewDevWizDevPg::GetWizSheet() const
{
    return dynamic_cast<CNewDevWizPageHost*>(GetSheet());
}

DWORD CNewDevWizDevPg::GetDevType() const
{
    const CNewDevWizPageHost* pSheet = GetWizSheet();
    return pSheet != nullptr ? pSheet->GetDevType() : 0;
}

BOOL CNewDevWizDevPg::OnInitDialog()
{
    CPropertyPageEx::OnInitDialog();
    LoadPage();
    UpdateData(FALSE);
    UpdateLayout();
    return TRUE;
}

BOOL CNewDevWizDevPg::OnSetActive()
{
    if (GetWizSheet() == nullptr)
        return FALSE;
    UpdateData(FALSE);
    UpdateLayout();
    return CPropertyPageEx::OnSetActive();
}

LRESULT CNewDevWizDevPg::OnWizardNext()
{
    CNewDevWizPageHost* pSheet = GetWizSheet();
    if (pSheet == nullptr)
        return -1;
    // The exchange reports a value it refuses itself.
    if (!UpdateData(TRUE) || !CheckPage())
        return -1;
    StorePage();
    return pSheet->GetNextPage(m_nIDD);
}

LRESULT CNewDevWizDevPg::OnWizardBack()
{
    CNewDevWizPageHost* pSheet = GetWizSheet();
    if (pSheet == nullptr)
        return -1;
    return pSheet->GetPrevPage(m_nIDD);
}

BOOL CNewDevWizDevPg::Refuse(LPCTSTR lpszText)
{
    AfxMessageBox(lpszText, MB_OK);
    return FALSE;
}

BOOL CNewDevWizDevPg::AskYes(LPCTSTR lpszText)
{
    return AfxMessageBox(lpszText, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CNewDevWizDevPg::ShowControls(const int* pIDs, int nCount, BOOL bShow)
{
    for (int i = 0; i < nCount; ++i) {
        if (CWnd* pControl = GetDlgItem(pIDs[i]))
            pControl->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    }
}
