#include "setup/newdev/CNewDevWizPelkPg.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "core/ui/InputDlgs.h"
#include "drivers/korvane/loggers/C420maConfig.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/DDX.h"
#include "setup/newdev/NewDevWizValues.h"
#include "project/channels/ChannelBuildSteps.h"
#include "setup/CAddRainGaugeDlg.h"
#include "setup/CAddSDI12Dlg.h"
#include "setup/newdev/CAdd420maParmDlg.h"
#include "setup/newdev/CAddKS230Dlg.h"
#include "setup/newdev/CAddModbusSenDlg.h"
#include "setup/newdev/CAddNMEA183Sonar.h"
#include "setup/newdev/CAddRS232SenDlg.h"
#include "setup/newdev/CAddmVParmDlg.h"
#include "setup/newdev/CNewDevWizSheet.h"
#include "setup/newdev/PelkChannelChecks.h"

#include <cstring>
#include <iterator>
#include <memory>

namespace {

constexpr int kLastSerialPort = 5;
constexpr DWORD kSonarNID = 0xF0001;
// The thermistor inputs' parameters, by input.
constexpr DWORD kThermistorNIDs[4] = {0x30000, 0x970000, 0x980000, 0x990000};
constexpr WORD kFirstStringGroup = 200;
constexpr const char* kPortMessage = "Invalid port.  The port must be from 0 to %d.";

constexpr int kSecondsPerMinute = 60;

void ShowMessage(LPCTSTR text)
{
    AfxMessageBox(text, MB_OK);
}

// The Modbus link word the logger reads from the low four bytes of the
// working value: baud, frame, slave address, data type + 16 x function.
void PutModbusLink(double& slot, const CAddModbusSenDlg& dlg)
{
    const BYTE bytes[4] = {static_cast<BYTE>(dlg.m_nBaudCode), static_cast<BYTE>(dlg.m_nFrameCode),
                           dlg.m_bySlaveAddress, static_cast<BYTE>(dlg.m_nDataType + 16 * dlg.m_nFunctionCode)};
    std::memcpy(&slot, bytes, sizeof bytes);
}

// A record of a serial sensor as its dialog describes it: the port, the
// parameters, the sensor kind and its switched power.
C420maConfig* NewSerialChannel(int nType, const CAddSerialSensorDlg& dlg)
{
    auto* pConfig = new C420maConfig;
    pConfig->m_nType = nType;
    pConfig->SetChannel(dlg.m_nPort);
    pConfig->GetParmIDs().Copy(dlg.m_SelNIDs);
    pConfig->m_dwSDI12Kind = static_cast<DWORD>(dlg.m_nSensorKind);
    pConfig->m_dwOutputSelector = static_cast<DWORD>(dlg.m_nPowerIndex);
    pConfig->m_dwOutputTime = static_cast<DWORD>(dlg.m_nDuration);
    return pConfig;
}

// A record of an input inside the logger (battery, rain gauge): channel 0
// and no scaling.
C420maConfig* NewInternalChannel(int nType, DWORD dwNID)
{
    auto* pConfig = new C420maConfig;
    pConfig->m_nType = nType;
    pConfig->SetChannel(0);
    pConfig->SetParmNID(dwNID);
    pConfig->m_Scaling = C420maScaling{0.0, 0.0, 0.0, 0.0, 0.0};
    return pConfig;
}

// Refusal of a serial sensor without parameters.
bool HasParameters(const CAddSerialSensorDlg& dlg)
{
    if (dlg.m_SelNIDs.GetSize() == 0) {
        ShowMessage("Empty parameter list.");
        return false;
    }
    return true;
}

} // namespace

IMPLEMENT_DYNAMIC(CNewDevWizPelkPg, CNewDevWizBasePg)

