#include "programming/radio/CRadioProgTransPg.h"

#include "comm/CCommOrra.h"
#include "comm/CProgressDisplay.h"
#include "core/CDebugObj.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "platform/ui/DDX.h"
#include "programming/logger/PelkPageHelpers.h"
#include "widgets/CMsgDlg.h"
#include "widgets/CMsgDlgProgressBox.h"

#include <functional>
#include <memory>

using pelkpages::Cancelled;
using pelkpages::Fail;
using pelkpages::Info;

namespace {

constexpr const char* kZoneTexts[CRadioProgTransPg::kZoneCount] = {
    "1 - 902.2464 to 903.8592 MHz (8 channels)",  "2 - 904.0896 to 905.4720 MHz (7 channels)",
    "3 - 905.7024 to 907.0848 MHz (7 channels)",  "4 - 907.3152 to 908.6976 MHz (7 channels)",
    "5 - 908.9280 to 910.3104 MHz (7 channels)",  "6 - 910.5408 to 911.9232 MHz (7 channels)",
    "7 - 912.1536 to 913.5360 MHz (7 channels)",  "8 - 913.7664 to 915.1488 MHz (7 channels)",
    "9 - 915.3792 to 916.7616 MHz (7 channels)",  "10 - 916.9920 to 918.6048 MHz (8 channels)",
    "11 - 918.8352 to 920.2176 MHz (7 channels)", "12 - 920.4480 to 921.8304 MHz (7 channels)",
    "13 - 922.0608 to 923.4432 MHz (7 channels)", "14 - 923.6736 to 925.0560 MHz (7 channels)",
    "15 - 925.2864 to 926.6688 MHz (7 channels)", "16 - 926.8992 to 927.8208 MHz (5 channels)",
};

// Each check and the controls it unlocks.
struct CheckControls {
    int nCheck;
    int nControls[6];
};
constexpr CheckControls kCheckControls[] = {
    {CRadioProgTransPg::IDC_SET_KEY, {CRadioProgTransPg::IDC_FREQ_KEY}},
    {CRadioProgTransPg::IDC_SET_HOP_TABLE, {CRadioProgTransPg::IDC_HOP_TABLE}},
    {CRadioProgTransPg::IDC_SET_ZONES,
     {CRadioProgTransPg::IDC_ZONES, CRadioProgTransPg::IDC_ZONES_1_8, CRadioProgTransPg::IDC_ZONES_1_7,
      CRadioProgTransPg::IDC_ZONES_9_16, CRadioProgTransPg::IDC_ZONES_9_15, CRadioProgTransPg::IDC_ALL_ZONES}},
};

constexpr int kMaxHopTable = 7;
constexpr const char* kBadZoneCount = "Bad number of frequency zones.";

// One write to the radio: the box shown while it is sent, the diagnostic
// line, and the messages of its outcome.
struct RadioStep {
    const char* boxText;
    const char* diagText;
    const char* successText;
    const char* failureText;
};
constexpr RadioStep kKeyStep = {"Setting radio frequency key....", "Setting radio frequency key...",
                                "Successfully set radio frequency key.", "Fail setting radio frequency key."};
constexpr RadioStep kHopStep = {"Setting hop table version....", "Setting hop table version...",
                                "Successfully set hop table version.", "Fail setting hop table version."};
constexpr RadioStep kZoneStep = {"Setting frequency zone....", "Setting frequency zone...",
                                 "Successfully set frequency zone.", "Fail setting frequency zone."};

BOOL SendRadioStep(CWnd* pParent, const RadioStep& step, const std::function<BOOL()>& send)
{
    std::unique_ptr<CMsgDlgProgressBox> pBox;
    auto* pDlg = new CMsgDlg(pParent);
    if (pDlg->CreateDlg()) {
        pBox = std::make_unique<CMsgDlgProgressBox>(pDlg);
        pBox->SetMsg(0, "Set radio");
        pBox->SetMsg(2, step.boxText);
        pBox->SetMsg(1, "Please wait.");
        pBox->ShowProgressWindow(TRUE);
    } else {
        delete pDlg;
    }
    GetDebugObj().DiagPrintf("%s\r\n", step.diagText);
    const BOOL bSent = send();
    pBox.reset();
    return bSent ? Info(step.successText) : Fail(step.failureText);
}

constexpr WORD ZoneRange(int nFirst, int nLast)
{
    WORD mask = 0;
    for (int zone = nFirst; zone <= nLast; ++zone)
        mask = static_cast<WORD>(mask | (1u << (zone - 1)));
    return mask;
}

} // namespace

