#include "setup/device/CDevGeneralPage.h"

#include "comm/CCommConnection.h"
#include "comm/ui/CCommTimingDlg.h"
#include "core/ui/CBaseDlg.h"
#include "comm/ui/CSetModemDlg.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CDataSrcSchedule.h"
#include "drivers/instruments/ott/COTTConfig.h"
#include "drivers/base/CBaseParmSrc.h"
#include "drivers/korvane/smartsensors/COrraParmSrc.h"
#include "model/CBaseDevConfig.h"
#include "model/CCreateDevContext.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "platform/ui/AfxAccelerators.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/DDX.h"
#include "programming/CMultiPelkDlg.h"
#include "protocols/ui/CCommSetupDlg.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "setup/CSelMAWSParmDlg.h"
#include "setup/CSelParmDlg.h"
#include "setup/ConnectionKindCombo.h"
#include "setup/LoggerCascade.h"
#include "setup/LoggerConnectionOps.h"
#include "setup/device/CDevInstrumentPages.h"
#include "setup/device/CDevPropSheet.h"

#include <algorithm>
#include <array>

IMPLEMENT_DYNAMIC(CDevGeneralPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CDevGeneralPage, CPropertyPage)
    ON_BN_CLICKED(CDevGeneralPage::IDC_COM_SETTING, OnComPortSetting)
    ON_BN_CLICKED(CDevGeneralPage::IDC_CHANGE, OnChangeParms)
    ON_BN_CLICKED(CDevGeneralPage::IDC_DETECT, OnDetect)
    ON_CBN_SELCHANGE(CDevGeneralPage::IDC_CONNECTION, OnSelchangeConnection)
    ON_BN_CLICKED(CDevGeneralPage::IDC_MODEM, OnModemSetting)
    ON_BN_CLICKED(CDevGeneralPage::IDC_USE_PELK, OnUsePelk)
    ON_CBN_SELCHANGE(CDevGeneralPage::IDC_PELK_PORT, OnSelchangePort)
    ON_BN_CLICKED(CDevGeneralPage::IDC_CASCADE, OnCascade)
    ON_BN_CLICKED(CDevGeneralPage::IDC_TIMING, OnTiming)
END_MESSAGE_MAP()

namespace {

constexpr int kGenPgMinPelkAddress = 1;
constexpr int kGenPgMaxPelkAddress = 254;
constexpr int kGenPgMaxIntervalChars = 16;
constexpr LONG kGenPgMinLogSeconds = 60;
constexpr LONG kGenPgMaxLogSeconds = 86400;
constexpr int kGenPgSpreadSpectrumAddress = 99;
// The TCP ports a hop can be given.
constexpr long long kGenPgMinIPPort = 1;
constexpr long long kGenPgMaxIPPort = 65535;

constexpr const char* kGenPgLoggerPorts[] = {"Port 0", "Port 1", "Port 2", "Port 3", "Port 4",
                                             "Port 5", "Port 6", "RS-485"};

constexpr DWORD kGenPgOrra830 = 0x10080;
constexpr DWORD kGenPgOrra230 = 0x10082;
constexpr DWORD kGenPgRaymarine = 0x10580;
constexpr DWORD kGenPgSonde = 0x10280;
constexpr DWORD kGenPgSonde6000 = 0x10282;
constexpr DWORD kGenPgLogoSens = 0x10185;
constexpr DWORD kGenPgMAWS = 0x10200;
constexpr DWORD kGenPgHandar3P = 0x10401;
// The position fix of the L760's GPS; without it the chart plotter has no
// position to report.
constexpr DWORD kGenPgGPSFixNID = 0x720000;
// The page's own key: "-" chooses the parameters, as Change... does.
constexpr char kGenPgChangeKey = '-';

BOOL GenPgIn(DWORD dwType, std::initializer_list<std::pair<DWORD, DWORD>> ranges)
{
    return std::any_of(ranges.begin(), ranges.end(),
                       [dwType](const auto& range) { return dwType >= range.first && dwType <= range.second; });
}

BOOL GenPgIsOrra(DWORD dwType)
{
    return dwType >= kGenPgOrra830 && dwType <= kGenPgOrra230;
}

BOOL GenPgIsOneOf(int nValue, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), nValue) != values.end();
}

// The port of an "address:port" text whose colon is at nColon; false when
// what follows the colon is not wholly a port number.
bool GenPgReadIPPort(const CString& number, int nColon, int& nPort)
{
    long long nRead = 0;
    if (!AfxParseInteger(number.Mid(nColon + 1), kGenPgMinIPPort, kGenPgMaxIPPort, nRead))
        return false;
    nPort = static_cast<int>(nRead);
    return true;
}

// What a successful detection also takes from the device.
enum : unsigned {
    kGenPgTakeNothing = 0,
    kGenPgTakeLogInterval = 1,     // the configuration's log interval
    kGenPgTakeSetLogInterval = 2,  // the same, only when one is set
    kGenPgTakeStationName = 4,     // the description from the station name
    kGenPgReloadDevicePage = 8,    // the device page reads the configuration again
    // The driver reads the settings to keep (depths, log interval, where the
    // results are read) from the configuration handed to it: the device's
    // own one keeps them as they are.
    kGenPgGiveOwnConfig = 16,
};