BEGIN_MESSAGE_MAP(CNewDevWizPelkPg, CNewDevWizBasePg)
    ON_BN_CLICKED(CNewDevWizPelkPg::IDC_ADD_420MA, OnAdd420ma)
    ON_BN_CLICKED(CNewDevWizPelkPg::IDC_ADD_MV, OnAddmV)
    ON_BN_CLICKED(CNewDevWizPelkPg::IDC_ADD_SDI12, OnAddSDI12)
    ON_BN_CLICKED(CNewDevWizPelkPg::IDC_ADD_RAIN, OnAddRain)
    ON_BN_CLICKED(CNewDevWizPelkPg::IDC_ADD_THERMISTOR, OnAddThermistor)
    ON_BN_CLICKED(CNewDevWizPelkPg::IDC_ADD_BATTERY, OnAddBattery)
    ON_BN_CLICKED(CNewDevWizPelkPg::IDC_ADD_MODBUS, OnAddModbus)
    ON_BN_CLICKED(CNewDevWizPelkPg::IDC_ADD_RS232, OnAddRS232)
    ON_BN_CLICKED(CNewDevWizPelkPg::IDC_ADD_KS230, OnAddKS230)
    ON_BN_CLICKED(CNewDevWizPelkPg::IDC_ADD_SONAR, OnAddSonar)
    ON_BN_CLICKED(CNewDevWizPelkPg::IDC_UP, OnUp)
    ON_BN_CLICKED(CNewDevWizPelkPg::IDC_DOWN, OnDown)
    ON_BN_CLICKED(CNewDevWizPelkPg::IDC_DEL, OnDel)
    ON_EN_KILLFOCUS(CNewDevWizPelkPg::IDC_LOG_INTERVAL, OnKillFocusLogInterval)
    ON_EN_KILLFOCUS(CNewDevWizPelkPg::IDC_SAMPLE_INTERVAL, OnKillFocusSampleInterval)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CNewDevWizPelkPg::CNewDevWizPelkPg() : CNewDevWizBasePg(IDD)
{
    // The sensors added here are channels of the new logger only; no
    // sensor of the project tree stands behind them.
    m_ChannelList.m_bUnboundSensors = TRUE;
}

void CNewDevWizPelkPg::DoDataExchange(CDataExchange* pDX)
{
    CNewDevWizBasePg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LOG_INTERVAL, m_nLogInterval);
    newdevwiz::DDV_IntervalMinutes(pDX, m_nLogInterval);
    DDX_Text(pDX, IDC_SAMPLE_INTERVAL, m_nSampleInterval);
    newdevwiz::DDV_IntervalMinutes(pDX, m_nSampleInterval);
    DDX_Check(pDX, IDC_LOG_TO_PC, m_bLogToPC);
    DDX_Check(pDX, IDC_ADD_EVAPORATION, m_bAddEvaporation);
}

CListCtrl& CNewDevWizPelkPg::ChannelView() const
{
    return *static_cast<CListCtrl*>(GetDlgItem(IDC_CHANNELS));
}

BOOL CNewDevWizPelkPg::OnInitDialog()
{
    CNewDevWizBasePg::OnInitDialog();
    m_nLogInterval = static_cast<int>(m_ChannelList.GetLogInterval() / kSecondsPerMinute);
    m_nSampleInterval = static_cast<int>(m_ChannelList.GetSampleInterval() / kSecondsPerMinute);
    m_bLogToPC = m_ChannelList.m_dwLoggerAttached != 0;
    m_bLogTemperature = m_ChannelList.m_dwTemperatureRecord != 0;
    m_bBatteryAllocated = m_ChannelList.m_dwBatteryRecord != 0;
    m_nRainGaugeID = static_cast<int>(m_ChannelList.m_dwRainRecord);
    m_View.Build(ChannelView());
    if (CWnd* pLogToPC = GetDlgItem(IDC_LOG_TO_PC))
        pLogToPC->ShowWindow(IsAdvanceInterfaceOn() ? SW_SHOW : SW_HIDE);
    UpdateData(FALSE);
    return TRUE;
}

