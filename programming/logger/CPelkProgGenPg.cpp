#include "programming/logger/CPelkProgGenPg.h"

#include "comm/CCommOrra.h"
#include "comm/CProgressDisplay.h"
#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "programming/logger/CModbusScaleDlg.h"
#include "programming/logger/PelkPageHelpers.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "widgets/CMsgDlg.h"
#include "widgets/CMsgDlgProgressBox.h"

#include <QKeyEvent>

#include <cstdio>
#include <iterator>

using pelkpages::Cancelled;
using pelkpages::Fail;
using pelkpages::Info;
using pelkpages::Twice;

namespace {

struct ComboEntry {
    const char* text;
    DWORD_PTR data;
};

// Protocols: the code in the high 16 bits, the logger port kind in the low.
constexpr DWORD_PTR Protocol(int nCode, int nPortKind)
{
    return (static_cast<DWORD_PTR>(nCode) << 16) | static_cast<DWORD_PTR>(nPortKind);
}

constexpr ComboEntry kProtocols[] = {
    {" Direct", Protocol(0, 0)},    {"7340", Protocol(1, 2)},     {"7320", Protocol(2, 2)},
    {"7330", Protocol(3, 0)},       {"7345", Protocol(4, 2)},     {"7335", Protocol(5, 0)},
    {"7352", Protocol(6, 0)},       {"7304", Protocol(7, 0)},     {"7350", Protocol(8, 0)},
    {"7355", Protocol(9, 0)},       {"7360", Protocol(10, 0)},    {"Kesta80", Protocol(11, 0)},
    {"Kesta80C", Protocol(12, 0)},  {"Kesta80R", Protocol(13, 2)}, {"Kesta80I", Protocol(14, 0)},
    {"RS-485", Protocol(0, 1)},
};
constexpr ComboEntry kBauds[] = {{"9600", 3}, {"19200", 4}, {"38400", 5}, {"57600", 6}};
constexpr ComboEntry kFrames[] = {{"N81", 0}, {"E81", 2}};
constexpr ComboEntry kModes[] = {{"Data logger", 1}, {"Modbus Sensor", 4}, {"SDI-12 Sensor", 16}, {"Profiler", 32}};

// Each change box and the control it unlocks.
struct ChangeCheck {
    int nCheck;
    int nControl;
};
constexpr ChangeCheck kChangeChecks[] = {
    {CPelkProgGenPg::IDC_CHANGE_ADDR, CPelkProgGenPg::IDC_NEW_ADDR},
    {CPelkProgGenPg::IDC_CHANGE_PROTOCOL, CPelkProgGenPg::IDC_PROTOCOL},
    {CPelkProgGenPg::IDC_CHANGE_BAUD, CPelkProgGenPg::IDC_BAUD},
    {CPelkProgGenPg::IDC_CHANGE_FRAME, CPelkProgGenPg::IDC_FRAME},
    {CPelkProgGenPg::IDC_CHANGE_MODE, CPelkProgGenPg::IDC_MODE},
    {CPelkProgGenPg::IDC_CHANGE_ELEVATION, CPelkProgGenPg::IDC_ELEVATION},
    {CPelkProgGenPg::IDC_CHANGE_RADIO, CPelkProgGenPg::IDC_RADIO},
    {CPelkProgGenPg::IDC_CHANGE_SLAVES, CPelkProgGenPg::IDC_SLAVES},
};

constexpr int kAllChecks[] = {CPelkProgGenPg::IDC_CHANGE_ADDR,    CPelkProgGenPg::IDC_SYNC_TIME,
                              CPelkProgGenPg::IDC_CHANGE_PROTOCOL, CPelkProgGenPg::IDC_CHANGE_ELEVATION,
                              CPelkProgGenPg::IDC_FACTORY_RESET,  CPelkProgGenPg::IDC_CONTINUOUS,
                              CPelkProgGenPg::IDC_CHANGE_BAUD,    CPelkProgGenPg::IDC_CHANGE_FRAME,
                              CPelkProgGenPg::IDC_CHANGE_MODE,    CPelkProgGenPg::IDC_CHANGE_RADIO,
                              CPelkProgGenPg::IDC_CHANGE_SLAVES};

constexpr const char* kUnknown = "???";
constexpr const char* kGenReadingText = "Reading Pelk general configuration.";
// Below this firmware the logger reports its main battery alone.
constexpr WORD kFirstTwoBatteryFirmware = 569;
constexpr int kRadioWaitTries = 9;
constexpr DWORD kRadioWaitMs = 1000;
constexpr int kMaxSlaveAddr = 247;
constexpr int kMaxSlaveParms = 54;

constexpr const char* kSlaveFormat =
    "Slave Pelk must be specified in the following format\n\na1 n1, a2 n2, a3 n3...\n\nWhere a is the slave Pelk "
    "address and n is the number of parameters of the slave Pelk.";
constexpr const char* kSlaveAddrRange = "Slave Pelk address must be from 1 to 247 and not the same as current Pelk.";
constexpr const char* kSlaveParmRange = "Number of parameter for the slave Pelk must be from 1 to 54.";
constexpr const char* kSlaveCount = "Only 4 slave Pelks are allowed.";

void FillCombo(CComboBox* pCombo, const ComboEntry* pFirst, const ComboEntry* pLast)
{
    pCombo->ResetContent();
    for (const ComboEntry* p = pFirst; p != pLast; ++p)
        pCombo->SetItemData(pCombo->AddString(p->text), p->data);
}





} // namespace