IMPLEMENT_DYNAMIC(CRadioProgTransPg, CRadioBasePg)

BEGIN_MESSAGE_MAP(CRadioProgTransPg, CRadioBasePg)
    ON_BN_CLICKED(CRadioProgTransPg::IDC_SET_KEY, OnSetCheck)
    ON_BN_CLICKED(CRadioProgTransPg::IDC_SET_HOP_TABLE, OnSetCheck)
    ON_BN_CLICKED(CRadioProgTransPg::IDC_SET_ZONES, OnSetCheck)
    ON_BN_CLICKED(CRadioProgTransPg::IDC_ALL_ZONES, OnAllZones)
    ON_BN_CLICKED(CRadioProgTransPg::IDC_ZONES_1_8, OnZones1To8)
    ON_BN_CLICKED(CRadioProgTransPg::IDC_ZONES_9_16, OnZones9To16)
    ON_BN_CLICKED(CRadioProgTransPg::IDC_ZONES_1_7, OnZones1To7)
    ON_BN_CLICKED(CRadioProgTransPg::IDC_ZONES_9_15, OnZones9To15)
END_MESSAGE_MAP()

CRadioProgTransPg::CRadioProgTransPg() : CRadioBasePg(IDD, 0)
{
}

void CRadioProgTransPg::DoDataExchange(CDataExchange* pDX)
{
    CRadioBasePg::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_FREQ_KEY, m_nFreqKey);
    DDX_CBIndex(pDX, IDC_HOP_TABLE, m_nHopTable);
    DDX_Check(pDX, IDC_SET_KEY, m_bSetFreqKey);
    DDX_Check(pDX, IDC_SET_HOP_TABLE, m_bSetHopTable);
    DDX_Check(pDX, IDC_SET_ZONES, m_bSetFreqZone);
}

BOOL CRadioProgTransPg::OnInitDialog()
{
    CRadioBasePg::OnInitDialog();
    m_zoneCombo.SubclassDlgItem(IDC_ZONES, this);
    FillZones();
    OnSetCheck();
    return FALSE;
}

void CRadioProgTransPg::FillZones()
{
    m_zoneCombo.ResetContent();
    for (const char* text : kZoneTexts) {
        const int nItem = m_zoneCombo.AddString(text);
        if (nItem < 0)
            return;
        m_zoneCombo.SetCheck(nItem, FALSE);
    }
}

void CRadioProgTransPg::FollowChecks()
{
    for (const CheckControls& check : kCheckControls) {
        const BOOL bEnable = IsDlgButtonChecked(check.nCheck) == BST_CHECKED;
        for (int nID : check.nControls)
            if (nID != 0)
                GetDlgItem(nID)->EnableWindow(bEnable);
    }
}

void CRadioProgTransPg::UpdateModified()
{
    SetModified(IsConnected() && (m_bSetFreqKey || m_bSetHopTable || m_bSetFreqZone));
}

void CRadioProgTransPg::OnSetCheck()
{
    UpdateData(TRUE);
    FollowChecks();
    UpdateModified();
    UpdateData(FALSE);
}

long CRadioProgTransPg::ZoneMask() const
{
    if (m_zoneCombo.GetCount() != kZoneCount)
        return -1;
    long mask = 0;
    for (int i = 0; i < kZoneCount; ++i)
        if (m_zoneCombo.GetCheck(i))
            mask |= 1L << i;
    return mask;
}

void CRadioProgTransPg::QuickSelect(WORD setMask, WORD clearMask)
{
    UpdateData(TRUE);
    if (m_zoneCombo.GetCount() != kZoneCount) {
        Fail(kBadZoneCount);
        return;
    }
    for (int i = 0; i < kZoneCount; ++i)
        if (clearMask & (1u << i))
            m_zoneCombo.SetCheck(i, FALSE);
    for (int i = 0; i < kZoneCount; ++i)
        if (setMask & (1u << i))
            m_zoneCombo.SetCheck(i, TRUE);
    UpdateData(FALSE);
}

void CRadioProgTransPg::OnAllZones()
{
    QuickSelect(ZoneRange(1, 16), 0);
}

void CRadioProgTransPg::OnZones1To8()
{
    QuickSelect(ZoneRange(1, 8), ZoneRange(9, 16));
}

