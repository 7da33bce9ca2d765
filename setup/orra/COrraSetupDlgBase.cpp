#include "setup/orra/COrraSetupDlgBase.h"

#include "comm/CCommKorvane.h"
#include "comm/ui/CCommTimingDlg.h"
#include "core/CDebugObj.h"
#include "platform/afx/CTime.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/AfxWaitCursor.h"
#include "platform/ui/CStdCtrls.h"
#include "platform/ui/DDX.h"
#include "protocols/ui/CCommSetupDlg.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <utility>

IMPLEMENT_DYNAMIC(COrraSetupDlgBase, CDialog)

BEGIN_MESSAGE_MAP(COrraSetupDlgBase, CDialog)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_BN_CLICKED(COrraSetupDlgBase::IDC_TIMING, OnTiming)
END_MESSAGE_MAP()

namespace {

struct OrraDeviceName {
    WORD nID;
    const char* name;
};

constexpr OrraDeviceName kOrraDeviceNames[] = {
    {830, "Orra830 Smart Rain Gauge"}, {1107, "Orra830 Smart Rain Gauge"},
    {630, "Orra630 Smart DO"},         {230, "Orra230 Smart Temperature"},
    {1101, "Orra230 Smart Temperature"}, {1200, "Pelk"},
    {COrraSetupDlgBase::kBootLoaderID, "Kernalia"},
};

// When no port is listed to scan, the first two are tried.
constexpr int kOrraDefaultScanPorts[] = {0, 1};

std::vector<int> OrraPortsToScan()
{
    std::vector<int> ports;
    const CDWordArray& listed = GetAppProfile().m_AutoDetPorts;
    for (int i = 0; i < listed.GetSize(); ++i)
        ports.push_back(static_cast<int>(listed.GetAt(i)));
    if (ports.empty())
        ports.assign(std::begin(kOrraDefaultScanPorts), std::end(kOrraDefaultScanPorts));
    return ports;
}

CString FormatDeviceTime(const CTime& time)
{
    return time.Format(GetAppProfile().m_strDateTimeFmtLong);
}

} // namespace

COrraSetupDlgBase::COrraSetupDlgBase(UINT nIDTemplate, CWnd* pParent, std::unique_ptr<CCommKorvane> pComm,
                                     const COrraDlgTraits& traits)
    : CDialog(nIDTemplate, pParent), m_pComm(std::move(pComm)), m_Traits(traits)
{
    // Escape leaves the dialog open; the close box is Close, which waits
    // for an exchange under way.
    SetCloseBoxButton(IDC_CLOSE);
}

COrraSetupDlgBase::~COrraSetupDlgBase()
{
    m_MsgHolder.Destroy();
    if (m_pComm != nullptr && m_pComm->IsOpen())
        m_pComm->Close();
}

// ---------------------------------------------------------------------------
// Texts

const char* COrraSetupDlgBase::DeviceName(WORD nDeviceID)
{
    for (const OrraDeviceName& entry : kOrraDeviceNames)
        if (entry.nID == nDeviceID)
            return entry.name;
    return "?????";
}

CString COrraSetupDlgBase::IdentityText(WORD nDeviceID)
{
    CString text;
    if (nDeviceID == kBootLoaderID)
        text.Format("%s%s [0x%04x]", DeviceName(nDeviceID), "", static_cast<int>(nDeviceID));
    else
        text.Format("%s%s [%d]", DeviceName(nDeviceID), "", static_cast<int>(nDeviceID));
    return text;
}

CString COrraSetupDlgBase::FirmwareText(WORD nVersion, WORD nBuild)
{
    CString text;
    text.Format("V%d.%02d.%02d", nVersion / 100, nVersion % 100, static_cast<int>(nBuild));
    return text;
}

CString COrraSetupDlgBase::CounterText(DWORD nGood, DWORD nFailed)
{
    const unsigned long long nTotal = static_cast<unsigned long long>(nGood) + nFailed;
    const int nPercent = nTotal == 0 ? 0 : static_cast<int>(nGood * 100ULL / nTotal);
    CString text;
    text.Format("%lu/%lu [%d%%]", static_cast<unsigned long>(nGood), static_cast<unsigned long>(nFailed), nPercent);
    return text;
}