IMPLEMENT_DYNAMIC(CPelkProgGenPg, CPelkBasePg)

BEGIN_MESSAGE_MAP(CPelkProgGenPg, CPelkBasePg)
    ON_BN_CLICKED(CPelkProgGenPg::IDC_CHANGE_ADDR, OnChangeCheck)
    ON_BN_CLICKED(CPelkProgGenPg::IDC_CHANGE_PROTOCOL, OnChangeCheck)
    ON_BN_CLICKED(CPelkProgGenPg::IDC_CHANGE_BAUD, OnChangeCheck)
    ON_BN_CLICKED(CPelkProgGenPg::IDC_CHANGE_FRAME, OnChangeCheck)
    ON_BN_CLICKED(CPelkProgGenPg::IDC_CHANGE_MODE, OnChangeCheck)
    ON_BN_CLICKED(CPelkProgGenPg::IDC_CHANGE_ELEVATION, OnChangeCheck)
    ON_BN_CLICKED(CPelkProgGenPg::IDC_CHANGE_RADIO, OnChangeCheck)
    ON_BN_CLICKED(CPelkProgGenPg::IDC_CHANGE_SLAVES, OnChangeCheck)
    ON_BN_CLICKED(CPelkProgGenPg::IDC_SYNC_TIME, OnArmCheck)
    ON_BN_CLICKED(CPelkProgGenPg::IDC_FACTORY_RESET, OnArmCheck)
    ON_BN_CLICKED(CPelkProgGenPg::IDC_CONTINUOUS, OnContinuousCheck)
    ON_CBN_SELCHANGE(CPelkProgGenPg::IDC_PROTOCOL, OnProtocolChange)
END_MESSAGE_MAP()

CPelkProgGenPg::CPelkProgGenPg() : CPelkBasePg(IDD, 0)
{
}

void CPelkProgGenPg::DoDataExchange(CDataExchange* pDX)
{
    CPelkBasePg::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_CHANGE_ADDR, m_bChangeAddr);
    DDX_Text(pDX, IDC_NEW_ADDR, m_nNewAddr);
    DDX_Check(pDX, IDC_SYNC_TIME, m_bSyncTime);
    DDX_Text(pDX, IDC_TIME, m_strTime);
    DDX_Text(pDX, IDC_MODEL, m_strModel);
    DDX_Text(pDX, IDC_FIRMWARE, m_strFirmware);
    DDX_Text(pDX, IDC_HARDWARE, m_strHardware);
    DDX_Check(pDX, IDC_CHANGE_PROTOCOL, m_bChangeProtocol);
    DDX_Text(pDX, IDC_ELEVATION, m_fElevation);
    DDX_Check(pDX, IDC_FACTORY_RESET, m_bFactoryReset);
    DDX_Check(pDX, IDC_CHANGE_ELEVATION, m_bChangeElevation);
    DDX_Check(pDX, IDC_CONTINUOUS, m_bContinuous);
    DDX_Text(pDX, IDC_MAIN_BATT, m_strMainBatt);
    DDX_Text(pDX, IDC_RTC_BATT, m_strRtcBatt);
    DDX_Check(pDX, IDC_CHANGE_BAUD, m_bChangeBaud);
    DDX_Check(pDX, IDC_CHANGE_FRAME, m_bChangeFrame);
    DDX_Check(pDX, IDC_CHANGE_MODE, m_bChangeMode);
    DDX_CBIndex(pDX, IDC_RADIO, m_nRadioMode);
    DDX_Check(pDX, IDC_CHANGE_RADIO, m_bChangeRadio);
    DDX_Text(pDX, IDC_SLAVES, m_strSlaves);
    DDX_Check(pDX, IDC_CHANGE_SLAVES, m_bChangeSlaves);
}

