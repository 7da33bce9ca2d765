#include "programming/r7/CATCmdDlg.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"

IMPLEMENT_DYNAMIC(CATCmdDlg, CDialog)

CATCmdDlg::CATCmdDlg(CWnd* pParent) : CDialog(IDD, pParent)
{
}

void CATCmdDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CMD, m_strCmd);
    DDX_Text(pDX, IDC_RESP, m_strResp);
}

BOOL CATCmdDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (CWnd* pCmd = GetDlgItem(IDC_CMD))
        pCmd->SetFocus();
    return FALSE;
}

void CATCmdDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    m_strCmd.Trim();
    m_strResp.Trim();
    if (m_strCmd.IsEmpty()) {
        AfxMessageBox("Empty cmd", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (m_strCmd.Find("AT") != 0 && m_strCmd.Find("at") != 0
        && AfxMessageBox("Cmd does not begin with 'AT'.  Do you want to continue anyway?", MB_YESNO | MB_ICONQUESTION)
               != IDYES)
        return;
    EndDialog(IDOK);
}
