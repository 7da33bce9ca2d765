#include "setup/CKiv2_SetupBasePg.h"

IMPLEMENT_DYNAMIC(CKiv2_SetupBasePg, CPropertyPageEx)

CKiv2_SetupBasePg::CKiv2_SetupBasePg()
{
    m_psp.dwFlags &= ~PSP_HASHELP;
}

CKiv2_SetupBasePg::CKiv2_SetupBasePg(UINT nIDTemplate, UINT nIDCaption, UINT nIDHeaderTitle,
                                     UINT nIDHeaderSubTitle)
    : CPropertyPageEx(nIDTemplate, nIDCaption, nIDHeaderTitle, nIDHeaderSubTitle)
{
    m_psp.dwFlags &= ~PSP_HASHELP;
}

void CKiv2_SetupBasePg::LoadHeaderText(UINT nIDTitle, UINT nIDSubTitle)
{
    if (nIDTitle != 0) {
        m_strHeaderTitle.LoadString(nIDTitle);
        m_psp.dwFlags |= PSP_USEHEADERTITLE;
    }
    if (nIDSubTitle != 0) {
        m_strHeaderSubTitle.LoadString(nIDSubTitle);
        m_psp.dwFlags |= PSP_USEHEADERSUBTITLE;
    }
}

BOOL CKiv2_SetupBasePg::OnSetActive()
{
    if (CPropertySheet* pSheet = GetSheet()) {
        pSheet->PostMessage(PSM_SETWIZBUTTONS, 0, PSWIZB_FINISH);
        static const char kOK[] = "&OK";
        pSheet->SendMessage(PSM_SETFINISHTEXT, 0, reinterpret_cast<LPARAM>(kOK));
    }
    return CPropertyPageEx::OnSetActive();
}

void CKiv2_SetupBasePg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPageEx::DoDataExchange(pDX);
}

BOOL CKiv2_SetupBasePg::OnInitDialog()
{
    CPropertyPageEx::OnInitDialog();
    return TRUE;
}