void CRadioProgTransPg::OnZones9To16()
{
    QuickSelect(ZoneRange(9, 16), ZoneRange(1, 8));
}

void CRadioProgTransPg::OnZones1To7()
{
    QuickSelect(ZoneRange(1, 7), ZoneRange(8, 16));
}

void CRadioProgTransPg::OnZones9To15()
{
    QuickSelect(ZoneRange(9, 15), static_cast<WORD>(ZoneRange(1, 8) | ZoneRange(16, 16)));
}

BOOL CRadioProgTransPg::OnSetActive()
{
    if (!CRadioBasePg::OnSetActive())
        return FALSE;
    const BOOL bConnected = IsConnected();
    for (int nID : {IDC_SET_KEY, IDC_SET_HOP_TABLE, IDC_SET_ZONES})
        GetDlgItem(nID)->EnableWindow(bConnected);
    if (!bConnected || !m_bRefresh)
        return TRUE;
    ReadOnActivation([this](CProgressDisplay* pBox) { ReadIdentity(pBox); });
    return TRUE;
}

// Only the logger's address is confirmed: the radio's settings cannot be
// read back.
void CRadioProgTransPg::ReadIdentity(CProgressDisplay* pBox)
{
    if (GetCommOrra() == nullptr)
        return;
    if (pBox != nullptr)
        pBox->ResetCancel();
    if (Cancelled(pBox))
        return;
    CPelkParmSrc* pSrc = GetParmSrc();
    if (dynamic_cast<CKorvaneConfig*>(pSrc->GetDevConfig()) == nullptr || Cancelled(pBox))
        return;
    if (pSrc->PollDevIDEx(nullptr, pBox)) {
        m_nFoundAddr = static_cast<int>(pSrc->GetDevAddr());
        TakeFoundAddr(m_nFoundAddr);
    }
    if (Cancelled(pBox))
        return;
    UpdateData(FALSE);
}

BOOL CRadioProgTransPg::SetFreqKey(CCommOrra& comm)
{
    if (m_nFreqKey < 0)
        return Fail("Please select a frequency key from the list.");
    const int nAddr = DevAddr();
    return SendRadioStep(this, kKeyStep, [&] { return comm.SetRadioFreqKey(m_nFreqKey, nAddr); });
}

BOOL CRadioProgTransPg::SetHopTable(CCommOrra& comm)
{
    if (m_nHopTable < 0 || m_nHopTable > kMaxHopTable)
        return Fail("Invalid hop table version.");
    const int nAddr = DevAddr();
    return SendRadioStep(this, kHopStep, [&] { return comm.SetRadioHopTable(m_nHopTable, nAddr); });
}

BOOL CRadioProgTransPg::SetFreqZones(CCommOrra& comm)
{
    const long mask = ZoneMask();
    if (mask < 0)
        return Fail(kBadZoneCount);
    if (mask == 0)
        return Fail("Please select at least 1 frequency zone.");
    const int nAddr = DevAddr();
    return SendRadioStep(this, kZoneStep,
                         [&] { return comm.SetRadioFreqZones(static_cast<DWORD>(mask), nAddr); });
}

BOOL CRadioProgTransPg::RunSteps()
{
    struct Step {
        int CRadioProgTransPg::*armed;
        BOOL (CRadioProgTransPg::*run)(CCommOrra&);
    };
    static constexpr Step kSteps[] = {
        {&CRadioProgTransPg::m_bSetFreqKey, &CRadioProgTransPg::SetFreqKey},
        {&CRadioProgTransPg::m_bSetHopTable, &CRadioProgTransPg::SetHopTable},
        {&CRadioProgTransPg::m_bSetFreqZone, &CRadioProgTransPg::SetFreqZones},
    };
    for (const Step& step : kSteps) {
        if (!(this->*step.armed))
            continue;
        // Without the link the step fails without a message.
        CCommOrra* pComm = GetCommOrra();
        if (pComm == nullptr || !(this->*step.run)(*pComm)) {
            UpdateData(FALSE);
            return FALSE;
        }
        this->*step.armed = 0;
        UpdateData(FALSE);
    }
    return TRUE;
}

BOOL CRadioProgTransPg::OnApply()
{
    if (!IsConnected())
        return CRadioBasePg::OnApply();
    UpdateData(TRUE);
    if (!RunSteps())
        return FALSE;
    UpdateData(FALSE);
    OnSetCheck();
    return CRadioBasePg::OnApply();
}
