#include "programming/hoistrel/CHoistrelProgMotorPg.h"

#include "comm/CCommOrra.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

namespace {

constexpr const char* kLoggerUnknown = "???";
constexpr int kMotorPageControls[] = {CHoistrelMotorBasePg::IDC_UP,         CHoistrelMotorBasePg::IDC_DOWN,
                                      CHoistrelMotorBasePg::IDC_STOP,       CHoistrelMotorBasePg::IDC_HOME,
                                      CHoistrelProgMotorPg::IDC_MOTOR_POWER, CHoistrelProgMotorPg::IDC_BT_POWER,
                                      CHoistrelProgMotorPg::IDC_RADIO_LINK, CHoistrelMotorBasePg::IDC_REFRESH,
                                      0};

} // namespace

IMPLEMENT_DYNAMIC(CHoistrelProgMotorPg, CHoistrelMotorBasePg)

BEGIN_MESSAGE_MAP(CHoistrelProgMotorPg, CHoistrelMotorBasePg)
    ON_BN_CLICKED(CHoistrelProgMotorPg::IDC_MOTOR_POWER, OnMotorPower)
    ON_BN_CLICKED(CHoistrelProgMotorPg::IDC_BT_POWER, OnBluetoothPower)
    ON_BN_CLICKED(CHoistrelProgMotorPg::IDC_RADIO_LINK, OnRadioLink)
    ON_BN_CLICKED(CHoistrelMotorBasePg::IDC_STOP, OnStop)
    ON_BN_CLICKED(CHoistrelMotorBasePg::IDC_HOME, OnHome)
    ON_BN_CLICKED(CHoistrelMotorBasePg::IDC_UP, OnUp)
    ON_BN_CLICKED(CHoistrelMotorBasePg::IDC_DOWN, OnDown)
    ON_BN_CLICKED(CHoistrelMotorBasePg::IDC_REFRESH, OnRefresh)
END_MESSAGE_MAP()

CHoistrelProgMotorPg::CHoistrelProgMotorPg() : CHoistrelMotorBasePg(IDD, 0)
{
}

const int* CHoistrelProgMotorPg::ConnectedControls() const
{
    return kMotorPageControls;
}

void CHoistrelProgMotorPg::DoDataExchange(CDataExchange* pDX)
{
    CHoistrelMotorBasePg::DoDataExchange(pDX);
    DoMotorExchange(pDX);
    DDX_Text(pDX, IDC_RTC, m_strRTC);
    DDX_Check(pDX, IDC_MOTOR_POWER, m_bMotorPower);
    DDX_Check(pDX, IDC_BT_POWER, m_bBluetoothPower);
    DDX_Check(pDX, IDC_RADIO_LINK, m_bRadioLink);
    DDX_Text(pDX, IDC_FIRMWARE, m_strFirmware);
    DDX_Text(pDX, IDC_BATTERY, m_strBattery);
    DDX_Text(pDX, IDC_ID, m_strID);
}

