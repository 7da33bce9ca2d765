#include "modbusserver/ui/CModbusOutputDlg.h"

#include "comm/ComPortProbe.h"
#include "core/ui/ControlHelpers.h"
#include "platform/ui/DDX.h"
#include "settings/ui/PortSettingsEditor.h"

BEGIN_MESSAGE_MAP(CModbusOutputDlg, CDialog)
    ON_BN_CLICKED(CModbusOutputDlg::IDC_ENABLE, OnEnable)
    ON_CBN_SELCHANGE(CModbusOutputDlg::IDC_COM_PORT, OnSelchangeComPort)
    ON_BN_CLICKED(CModbusOutputDlg::IDC_PORT_SETTINGS, OnPortSettings)
    ON_BN_CLICKED(CModbusOutputDlg::IDC_OK, OnOkButton)
    ON_BN_CLICKED(CModbusOutputDlg::IDC_CANCEL, OnCancelButton)
END_MESSAGE_MAP()

namespace {

constexpr UINT kOutputMaxSlaveAddr = 247;
constexpr UINT kOutputMaxRegister = 65535;
// What the box governs.
constexpr int kGovernedControls[] = {1029, 1019, 2884, 1685, 2883, 2882, 1301};

} // namespace

CModbusOutputDlg::CModbusOutputDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd)
{
    // Enter and Escape do nothing by themselves; the close box is Cancel.
    SetCloseBoxButton(IDC_CANCEL);
}

void CModbusOutputDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COM_PORT, m_cbComPort);
    DDX_Check(pDX, IDC_ENABLE, m_bEnabled);
    DDX_Text(pDX, IDC_PORT_DESC, m_strPortDesc);
    DDX_Text(pDX, IDC_SLAVE_ADDR, m_nSlaveAddr);
    DDV_MinMaxUInt(pDX, m_nSlaveAddr, 1, kOutputMaxSlaveAddr);
    DDX_Text(pDX, IDC_BEGIN_REG, m_nBeginReg);
    DDV_MinMaxUInt(pDX, m_nBeginReg, 0, kOutputMaxRegister);
    DDX_Text(pDX, IDC_TIMEOUT, m_nTimeout);
    DDX_CBIndex(pDX, IDC_TIMESTAMP, m_nTimeStamp);
    DDX_Radio(pDX, IDC_BIG_ENDIAN, m_nWordOrder);
}

BOOL CModbusOutputDlg::OnInitDialog()
{
    m_bEnabled = m_Output.IsEnabled();
    m_nSlaveAddr = m_Output.GetSlaveAddress();
    m_nBeginReg = m_Output.GetBeginRegister();
    m_nTimeout = m_Output.GetRxTimeout();
    m_nTimeStamp = m_Output.GetTimeStampMode();
    m_nWordOrder = m_Output.GetWordOrder();
    CDialog::OnInitDialog();
    FillComPortCombo(&m_cbComPort);
    CCommPortInfo& portInfo = m_Output.GetPortInfo();
    portInfo.ResetCancel();
    if (!SetComboSelByItemData(m_cbComPort, static_cast<DWORD_PTR>(portInfo.GetPortIndex())))
        SelectComPortCombo(&m_cbComPort, portInfo.GetPortIndex(), 0);
    m_strPortDesc = portInfo.GetDescription();
    UpdateData(FALSE);
    EnableControls();
    return TRUE;
}

void CModbusOutputDlg::EnableControls()
{
    const BOOL bOn = IsDlgButtonChecked(IDC_ENABLE) == BST_CHECKED;
    for (int nID : kGovernedControls) {
        if (CWnd* pControl = GetDlgItem(nID))
            pControl->EnableWindow(bOn);
    }
}

void CModbusOutputDlg::OnEnable()
{
    UpdateData(TRUE);
    EnableControls();
    UpdateData(FALSE);
}

void CModbusOutputDlg::ShowPortDescription()
{
    m_strPortDesc = m_Output.GetPortInfo().GetDescription();
    SetDlgItemText(IDC_PORT_DESC, m_strPortDesc);
}

void CModbusOutputDlg::OnSelchangeComPort()
{
    const int nSel = m_cbComPort.GetCurSel();
    if (nSel < 0)
        return;
    m_Output.GetPortInfo().SetPortIndex(static_cast<int>(m_cbComPort.GetItemData(nSel)));
    ShowPortDescription();
}

void CModbusOutputDlg::OnPortSettings()
{
    CCommPortInfo& portInfo = m_Output.GetPortInfo();
    if (EditPortSettingsCopy(portInfo, this))
        SelectComPortCombo(&m_cbComPort, portInfo.GetPortIndex(), 0);
    ShowPortDescription();
}

// A value out of range keeps the dialog open with the range message, and
// the settings unchanged.
void CModbusOutputDlg::OnOkButton()
{
    if (!UpdateData(TRUE))
        return;
    m_Output.SetEnabled(m_bEnabled);
    m_Output.SetSlaveAddress(static_cast<BYTE>(m_nSlaveAddr));
    m_Output.SetBeginRegister(m_nBeginReg);
    m_Output.SetRxTimeout(m_nTimeout);
    m_Output.SetTimeStampMode(m_nTimeStamp);
    m_Output.SetWordOrder(m_nWordOrder);
    EndDialog(IDOK);
}

void CModbusOutputDlg::OnCancelButton()
{
    EndDialog(IDCANCEL);
}

// Enter and Escape close nothing by themselves.
void CModbusOutputDlg::OnOK() {}
void CModbusOutputDlg::OnCancel() {}
