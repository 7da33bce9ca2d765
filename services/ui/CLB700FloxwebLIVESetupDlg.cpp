#include "services/ui/CLB700FloxwebLIVESetupDlg.h"

#include "platform/ui/DDX.h"

namespace {

constexpr int IDC_ENABLE = 2299;
constexpr int IDC_PROJECT_UUID = 2086;
constexpr int IDC_USER_NAME = 2085;
constexpr int IDC_PASSWORD = 1727;
constexpr int IDC_BUTTON_OK = 977;
constexpr int IDC_BUTTON_CANCEL = 1000;

} // namespace

BEGIN_MESSAGE_MAP(CLB700FloxwebLIVESetupDlg, CDialog)
    ON_BN_CLICKED(IDC_BUTTON_OK, OnButtonOK)
    ON_BN_CLICKED(IDC_BUTTON_CANCEL, OnButtonCancel)
    ON_BN_CLICKED(IDC_ENABLE, OnEnableClicked)
END_MESSAGE_MAP()

CLB700FloxwebLIVESetupDlg::CLB700FloxwebLIVESetupDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd) {}

void CLB700FloxwebLIVESetupDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_USER_NAME, m_strUserName);
    DDX_Text(pDX, IDC_PASSWORD, m_strPassword);
    DDX_Text(pDX, IDC_PROJECT_UUID, m_strProjectUUID);
    DDX_Check(pDX, IDC_ENABLE, m_bEnable);
}

void CLB700FloxwebLIVESetupDlg::OnButtonOK()
{
    CDialog::OnOK();
}

void CLB700FloxwebLIVESetupDlg::OnButtonCancel()
{
    CDialog::OnCancel();
}

void CLB700FloxwebLIVESetupDlg::OnEnableClicked()
{
    UpdateData(TRUE);
}
