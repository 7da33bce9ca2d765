#include "programming/sensor/CW850ProgGenPg.h"

#include "comm/CCommOrra.h"
#include "comm/CProgressDisplay.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "programming/logger/PelkPageHelpers.h"
#include "programming/sensor/CSensorProgSht.h"

using pelkpages::Cancelled;
using pelkpages::Fail;
using pelkpages::Twice;

namespace {

constexpr const char* kW850Caption = "W850 Wave Sensor Setup";
constexpr const char* kW850Unread = "???";
// The logger's switched power output that feeds the sensor.
constexpr BYTE kW850SwitchOutput = 0;
// The address every W850 answers while its own is not known.
constexpr int kW850AnyAddr = 252;
constexpr int kW850MaxAddr = 248;

struct W850Frequency {
    WORD nCode;
    const char* text;
};
constexpr W850Frequency kW850Frequencies[] = {
    {0, "1 Hz (68 min)"}, {1, "2 Hz (34 min)"}, {2, "4 Hz (17 min)"}, {3, "5 Hz (14 min)"}, {4, "10 Hz (7 min)"},
};

} // namespace

IMPLEMENT_DYNAMIC(CW850ProgGenPg, CSensorGenPg)

BEGIN_MESSAGE_MAP(CW850ProgGenPg, CSensorGenPg)
    ON_BN_CLICKED(CW850ProgGenPg::IDC_EDIT_ADDR, OnEditAddrCheck)
    ON_BN_CLICKED(CW850ProgGenPg::IDC_EDIT_SENSOR, OnEditSensorCheck)
    ON_BN_CLICKED(CW850ProgGenPg::IDC_SWITCH_A, OnSwitchA)
    ON_BN_CLICKED(CW850ProgGenPg::IDC_REFRESH, OnRefresh)
END_MESSAGE_MAP()

CW850ProgGenPg::CW850ProgGenPg() : CSensorGenPg(IDD, 0)
{
}

CSensorProgSht* CW850ProgGenPg::OwnSheet()
{
    return CW850ProgSht::FromPage(this);
}

void CW850ProgGenPg::DoDataExchange(CDataExchange* pDX)
{
    CSensorGenPg::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_EDIT_ADDR, m_bEditAddr);
    DDX_Text(pDX, IDC_ADDR, m_nAddrEdit);
    DDX_Text(pDX, IDC_ID, m_strID);
    DDX_Text(pDX, IDC_FIRMWARE, m_strFirmware);
    DDX_Text(pDX, IDC_HARDWARE, m_strHardware);
    DDX_Check(pDX, IDC_EDIT_SENSOR, m_bEditSensor);
    DDX_Check(pDX, IDC_SWITCH_A, m_bSwitchA);
}

BOOL CW850ProgGenPg::OnInitDialog()
{
    CSensorGenPg::OnInitDialog();
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_FREQUENCY));
    pCombo->ResetContent();
    for (const W850Frequency& frequency : kW850Frequencies)
        pCombo->SetItemData(pCombo->AddString(frequency.text), frequency.nCode);
    RunChecks();
    EnableControl(IDC_EDIT_ADDR, FALSE);
    EnableControl(IDC_EDIT_SENSOR, FALSE);
    return FALSE;
}

void CW850ProgGenPg::RunChecks()
{
    UpdateData(TRUE);
    EnableControl(IDC_ADDR, m_bEditAddr);
    EnableControl(IDC_FREQUENCY, m_bEditSensor);
    SetModified(IsConnected() && (m_bEditAddr || m_bEditSensor));
}

void CW850ProgGenPg::OnEditAddrCheck()
{
    RunChecks();
}

void CW850ProgGenPg::OnEditSensorCheck()
{
    RunChecks();
}

int CW850ProgGenPg::FirstHopType()
{
    CSensorProgConnPg* pConn = ConnPage();
    return pConn != nullptr ? pConn->GetFirstHopType() : -1;
}

BOOL CW850ProgGenPg::OnSetActive()
{
    const BOOL bResult = CSensorGenPg::OnSetActive();
    EnableControl(IDC_EDIT_ADDR, IsConnected());
    EnableControl(IDC_EDIT_SENSOR, IsConnected());
    if (!IsConnected())
        return bResult;
    m_nAddrEdit = GetSensorAddr();
    m_nLoggerAddr = GetLoggerAddr();
    UpdateData(FALSE);
    if (m_bRefresh) {
        ReadFrame();
        m_bRefresh = 0;
    }
    return bResult;
}

void CW850ProgGenPg::ReadFrame()
{
    RunReadFrame(kW850Caption, "Reading W850 general configuration.",
                 [this](CProgressDisplay* pBox) { ReadSensor(pBox); });
}

void CW850ProgGenPg::OnRefresh()
{
    if (GetCommOrra() == nullptr)
        return;
    UpdateData(TRUE);
    ReadFrame();
}

void CW850ProgGenPg::SelectFrequency(int nCode)
{
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_FREQUENCY));
    for (int i = 0; i < pCombo->GetCount(); ++i)
        if (static_cast<int>(pCombo->GetItemData(i)) == nCode)
            pCombo->SetCurSel(i);
}