// The detection's progress captions by device type, and what it brings.
struct GenPgDetectText {
    DWORD dwType;
    UINT nCaption;
    UINT nMessage;
    unsigned nTake;
};
constexpr unsigned kGenPgOTTTake = kGenPgTakeStationName | kGenPgReloadDevicePage;
constexpr unsigned kGenPgPluvioTake = kGenPgTakeLogInterval | kGenPgOTTTake;
constexpr std::array<GenPgDetectText, 17> kGenPgDetectTexts{{
    {0x10080, 62756, 62757, kGenPgTakeLogInterval | kGenPgReloadDevicePage},
    {0x10081, 62752, 62753, kGenPgTakeNothing},
    {0x10082, 62796, 62797, kGenPgTakeNothing},
    {0x10100, 62687, 62688, kGenPgTakeNothing},
    {0x10180, 62761, 62762, kGenPgOTTTake},
    {0x10181, 62730, 62731, kGenPgOTTTake},
    {0x10182, 62765, 62766, kGenPgOTTTake},
    {0x10183, 62769, 62770, kGenPgTakeNothing},
    {0x10184, 62783, 62784, kGenPgPluvioTake},
    {0x10185, 62800, 62801, kGenPgTakeNothing},
    {0x10186, 62817, 62818, kGenPgPluvioTake},
    {0x10280, 62695, 62696, kGenPgTakeLogInterval},
    {0x10282, 62773, 62774, kGenPgTakeSetLogInterval},
    {0x10480, 62792, 62793, kGenPgTakeLogInterval},
    {0x10484, 62792, 62793, kGenPgTakeLogInterval},
    {0x10580, 62824, 62825, kGenPgGiveOwnConfig},
    {0x10600, 62829, 62830, kGenPgGiveOwnConfig},
}};

// The detection's row of a device type; null for a type without one.
const GenPgDetectText* GenPgFindDetectText(DWORD dwType)
{
    const auto* pText = std::find_if(kGenPgDetectTexts.begin(), kGenPgDetectTexts.end(),
                                     [dwType](const GenPgDetectText& t) { return t.dwType == dwType; });
    return pText != kGenPgDetectTexts.end() ? pText : nullptr;
}

// The parameter choice of Change... by device type: a titled tree, or the
// selection dialog in a group mode.
struct GenPgParmChoice {
    DWORD dwType;
    const char* title;
    int nGroupMode;
};
constexpr std::array<GenPgParmChoice, 23> kGenPgParmChoices{{
    {0x10080, "Rain Gauge[%d]", -1},     {0x10081, "Orra630[%d]", -1},        {0x10082, "Orra230[%d]", -1},
    {0x10100, "ISCO 42XX/67XX [%d]", -1}, {0x10180, "Orphimedes[%d]", -1},     {0x10181, "Thalimedes[%d]", -1},
    {0x10182, "Nimbus[%d]", -1},         {0x10183, "Kalesto[%d]", -1},        {0x10184, "Pluvio[%d]", -1},
    {0x10186, "Pluvio[%d]", -1},         {0x10200, "MAWS[%d]", -1},           {0x10282, "YSI6000[%d]", -1},
    {0x10380, "ATI A10/77[%d]", -1},     {0x10480, "SonTek[%d]", -1},         {0x10483, "SonTek[%d]", -1},
    {0x10484, "SonTek[%d]", -1},         {0x10580, "Raymarine L760 [%d]", -1}, {0x10281, nullptr, 0},
    {0x10501, nullptr, 0},               {0x10703, nullptr, 0},               {0x10400, nullptr, 1},
    {0x10401, nullptr, 1},               {0x10600, nullptr, 1},
}};

} // namespace

CDevGeneralPage::CDevGeneralPage(CBaseDataSrc* pDataSrc) : CPropertyPage(IDD), m_pDataSrc(pDataSrc) {}

CDevPropSheet* CDevGeneralPage::GetPropSheet() const
{
    return DYNAMIC_DOWNCAST(CDevPropSheet, GetSheet());
}

DWORD CDevGeneralPage::DevType() const
{
    return m_pDataSrc != nullptr ? m_pDataSrc->GetDevType() : 0;
}

void CDevGeneralPage::PresetFromDataSrc()
{
    if (m_pDataSrc == nullptr)
        return;
    m_strDescription = m_pDataSrc->GetName();
    m_nDeviceID = m_pDataSrc->GetDeviceID();
    if (const CBaseParmSrc* pParmSrc = m_pDataSrc->GetParmSrc())
        m_nAddress = static_cast<int>(pParmSrc->GetDevAddr());
    if (const CCommPortInfo* pPort = m_pDataSrc->GetPortInfo())
        m_PortInfo.Copy(*pPort);
    if (const CCommOption* pOption = m_pDataSrc->GetCommOption())
        m_CommOption.Copy(*pOption);
    m_pDataSrc->GetParmNIDList(m_NIDs);
    // A device that logs nothing yet keeps the page's default.
    if (m_pDataSrc->GetLogInterval() > 0)
        m_nLogInterval = m_pDataSrc->GetLogInterval();
    m_bExistingDevice = 1;
}

void CDevGeneralPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CONNECTION, m_ConnCombo);
    DDX_Control(pDX, IDC_PARMS, m_ParmList);
    DDX_Text(pDX, IDC_DEVICE_ID, m_nDeviceID);
    DDX_Text(pDX, IDC_ADDRESS, m_nAddress);
    DDX_Text(pDX, IDC_COM_PORT, m_strComPort);
    DDX_Text(pDX, IDC_DESCRIPTION, m_strDescription);
    DDX_Text(pDX, IDC_LOG_INTERVAL, m_strLogInterval);
    DDV_MaxChars(pDX, m_strLogInterval, kGenPgMaxIntervalChars);
    DDX_Text(pDX, IDC_NUMBER, m_strNumber);
    DDX_Text(pDX, IDC_NUMBER_LABEL, m_strNumberLabel);
    DDX_Text(pDX, IDC_LOG_INTERVAL_LABEL, m_strLogIntervalLabel);
    DDX_Check(pDX, IDC_USE_PELK, m_bUsePelk);
    DDX_CBIndex(pDX, IDC_PELK_PORT, m_nPelkPort);
    DDX_Text(pDX, IDC_PELK_ADDRESS, m_nPelkAddress);
    DDV_MinMaxInt(pDX, m_nPelkAddress, kGenPgMinPelkAddress, kGenPgMaxPelkAddress);
}

