#include "setup/device/CSelectDeviceDlg.h"

#include "platform/ui/DDX.h"

IMPLEMENT_DYNAMIC(CSelectDeviceDlg, CDialog)

BEGIN_MESSAGE_MAP(CSelectDeviceDlg, CDialog)
    ON_BN_CLICKED(CSelectDeviceDlg::IDC_OK, OnOKButton)
    ON_BN_CLICKED(CSelectDeviceDlg::IDC_CANCEL, OnCancelButton)
END_MESSAGE_MAP()

CSelectDeviceDlg::CSelectDeviceDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CSelectDeviceDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_FIRST_DEVICE, m_nDevice);
}

void CSelectDeviceDlg::OnOKButton()
{
    CDialog::OnOK();
}

void CSelectDeviceDlg::OnCancelButton()
{
    CDialog::OnCancel();
}