BOOL CPelkProgGenPg::OnInitDialog()
{
    CPelkBasePg::OnInitDialog();
    const BOOL bElevation = GetAppProfile().m_bEnableElevationSetup;
    GetDlgItem(IDC_CHANGE_ELEVATION)->ShowWindow(bElevation ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_ELEVATION)->ShowWindow(bElevation ? SW_SHOW : SW_HIDE);
    FollowChangeChecks();
    EnableChecks(FALSE);
    FillCombos();
    return TRUE;
}

void CPelkProgGenPg::FillCombos()
{
    FillCombo(static_cast<CComboBox*>(GetDlgItem(IDC_PROTOCOL)), std::begin(kProtocols), std::end(kProtocols));
    FillCombo(static_cast<CComboBox*>(GetDlgItem(IDC_BAUD)), std::begin(kBauds), std::end(kBauds));
    FillCombo(static_cast<CComboBox*>(GetDlgItem(IDC_FRAME)), std::begin(kFrames), std::end(kFrames));
    FillCombo(static_cast<CComboBox*>(GetDlgItem(IDC_MODE)), std::begin(kModes), std::end(kModes));
}

// Each change box unlocks its control; without the advanced interface the
// protocol and radio controls stay locked.
void CPelkProgGenPg::FollowChangeChecks()
{
    const BOOL bAdvanced = GetAppProfile().m_bAdvanceInterface;
    for (const ChangeCheck& check : kChangeChecks) {
        BOOL bEnable = IsDlgButtonChecked(check.nCheck) == BST_CHECKED;
        if (!bAdvanced && (check.nControl == IDC_PROTOCOL || check.nControl == IDC_RADIO))
            bEnable = FALSE;
        GetDlgItem(check.nControl)->EnableWindow(bEnable);
    }
}

void CPelkProgGenPg::EnableChecks(BOOL bConnected)
{
    for (int nID : kAllChecks)
        GetDlgItem(nID)->EnableWindow(bConnected);
    if (!GetAppProfile().m_bAdvanceInterface)
        GetDlgItem(IDC_CHANGE_PROTOCOL)->EnableWindow(FALSE);
}

BOOL CPelkProgGenPg::AnyArmed() const
{
    return m_bChangeAddr || m_bChangeProtocol || m_bChangeBaud || m_bChangeFrame || m_bChangeMode || m_bSyncTime ||
           m_bFactoryReset || m_bChangeElevation || m_bChangeRadio || m_bChangeSlaves;
}

void CPelkProgGenPg::UpdateModified()
{
    SetModified(IsConnected() && AnyArmed());
}

void CPelkProgGenPg::OnChangeCheck()
{
    UpdateData(TRUE);
    FollowChangeChecks();
    UpdateModified();
    UpdateData(FALSE);
}

void CPelkProgGenPg::OnArmCheck()
{
    UpdateData(TRUE);
    UpdateModified();
}

void CPelkProgGenPg::OnContinuousCheck()
{
    UpdateData(TRUE);
}

BOOL CPelkProgGenPg::SelectedData(int nID, DWORD_PTR& data) const
{
    const auto* pCombo = static_cast<const CComboBox*>(GetDlgItem(nID));
    const int nItem = pCombo->GetCurSel();
    if (nItem < 0)
        return FALSE;
    data = pCombo->GetItemData(nItem);
    return data != static_cast<DWORD_PTR>(-1);
}

void CPelkProgGenPg::SelectByData(int nID, DWORD_PTR data, int nShift)
{
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(nID));
    for (int i = 0; i < pCombo->GetCount(); ++i) {
        if ((pCombo->GetItemData(i) >> nShift) == data) {
            pCombo->SetCurSel(i);
            return;
        }
    }
}