// The view has its final size only once the page is laid out.
void CNewDevWizPelkPg::OnSize(UINT nType, int cx, int cy)
{
    CNewDevWizBasePg::OnSize(nType, cx, cy);
    if (GetDlgItem(IDC_CHANNELS) != nullptr)
        m_View.SizeColumns();
}

BOOL CNewDevWizPelkPg::OnSetActive()
{
    if (GetWizSheet() == nullptr)
        return FALSE;
    UpdateData(FALSE);
    return CNewDevWizBasePg::OnSetActive();
}

LRESULT CNewDevWizPelkPg::OnWizardNext()
{
    if (!UpdateData(TRUE))
        return -1;
    if (ChannelView().GetItemCount() == 0) {
        ShowMessage("Empty parameter list.");
        return -1;
    }
    if (!AreLoggerIntervalsValid(m_nLogInterval, m_nSampleInterval)) {
        ShowMessage("Log interval must be multiple of sample interval.");
        GotoDlgCtrl(GetDlgItem(IDC_SAMPLE_INTERVAL));
        return -1;
    }
    m_ChannelList.SetLogInterval(static_cast<DWORD>(m_nLogInterval * kSecondsPerMinute));
    m_ChannelList.SetSampleInterval(static_cast<DWORD>(m_nSampleInterval * kSecondsPerMinute));
    m_ChannelList.m_dwLoggerAttached = m_bLogToPC != 0;
    m_ChannelList.m_dwTemperatureRecord = m_bLogTemperature != 0;
    m_ChannelList.m_dwBatteryRecord = m_bBatteryAllocated != 0;
    m_ChannelList.m_dwRainRecord = static_cast<DWORD>(m_nRainGaugeID);
    return CNewDevWizBasePg::OnWizardNext();
}

LRESULT CNewDevWizPelkPg::OnWizardBack()
{
    CNewDevWizSheet* pSheet = GetWizSheet();
    if (pSheet == nullptr)
        return -1;
    const LRESULT prev = pSheet->GetPrevPage(IDD);
    // Over a network link there are no port settings to go back to.
    const CCommConnection* pFirst = pSheet->GetCommOption().GetConnection(0);
    if (pFirst != nullptr && pFirst->IsTcp() && prev != -1)
        return pSheet->GetPrevPage(static_cast<int>(prev));
    return prev;
}

// ---- Analog sensors

void CNewDevWizPelkPg::OnAdd420ma()
{
    UpdateData(TRUE);
    CAdd420maParmDlg dlg;
    dlg.m_Config.m_nType = C420maConfig::Type420ma;
    dlg.m_Config.SetParmNID(k420maNID);
    m_View.AppendFromDialog(
        dlg,
        [this](const CAdd420maParmDlg& d) {
            if (d.m_Config.GetLogValueType() != 0 && m_nLogInterval == m_nSampleInterval)
                ShowMessage("For the same log and sample interval, avg, min, and max are the same as norm value.");
            return AcceptAnalog(d.m_Config);
        },
        [](const CAdd420maParmDlg& d) { return CNewDevWizChannelView::NewCopy(d.m_Config); });
    UpdateData(FALSE);
}

void CNewDevWizPelkPg::OnAddmV()
{
    UpdateData(TRUE);
    CAddmVParmDlg dlg;
    dlg.m_Config.m_nType = C420maConfig::TypeMillivolt;
    dlg.m_Config.SetParmNID(kmVNID);
    const bool bAdded = m_View.AppendFromDialog(
        dlg,
        [this](const CAddmVParmDlg& d) {
            if (!AcceptAnalog(d.m_Config))
                return false;
            const C420maScaling& scaling = d.m_Config.m_Scaling;
            if (scaling.dOutLow == scaling.dOutHigh || scaling.dInLow == scaling.dInHigh) {
                ShowMessage("Invalid value.");
                return false;
            }
            return true;
        },
        [](const CAddmVParmDlg& d) { return CNewDevWizChannelView::NewCopy(d.m_Config); });
    if (bAdded) {
        const C420maScaling& scaling = dlg.m_Config.m_Scaling;
        GetDebugObj().DiagPrintf("Min=(%1.2fmV,%1.2f); Max=(%1.2fmv,%1.2f)", scaling.dInLow, scaling.dOutLow,
                                 scaling.dInHigh, scaling.dOutHigh);
    }
    UpdateData(FALSE);
}

