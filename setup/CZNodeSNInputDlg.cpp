#include "setup/CZNodeSNInputDlg.h"

#include "platform/ui/DDX.h"

IMPLEMENT_DYNAMIC(CZNodeSNInputDlg, CDialog)

CZNodeSNInputDlg::CZNodeSNInputDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CZNodeSNInputDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SERIAL, m_nSerial);
    DDV_MinMaxUInt(pDX, m_nSerial, kMinSerial, kMaxSerial);
}
