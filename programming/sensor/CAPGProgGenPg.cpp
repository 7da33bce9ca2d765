#include "programming/sensor/CAPGProgGenPg.h"

#include "comm/CCommOrra.h"
#include "comm/CPT500Config.h"
#include "comm/CProgressDisplay.h"
#include "platform/ui/DDX.h"
#include "programming/logger/PelkPageHelpers.h"
#include "programming/sensor/CSensorProgSht.h"

using pelkpages::Cancelled;
using pelkpages::Fail;
using pelkpages::Info;

namespace {

constexpr const char* kAPGCaption = "DO-500 Sensor Setup";
constexpr const char* kAPGReading = "Reading DO-500 Sensor configuration.";
constexpr const char* kAPGUnread = "???";
// The transducer's Modbus addresses.
constexpr int kMaxAPGAddr = 247;
// The logger's switched power output that feeds the transducer.
constexpr BYTE kSwitchOutputA = 0;

CString APGValueText(float fValue, const char* format)
{
    CString text;
    if (!CPT500Config::IsRead(fValue))
        return kAPGUnread;
    text.Format(format, static_cast<double>(fValue));
    return text;
}

} // namespace

IMPLEMENT_DYNAMIC(CAPGProgGenPg, CSensorGenPg)

BEGIN_MESSAGE_MAP(CAPGProgGenPg, CSensorGenPg)
    ON_BN_CLICKED(CAPGProgGenPg::IDC_EDIT_ADDR, OnEditAddrCheck)
    ON_BN_CLICKED(CAPGProgGenPg::IDC_EDIT_ZERO, OnEditZeroCheck)
    ON_BN_CLICKED(CAPGProgGenPg::IDC_ZERO_PRESSURE, OnZeroPressure)
    ON_BN_CLICKED(CAPGProgGenPg::IDC_SWITCH_A, OnSwitchA)
    ON_BN_CLICKED(CAPGProgGenPg::IDC_REFRESH, OnRefresh)
END_MESSAGE_MAP()

CAPGProgGenPg::CAPGProgGenPg() : CSensorGenPg(IDD, 0)
{
}

CSensorProgSht* CAPGProgGenPg::OwnSheet()
{
    return CAPGProgSht::FromPage(this);
}

void CAPGProgGenPg::DoDataExchange(CDataExchange* pDX)
{
    CSensorGenPg::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_EDIT_ADDR, m_bEditAddr);
    DDX_Text(pDX, IDC_ADDR, m_nAddrEdit);
    DDX_Check(pDX, IDC_EDIT_ZERO, m_bEditZero);
    DDX_Text(pDX, IDC_PRESSURE, m_strPressure);
    DDX_Text(pDX, IDC_TEMPERATURE, m_strTemperature);
    DDX_Text(pDX, IDC_ZERO_OFFSET, m_strZeroOffset);
    DDX_Check(pDX, IDC_SWITCH_A, m_bSwitchA);
}

BOOL CAPGProgGenPg::OnInitDialog()
{
    CSensorGenPg::OnInitDialog();
    RunChecks();
    EnableControl(IDC_EDIT_ADDR, FALSE);
    EnableControl(IDC_EDIT_ZERO, FALSE);
    return FALSE;
}

void CAPGProgGenPg::RunChecks()
{
    UpdateData(TRUE);
    EnableControl(IDC_ADDR, m_bEditAddr);
    EnableControl(IDC_ZERO_PRESSURE, m_bEditZero);
    SetModified(IsConnected() && m_bEditAddr);
}

void CAPGProgGenPg::OnEditAddrCheck()
{
    RunChecks();
}

void CAPGProgGenPg::OnEditZeroCheck()
{
    RunChecks();
}

