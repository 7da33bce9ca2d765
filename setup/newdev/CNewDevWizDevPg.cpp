#include "setup/newdev/CNewDevWizDevPg.h"

#include "platform/ui/AfxMessageBox.h"
#include "setup/newdev/CNewDevWizSheet.h"

IMPLEMENT_DYNAMIC(CNewDevWizDevPg, CNewDevWizBasePg)

CNewDevWizDevPg::CNewDevWizDevPg(UINT nIDTemplate) : CNewDevWizBasePg(nIDTemplate) {}

DWORD CNewDevWizDevPg::GetDevType() const
{
    const CNewDevWizSheet* pSheet = GetWizSheet();
    return pSheet != nullptr ? pSheet->GetDevType() : 0;
}

BOOL CNewDevWizDevPg::OnInitDialog()
{
    CNewDevWizBasePg::OnInitDialog();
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
    return CNewDevWizBasePg::OnSetActive();
}

LRESULT CNewDevWizDevPg::OnWizardNext()
{
    if (GetWizSheet() == nullptr)
        return -1;
    // The exchange reports a value it refuses itself.
    if (!UpdateData(TRUE) || !CheckPage())
        return -1;
    StorePage();
    return CNewDevWizBasePg::OnWizardNext();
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