void CW850ProgGenPg::ReadSensor(CProgressDisplay* pBox)
{
    if (!ReadChecks(pBox))
        return;
    CCommOrra* pComm = GetCommOrra();
    if (pComm == nullptr)
        return;
    if (Cancelled(pBox)) {
        m_strID = m_strFirmware = m_strHardware = kW850Unread;
        UpdateData(FALSE);
        return;
    }
    DWORD deviceID = 0;
    WORD freqCode = 0;
    DWORD firmware = 0;
    DWORD hardware = 0;
    const BOOL bRead = Twice([&] {
        return pComm->RdW850Info(deviceID, freqCode, firmware, hardware, m_nLoggerAddr, m_nAddrEdit, pBox);
    });
    if (bRead) {
        m_nDeviceID = deviceID;
        m_nFirmware = static_cast<int>(firmware);
        m_strID.Format("0x%08X%s", static_cast<unsigned>(deviceID),
                       deviceID == W850DeviceID ? " (W850 Wave Sensor)" : " (Unknown)");
        m_strFirmware.Format("V%d.%02d", m_nFirmware / 100, m_nFirmware % 100);
        m_strHardware.Format("Rev%d", static_cast<int>(hardware));
        SyncSensorAddr(m_nAddrEdit);
        BOOL bOn = FALSE;
        if (FirstHopType() != 0 && pComm->RdSwitchPower(kW850SwitchOutput, bOn, m_nLoggerAddr))
            m_bSwitchA = bOn ? 1 : 0;
    } else {
        m_strID = m_strFirmware = m_strHardware = kW850Unread;
        m_nDeviceID = 0;
        m_nFirmware = -1;
        freqCode = 0;
    }
    // A sensor other than a W850 reports no frequency: the first item shows.
    SelectFrequency(freqCode);
    if (Cancelled(pBox))
        return;
    ShowControl(IDC_EDIT_SENSOR, m_nDeviceID == W850DeviceID);
    ShowControl(IDC_FREQUENCY, m_nDeviceID == W850DeviceID);
    ShowControl(IDC_SWITCH_A, FirstHopType() != 0);
    if (Cancelled(pBox))
        return;
    UpdateData(FALSE);
}

void CW850ProgGenPg::OnSwitchA()
{
    CCommOrra* pComm = GetCommOrra();
    if (pComm == nullptr)
        return;
    const int bBefore = m_bSwitchA;
    UpdateData(TRUE);
    if (pComm->SwitchPower(kW850SwitchOutput, m_bSwitchA ? 1 : 0, 1, m_nLoggerAddr))
        return;
    m_bSwitchA = bBefore;
    UpdateData(FALSE);
    Fail("Fail to turn toggle switched power.");
}

BOOL CW850ProgGenPg::ApplyAddress(CProgressDisplay* pBox)
{
    CCommOrra* pComm = GetCommOrra();
    if (pComm == nullptr)
        return FALSE;
    if ((m_nAddrEdit < 1 || m_nAddrEdit > kW850MaxAddr) && m_nAddrEdit != kW850AnyAddr)
        return Fail("Invalid address.  Modbus address must be from 1 to 248.");
    const int nCurrent = GetSensorAddr();
    if (m_nAddrEdit == nCurrent)
        return Fail("Same Modbus address.");
    if (!pComm->WrAdapterModbusAddr(m_nAddrEdit, m_nLoggerAddr, nCurrent, pBox))
        return Fail("Fail to change Modbus address.");
    SyncSensorAddr(m_nAddrEdit);
    m_bEditAddr = 0;
    return TRUE;
}

BOOL CW850ProgGenPg::ApplyFrequency(CProgressDisplay* pBox)
{
    CCommOrra* pComm = GetCommOrra();
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_FREQUENCY));
    const int nItem = pCombo->GetCurSel();
    if (pComm == nullptr || nItem < 0 || static_cast<int>(pCombo->GetItemData(nItem)) == -1)
        return FALSE;
    const int nCode = static_cast<int>(pCombo->GetItemData(nItem));
    if (!pComm->WrW850SampFreq(nCode, m_nLoggerAddr, m_nAddrEdit, pBox))
        return Fail("Fail to change sampling frequency.");
    m_bEditSensor = 0;
    return TRUE;
}

BOOL CW850ProgGenPg::OnApply()
{
    if (!IsConnected())
        return CSensorGenPg::OnApply();
    if (!UpdateData(TRUE))
        return FALSE;
    BOOL bOK = TRUE;
    RunReadFrame(kW850Caption, "Applying W850 setting...", [&](CProgressDisplay* pBox) {
        if (m_bEditAddr)
            bOK = ApplyAddress(pBox);
        if (bOK && m_bEditSensor)
            bOK = ApplyFrequency(pBox);
    });
    if (!bOK)
        return FALSE;
    UpdateData(FALSE);
    RunChecks();
    return CSensorGenPg::OnApply();
}