BOOL CAPGProgGenPg::OnSetActive()
{
    const BOOL bResult = CSensorGenPg::OnSetActive();
    EnableControl(IDC_EDIT_ADDR, IsConnected());
    EnableControl(IDC_EDIT_ZERO, IsConnected());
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

void CAPGProgGenPg::ReadFrame()
{
    RunReadFrame(kAPGCaption, kAPGReading, [this](CProgressDisplay* pBox) { ReadSensor(pBox); });
}

void CAPGProgGenPg::ReadSensor(CProgressDisplay* pBox)
{
    if (!ReadChecks(pBox))
        return;
    CCommOrra* pComm = GetCommOrra();
    if (pComm == nullptr)
        return;
    BOOL bOn = FALSE;
    if (pComm->RdSwitchPower(kSwitchOutputA, bOn, m_nLoggerAddr))
        m_bSwitchA = bOn ? 1 : 0;
    CPT500Config config;
    config.nAddress = static_cast<BYTE>(m_nAddrEdit);
    // What was read before a failure is shown; the rest stays unread.
    pComm->RdPT500Config(config, m_nLoggerAddr);
    m_strPressure = APGValueText(config.fPressure, "%1.3f");
    m_strTemperature = APGValueText(config.fTemperature, "%1.0f");
    m_strZeroOffset = APGValueText(config.fZeroOffset, "%1.3f");
    if (Cancelled(pBox))
        return;
    UpdateData(FALSE);
}

void CAPGProgGenPg::OnRefresh()
{
    if (GetCommOrra() == nullptr)
        return;
    UpdateData(TRUE);
    ReadFrame();
}

BOOL CAPGProgGenPg::ApplyAddress()
{
    CCommOrra* pComm = GetCommOrra();
    if (pComm == nullptr)
        return FALSE;
    if (m_nAddrEdit < 1 || m_nAddrEdit > kMaxAPGAddr)
        return Fail("Invalid address.  DO-500 Modbus address must be from 1 to 247.");
    const int nCurrent = GetSensorAddr();
    if (m_nAddrEdit == nCurrent)
        return Fail("Please enter new DO-500 Modbus address.");
    if (!pComm->SetPT500Addr(m_nAddrEdit, m_nLoggerAddr, &nCurrent))
        return Fail("Fail to change DO-500 Modbus address.");
    SyncSensorAddr(m_nAddrEdit);
    m_bEditAddr = 0;
    return TRUE;
}

BOOL CAPGProgGenPg::OnApply()
{
    if (!IsConnected())
        return CSensorGenPg::OnApply();
    if (!UpdateData(TRUE))
        return FALSE;
    BOOL bOK = TRUE;
    RunDisabled([&] {
        if (m_bEditAddr)
            bOK = ApplyAddress();
    });
    if (!bOK)
        return FALSE;
    UpdateData(FALSE);
    RunChecks();
    return CSensorGenPg::OnApply();
}

void CAPGProgGenPg::OnZeroPressure()
{
    CCommOrra* pComm = GetCommOrra();
    if (pComm == nullptr)
        return;
    UpdateData(TRUE);
    BOOL bZeroed = FALSE;
    RunReadFrame(kAPGCaption, "Zeroing DO-500 pressure...", [&](CProgressDisplay* pBox) {
        bZeroed = pComm->ZeroPT500Pressure(m_nAddrEdit, m_nLoggerAddr);
        if (bZeroed)
            ReadSensor(pBox);
    });
    if (bZeroed)
        Info("Successfully zeroed DO-500 sensor.");
    else
        Fail("Fail to zero DO-500 pressure.");
    m_bEditZero = 0;
    UpdateData(FALSE);
    RunChecks();
}

void CAPGProgGenPg::OnSwitchA()
{
    CCommOrra* pComm = GetCommOrra();
    if (pComm == nullptr)
        return;
    const int bBefore = m_bSwitchA;
    UpdateData(TRUE);
    if (pComm->SwitchPower(kSwitchOutputA, m_bSwitchA ? 1 : 0, 1, m_nLoggerAddr))
        return;
    m_bSwitchA = bBefore;
    UpdateData(FALSE);
    Fail("Fail to turn toggle switched power.");
}