void CDevGeneralPage::ShowItem(int nID, BOOL bShow)
{
    if (CWnd* pItem = GetDlgItem(nID))
        pItem->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CDevGeneralPage::EnableItem(int nID, BOOL bEnable)
{
    if (CWnd* pItem = GetDlgItem(nID))
        pItem->EnableWindow(bEnable);
}

void CDevGeneralPage::EnablePelkControls()
{
    for (int nID : {IDC_PELK_PORT, IDC_PELK_ADDRESS, IDC_CASCADE})
        EnableItem(nID, m_bUsePelk);
}

void CDevGeneralPage::FillParmList()
{
    m_ParmList.ResetContent();
    if (m_ShownFlags.GetSize() != m_NIDs.GetSize()) {
        m_ShownFlags.SetSize(m_NIDs.GetSize());
        for (int i = 0; i < m_ShownFlags.GetSize(); ++i)
            m_ShownFlags.SetAt(i, 1);
    }
    for (int i = 0; i < m_NIDs.GetSize(); ++i)
        if (m_ShownFlags.GetAt(i) != 0 && m_ParmList.AddString(GetParmDB().GetNIDLabel(m_NIDs.GetAt(i))) < 0)
            break;
}

void CDevGeneralPage::ReadLoggerHop(const CString& number)
{
    CLoggerCascade cascade;
    if (!cascade.Parse(number)) {
        m_nPelkAddress = 1;
        m_nPelkPort = 0;
        m_nCascade1 = m_nCascade2 = m_nCascade3 = 0;
        return;
    }
    m_nPelkAddress = cascade.nFirstAddr;
    m_nPelkPort = cascade.nFirstPort;
    m_nCascade1 = cascade.bSecond;
    m_nCascade2 = cascade.nSecondAddr;
    m_nCascade3 = cascade.nSecondPort;
}

CString CDevGeneralPage::LoggerHopText() const
{
    CString text;
    text.Format("%d %d %d %d %d", m_nPelkAddress, m_nPelkPort, m_nCascade1 != 0 ? 1 : 0, m_nCascade2, m_nCascade3);
    return text;
}

BOOL CDevGeneralPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    AfxInstallAccelerators(this, kCommTimingAccel);
    AfxBindCharCommand(this, kGenPgChangeKey, IDC_CHANGE);
    const DWORD dwType = DevType();
    if (!m_bExistingDevice && m_bLoadDefaults) {
        CCommPortInfo port;
        CCommOption option;
        if (LoadDefCommOpt(port, option)) {
            // The defaults know nothing of the opener's progress window.
            CProgressDisplay* pMsgDlg = m_PortInfo.GetMsgDlg();
            m_PortInfo.Copy(port);
            m_PortInfo.SetMsgDlg(pMsgDlg);
            m_CommOption.Copy(option);
        }
    }
    if (m_CommOption.GetConnectionCount() == 0)
        m_CommOption.AddConnection(new CCommConnection(CONN_DIRECT));
    m_strComPort = m_PortInfo.GetDescription();
    if (auto* pPorts = static_cast<CComboBox*>(GetDlgItem(IDC_PELK_PORT))) {
        for (const char* port : kGenPgLoggerPorts)
            pPorts->AddString(port);
    }
    FillParmList();
    EnableItem(IDC_DETECT, m_pDataSrc != nullptr && m_pDataSrc->CanDetect());

    const CBaseDevConfig* pConfig = m_pDataSrc != nullptr ? m_pDataSrc->GetDevConfig() : nullptr;
    if (!m_bExistingDevice && dwType == kGenPgRaymarine)
        m_nLogInterval = 2;
    if (GenPgIn(dwType, {{0x10080, 0x10084}, {0x10700, 0x10702}}) && pConfig != nullptr
        && pConfig->GetLogInterval() != CBaseDevConfig::NoLogInterval)
        m_nLogInterval = pConfig->GetLogInterval();
    m_strLogInterval = FormatIntervalText(m_nLogInterval, IntervalMinutes);

    const CCommConnection* pHop0 = m_CommOption.GetConnection(0);
    m_nConnType = pHop0->GetType();
    m_strNumber = pHop0->GetNumber();
    if (IsTcpConnType(m_nConnType)) {
        CString port;
        port.Format(":%d", pHop0->GetIPPort());
        m_strNumber += port;
    }
    m_bUsePelk = m_CommOption.GetConnectionCount() >= 2 ? 1 : 0;
    if (m_bUsePelk)
        ReadLoggerHop(m_CommOption.GetConnection(1)->GetNumber());

    FillConnectionKindCombo(&m_ConnCombo, dwType, FALSE);
    SelectComboItemByData(&m_ConnCombo, static_cast<DWORD_PTR>(m_nConnType));
    m_strLogIntervalLabel.LoadString(IDS_LOG_INTERVAL_LABEL);

    BOOL bIntervalField = !GenPgIn(dwType, {{0x10180, 0x10182}, {0x10184, 0x10184}, {0x10280, 0x10280},
                                            {0x10282, 0x10282}, {0x10480, 0x10480}, {0x10484, 0x10484},
                                            {0x10080, 0x10080}, {0x10401, 0x10401}, {0x10083, 0x10084},
                                            {0x10700, 0x10702}, {0x10183, 0x10183}, {0x10200, 0x10200}});
    if (dwType == kGenPgOrra230 && pConfig != nullptr && pConfig->IsNotLoggerAttached())
        bIntervalField = FALSE;
    EnableItem(IDC_LOG_INTERVAL, bIntervalField);

    const BOOL bAddress = GenPgIn(dwType, {{0x10080, 0x10084}, {0x10183, 0x10183}, {0x10281, 0x10281},
                                           {0x10700, 0x10702}});
    ShowItem(IDC_ADDRESS, bAddress);
    ShowItem(IDC_ADDRESS_LABEL, bAddress);
    const BOOL bIdField = GetAppProfile().m_bEnableDevIDInput;
    ShowItem(IDC_DEVICE_ID, bIdField);
    ShowItem(IDC_DEVICE_ID_LABEL, bIdField);

    if (m_bExistingDevice) {
        // A rain gauge whose configuration was never read may read it.
        const BOOL bOrraUnread = dwType == kGenPgOrra830 && (pConfig == nullptr || !pConfig->IsConfigValid());
        EnableItem(IDC_DETECT, bOrraUnread);
        EnableItem(IDC_CHANGE, FALSE);
    }
    if (GenPgIn(dwType, {{0x10400, 0x10401}, {0x10501, 0x10501}, {0x10703, 0x10703}, {0x10281, 0x10281}}))
        EnableItem(IDC_DETECT, FALSE);
    if (dwType == kGenPgLogoSens)
        EnableItem(IDC_DETECT, TRUE);

    m_nInitialID = m_nDeviceID;
    UpdateData(FALSE);
    EnablePelkControls();
    const int bApply = m_bApplyDefaults;
    if (m_bExistingDevice)
        m_bApplyDefaults = 0;
    OnSelchangeConnection();
    OnSelchangePort();
    m_bApplyDefaults = bApply != 0 ? bApply : 1;
    m_nProgrammedCount = m_NIDs.GetSize();
    if (CWnd* pDescription = GetDlgItem(IDC_DESCRIPTION))
        pDescription->SetFocus();
    return FALSE;
}