BOOL CNewDevWizPelkPg::AcceptAnalog(const C420maConfig& channel)
{
    if (AnyAnalogCollision(m_ChannelList, channel)) {
        ShowMessage("AD channel already allocated.");
        return FALSE;
    }
    if (HasChannelWithFirstNID(m_ChannelList, channel.GetParmNID())) {
        ShowMessage("Parameter already exist.");
        return FALSE;
    }
    return TRUE;
}

// ---- Logger-internal inputs

void CNewDevWizPelkPg::OnAddBattery()
{
    if (m_bBatteryAllocated) {
        ShowMessage("Baterry input already been allocated.");
        return;
    }
    if (HasChannelWithFirstNID(m_ChannelList, C420maConfigPtrArray::BatteryNID)) {
        ShowMessage("Battery parameter already exist.");
        return;
    }
    m_View.Append(NewInternalChannel(C420maConfig::TypeBattery, C420maConfigPtrArray::BatteryNID));
    m_bBatteryAllocated = TRUE;
}

void CNewDevWizPelkPg::OnAddRain()
{
    if (m_nRainGaugeID != 0) {
        ShowMessage("Rain input already been allocated.");
        return;
    }
    if (HasChannelWithFirstNID(m_ChannelList, C420maConfigPtrArray::RainNID)) {
        ShowMessage("Rain parameter already exist.");
        return;
    }
    CAddRainGaugeDlg dlg;
    dlg.m_nTypeID = m_nRainGaugeID;
    if (dlg.DoModal() != IDOK)
        return;
    m_nRainGaugeID = dlg.m_nTypeID;
    m_View.Append(NewInternalChannel(C420maConfig::TypeRain, C420maConfigPtrArray::RainNID));
}

void CNewDevWizPelkPg::OnAddThermistor()
{
    CTempChanelInputDlg dlg;
    if (dlg.DoModal() != IDOK || dlg.m_nChannel < 0 || dlg.m_nChannel > 3)
        return;
    const DWORD dwNID = kThermistorNIDs[dlg.m_nChannel];
    if (HasChannelWithFirstNID(m_ChannelList, dwNID)) {
        ShowMessage("Temperature parameter already exist.");
        return;
    }
    auto* pConfig = new C420maConfig;
    pConfig->m_nType = C420maConfig::TypeThermistorTemp;
    pConfig->SetChannel(dlg.m_nChannel);
    pConfig->SetParmNID(dwNID);
    pConfig->m_Scaling.dWorking = 0.0;
    pConfig->m_Scaling.dOutLow = 0.0;
    pConfig->m_Scaling.dOutHigh = 0.0;
    m_View.Append(pConfig);
}

// ---- Addressed and serial sensors