// Only radio-capable protocols may change the radio mode.
void CPelkProgGenPg::OnProtocolChange()
{
    UpdateData(TRUE);
    DWORD_PTR data = 0;
    if (!SelectedData(IDC_PROTOCOL, data))
        return;
    const DWORD_PTR nCode = data >> 16;
    const BOOL bRadio = data < 0x10000 || nCode == 1 || nCode == 4 || nCode == 5 || nCode == 7 || nCode == 13;
    if (!bRadio)
        m_bChangeRadio = 0;
    GetDlgItem(IDC_CHANGE_RADIO)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_RADIO)->ShowWindow(SW_HIDE);
    UpdateData(FALSE);
    OnChangeCheck();
}

BOOL CPelkProgGenPg::OnSetActive()
{
    const BOOL bResult = CPelkBasePg::OnSetActive();
    const BOOL bConnected = IsConnected();
    EnableChecks(bConnected);
    if (bConnected && !m_bContinuous && m_bRefresh) {
        {
            CPelkReadFrame frame(*this, "Pelk Setup", kGenReadingText, FALSE);
            ReadPage(frame.GetBox());
        }
        m_bRefresh = 0;
        OnProtocolChange();
    }
    return bResult;
}

BOOL CPelkProgGenPg::OnKillActive()
{
    m_bContinuous = 0;
    return CPelkBasePg::OnKillActive();
}

void CPelkProgGenPg::OnSheetTimer()
{
    if (!m_bContinuous)
        return;
    UpdateData(TRUE);
    ReadPage(nullptr);
}

int CPelkProgGenPg::DevAddr()
{
    CPelkParmSrc* pSrc = GetParmSrc();
    return pSrc != nullptr ? static_cast<int>(pSrc->GetDevAddr()) : 0;
}

void CPelkProgGenPg::ReadBatteries(CCommOrra& comm, const CKorvaneConfig& config)
{
    if (config.m_wFirmware < kFirstTwoBatteryFirmware) {
        double fMain = 0;
        m_strRtcBatt = kUnknown;
        if (comm.RdBatteryVoltage(fMain, m_nNewAddr))
            m_strMainBatt.Format("%1.1f", fMain);
        else
            m_strMainBatt = kUnknown;
        return;
    }
    double fMain = 0;
    double fRtc = 0;
    if (comm.RdBatteryVoltages(fMain, fRtc, m_nNewAddr)) {
        m_strMainBatt.Format("%1.1f", fMain);
        m_strRtcBatt.Format("%1.1f", fRtc);
    } else {
        m_strMainBatt = m_strRtcBatt = kUnknown;
    }
}

