#include "programming/logger/CPromptUnlockCodeDlg.h"

#include "platform/ui/DDX.h"

CPromptUnlockCodeDlg::CPromptUnlockCodeDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd)
{
}

void CPromptUnlockCodeDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CODE, m_strCode);
}