BOOL CDevGeneralPage::OnSetActive()
{
    if (DevType() == kGenPgSonde) {
        const CDevPropSheet* pSheet = GetPropSheet();
        EnableItem(IDC_LOG_INTERVAL, pSheet != nullptr && pSheet->GetSondeMode() == 1);
    }
    UpdateData(FALSE);
    return CPropertyPage::OnSetActive();
}

void CDevGeneralPage::SetLogInterval(int nSeconds)
{
    if (GetSafeHwnd() != nullptr)
        UpdateData(TRUE);
    m_nLogInterval = nSeconds;
    m_strLogInterval = FormatIntervalText(nSeconds, IntervalMinutes);
    if (GetSafeHwnd() != nullptr)
        UpdateData(FALSE);
}

BOOL CDevGeneralPage::CheckNumber()
{
    m_strNumber.Trim();
    const CCommConnection* pHop0 = m_CommOption.GetConnection(0);
    if (pHop0 != nullptr && pHop0->NeedsNumber() && m_strNumber.IsEmpty()
        && !GenPgIsOneOf(m_nConnType, {9, 11, 17})) {
        CString message;
        message.Format("No '%s' specified", m_strNumberLabel.GetString());
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        if (CWnd* pNumber = GetDlgItem(IDC_NUMBER))
            pNumber->SetFocus();
        return FALSE;
    }
    return TRUE;
}