int COrraSetupDlgBase::BaudIndexOfRate(int nRate)
{
    // The lists show the rates of the device's own baud codes, so the index
    // shown is the code a Change Baud sends.
    for (int nCode = 0; CCommKorvane::BaudFromIndex(nCode) > 0; ++nCode)
        if (CCommKorvane::BaudFromIndex(nCode) == nRate)
            return nCode;
    return -1;
}

// ---------------------------------------------------------------------------
// Opening and closing

void COrraSetupDlgBase::ExchangeStandardControls(CDataExchange* pDX, int nCounterID, BOOL bBaud)
{
    DDX_Text(pDX, IDC_PORT, m_strPort);
    DDX_Text(pDX, IDC_DETECT_ADDRESS, m_nAddressToDetect);
    DDV_MinMaxInt(pDX, m_nAddressToDetect, 0, kMaxAddress);
    DDX_Text(pDX, IDC_CLOCK, m_strClock);
    DDX_Text(pDX, IDC_ADDRESS, m_nAddressToSet);
    DDV_MinMaxInt(pDX, m_nAddressToSet, 0, kMaxAddress);
    DDX_Text(pDX, IDC_IDENTITY, m_strIdentity);
    DDX_Text(pDX, IDC_FIRMWARE, m_strFirmware);
    if (nCounterID != 0)
        DDX_Text(pDX, nCounterID, m_strCounter);
    if (bBaud) {
        DDX_CBIndex(pDX, IDC_BAUD, m_nBaudIndex);
        DDX_Check(pDX, IDC_ADDRESS_UNLOCK, m_bAddressUnlock);
        DDX_Check(pDX, IDC_BAUD_UNLOCK, m_bBaudUnlock);
    }
}

BOOL COrraSetupDlgBase::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_pComm == nullptr)
        return FALSE;
    m_pComm->SetCommOption(&m_CommOption);
    if (m_Traits.bTimingKey)
        AfxInstallAccelerators(this, kCommTimingAccel);
    if (m_Traits.bProgressWindow)
        m_MsgHolder.Create(this);
    if (ScanPorts()) {
        ReopenPort();
        UpdateBaudIndex();
        PollAfterDetection();
    } else if (m_Traits.bSayNotFoundAtOpen) {
        AfxMessageBox(kNotFound, MB_OK);
    }
    m_strPort = m_PortInfo.GetDescription();
    SetTimer(kTimerID, kTimerPeriodMs);
    m_bBusy = FALSE;
    m_bCloseRequested = FALSE;
    UpdateData(FALSE);
    ApplyLocks();
    return TRUE;
}

void COrraSetupDlgBase::OnTiming()
{
    if (!m_Traits.bTimingKey)
        return;
    CCommTimingDlg dialog(this);
    dialog.DoModal();
}

void COrraSetupDlgBase::OnDestroy()
{
    KillTimer(kTimerID);
    CDialog::OnDestroy();
}

void COrraSetupDlgBase::ClosePort()
{
    if (m_pComm != nullptr && m_pComm->IsOpen())
        m_pComm->Close();
}

BOOL COrraSetupDlgBase::ReopenPort()
{
    m_pComm->CopyPortInfo(m_PortInfo);
    m_pComm->Open();
    return m_pComm->IsOpen();
}

void COrraSetupDlgBase::EndWithClose()
{
    ClosePort();
    EndDialog(IDOK);
}

void COrraSetupDlgBase::OnCloseButton()
{
    // A field out of range keeps the dialog open with its message.
    if (!UpdateData(TRUE))
        return;
    m_bCloseRequested = TRUE;
    if (m_bBusy || m_bDetecting)
        return;
    EndWithClose();
}

// ---------------------------------------------------------------------------
// Detection

BOOL COrraSetupDlgBase::ScanPorts()
{
    m_MsgHolder.Show();
    m_bConnected = FALSE;
    BOOL bFound = FALSE;
    for (int nPort : OrraPortsToScan()) {
        const int nResult = TryPortAt(nPort, kFirstScanBaud);
        // A port that does not open is not tried at the second rate.
        bFound = nResult == 0 || (nResult == -1 && TryPortAt(nPort, kSecondScanBaud) == 0);
        if (bFound)
            break;
    }
    m_MsgHolder.Hide();
    return bFound;
}

