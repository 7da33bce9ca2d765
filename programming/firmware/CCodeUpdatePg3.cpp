#include "programming/firmware/CCodeUpdatePg3.h"

IMPLEMENT_DYNAMIC(CCodeUpdatePg3, CPropertyPage)

CCodeUpdatePg3::CCodeUpdatePg3() : CPropertyPage(IDD)
{
    m_psp.dwFlags &= ~PSP_HASHELP;
}

BOOL CCodeUpdatePg3::OnSetActive()
{
    if (CPropertySheet* pSheet = GetSheet())
        pSheet->SetFinishText("Close");
    return CPropertyPage::OnSetActive();
}
