#include "shell/CServerAddressDlg.h"

#include "platform/ui/DDX.h"

CServerAddressDlg::CServerAddressDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd) {}

void CServerAddressDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 2291, m_strAddress);
}
