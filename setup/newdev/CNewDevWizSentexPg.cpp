#include "setup/newdev/CNewDevWizSentexPg.h"

#include "platform/ui/DDX.h"

IMPLEMENT_DYNAMIC(CNewDevWizSentexPg, CNewDevWizDevPg)

BEGIN_MESSAGE_MAP(CNewDevWizSentexPg, CNewDevWizDevPg)
    ON_BN_CLICKED(CNewDevWizSentexPg::IDC_WEB_POSTING, OnWebPosting)
END_MESSAGE_MAP()

namespace {

// The posting fields of a lab-result record, one after the other.
void CopyPosting(const CLabResultConfig& from, CLabResultConfig& to)
{
    to.m_bWebPosting = from.m_bWebPosting;
    to.m_strURL = from.m_strURL;
    to.m_strLoginName = from.m_strLoginName;
    to.m_strPassword = from.m_strPassword;
    to.m_bRunLocal = from.m_bRunLocal;
}

} // namespace

CNewDevWizSentexPg::CNewDevWizSentexPg() : CNewDevWizDevPg(IDD)
{
    m_Config.m_strURL = kDefaultURL;
}

void CNewDevWizSentexPg::DoDataExchange(CDataExchange* pDX)
{
    CNewDevWizDevPg::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_WEB_POSTING, m_Edited.m_bWebPosting);
    DDX_Text(pDX, IDC_URL, m_Edited.m_strURL);
    DDX_Text(pDX, IDC_LOGIN, m_Edited.m_strLoginName);
    DDX_Text(pDX, IDC_PASSWORD, m_Edited.m_strPassword);
    DDX_Check(pDX, IDC_RUN_LOCAL, m_Edited.m_bRunLocal);
}

void CNewDevWizSentexPg::LoadPage()
{
    CopyPosting(m_Config, m_Edited);
}

void CNewDevWizSentexPg::UpdateLayout()
{
    static constexpr int kPostingControls[] = {IDC_URL_LABEL, IDC_URL,      IDC_LOGIN_LABEL,
                                               IDC_LOGIN,     IDC_PASSWORD_LABEL, IDC_PASSWORD};
    ShowControls(kPostingControls, 6, m_Edited.m_bWebPosting);
}

void CNewDevWizSentexPg::OnWebPosting()
{
    UpdateData(TRUE);
    UpdateLayout();
}

BOOL CNewDevWizSentexPg::CheckPage()
{
    CString message;
    const BOOL bUsable = m_Edited.CheckWebPosting(message);
    if (!message.IsEmpty())
        Refuse(message);
    return bUsable;
}

void CNewDevWizSentexPg::StorePage()
{
    CopyPosting(m_Edited, m_Config);
}
