#include "programming/radio/CRadioProgGenPg.h"

#include "comm/CCommOrra.h"
#include "comm/CProgressDisplay.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "platform/ui/DDX.h"
#include "programming/logger/PelkPageHelpers.h"
#include "programming/radio/RadioModeChange.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "widgets/CMsgDlgProgressBox.h"

using pelkpages::Cancelled;

namespace {

constexpr const char* kUnknownValue = "???";
// Below this firmware (5.69) the logger reports its main battery alone.
constexpr WORD kTwoBatteriesFirmware = 569;

} // namespace

IMPLEMENT_DYNAMIC(CRadioProgGenPg, CRadioBasePg)

BEGIN_MESSAGE_MAP(CRadioProgGenPg, CRadioBasePg)
    ON_BN_CLICKED(CRadioProgGenPg::IDC_SET_MODE, OnSetModeCheck)
END_MESSAGE_MAP()

CRadioProgGenPg::CRadioProgGenPg() : CRadioBasePg(IDD, 0)
{
}

void CRadioProgGenPg::DoDataExchange(CDataExchange* pDX)
{
    CRadioBasePg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PELK_TIME, m_strPelkTime);
    DDX_Text(pDX, IDC_PELK_ID, m_strPelkID);
    DDX_Text(pDX, IDC_FIRMWARE, m_strFirmware);
    DDX_Text(pDX, IDC_HARDWARE, m_strHardware);
    DDX_Text(pDX, IDC_MAIN_BATT, m_strMainBattery);
    DDX_Text(pDX, IDC_RTC_BATT, m_strRtcBattery);
    DDX_CBIndex(pDX, IDC_RADIO_MODE, m_nRadioMode);
    DDX_Check(pDX, IDC_SET_MODE, m_bSetMode);
}

BOOL CRadioProgGenPg::OnInitDialog()
{
    CRadioBasePg::OnInitDialog();
    OnSetModeCheck();
    return FALSE;
}

void CRadioProgGenPg::UpdateModified()
{
    SetModified(IsConnected() && m_bSetMode);
}

void CRadioProgGenPg::OnSetModeCheck()
{
    UpdateData(TRUE);
    GetDlgItem(IDC_RADIO_MODE)->EnableWindow(m_bSetMode);
    UpdateModified();
    UpdateData(FALSE);
}

BOOL CRadioProgGenPg::OnSetActive()
{
    if (!CRadioBasePg::OnSetActive())
        return FALSE;
    GetDlgItem(IDC_SET_MODE)->EnableWindow(IsConnected());
    if (!IsConnected() || !m_bRefresh)
        return TRUE;
    ReadOnActivation([this](CProgressDisplay* pBox) { ReadGeneral(pBox); });
    return TRUE;
}

void CRadioProgGenPg::ReadIdentity(CKorvaneConfig& config, CProgressDisplay* pBox)
{
    CPelkParmSrc* pSrc = GetParmSrc();
    if (pSrc->PollDevIDEx(nullptr, pBox)) {
        m_nFoundAddr = static_cast<int>(pSrc->GetDevAddr());
        m_strPelkID = config.GetModelText();
        m_strFirmware = config.GetFirmwareText();
        m_strHardware = config.GetHardwareRevText();
        TakeFoundAddr(m_nFoundAddr);
    } else {
        m_strPelkID = m_strFirmware = kUnknownValue;
    }
}

void CRadioProgGenPg::ReadBatteries(CCommOrra& comm, const CKorvaneConfig& config)
{
    double fMain = 0;
    double fRtc = 0;
    if (config.m_wFirmware < kTwoBatteriesFirmware) {
        m_strRtcBattery = kUnknownValue;
        if (comm.RdBatteryVoltage(fMain, m_nFoundAddr))
            m_strMainBattery.Format("%1.1f", fMain);
        else
            m_strMainBattery = kUnknownValue;
        return;
    }
    if (comm.RdBatteryVoltages(fMain, fRtc, m_nFoundAddr)) {
        m_strMainBattery.Format("%1.1f", fMain);
        m_strRtcBattery.Format("%1.1f", fRtc);
    } else {
        m_strMainBattery = m_strRtcBattery = kUnknownValue;
    }
}

void CRadioProgGenPg::ReadGeneral(CProgressDisplay* pBox)
{
    CCommOrra* pComm = GetCommOrra();
    if (pComm == nullptr)
        return;
    if (pBox != nullptr)
        pBox->ResetCancel();
    if (Cancelled(pBox))
        return;
    auto* pConfig = dynamic_cast<CKorvaneConfig*>(GetParmSrc()->GetDevConfig());
    if (pConfig == nullptr || Cancelled(pBox))
        return;
    ReadIdentity(*pConfig, pBox);
    if (Cancelled(pBox))
        return;
    UpdateData(FALSE);
    if (GetParmSrc()->rdDevRTC(pBox))
        m_strPelkTime = pConfig->GetDeviceTime().Format(GetAppProfile().m_strTimeFormat);
    else
        m_strPelkTime = kUnknownValue;
    UpdateData(FALSE);
    if (Cancelled(pBox))
        return;
    ReadBatteries(*pComm, *pConfig);
    if (Cancelled(pBox))
        return;
    UpdateData(FALSE);
}

BOOL CRadioProgGenPg::OnApply()
{
    if (!IsConnected())
        return CRadioBasePg::OnApply();
    UpdateData(TRUE);
    if (m_bSetMode) {
        CCommOrra* pComm = GetCommOrra();
        if (pComm == nullptr || !SetRadioModeConfirmed(*pComm, m_nRadioMode, DevAddr(), this))
            return FALSE;
        m_bSetMode = 0;
    }
    UpdateData(FALSE);
    OnSetModeCheck();
    return CRadioBasePg::OnApply();
}
