#include "setup/device/CISCODiagDlg.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "protocols/ui/CCommSetupDlg.h"

IMPLEMENT_DYNAMIC(CISCODiagDlg, CDialog)

BEGIN_MESSAGE_MAP(CISCODiagDlg, CDialog)
    ON_BN_CLICKED(CISCODiagDlg::IDC_CONNECT, OnConnect)
    ON_BN_CLICKED(CISCODiagDlg::IDC_SETTING, OnSetting)
    ON_BN_CLICKED(CISCODiagDlg::IDC_EXECUTE, OnExecute)
    ON_BN_CLICKED(CISCODiagDlg::IDC_CLOSE, OnClose)
END_MESSAGE_MAP()

CISCODiagDlg::CISCODiagDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd)
{
    // Escape leaves the dialog open; the close box is Close.
    SetCloseBoxButton(IDC_CLOSE);
}

CISCODiagDlg::~CISCODiagDlg()
{
    if (m_Comm.IsOpen())
        m_Comm.Close();
}

void CISCODiagDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PORT, m_strPort);
    DDX_Text(pDX, IDC_COMMAND, m_strCommand);
    DDX_Text(pDX, IDC_RESPONSE, m_strResponse);
}

BOOL CISCODiagDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_PortInfo.SetDefaultsDataSrc(0);
    m_PortInfo.SetBaudRate(kBaudRate);
    m_strPort = m_PortInfo.GetDescription();
    UpdateData(FALSE);
    return TRUE;
}

void CISCODiagDlg::EnableItem(int nID, BOOL bEnable)
{
    if (CWnd* pItem = GetDlgItem(nID))
        pItem->EnableWindow(bEnable);
}

void CISCODiagDlg::Disconnect()
{
    m_Comm.Close();
    EnableItem(IDC_SETTING, TRUE);
    EnableItem(IDC_EXECUTE, FALSE);
    SetDlgItemText(IDC_CONNECT, "Connect");
    m_bConnected = 0;
}

void CISCODiagDlg::Connect()
{
    m_Comm.CopyPortInfo(m_PortInfo);
    if (m_Comm.Open() > 0 && m_Comm.Connect()) {
        EnableItem(IDC_SETTING, FALSE);
        EnableItem(IDC_EXECUTE, TRUE);
        SetDlgItemText(IDC_CONNECT, "Disconnect");
        m_bConnected = 1;
        AfxMessageBox(kConnected, MB_OK | MB_ICONINFORMATION);
        return;
    }
    AfxMessageBox(kConnectFailed);
    m_Comm.Close();
}

void CISCODiagDlg::OnConnect()
{
    EnableItem(IDC_CONNECT, FALSE);
    if (m_bConnected)
        Disconnect();
    else
        Connect();
    EnableItem(IDC_CONNECT, TRUE);
}

void CISCODiagDlg::OnSetting()
{
    if (!UpdateData(TRUE))
        return;
    CCommSetupDlg dlg(this);
    dlg.m_PortInfo.Copy(m_PortInfo);
    if (dlg.DoModal() == IDOK) {
        m_PortInfo.Copy(dlg.m_PortInfo);
        m_strPort = m_PortInfo.GetDescription();
    }
    UpdateData(FALSE);
}

// The status request goes out as a bare packet; the test reads no reply.
void CISCODiagDlg::OnExecute()
{
    if (!m_bConnected)
        return;
    const BYTE command[] = {kTestOpcode >> 8, kTestOpcode & 0xFF};
    m_Comm.SendRawCmd(command, static_cast<int>(sizeof command));
}

void CISCODiagDlg::OnClose()
{
    if (m_bConnected)
        Disconnect();
    EndDialog(IDOK);
}