void CNewDevWizPelkPg::OnAddSDI12()
{
    UpdateData(TRUE);
    CAddSDI12Dlg dlg;
    dlg.m_strAddress = "0";
    dlg.m_lSampleInterval = m_nSampleInterval * kSecondsPerMinute;
    while (dlg.DoModal() == IDOK) {
        const int nSampleSeconds = m_nSampleInterval * kSecondsPerMinute;
        if (dlg.m_wSensorType == CAddSDI12Dlg::kTypeWindAverage && nSampleSeconds < static_cast<int>(dlg.m_fArgs[3])) {
            ShowMessage("Averaging window must be >= sample interval.");
            return;
        }
        const CString address = dlg.m_strAddress;
        const bool bDigit = !address.IsEmpty() && address[0] >= '0' && address[0] <= '9';
        const int nAddress = address.IsEmpty() ? -1 : address[0] - '0';
        CString text;
        if (bDigit && HasChannelOfType(m_ChannelList, C420maConfig::TypeSDI12, nAddress)) {
            text.Format("SDI12 address '%d' has already been used.", nAddress);
            ShowMessage(text);
            continue;
        }
        if (dlg.m_SelNIDs.GetSize() == 0) {
            ShowMessage("Empty parameter list.");
            continue;
        }
        if (!bDigit) {
            ShowMessage("Invalid SDI-12 address.  The address must be from 0 to 9.");
            continue;
        }
        auto* pConfig = new C420maConfig;
        pConfig->m_nType = C420maConfig::TypeSDI12;
        pConfig->SetChannel(nAddress);
        pConfig->GetParmIDs().Copy(dlg.m_SelNIDs);
        pConfig->m_Scaling = C420maScaling{dlg.m_fArgs[0], dlg.m_fArgs[1], dlg.m_fArgs[2], dlg.m_fArgs[3],
                                           dlg.m_bOption1 ? 1.0 : 0.0};
        pConfig->m_dwSDI12Kind = dlg.m_wSensorType;
        // The sensor's second option (offline) travels as the extra value.
        pConfig->m_dExtraValue = dlg.m_bOption2 ? 1.0 : 0.0;
        m_View.Append(pConfig);
        break;
    }
}

BOOL CNewDevWizPelkPg::CheckPort(int nPort, int nLast)
{
    CString text;
    if (nPort < 0 || nPort > nLast) {
        text.Format(kPortMessage, nLast);
        ShowMessage(text);
        return FALSE;
    }
    if (IsLoggerPortInUse(m_ChannelList, nPort)) {
        text.Format("Port '%d' has already been used.", nPort);
        ShowMessage(text);
        return FALSE;
    }
    return TRUE;
}

void CNewDevWizPelkPg::OnAddRS232()
{
    UpdateData(TRUE);
    CAddRS232SenDlg dlg;
    dlg.m_nPort = 1;
    dlg.m_nSampleInterval = m_nSampleInterval * kSecondsPerMinute;
    m_View.AppendFromDialog(
        dlg,
        [this](const CAddRS232SenDlg& d) { return CheckPort(d.m_nPort, kLastSerialPort) && HasParameters(d); },
        [](const CAddRS232SenDlg& d) {
            auto* pConfig = NewSerialChannel(C420maConfig::TypeSerialSensor, d);
            pConfig->m_Scaling =
                C420maScaling{d.m_dArg[0], d.m_dArg[1], d.m_dArg[2], d.m_dArg[3], d.m_bArg5 ? 1.0 : 0.0};
            return pConfig;
        });
}

void CNewDevWizPelkPg::OnAddModbus()
{
    UpdateData(TRUE);
    CAddModbusSenDlg dlg;
    dlg.m_nPort = 1;
    dlg.m_nSampleInterval = m_nSampleInterval * kSecondsPerMinute;
    m_View.AppendFromDialog(
        dlg,
        [](const CAddModbusSenDlg& d) {
            // The RS-485 port is a bus: several Modbus sensors may share a port.
            if (d.m_nPort < 0 || d.m_nPort > RS485PortIndex) {
                CString text;
                text.Format(kPortMessage, RS485PortIndex);
                ShowMessage(text);
                return false;
            }
            return HasParameters(d);
        },
        [](const CAddModbusSenDlg& d) {
            auto* pConfig = NewSerialChannel(channelbuild::kTypeModbus, d);
            PutModbusLink(pConfig->m_Scaling.dWorking, d);
            pConfig->m_Scaling.dOutLow = d.m_dwBaseRegister;
            pConfig->m_Scaling.dOutHigh = d.m_dwTimeout;
            pConfig->m_Scaling.dInLow = d.m_dArg[3];
            pConfig->m_Scaling.dInHigh = d.m_bArg5 ? 1.0 : 0.0;
            return pConfig;
        });
}