int COrraSetupDlgBase::TryPortAt(int nPortIndex, int nBaud)
{
    m_PortInfo.SetDefaultsConfig(nPortIndex);
    m_PortInfo.SetBaudRate(nBaud);
    const int nResult = OpenAndIdentify({1, 0}, nullptr);
    if (nResult == 0)
        m_bConnected = TRUE;
    return nResult;
}

int COrraSetupDlgBase::OpenAndIdentify(const std::vector<int>& addresses, LPCTSTR text)
{
    if (m_pComm == nullptr)
        return -3;
    m_MsgHolder.SetMsgs("Connecting...", text != nullptr ? text : "Detecting device...", CMsgDlgHolder::kPleaseWait);
    m_MsgHolder.ResetCancel();
    AfxBeginWaitCursor();
    m_pComm->CopyPortInfo(m_PortInfo);
    m_pComm->LoadCommTiming();
    m_pComm->Open();
    if (!m_pComm->IsOpen()) {
        AfxEndWaitCursor();
        GetDebugObj().DiagLine("Failed to open port.");
        m_MsgHolder.Hide();
        return -2;
    }
    BOOL bFound = FALSE;
    for (int nAddress : addresses) {
        if (bFound || m_MsgHolder.CheckCancel())
            break;
        bFound = IdentifyAt(nAddress);
        if (bFound)
            ReadDeviceSettings();
    }
    AfxEndWaitCursor();
    m_pComm->Close();
    m_MsgHolder.Hide();
    return bFound ? 0 : -1;
}

BOOL COrraSetupDlgBase::IdentifyAt(int nAddress)
{
    WORD nDeviceID = 0;
    WORD nVersion = 0;
    WORD nBuild = 0;
    WORD nHardware = 0;
    int nAnswered = nAddress;
    if (!m_pComm->RdDeviceID(nDeviceID, nVersion, nBuild, nHardware, nAnswered)) {
        if (m_Traits.bCountScans)
            ++m_nFailedCount;
        return FALSE;
    }
    if (m_Traits.bCountScans)
        ++m_nGoodCount;
    if (!AcceptDevice(nDeviceID))
        return FALSE;
    m_nDeviceID = nDeviceID;
    m_nFirmwareVersion = nVersion;
    m_nFirmwareBuild = nBuild;
    m_strIdentity = MakeIdentityText(nDeviceID);
    m_strFirmware = FirmwareText(nVersion, nBuild);
    // A wildcard request comes back with the device's own address.
    m_nAddressToSet = nAnswered;
    m_nCurAddress = nAnswered;
    m_nAddressToDetect = nAnswered;
    return TRUE;
}

void COrraSetupDlgBase::ReadDeviceClock(int nAddress)
{
    if (!m_bConnected)
        return;
    CTime time;
    if (Count(m_pComm->ReadClock(time, nAddress)))
        m_strClock = FormatDeviceTime(time);
}

void COrraSetupDlgBase::PollAfterDetection()
{
    if (!m_Traits.bPollAfterDetection)
        return;
    ReadDeviceClock(m_nCurAddress);
    PollLiveValues();
    UpdateStatusText();
}

void COrraSetupDlgBase::UpdateBaudIndex()
{
    m_nBaudIndex = BaudIndexOfRate(m_PortInfo.GetBaudRate());
    UpdateData(FALSE);
}

BOOL COrraSetupDlgBase::Count(BOOL bResult)
{
    if (bResult)
        ++m_nGoodCount;
    else
        ++m_nFailedCount;
    return bResult;
}

void COrraSetupDlgBase::ShowDone()
{
    AfxMessageBox(kDone, MB_OK | MB_ICONINFORMATION);
}

void COrraSetupDlgBase::ShowFailure(LPCTSTR text)
{
    AfxMessageBox(text, MB_OK);
}

// ---------------------------------------------------------------------------
// The timer

void COrraSetupDlgBase::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kTimerID || !m_bConnected || m_pComm == nullptr || m_bCloseRequested || m_bBusy ||
        m_bTicksPaused)
        return;
    m_bBusy = TRUE;
    // A field out of range is reported and leaves the device untouched.
    if (UpdateData(TRUE)) {
        RunPendingAction();
        if (m_bConnected && !m_bCloseRequested) {
            ReadDeviceClock(m_nCurAddress);
            PollLiveValues();
            m_strCounter = CounterText(m_nGoodCount, m_nFailedCount);
            UpdateStatusText();
        }
    }
    m_bBusy = FALSE;
    if (m_bCloseRequested)
        EndWithClose();
}

