#include "reports/sidebar/CReptFlagOutputSetupPg.h"

#include "platform/ui/DDX.h"
#include "reports/document/CMirelReportDoc.h"

IMPLEMENT_DYNCREATE(CReptFlagOutputSetupPg, CBaseReptSetupPg)

CReptFlagOutputSetupPg::CReptFlagOutputSetupPg() : CBaseReptSetupPg(IDD) {}

void CReptFlagOutputSetupPg::DoDataExchange(CDataExchange* pDX)
{
    CBaseReptSetupPg::DoDataExchange(pDX);
    int nColumnMode = m_FlagOutput.GetFlagColumnMode();
    DDX_CBIndex(pDX, IDC_FLAG_COLUMN, nColumnMode);
    for (int nKind = 0; nKind < CReptFlagOutput::kNumFlagKinds; ++nKind) {
        int nMode = m_FlagOutput.GetMode(nKind);
        CString text = m_FlagOutput.GetText(nKind);
        DDX_CBIndex(pDX, IDC_FIRST_KIND_MODE + nKind, nMode);
        DDX_Text(pDX, IDC_FIRST_KIND_TEXT + nKind, text);
        if (pDX->m_bSaveAndValidate) {
            m_FlagOutput.SetMode(nKind, nMode);
            m_FlagOutput.SetText(nKind, text);
        }
    }
    if (pDX->m_bSaveAndValidate)
        m_FlagOutput.SetFlagColumnMode(nColumnMode);
}

BOOL CReptFlagOutputSetupPg::OnInitDialog()
{
    CBaseReptSetupPg::OnInitDialog();
    if (m_pDoc != nullptr)
        m_FlagOutput = m_pDoc->GetFlagOutput();
    UpdateData(FALSE);
    return TRUE;
}

BOOL CReptFlagOutputSetupPg::OnApply()
{
    UpdateData(TRUE);
    CBaseReptSetupPg::OnApply();
    if (m_pDoc == nullptr)
        return FALSE;
    m_pDoc->GetFlagOutput() = m_FlagOutput;
    return TRUE;
}