BOOL CHoistrelProgMotorPg::OnInitDialog()
{
    CHoistrelMotorBasePg::OnInitDialog();
    EnablePageControls(FALSE);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CHoistrelProgMotorPg::OnSetActive()
{
    return ActivateWithRead([this](CProgressDisplay* pBox) {
        m_bRefresh = 0;
        CheckLink(pBox, TRUE);
    });
}

BOOL CHoistrelProgMotorPg::CheckLink(CProgressDisplay* pBox, BOOL bReadStatus)
{
    if (!CheckLinkBase(pBox))
        return FALSE;
    return bReadStatus ? ReadLoggerStatus(pBox) : TRUE;
}

void CHoistrelProgMotorPg::OnMotorPower()
{
    UpdateData(TRUE);
    RequestCmd(CmdMotorPower);
}

void CHoistrelProgMotorPg::OnBluetoothPower()
{
    UpdateData(TRUE);
    RequestCmd(CmdBluetoothPower);
}

void CHoistrelProgMotorPg::OnRadioLink()
{
    UpdateData(TRUE);
    RequestCmd(CmdRadioLink);
}

void CHoistrelProgMotorPg::OnSheetTimer()
{
    UpdateData(TRUE);
    SendPendingStop();
    RunCommand(TakePendingCmd());
    if (m_bMotorRunning)
        ReadMotorStatus();
}

void CHoistrelProgMotorPg::RunCommand(int nCmd)
{
    if (nCmd == 0)
        return;
    UpdateData(TRUE);
    switch (nCmd) {
    case CmdMotorPower:
        if (!SwitchOutput(MotorPowerOutput, m_bMotorPower)) {
            m_bMotorPower = !m_bMotorPower;
            UpdateData(FALSE);
        }
        break;
    case CmdBluetoothPower:
        if (!SwitchOutput(BluetoothPowerOutput, m_bBluetoothPower)) {
            m_bBluetoothPower = !m_bBluetoothPower;
            UpdateData(FALSE);
        }
        break;
    case CmdRadioLink:
        if (!SetRadioLink()) {
            m_bRadioLink = !m_bRadioLink;
            UpdateData(FALSE);
        }
        break;
    case CmdStop:
        RunMotor(Motor::Stop);
        break;
    case CmdHome:
        RunMotor(Motor::Home);
        break;
    case CmdUp:
        RunMotor(Motor::Up);
        break;
    case CmdDown:
        RunMotor(Motor::Down);
        break;
    case CmdRefresh:
        ReadMotorStatus();
        break;
    default:
        break;
    }
}

BOOL CHoistrelProgMotorPg::SwitchOutput(int nOutput, int bOn)
{
    CCommOrra* pComm = GetCommOrra();
    if (pComm == nullptr)
        return FALSE;
    if (pComm->SwitchPower(static_cast<BYTE>(nOutput), bOn ? 1 : 0, 1, DevAddr()))
        return TRUE;
    AfxMessageBox("Fail to switch power.", MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

BOOL CHoistrelProgMotorPg::SetRadioLink()
{
    CCommOrra* pComm = GetCommOrra();
    if (pComm == nullptr)
        return FALSE;
    if (pComm->SetLinkSW12V(m_bRadioLink, DevAddr()))
        return TRUE;
    AfxMessageBox("Fail to set LinkSW12V fla.", MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

BOOL CHoistrelProgMotorPg::ReadLoggerStatus(CProgressDisplay* pBox)
{
    CCommOrra* pComm = GetCommOrra();
    CPelkParmSrc* pSrc = GetParmSrc();
    auto* pConfig = pSrc != nullptr ? dynamic_cast<CKorvaneConfig*>(pSrc->GetDevConfig()) : nullptr;
    if (pComm == nullptr || pConfig == nullptr)
        return FALSE;
    auto cancelled = [&] {
        UpdateData(FALSE);
        return pBox != nullptr && pBox->CheckCancel();
    };
    if (pSrc->PollDevIDEx(nullptr, pBox)) {
        m_strID = pConfig->GetModelText();
        m_strFirmware = pConfig->GetFirmwareText();
        UseLoggerAddr(static_cast<int>(pSrc->GetDevAddr()));
    } else {
        m_strID = m_strFirmware = kLoggerUnknown;
    }
    if (cancelled())
        return FALSE;
    if (pSrc->rdDevRTC(pBox))
        m_strRTC = pConfig->GetDeviceTime().Format(GetAppProfile().m_strTimeFormat);
    else
        m_strRTC = kLoggerUnknown;
    if (cancelled())
        return FALSE;
    const int nAddr = DevAddr();
    BOOL bOn = FALSE;
    if (pComm->RdSwitchPower(BluetoothPowerOutput, bOn, nAddr))
        m_bBluetoothPower = bOn ? 1 : 0;
    if (cancelled())
        return FALSE;
    if (pComm->RdSwitchPower(MotorPowerOutput, bOn, nAddr))
        m_bMotorPower = bOn ? 1 : 0;
    if (cancelled())
        return FALSE;
    BOOL bLinked = FALSE;
    if (pComm->RdLinkSW12V(bLinked, nAddr))
        m_bRadioLink = bLinked ? 1 : 0;
    if (cancelled())
        return FALSE;
    double fVolts = 0;
    if (pComm->RdBatteryVoltage(fVolts, nAddr))
        m_strBattery.Format("%1.1f V", fVolts);
    else
        m_strBattery = kLoggerUnknown;
    if (cancelled())
        return FALSE;
    return TRUE;
}