void COrraSetupDlgBase::RunPendingAction()
{
    switch (m_nPendingAction) {
    case kPendingSyncClock:
        SyncClock();
        break;
    case kPendingSetAddress:
        SetAddress();
        break;
    case kPendingReidentify:
        Reidentify();
        break;
    case kPendingSetBaud:
        SetBaud();
        break;
    case kPendingSwitch12V:
        Switch12V();
        break;
    default:
        DoPendingCommand();
        return;
    }
    m_nPendingAction = kPendingNone;
}

void COrraSetupDlgBase::SyncClock()
{
    BOOL bDone = m_pComm->SyncClockToPC(m_nCurAddress);
    if (m_Traits.bCountCommands)
        Count(bDone);
    if (bDone)
        ShowDone();
    else
        ShowFailure(m_Traits.syncFailText);
}

void COrraSetupDlgBase::SetAddress()
{
    const BOOL bDone = m_pComm->SetAddress(m_nAddressToSet, m_nCurAddress);
    if (m_Traits.bCountCommands)
        Count(bDone);
    if (bDone) {
        m_nCurAddress = m_nAddressToSet;
        m_nAddressToDetect = m_nAddressToSet;
    } else {
        m_nAddressToSet = m_nCurAddress;
    }
    UpdateData(FALSE);
    if (bDone)
        ShowDone();
    else
        ShowFailure(kAddressFailed);
}

void COrraSetupDlgBase::Reidentify()
{
    m_pComm->LoadCommTiming();
    if (m_bPortChanged) {
        ClosePort();
        m_bConnected = FALSE;
        DetectNewDevice();
        m_bPortChanged = FALSE;
        m_bFramingChanged = FALSE;
        return;
    }
    if (m_bFramingChanged) {
        m_pComm->SetPortInfo(m_PortInfo);
        m_bFramingChanged = FALSE;
    }
    m_nAddressToSet = m_nAddressToDetect;
    if (!IdentifyAt(m_nAddressToDetect)) {
        if (!m_Traits.bCountScans)
            ++m_nFailedCount;
        m_nAddressToSet = m_nCurAddress;
        m_nAddressToDetect = m_nCurAddress;
        UpdateData(FALSE);
        ShowFailure(kNotFound);
        return;
    }
    m_nGoodCount = 0;
    m_nFailedCount = 0;
    m_bConnected = TRUE;
    UpdateBaudIndex();
    ReadDeviceSettings();
    UpdateData(FALSE);
    ShowDone();
}

void COrraSetupDlgBase::SetBaud()
{
    if (m_nFirmwareVersion < kFirstBaudFirmware && m_nDeviceID != kBootLoaderID) {
        ShowFailure(kNoBaudSupport);
        return;
    }
    const int nRate = CCommKorvane::BaudFromIndex(m_nBaudIndex);
    if (nRate <= 0) {
        Count(FALSE);
        ShowFailure(kBaudFailed);
        return;
    }
    // The boot loader knows only its own baud command. Both switch the
    // port to the new rate and confirm there.
    const BOOL bDone = m_nDeviceID == kBootLoaderID ? m_pComm->SetPortBaudCmd6(m_nBaudIndex, m_nAddressToSet)
                                                    : m_pComm->SetPortBaud(m_nBaudIndex, m_nAddressToSet);
    if (!Count(bDone)) {
        ShowFailure(kBaudFailed);
        return;
    }
    m_PortInfo.SetBaudRate(nRate);
    m_strPort = m_PortInfo.GetDescription();
    UpdateData(FALSE);
    ShowDone();
}

void COrraSetupDlgBase::Switch12V()
{
    if (Count(m_pComm->SwitchPower(0, m_b12VOutputA ? 1 : 0, 1, m_nCurAddress)))
        ShowDone();
    else
        ShowFailure(kSwitchFailed);
}

// ---------------------------------------------------------------------------
// Buttons

void COrraSetupDlgBase::RequestIfConnected(int nAction)
{
    // A request made while no device is connected would run on whichever
    // device connects next: it is not taken.
    if (m_bConnected)
        m_nPendingAction = nAction;
}

void COrraSetupDlgBase::OnSyncClock()
{
    RequestIfConnected(kPendingSyncClock);
}