BOOL CDevGeneralPage::TakeNumberText()
{
    CCommConnection* pHop0 = m_CommOption.GetConnection(0);
    if (pHop0 == nullptr)
        return TRUE;
    if (!IsTcpConnType(m_nConnType)) {
        pHop0->SetNumber(m_strNumber);
        return TRUE;
    }
    const int nColon = m_strNumber.Find(':');
    if (nColon < 1) {
        AfxMessageBox(kNoIPPort, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    int nPort = 0;
    if (!GenPgReadIPPort(m_strNumber, nColon, nPort)) {
        RefuseIPPort(m_strNumber.Mid(nColon + 1));
        return FALSE;
    }
    pHop0->SetIPPort(nPort);
    pHop0->SetNumber(m_strNumber.Left(nColon));
    return TRUE;
}

void CDevGeneralPage::RefuseIPPort(const CString& port)
{
    CString message;
    message.Format(kBadIPPort, port.GetString(), static_cast<int>(kGenPgMinIPPort),
                   static_cast<int>(kGenPgMaxIPPort));
    // Captioned with the field's label, as the page's other refused
    // numbers are.
    const CString caption = m_strNumberLabel.IsEmpty() ? CString(AfxGetAppName()) : m_strNumberLabel;
    AfxShowMessageBox(this, message, caption, MB_OK | MB_ICONEXCLAMATION);
    if (CWnd* pNumber = GetDlgItem(IDC_NUMBER))
        pNumber->SetFocus();
}

void CDevGeneralPage::RunConnectionHandlers()
{
    const int bApply = m_bApplyDefaults;
    m_bApplyDefaults = 0;
    OnSelchangeConnection();
    OnSelchangePort();
    m_bApplyDefaults = bApply != 0 ? bApply : 1;
}

void CDevGeneralPage::ApplyToDataSrc()
{
    if (m_pDataSrc == nullptr)
        return;
    m_pDataSrc->SetDeviceID(static_cast<WORD>(m_nDeviceID));
    m_pDataSrc->SetDeviceAddress(static_cast<DWORD>(m_nAddress));
    m_pDataSrc->SetPortInfo(m_PortInfo);
    RunConnectionHandlers();
    m_pDataSrc->SetCommOption(m_CommOption);
}

BOOL CDevGeneralPage::OnKillActive()
{
    if (!CPropertyPage::OnKillActive())
        return FALSE;
    const BOOL bTaken = std::any_of(m_IDsInUse.GetData(), m_IDsInUse.GetData() + m_IDsInUse.GetSize(),
                                    [this](WORD wID) { return wID == m_nDeviceID; });
    if (m_nDeviceID != m_nInitialID && (m_nDeviceID == 0 || bTaken)) {
        AfxMessageBox(kIdTaken, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (!CheckNumber())
        return FALSE;
    if (DevType() == kGenPgLogoSens && m_NIDs.GetSize() != m_nProgrammedCount) {
        ShowLogoSensCountMessage();
        return FALSE;
    }
    if (!TakeNumberText())
        return FALSE;
    ApplyToDataSrc();
    return TRUE;
}

BOOL CDevGeneralPage::CheckHandarPage()
{
    if (DevType() != kGenPgHandar3P)
        return TRUE;
    const CDevPropSheet* pSheet = GetPropSheet();
    const auto* pHandar = pSheet != nullptr ? dynamic_cast<const CDevHandar3PPage*>(pSheet->GetDevicePage()) : nullptr;
    if (pHandar == nullptr)
        return TRUE;
    CString password = pHandar->m_strPassword;
    if (password.Trim().IsEmpty()) {
        AfxMessageBox(kNoHandarPassword, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    CString prompt = pHandar->m_strPromptChar;
    if (prompt.Trim().IsEmpty()) {
        AfxMessageBox(kNoHandarPrompt, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}

void CDevGeneralPage::ShowLogoSensCountMessage()
{
    CString message;
    message.Format("The number of parameters entered (%d) is not the same as the number of parameters "
                   "programmed in the LogoSens (%d).",
                   static_cast<int>(m_NIDs.GetSize()), m_nProgrammedCount);
    AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
}

BOOL CDevGeneralPage::OnApply()
{
    if (!CPropertyPage::OnApply())
        return FALSE;
    m_strDescription.Trim();
    if (m_strDescription.IsEmpty() && AfxMessageBox(IDS_NO_NAME, MB_YESNO) == IDYES) {
        if (CWnd* pDescription = GetDlgItem(IDC_DESCRIPTION))
            pDescription->SetFocus();
        return FALSE;
    }
    if (!CheckNumber())
        return FALSE;
    LONG lSeconds = 0;
    if (!ParseIntervalText(lSeconds, m_strLogInterval, nullptr, IntervalMinutes, FALSE, FALSE, FALSE)
        || lSeconds < kGenPgMinLogSeconds || lSeconds > kGenPgMaxLogSeconds) {
        AfxMessageBox(kBadLogInterval, MB_OK | MB_ICONEXCLAMATION);
        UpdateData(FALSE);
        return FALSE;
    }
    m_nLogInterval = static_cast<int>(lSeconds);
    if (!CheckHandarPage())
        return FALSE;
    GetAppProfile().SaveProfile(FALSE);
    return TRUE;
}

void CDevGeneralPage::OnOK()
{
    if (!m_bExistingDevice && GetSafeHwnd() != nullptr) {
        UpdateData(TRUE);
        SaveDefCommOpt(m_PortInfo, &m_CommOption);
    }
    CPropertyPage::OnOK();
}

void CDevGeneralPage::OnCancel()
{
    if (!m_bExistingDevice && GetSafeHwnd() != nullptr) {
        UpdateData(TRUE);
        SaveDefCommOpt(m_PortInfo, &m_CommOption);
    }
    CPropertyPage::OnCancel();
}

void CDevGeneralPage::OnSelchangeConnection()
{
    UpdateData(TRUE);
    const int nSel = m_ConnCombo.GetCurSel();
    if (nSel < 0 || m_ConnCombo.GetItemData(nSel) == static_cast<DWORD_PTR>(-1))
        return;
    m_nConnType = static_cast<int>(m_ConnCombo.GetItemData(nSel));
    const DWORD dwType = DevType();

    CCommConnection& shown = RememberedHop(GetAppProfile().m_CommConnections, m_nConnType);
    const BOOL bNumber = shown.NeedsNumber() && !GenPgIsOneOf(m_nConnType, {9, 11, 17, 29, 31});
    ShowItem(IDC_NUMBER, bNumber);
    ShowItem(IDC_NUMBER_LABEL, bNumber);
    m_strNumberLabel = shown.GetAddressLabel();

    const BOOL bModem = GenPgIsOneOf(m_nConnType, {2, 3, 12, 13, 14, 15}) || (m_nConnType >= 24 && m_nConnType <= 31);
    ShowItem(IDC_MODEM, bModem);
    m_PortInfo.SetHandshake(bModem ? 2 : 0);

    if (m_bApplyDefaults) {
        if (m_nConnType == 0 && GenPgIsOrra(dwType))
            m_PortInfo.SetBaudRate(9600);
        else if (m_nConnType == 0 && dwType == kGenPgRaymarine)
            m_PortInfo.SetBaudRate(4800);
        else if (m_nConnType == 5 || m_nConnType == 6)
            m_PortInfo.SetBaudRate(19200);
        else if ((m_nConnType >= 12 && m_nConnType <= 17) || m_nConnType == 24 || m_nConnType == 25
                 || (m_nConnType >= 28 && m_nConnType <= 31))
            m_PortInfo.SetBaudRate(9600);
        m_strComPort = m_PortInfo.GetDescription();
    }

    CCommConnection* pHop0 = m_CommOption.GetConnection(0);
    if (pHop0->GetType() == m_nConnType) {
        RememberedHop(GetAppProfile().m_CommConnections, m_nConnType).SetNumber(m_strNumber);
        const int nColon = m_strNumber.Find(':');
        if (IsTcpConnType(m_nConnType) && nColon >= 1) {
            // A port that does not read keeps the hop's own; leaving the
            // page refuses it.
            int nPort = 0;
            if (GenPgReadIPPort(m_strNumber, nColon, nPort))
                pHop0->SetIPPort(nPort);
            pHop0->SetNumber(m_strNumber.Left(nColon));
        } else {
            pHop0->SetNumber(m_strNumber);
        }
    } else {
        RememberedHop(GetAppProfile().m_CommConnections, pHop0->GetType()).SetNumber(m_strNumber);
        pHop0->SetType(m_nConnType);
        m_strNumber = RememberedHop(GetAppProfile().m_CommConnections, m_nConnType).GetNumber();
        pHop0->SetNumber(m_strNumber);
    }

    if (m_bApplyDefaults) {
        if (GenPgIsOneOf(m_nConnType, {9, 11, 13, 15, 17, 25, 27, 29, 31}) && !m_bUsePelk) {
            m_bUsePelk = 1;
            UpdateData(FALSE);
            OnUsePelk();
        } else if (GenPgIsOneOf(m_nConnType, {0, 10, 12, 14, 16, 24, 26, 28, 30}) && m_bUsePelk) {
            m_bUsePelk = 0;
            UpdateData(FALSE);
            OnUsePelk();
        }
        if (GenPgIsOrra(dwType)
            && (GenPgIsOneOf(m_nConnType, {3, 8, 9, 17}) || (m_nConnType >= 12 && m_nConnType <= 15)
                || (m_nConnType >= 24 && m_nConnType <= 31)))
            m_nAddress = kGenPgSpreadSpectrumAddress;
    }
    UpdateData(FALSE);
}

void CDevGeneralPage::OnUsePelk()
{
    UpdateData(TRUE);
    CCommConnectionPtrArray& remembered = GetAppProfile().m_CommConnections;
    if (m_bUsePelk) {
        if (m_CommOption.GetConnectionCount() == 1)
            m_CommOption.AddConnection(new CCommConnection(CONN_PELK_ROUTE));
        CCommConnection* pHop1 = m_CommOption.GetConnection(1);
        pHop1->SetType(CONN_PELK_ROUTE);
        pHop1->SetNumber(RememberedHop(remembered, CONN_PELK_ROUTE).GetNumber());
        ReadLoggerHop(pHop1->GetNumber());
    } else if (m_CommOption.GetConnectionCount() >= 2) {
        RememberedHop(remembered, CONN_PELK_ROUTE).SetNumber(LoggerHopText());
        m_CommOption.RemoveConnection(1);
    }
    EnablePelkControls();
    UpdateData(FALSE);
}

void CDevGeneralPage::OnSelchangePort()
{
    UpdateData(TRUE);
    if (m_bUsePelk && m_CommOption.GetConnectionCount() >= 2)
        m_CommOption.GetConnection(1)->SetNumber(LoggerHopText());
}

void CDevGeneralPage::OnCascade()
{
    UpdateData(TRUE);
    CMultiPelkDlg dialog(this);
    dialog.m_bCascade = m_nCascade1;
    dialog.m_nCascadeAddr = m_nCascade2;
    dialog.m_nCascadePort = m_nCascade3;
    if (dialog.DoModal() != IDOK)
        return;
    m_nCascade1 = dialog.m_bCascade;
    m_nCascade2 = dialog.m_nCascadeAddr;
    m_nCascade3 = dialog.m_nCascadePort;
    OnSelchangePort();
}

void CDevGeneralPage::OnComPortSetting()
{
    UpdateData(TRUE);
    CCommSetupDlg dialog(this);
    dialog.m_PortInfo.Copy(m_PortInfo);
    if (dialog.DoModal() != IDOK)
        return;
    m_PortInfo.Copy(dialog.m_PortInfo);
    m_strComPort = m_PortInfo.GetDescription();
    UpdateData(FALSE);
}

void CDevGeneralPage::OnModemSetting()
{
    UpdateData(TRUE);
    CSetModemDlg dialog(this);
    dialog.m_nDialMode = m_CommOption.GetDialMode();
    dialog.m_nTimeoutSec = m_CommOption.GetTimeout();
    dialog.m_strModemType = m_CommOption.GetModemType();
    dialog.m_strPhoneNo = m_strNumber;
    if (dialog.DoModal() != IDOK)
        return;
    m_CommOption.SetModemType(dialog.m_strModemType);
    m_CommOption.SetDialMode(dialog.m_nDialMode);
    m_CommOption.SetTimeout(dialog.m_nTimeoutSec);
    m_strNumber = dialog.m_strPhoneNo;
    CCommConnection* pHop0 = m_CommOption.GetConnection(0);
    pHop0->SetType(m_nConnType);
    pHop0->SetNumber(m_strNumber);
    UpdateData(FALSE);
}

void CDevGeneralPage::OnTiming()
{
    CCommTimingDlg dialog(this);
    dialog.DoModal();
}

void CDevGeneralPage::ChangeLogoSensParms()
{
    if (m_pDataSrc == nullptr)
        return;
    // The selection reads the logger's programmed parameters over the
    // connection the page shows.
    m_pDataSrc->SetDeviceID(static_cast<WORD>(m_nDeviceID));
    m_pDataSrc->SetDeviceAddress(static_cast<DWORD>(m_nAddress));
    m_pDataSrc->SetPortInfo(m_PortInfo);
    RunConnectionHandlers();
    m_pDataSrc->SetCommOption(m_CommOption);
    if (!m_pDataSrc->InitializeIODevice()) {
        AfxMessageBox(IDS_INIT_FAILED);
        return;
    }
    CSelParmDlg dialog(1, this);
    dialog.m_SelNIDs.CDWordArray::Copy(m_NIDs);
    dialog.m_strDevice = m_strDescription;
    if (dialog.DoModal() != IDOK)
        return;
    m_NIDs.Copy(dialog.m_SelNIDs);
    m_ShownFlags.RemoveAll();
    FillParmList();
    if (m_NIDs.GetSize() != m_nProgrammedCount)
        ShowLogoSensCountMessage();
}

void CDevGeneralPage::OnChangeParms()
{
    UpdateData(TRUE);
    const DWORD dwType = DevType();
    if (dwType == kGenPgLogoSens) {
        EnableWindow(FALSE);
        ChangeLogoSensParms();
        EnableWindow(TRUE);
        return;
    }
    const auto* pChoice = std::find_if(kGenPgParmChoices.begin(), kGenPgParmChoices.end(),
                                       [dwType](const GenPgParmChoice& c) { return c.dwType == dwType; });
    if (pChoice == kGenPgParmChoices.end())
        return;
    EnableWindow(FALSE);
    if (pChoice->title != nullptr) {
        CSelMAWSParmDlg dialog(this);
        dialog.m_strTitle.Format(pChoice->title, m_nDeviceID);
        dialog.m_NIDs.CDWordArray::Copy(m_NIDs);
        dialog.m_Flags.Copy(m_ShownFlags);
        dialog.m_strDevice = m_strDescription;
        if (dialog.DoModal() == IDOK) {
            m_NIDs.Copy(dialog.m_NIDs);
            m_ShownFlags.Copy(dialog.m_Flags);
            FillParmList();
        }
    } else {
        CSelParmDlg dialog(pChoice->nGroupMode, this);
        dialog.m_SelNIDs.CDWordArray::Copy(m_NIDs);
        dialog.m_strDevice = m_strDescription;
        if (dialog.DoModal() == IDOK) {
            m_NIDs.Copy(dialog.m_SelNIDs);
            m_ShownFlags.RemoveAll();
            FillParmList();
        }
    }
    EnableWindow(TRUE);
}

BOOL CDevGeneralPage::DetectOrra830()
{
    auto* pParmSrc = dynamic_cast<COrra830ParmSrc*>(m_pDataSrc->GetParmSrc());
    if (pParmSrc == nullptr) {
        AfxMessageBox("NULL Orra830 parm src.");
        return FALSE;
    }
    const CBaseDevConfig* pConfig = m_pDataSrc->GetDevConfig();
    if (pConfig == nullptr) {
        AfxMessageBox("NULL config obj.");
        return FALSE;
    }
    // The gauge's log memory goes with it: the user says so first.
    if (AfxMessageBox(kOrra830Erases, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return FALSE;
    int nInterval = pConfig->GetLogInterval();
    if (nInterval <= 0 && m_pDataSrc->GetLogSchedule() != nullptr)
        nInterval = m_pDataSrc->GetLogSchedule()->GetPeriod();
    if (nInterval <= 0 && m_pDataSrc->GetSampleSchedule() != nullptr)
        nInterval = m_pDataSrc->GetSampleSchedule()->GetPeriod();
    const BOOL bRead = pParmSrc->eraseLogAndSetInterval(nInterval);
    if (bRead)
        AfxMessageBox(kOrra830Read, MB_OK | MB_ICONINFORMATION);
    else
        AfxMessageBox(kOrra830Failed, MB_OK | MB_ICONEXCLAMATION);
    return bRead;
}

BOOL CDevGeneralPage::DetectParmList()
{
    if (!m_pDataSrc->InitializeIODevice()) {
        AfxMessageBox(IDS_INIT_FAILED);
        return FALSE;
    }
    // The drivers take what they need to reach the device from the creation
    // record; without one they refuse to detect.
    const DWORD dwType = DevType();
    CCreateDevContext context;
    context.m_dwDevNID = dwType;
    context.m_pPortInfo = &m_PortInfo;
    context.m_pCommOption = &m_CommOption;
    context.m_nDevAddr = m_nAddress;
    context.m_pDataSrc = m_pDataSrc;
    const GenPgDetectText* pText = GenPgFindDetectText(dwType);
    if (pText != nullptr && (pText->nTake & kGenPgGiveOwnConfig) != 0)
        context.m_pDevConfig = m_pDataSrc->GetDevConfig();
    CDWordArray nids;
    if (!m_pDataSrc->detectDeviceParmList(nids, &context)) {
        AfxMessageBox(IDS_DETECT_FAILED);
        return FALSE;
    }
    if (nids.GetSize() == 0) {
        AfxMessageBox(IDS_NOTHING_DETECTED);
        return FALSE;
    }
    m_NIDs.Copy(nids);
    m_ShownFlags.RemoveAll();
    FillParmList();
    return TRUE;
}

void CDevGeneralPage::DetectMAWS()
{
    if (!m_pDataSrc->InitializeIODevice()) {
        AfxMessageBox(IDS_INIT_FAILED);
        return;
    }
    CBaseParmSrc* pParmSrc = m_pDataSrc->GetParmSrc();
    if (pParmSrc == nullptr)
        return;
    m_PortInfo.ShowProgressDlg(TRUE, this, IDS_MAWS_CAPTION, IDS_MAWS_MESSAGE, IDS_CHECKING_PORTS);
    if (!pParmSrc->openCommChannel()) {
        m_PortInfo.ShowProgressDlg(FALSE, this, 0, 0, 0);
        AfxMessageBox(kMAWSNotOpened);
        return;
    }
    CDWordArray nids;
    BOOL bListed = FALSE;
    if (!pParmSrc->detectDevicePresent()) {
        m_PortInfo.ShowProgressDlg(FALSE, this, 0, 0, 0);
        AfxMessageBox(kNoMAWS);
    } else {
        bListed = m_pDataSrc->detectDeviceParmList(nids, nullptr);
        m_PortInfo.ShowProgressDlg(FALSE, this, 0, 0, 0);
        // A station set up by other software lists nothing we know; a new
        // setup erases its data files, so the user decides.
        if (!bListed && AfxMessageBox(IDS_MAWS_UNKNOWN_SETUP, MB_YESNO | MB_ICONQUESTION) == IDYES) {
            if (!pParmSrc->wrDevSetupScript())
                AfxMessageBox(IDS_MAWS_SETUP_FAILED);
            else if (!(bListed = m_pDataSrc->detectDeviceParmList(nids, nullptr)))
                AfxMessageBox(IDS_DETECT_FAILED);
        }
        if (bListed && nids.GetSize() == 0)
            AfxMessageBox(IDS_NOTHING_DETECTED);
        else if (bListed) {
            m_NIDs.Copy(nids);
            m_ShownFlags.RemoveAll();
            FillParmList();
        }
    }
    pParmSrc->closeCommChannel();
}

void CDevGeneralPage::TakeDetectedSettings(DWORD dwType, const CDWordArray& enteredNIDs)
{
    const CBaseDevConfig* pConfig = m_pDataSrc->GetDevConfig();
    const GenPgDetectText* pText = GenPgFindDetectText(dwType);
    const unsigned nTake = pText != nullptr ? pText->nTake : kGenPgTakeNothing;
    if (pConfig != nullptr && (nTake & (kGenPgTakeLogInterval | kGenPgTakeSetLogInterval)) != 0) {
        const int nSeconds = pConfig->GetLogInterval();
        const BOOL bSet = nSeconds != CBaseDevConfig::NoLogInterval;
        if ((nTake & kGenPgTakeSetLogInterval) != 0 ? nSeconds > 0 : bSet)
            SetLogInterval(nSeconds);
    }
    if ((nTake & kGenPgTakeStationName) != 0) {
        if (const auto* pOTT = dynamic_cast<const COTTConfig*>(pConfig)) {
            m_strDescription = pOTT->GetStationName();
            UpdateData(FALSE);
        }
    }
    if ((nTake & kGenPgReloadDevicePage) != 0) {
        if (CDevPropSheet* pSheet = GetPropSheet())
            pSheet->SetDevicePageLoaded(FALSE);
    }
    if (dwType == kGenPgLogoSens) {
        // The logger's own count is what the list must match; the list the
        // user entered stays.
        m_nProgrammedCount = m_NIDs.GetSize();
        const BOOL bDiffers = enteredNIDs.GetSize() != m_nProgrammedCount;
        m_NIDs.Copy(enteredNIDs);
        m_ShownFlags.RemoveAll();
        FillParmList();
        if (bDiffers)
            ShowLogoSensCountMessage();
    }
    if (dwType == kGenPgRaymarine) {
        const BOOL bFix = std::find(m_NIDs.GetData(), m_NIDs.GetData() + m_NIDs.GetSize(), kGenPgGPSFixNID)
                          != m_NIDs.GetData() + m_NIDs.GetSize();
        if (!bFix)
            AfxMessageBox(kNoGPSFix, MB_OK | MB_ICONEXCLAMATION);
    }
}

void CDevGeneralPage::OnDetect()
{
    UpdateData(TRUE);
    if (m_pDataSrc == nullptr)
        return;
    const DWORD dwType = DevType();
    m_pDataSrc->SetDeviceID(static_cast<WORD>(m_nDeviceID));
    m_pDataSrc->SetDeviceAddress(static_cast<DWORD>(m_nAddress));
    m_pDataSrc->SetPortInfo(m_PortInfo);
    if (m_bExistingDevice && dwType == kGenPgOrra830) {
        DetectOrra830();
        return;
    }
    CDevPropSheet* pSheet = GetPropSheet();
    if (dwType == kGenPgSonde) {
        CBaseDevConfig* pConfig = m_pDataSrc->GetDevConfig();
        if (pConfig == nullptr || !pConfig->IsConfigValid()) {
            AfxMessageBox(kBadSondeConfig, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        pConfig->SetLoggerAttached(pSheet != nullptr ? pSheet->GetSondeMode() : 0);
    }
    if ((dwType == kGenPgSonde || dwType == kGenPgSonde6000) && pSheet != nullptr && pSheet->IsDevicePageOnline()) {
        AfxMessageBox(kOfflineFirst);
        return;
    }
    if (!TakeNumberText())
        return;
    ApplyToDataSrc();
    if (!m_pDataSrc->InitializeIODevice()) {
        AfxMessageBox(IDS_INIT_FAILED);
        return;
    }
    EnableItem(IDC_DETECT, FALSE);
    EnableWindow(FALSE);
    if (dwType == kGenPgMAWS) {
        DetectMAWS();
    } else {
        const GenPgDetectText* pText = GenPgFindDetectText(dwType);
        const BOOL bProgress = pText != nullptr;
        if (bProgress)
            m_PortInfo.ShowProgressDlg(TRUE, this, pText->nCaption, pText->nMessage, IDS_CHECKING_PORTS);
        CDWordArray enteredNIDs;
        enteredNIDs.Copy(m_NIDs);
        const BOOL bDetected = DetectParmList();
        if (bProgress)
            m_PortInfo.ShowProgressDlg(FALSE, this, 0, 0, 0);
        if (bDetected)
            TakeDetectedSettings(dwType, enteredNIDs);
    }
    EnableItem(IDC_DETECT, TRUE);
    EnableWindow(TRUE);
    UpdateData(FALSE);
}