void CNewDevWizPelkPg::OnAddKS230()
{
    UpdateData(TRUE);
    CAddKS230Dlg dlg;
    dlg.m_nPort = 0;
    m_View.AppendFromDialog(
        dlg,
        [this](const CAddKS230Dlg& d) {
            if (!CheckPort(d.m_nPort, kLastSerialPort))
                return false;
            if (d.m_Profile.GetSensorArray().GetSize() == 0) {
                ShowMessage("Empty temptring.");
                return false;
            }
            return true;
        },
        [](const CAddKS230Dlg& d) {
            const CKS230SensorCfgArray& sensors = d.m_Profile.GetSensorArray();
            auto* pConfig = new C420maConfig;
            pConfig->m_nType = C420maConfig::TypeKS230;
            pConfig->SetChannel(d.m_nPort);
            pConfig->GetParmIDs().RemoveAll();
            for (int i = 0; i < sensors.GetSize(); ++i)
                pConfig->GetParmIDs().Add(static_cast<DWORD>(kFirstStringGroup + i) << 16);
            pConfig->m_Scaling = C420maScaling{static_cast<double>(sensors.GetSize()), 0.0, 0.0, 0.0, 0.0};
            pConfig->GetStringSetup().Copy(sensors);
            pConfig->m_dwOutputSelector = 0;
            pConfig->m_dwOutputTime = 0;
            pConfig->m_dwSDI12Kind = 0;
            return pConfig;
        });
}

void CNewDevWizPelkPg::OnAddSonar()
{
    UpdateData(TRUE);
    CAddNMEA183Sonar dlg;
    dlg.m_nPort = 0;
    m_View.AppendFromDialog(
        dlg, [this](const CAddNMEA183Sonar& d) { return CheckPort(d.m_nPort, kLastSerialPort); },
        [](const CAddNMEA183Sonar& d) {
            auto* pConfig = new C420maConfig;
            pConfig->m_nType = C420maConfig::TypeSonar;
            pConfig->SetChannel(d.m_nPort);
            pConfig->SetParmNID(kSonarNID);
            pConfig->m_Scaling = C420maScaling{0.0, 1.0, d.m_dDepth, 0.0, 0.0};
            pConfig->m_dwOutputSelector = 1;
            pConfig->m_dwOutputTime = 10;
            pConfig->m_dwSDI12Kind = 0;
            return pConfig;
        });
}

// ---- Order of the list

void CNewDevWizPelkPg::OnUp()
{
    m_View.MoveSelected(-1);
}

void CNewDevWizPelkPg::OnDown()
{
    m_View.MoveSelected(+1);
}

void CNewDevWizPelkPg::OnDel()
{
    const std::unique_ptr<C420maConfig> pConfig = m_View.RemoveSelected();
    if (pConfig != nullptr && pConfig->m_nType == C420maConfig::TypeRain)
        m_nRainGaugeID = 0;
    if (pConfig != nullptr && pConfig->m_nType == C420maConfig::TypeBattery)
        m_bBatteryAllocated = FALSE;
}

// ---- Intervals

void CNewDevWizPelkPg::OnKillFocusLogInterval()
{
    if (!UpdateData(TRUE))
        return;
    if (!AreLoggerIntervalsValid(m_nLogInterval, m_nSampleInterval)) {
        m_nSampleInterval = m_nLogInterval;
        UpdateData(FALSE);
    }
}

void CNewDevWizPelkPg::OnKillFocusSampleInterval()
{
    if (!UpdateData(TRUE))
        return;
    if (!AreLoggerIntervalsValid(m_nLogInterval, m_nSampleInterval)) {
        ShowMessage("Log interval must be multiple of sample interval");
        GotoDlgCtrl(GetDlgItem(IDC_SAMPLE_INTERVAL));
    }
}