void COrraSetupDlgBase::OnSwitch12V()
{
    if (!UpdateData(TRUE))
        return;
    RequestIfConnected(kPendingSwitch12V);
}

void COrraSetupDlgBase::OnChangeAddress()
{
    if (!UpdateData(TRUE))
        return;
    RequestIfConnected(kPendingSetAddress);
    m_bAddressUnlock = FALSE;
    UpdateData(FALSE);
    ApplyLocks();
}

void COrraSetupDlgBase::OnChangeBaud()
{
    if (!UpdateData(TRUE))
        return;
    RequestIfConnected(kPendingSetBaud);
    m_bBaudUnlock = FALSE;
    UpdateData(FALSE);
    ApplyLocks();
}

void COrraSetupDlgBase::ApplyLocks()
{
    // A dialog without the lock boxes keeps its fields open.
    if (GetDlgItem(IDC_ADDRESS_UNLOCK) == nullptr)
        return;
    if (auto* pAddress = dynamic_cast<CEdit*>(GetDlgItem(IDC_ADDRESS)))
        pAddress->SetReadOnly(!m_bAddressUnlock);
    if (CWnd* pBaud = GetDlgItem(IDC_BAUD))
        pBaud->EnableWindow(m_bBaudUnlock);
}

void COrraSetupDlgBase::OnAddressUnlock()
{
    m_bAddressUnlock = IsDlgButtonChecked(IDC_ADDRESS_UNLOCK) != 0;
    ApplyLocks();
}

void COrraSetupDlgBase::OnBaudUnlock()
{
    m_bBaudUnlock = IsDlgButtonChecked(IDC_BAUD_UNLOCK) != 0;
    ApplyLocks();
}

void COrraSetupDlgBase::OnPortSettings()
{
    if (!UpdateData(TRUE))
        return;
    CCommSetupDlg dlg(this);
    dlg.m_PortInfo.Copy(m_PortInfo);
    if (dlg.DoModal() != IDOK)
        return;
    const CCommPortInfo& edited = dlg.m_PortInfo;
    if (edited.GetBaudRate() != m_PortInfo.GetBaudRate() || edited.GetParity() != m_PortInfo.GetParity() ||
        edited.GetDataBits() != m_PortInfo.GetDataBits() || edited.GetStopBits() != m_PortInfo.GetStopBits() ||
        edited.GetHandshake() != m_PortInfo.GetHandshake())
        m_bFramingChanged = TRUE;
    if (edited.GetPortIndex() != m_PortInfo.GetPortIndex())
        m_bPortChanged = TRUE;
    m_PortInfo.Copy(edited);
    m_strPort = m_PortInfo.GetDescription();
    UpdateData(FALSE);
}

void COrraSetupDlgBase::OnNewDevice()
{
    if (!UpdateData(TRUE))
        return;
    if (m_bConnected) {
        m_nPendingAction = kPendingReidentify;
        return;
    }
    DetectNewDevice();
}

void COrraSetupDlgBase::DetectNewDevice()
{
    const std::vector<int> addresses = {m_nAddressToDetect};
    m_bDetecting = TRUE;
    m_bTicksPaused = TRUE;
    m_MsgHolder.ResetCancel();
    int nAttempt = 0;
    BOOL bFound = FALSE;
    BOOL bPortFailed = FALSE;
    while (!bFound && !bPortFailed && !m_bCloseRequested && !m_MsgHolder.CheckCancel()) {
        if (++nAttempt > kDetectDotCycle)
            nAttempt = 1;
        const CString text = CString("Detecting new device.") + CString('.', nAttempt);
        const int nResult = OpenAndIdentify(addresses, text);
        if (nResult == 0 && ReopenPort()) {
            UpdateBaudIndex();
            m_bConnected = TRUE;
            m_nGoodCount = 0;
            m_nFailedCount = 0;
            m_bPortChanged = FALSE;
            m_bFramingChanged = FALSE;
            PollAfterDetection();
            bFound = TRUE;
        } else if (nResult == -2) {
            AfxMessageBox(kPortOpenFailed, MB_OK);
            bPortFailed = TRUE;
        } else if (nResult == -3 || !m_Traits.bRetryNewDevice) {
            break;
        }
    }
    m_bTicksPaused = FALSE;
    m_bDetecting = FALSE;
    if (m_bCloseRequested) {
        EndWithClose();
        return;
    }
    UpdateData(FALSE);
}