BOOL CPelkProgGenPg::ReadPage(CProgressDisplay* pBox)
{
    CCommOrra* pComm = GetCommOrra();
    if (pComm == nullptr)
        return FALSE;
    if (pBox != nullptr)
        pBox->ResetCancel();
    CPelkParmSrc* pSrc = GetParmSrc();
    if (!IsConnected() || pSrc == nullptr) {
        Fail("Not connected.");
        return FALSE;
    }
    if (Cancelled(pBox))
        return FALSE;
    auto* pConfig = dynamic_cast<CKorvaneConfig*>(pSrc->GetDevConfig());
    if (pConfig == nullptr || Cancelled(pBox))
        return FALSE;

    if (pSrc->PollDevIDEx(nullptr, pBox)) {
        m_nNewAddr = static_cast<int>(pSrc->GetDevAddr());
        m_strModel = pConfig->GetModelText();
        m_strFirmware = pConfig->GetFirmwareText();
        m_strHardware = pConfig->GetHardwareRevText();
        UseLoggerAddr(m_nNewAddr);
    } else {
        m_strModel = m_strFirmware = kUnknown;
    }
    if (Cancelled(pBox))
        return FALSE;
    UpdateData(FALSE);

    if (pSrc->rdDevRTC(pBox))
        m_strTime = pConfig->GetDeviceTime().Format(GetAppProfile().m_strTimeFormat);
    else
        m_strTime = kUnknown;
    UpdateData(FALSE);
    if (Cancelled(pBox))
        return FALSE;

    ReadBatteries(*pComm, *pConfig);
    if (Cancelled(pBox))
        return FALSE;

    if (GetAppProfile().m_bEnableElevationSetup) {
        m_fElevation = pSrc->rdDevElevation(pBox) ? pConfig->m_fElevation : -1.0f;
        if (Cancelled(pBox))
            return FALSE;
    }
    BYTE protocol = 0;
    if (pComm->RdCmd156Byte(protocol, m_nNewAddr))
        SelectByData(IDC_PROTOCOL, protocol, 16);
    if (Cancelled(pBox))
        return FALSE;
    BYTE mode = 0;
    if (pComm->RdDevMode(mode, m_nNewAddr))
        SelectByData(IDC_MODE, mode, 0);
    UpdateData(FALSE);
    if (Cancelled(pBox))
        return FALSE;

    CWordArray slaves;
    if (pComm->RdSlaveList(slaves, m_nNewAddr)) {
        m_slaveList.Copy(slaves);
        m_strSlaves.Empty();
        for (int i = 0; i < slaves.GetSize(); ++i) {
            if (i > 0)
                m_strSlaves += ", ";
            m_strSlaves.AppendFormat("%d %d", slaves[i] & 0xFF, slaves[i] >> 8);
        }
    }
    UpdateData(FALSE);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Apply

BOOL CPelkProgGenPg::OnApply()
{
    if (!IsConnected())
        return CPelkBasePg::OnApply();
    UpdateData(TRUE);
    if (m_bFactoryReset)
        PromptUnlockCode();
    if (!RunArmedSteps())
        return FALSE;
    UpdateData(FALSE);
    FollowChangeChecks();
    UpdateModified();
    return CPelkBasePg::OnApply();
}

void CPelkProgGenPg::PromptUnlockCode()
{
    pelkpages::ConfirmUnlockCode(this, m_bFactoryReset);
}

BOOL CPelkProgGenPg::RunArmedSteps()
{
    using Step = pelkpages::ArmedStep<CPelkProgGenPg>;
    static constexpr Step kSteps[] = {
        {&CPelkProgGenPg::m_bSyncTime, &CPelkProgGenPg::SyncClock},
        {&CPelkProgGenPg::m_bChangeAddr, &CPelkProgGenPg::ChangeAddress},
        {&CPelkProgGenPg::m_bChangeProtocol, &CPelkProgGenPg::ChangeProtocol},
        {&CPelkProgGenPg::m_bChangeBaud, &CPelkProgGenPg::ChangeBaud},
        {&CPelkProgGenPg::m_bChangeFrame, &CPelkProgGenPg::ChangeFrame},
        {&CPelkProgGenPg::m_bChangeMode, &CPelkProgGenPg::ChangeMode},
        {&CPelkProgGenPg::m_bChangeSlaves, &CPelkProgGenPg::ChangeSlaves},
        {&CPelkProgGenPg::m_bChangeElevation, &CPelkProgGenPg::ChangeElevation},
        {&CPelkProgGenPg::m_bChangeRadio, &CPelkProgGenPg::ChangeRadio},
        {&CPelkProgGenPg::m_bFactoryReset, &CPelkProgGenPg::ResetToDefaults},
    };
    return pelkpages::RunArmedSteps(*this, kSteps, [this] { return GetCommOrra(); });
}

BOOL CPelkProgGenPg::SyncClock(CCommOrra& comm)
{
    return pelkpages::SyncLoggerClock(comm, DevAddr(), m_strTime);
}

BOOL CPelkProgGenPg::ChangeAddress(CCommOrra& comm)
{
    if (m_nNewAddr < 1 || m_nNewAddr > 254)
        return Fail("Invalid address.  Pelk address must be from 1 to 254.");
    if (!comm.SetAddress(m_nNewAddr, DevAddr()))
        return Fail("Fail to change device address.");
    UseLoggerAddr(m_nNewAddr);
    if (CPelkParmSrc* pSrc = GetParmSrc())
        pSrc->SetDeviceAddress(static_cast<DWORD>(m_nNewAddr));
    return TRUE;
}

BOOL CPelkProgGenPg::ChangeProtocol(CCommOrra& comm)
{
    DWORD_PTR data = 0;
    if (!SelectedData(IDC_PROTOCOL, data))
        return FALSE;
    const int nAddr = DevAddr();
    const BYTE code = static_cast<BYTE>(data >> 16);
    const BYTE device = (code >= 4 && code <= 14) ? code : 0;
    const BOOL bDone = comm.SetCommProtocol(static_cast<BYTE>(data & 0xFF), nAddr) && comm.SetCommDev(device, nAddr) &&
                       Twice([&] { return comm.SetCommModuleId(code, nAddr); });
    if (!bDone)
        return Fail("FAIL changing communication setting.");
    return Info("Successfully changed device communication.  Please cycle the Pelk power for the change to take "
                "effect.");
}

// A logger that does not answer may or may not have taken the new speed:
// the step stays armed so that the user can verify it.
BOOL CPelkProgGenPg::ChangeBaud(CCommOrra& comm)
{
    DWORD_PTR data = 0;
    if (!SelectedData(IDC_BAUD, data))
        return FALSE;
    if (!comm.SetDevBaud(0, static_cast<BYTE>(data), DevAddr()))
        return Fail("Quorix did not get any response form the Pelk.  You must restart 'Pelk Setup' with the new "
                    "baud rate to verify the setting change.");
    return Info("Successfully changed device baud.");
}

BOOL CPelkProgGenPg::ChangeFrame(CCommOrra& comm)
{
    DWORD_PTR data = 0;
    if (!SelectedData(IDC_FRAME, data))
        return FALSE;
    if (!comm.SetDevFrame(0, static_cast<BYTE>(data), DevAddr()))
        return Fail("Quorix did not get any respond the Pelk.  You must restart 'Pelk Setup' with the new frame "
                    "format to verify the setting.");
    return Info("Successfully changed device frame format.");
}

BOOL CPelkProgGenPg::ChangeMode(CCommOrra& comm)
{
    DWORD_PTR data = 0;
    if (!SelectedData(IDC_MODE, data))
        return FALSE;
    if (!comm.SetDevMode(static_cast<BYTE>(data), DevAddr()))
        return Fail("FAIL changing the Pelk operating mode.");
    return Info("Successfully changed Pelk mode.  You must cycle the Pelk power for this change to take effect.");
}

BOOL CPelkProgGenPg::ParseSlaveList(const CString& text, int nOwnAddr, CWordArray& words)
{
    words.RemoveAll();
    CString list = text;
    list.Trim();
    int nStart = 0;
    while (nStart <= list.GetLength() && !list.IsEmpty()) {
        int nComma = list.Find(',', nStart);
        const int nEnd = nComma < 0 ? list.GetLength() : nComma;
        CString field = list.Mid(nStart, nEnd - nStart);
        field.Trim();
        nStart = nEnd + 1;
        if (!field.IsEmpty()) {
            int nAddr = 0;
            int nCount = 0;
            char extra = 0;
            if (std::sscanf(field.GetString(), "%d %d %c", &nAddr, &nCount, &extra) != 2)
                return Fail(kSlaveFormat);
            if (nAddr < 1 || nAddr > kMaxSlaveAddr || nAddr == nOwnAddr)
                return Fail(kSlaveAddrRange);
            if (nCount < 1 || nCount > kMaxSlaveParms)
                return Fail(kSlaveParmRange);
            words.Add(static_cast<WORD>((nCount << 8) | nAddr));
        }
        if (nComma < 0)
            break;
    }
    if (words.GetSize() > MaxSlaves)
        return Fail(kSlaveCount);
    return TRUE;
}

BOOL CPelkProgGenPg::ChangeSlaves(CCommOrra& comm)
{
    CWordArray words;
    if (!ParseSlaveList(m_strSlaves, DevAddr(), words))
        return FALSE;
    if (words.GetSize() == 0 &&
        AfxMessageBox("Do you want to clear out the slave Pelk list?", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return FALSE;
    if (!comm.WrSlaveList(words, DevAddr()))
        return Fail("FAIL changing the slave Pelk list.");
    m_slaveList.Copy(words);
    return Info("Successfully changed slave Pelk list.  ");
}

BOOL CPelkProgGenPg::ChangeElevation(CCommOrra& comm)
{
    auto* pConfig = GetParmSrc() != nullptr ? dynamic_cast<CKorvaneConfig*>(GetParmSrc()->GetDevConfig()) : nullptr;
    BYTE code = pConfig != nullptr ? static_cast<BYTE>(pConfig->m_nElevation) : 0;
    float fElevation = m_fElevation;
    if (!Twice([&] { return comm.RdWrElevation(code, fElevation, DevAddr(), TRUE); }))
        return Fail("Fail to set elevation.");
    return TRUE;
}

BOOL CPelkProgGenPg::ChangeRadio(CCommOrra& comm)
{
    if (m_nRadioMode != 0 && m_nRadioMode != 1)
        return Fail("Please specify the radio mode as repeater or normal.");
    const BOOL bRepeater = m_nRadioMode == 1;
    const int nAddr = DevAddr();
    auto* pBox = new CMsgDlg(this);
    CMsgDlgProgressBox* pProgress = nullptr;
    if (pBox->CreateDlg()) {
        pProgress = new CMsgDlgProgressBox(pBox);
        pProgress->SetMsg(0, "Set radio");
        pProgress->SetMsg(2, bRepeater ? "Setting radio to repeater...." : "Setting radio to normal....");
        pProgress->SetMsg(1, "Please wait.");
        pProgress->ShowProgressWindow(TRUE);
    } else {
        delete pBox;
    }
    GetDebugObj().DiagLine("Setting radio mode...");
    const BOOL bSet = comm.SetRadioMode(bRepeater, nAddr);
    BOOL bConfirmed = FALSE;
    if (bSet && !Cancelled(pProgress)) {
        if (pProgress != nullptr) {
            pProgress->SetMsg(0, "Confirm radio mode");
            pProgress->SetMsg(2, "Confirming radio mode....");
        }
        GetDebugObj().DiagLine("Waiting for radio ready.");
        BOOL bReady = FALSE;
        for (int i = 0; i < kRadioWaitTries && !bReady && !Cancelled(pProgress); ++i) {
            SleepWithMessages(kRadioWaitMs);
            WORD id = 0, model = 0, build = 0, hardware = 0;
            int nFound = nAddr;
            bReady = comm.RdDeviceID(id, model, build, hardware, nFound);
        }
        if (bReady) {
            GetDebugObj().DiagLine("Confirming radio mode...");
            bConfirmed = comm.SetRadioMode(bRepeater, nAddr);
        } else {
            GetDebugObj().DiagLine("Timeout waiting for radio to become ready.");
        }
    }
    delete pProgress;
    if (!bSet)
        return Fail("Fail setting radio mode.");
    CString text = bRepeater ? "Successfully set radio to repeater." : "Successfully set radio to normal.";
    if (!bConfirmed)
        text += "\n\nHowever, Quorix is unable to confirm the radio mode.  Please retry or manually confirm radio "
                "mode by observing the radio light.\n\nRed-Dark-Green: normal; BrightRed-LightRed-Green: repeater";
    Info(text);
    return bConfirmed;
}

BOOL CPelkProgGenPg::ResetToDefaults(CCommOrra& comm)
{
    const int nAddr = DevAddr();
    if (!Twice([&] { return comm.FactoryReset(nAddr, TRUE); }))
        return Fail("Fail to reset all settings to manufacturer default.");
    return TRUE;
}

BOOL CPelkProgGenPg::OnQtEvent(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers chord = Qt::ControlModifier | Qt::AltModifier;
        if (key->key() == Qt::Key_B && (key->modifiers() & chord) == chord && IsConnected()) {
            if (CCommOrra* pComm = GetCommOrra())
                SetModbusScale(*pComm);
        }
    }
    // The key goes on to the page's own handling in every case.
    return CPelkBasePg::OnQtEvent(event);
}

void CPelkProgGenPg::SetModbusScale(CCommOrra& comm)
{
    CModbusScaleDlg dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    BOOL bSet = FALSE;
    {
        CPelkReadFrame frame(*this, "Pelk Setup", "Setting Modbus scale...", FALSE);
        bSet = comm.SetModbusScale(dlg.m_bEnabled, dlg.m_fLowValue, dlg.m_fHighValue,
                                   static_cast<WORD>(dlg.m_nLowReg), static_cast<WORD>(dlg.m_nHighReg), DevAddr());
    }
    if (bSet)
        Info("Successfully set Modbus scale.");
    else
        Fail("Fail to set Modbus scale.");
}
