#include "alarms/ui/CKiv2_DefPelkAlarmDlgs.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "drivers/korvane/loggers/PelkAlarmTexts.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"

#include <algorithm>
#include <array>

namespace pelkalarmdlg {

// The operators offered, in the order of the list.
constexpr std::array<int, 5> kOperators = {3, 7, 4, 8, 11};

// The action lists offered, in the logger's order.
constexpr std::array<int, 9> kOutputActions = {1, 2, 4, 29, 7, 10, 31, 18, 35};
constexpr std::array<int, 3> kCellularAlarmActions = {18, 19, 20};
constexpr std::array<int, 1> kAlarmActions = {18};

constexpr int kGoesAction = 35;
constexpr int kEmailAction = 19;
constexpr int kSmsAction = 20;
constexpr int kMinPulseMs = 10;
constexpr int kMaxPulseMs = 3000;
constexpr int kMaxIntervalMin = 1440;
constexpr int kSecondsPerMinute = 60;

constexpr std::array<const char*, 4> kDioChannels = {"DIO0", "DIO1", "DIO2", "DIO3"};
constexpr std::array<const char*, 4> kPowerChannels = {"12V SWPWR A ", "12V SWPWR B ", "12V SWPWR C ", "12V SWPWR D "};

bool IsDio(int n) { return (n >= 1 && n <= 6) || n == 29 || n == 30; }
bool IsSwitchedPower(int n) { return (n >= 7 && n <= 12) || n == 31 || n == 32; }
bool IsMessage(int n) { return n >= 19 && n <= 28; }
bool IsInterval(int n) { return n == 17 || n == 18; }
bool IsPulse(int n) { return n == 4 || n == 5 || n == 10 || n == 11 || (n >= 29 && n <= 32); }

bool AdvanceInterface() { return GetAppProfile().m_bAdvanceInterface != 0; }

} // namespace pelkalarmdlg

using namespace pelkalarmdlg;

// ---- CKiv2_DefPelkAlarmCondDlg

IMPLEMENT_DYNAMIC(CKiv2_DefPelkAlarmCondDlg, CDialog)

CKiv2_DefPelkAlarmCondDlg::CKiv2_DefPelkAlarmCondDlg(CBaseDataSrc* pDataSrc, CWnd* pParent)
    : CDialog(IDD, pParent), m_pDataSrc(pDataSrc)
{
}

BOOL CKiv2_DefPelkAlarmCondDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_ParmCombo.SubclassDlgItem(IDC_PARM, this);
    m_CondCombo.SubclassDlgItem(IDC_CONDITION, this);
    for (int i = 0; m_pDataSrc != nullptr && i < m_pDataSrc->GetParmObjCount(); ++i) {
        const CParmObj* pParm = m_pDataSrc->GetParmObj(i);
        CString text;
        text.Format("%2d - %s", i, pParm != nullptr ? pParm->GetNameUnit() : CString());
        const int nItem = m_ParmCombo.AddString(text);
        m_ParmCombo.SetItemData(nItem, static_cast<DWORD_PTR>(i));
        if (i == m_Cond.m_nParm)
            m_ParmCombo.SetCurSel(nItem);
    }
    for (const int nCode : kOperators) {
        const int nItem = m_CondCombo.AddString(GetAlarmOperatorText(nCode, 1));
        m_CondCombo.SetItemData(nItem, static_cast<DWORD_PTR>(nCode));
        if (nCode == m_Cond.m_nOperator)
            m_CondCombo.SetCurSel(nItem);
    }
    SetWindowText(m_nKind == 0 ? "Pelk Alarm Condition" : "Pelk Control Output Condition");
    GetDlgItem(IDC_RESET_LABEL)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_RESET_CONDITION)->ShowWindow(SW_HIDE);
    return TRUE;
}

void CKiv2_DefPelkAlarmCondDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_VALUE, m_Cond.m_fValue);
    DDX_Text(pDX, IDC_COUNT, m_Cond.m_nActivateCount);
    DDX_Text(pDX, IDC_HYSTERESIS, m_Cond.m_fHysteresis);
    DDX_Text(pDX, IDC_RESET_COUNT, m_Cond.m_nDeactivateCount);
}

void CKiv2_DefPelkAlarmCondDlg::OnOK()
{
    const int nParm = m_ParmCombo.GetCurSel();
    const int nCond = m_CondCombo.GetCurSel();
    if (nParm < 0 || nCond < 0)
        return;
    if (!UpdateData(TRUE))
        return;
    m_Cond.m_nParm = static_cast<int>(m_ParmCombo.GetItemData(nParm));
    m_Cond.m_nOperator = static_cast<int>(m_CondCombo.GetItemData(nCond));
    m_Cond.m_nDeactivateOperator = 0;
    EndDialog(IDOK);
}

// ---- CKiv2_DefPelkAlarmActDlg

IMPLEMENT_DYNAMIC(CKiv2_DefPelkAlarmActDlg, CDialog)

BEGIN_MESSAGE_MAP(CKiv2_DefPelkAlarmActDlg, CDialog)
    ON_CBN_SELCHANGE(CKiv2_DefPelkAlarmActDlg::IDC_ACTION, OnActionChanged)
    ON_BN_CLICKED(CKiv2_DefPelkAlarmActDlg::IDC_EDIT_FORMAT, OnEditFormatClicked)
END_MESSAGE_MAP()

CKiv2_DefPelkAlarmActDlg::CKiv2_DefPelkAlarmActDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

BOOL CKiv2_DefPelkAlarmActDlg::OnInitDialog()
{
    m_nLogMin = m_Act.m_nLogInterval / kSecondsPerMinute;
    m_nSampleMin = m_Act.m_nSampleInterval / kSecondsPerMinute;
    m_nPulseWidth = m_Act.m_nPulseWidth;
    CDialog::OnInitDialog();
    m_ActionCombo.SubclassDlgItem(IDC_ACTION, this);
    m_ChannelCombo.SubclassDlgItem(IDC_CHANNEL, this);
    const bool bOutput = m_nKind != 0;
    Show({IDC_DEST_LABEL, IDC_DESTINATION, IDC_EDIT_FORMAT, IDC_FORMAT_LABEL, IDC_FORMAT, IDC_NOTE1, IDC_NOTE2},
         !bOutput);
    Show({IDC_CHANNEL, IDC_CHANNEL_LABEL, IDC_PULSE_WIDTH, IDC_PULSE_LABEL}, bOutput);
    SetWindowText(bOutput ? "Pelk Control Output Action" : "Pelk Alarm Action");
    FillActions();
    CenterWindow();
    m_bInitialised = true;
    ApplyActionRules();
    OnEditFormatClicked();
    return TRUE;
}

void CKiv2_DefPelkAlarmActDlg::FillActions()
{
    const auto add = [this](const auto& codes) {
        for (int nCode : codes) {
            const int nItem = m_ActionCombo.AddString(GetAlarmActionText(nCode));
            m_ActionCombo.SetItemData(nItem, static_cast<DWORD_PTR>(nCode));
            if (nCode == m_Act.m_nAction)
                m_ActionCombo.SetCurSel(nItem);
        }
    };
    if (m_nKind != 0)
        add(kOutputActions);
    else if (IsCellular())
        add(kCellularAlarmActions);
    else
        add(kAlarmActions);
}

void CKiv2_DefPelkAlarmActDlg::Show(std::initializer_list<int> ids, bool bShow)
{
    for (int nID : ids) {
        if (CWnd* pControl = GetDlgItem(nID))
            pControl->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    }
}

int CKiv2_DefPelkAlarmActDlg::SelectedAction() const
{
    const int nItem = m_ActionCombo.GetCurSel();
    return nItem < 0 ? -1 : static_cast<int>(m_ActionCombo.GetItemData(nItem));
}

void CKiv2_DefPelkAlarmActDlg::FillChannels(const char* const* names, int nCount)
{
    m_ChannelCombo.ResetContent();
    for (int i = 0; i < nCount; ++i) {
        const int nItem = m_ChannelCombo.AddString(names[i]);
        m_ChannelCombo.SetItemData(nItem, static_cast<DWORD_PTR>(i));
        if (i == m_Act.m_nOutput)
            m_ChannelCombo.SetCurSel(nItem);
    }
}

void CKiv2_DefPelkAlarmActDlg::ApplyActionRules()
{
    const int nCode = SelectedAction();
    const std::initializer_list<int> intervals = {IDC_SAMPLE_INTERVAL, IDC_SAMPLE_LABEL, IDC_LOG_INTERVAL,
                                                  IDC_LOG_LABEL};
    const std::initializer_list<int> messages = {IDC_DEST_LABEL, IDC_DESTINATION, IDC_EDIT_FORMAT, IDC_FORMAT_LABEL,
                                                 IDC_FORMAT, IDC_NOTE1, IDC_NOTE2};
    if (IsDio(nCode) || IsSwitchedPower(nCode)) {
        const auto& names = IsDio(nCode) ? kDioChannels : kPowerChannels;
        FillChannels(names.data(), AdvanceInterface() ? static_cast<int>(names.size()) : (IsDio(nCode) ? 2 : 1));
        Show({IDC_CHANNEL, IDC_CHANNEL_LABEL}, true);
        Show(intervals, false);
    } else if (IsMessage(nCode)) {
        m_ChannelCombo.ResetContent();
        Show({IDC_CHANNEL}, false);
        if (!IsCellular())
            AfxMessageBox("This function is available in the 7330-Pelk or 7335-Pelk only.");
        else if (m_bInitialised)
            AfxMessageBox("This function is available on GPRS and EDGE cellular networks only.");
        SetDlgItemText(IDC_DEST_LABEL, nCode == kEmailAction ? "Email address" : nCode == kSmsAction ? "Phone number"
                                                                                                    : "???");
        Show(messages, true);
        Show(intervals, false);
    } else if (IsInterval(nCode)) {
        Show(intervals, true);
        Show({IDC_CHANNEL}, false);
        Show(messages, false);
    } else if (nCode == kGoesAction) {
        m_ChannelCombo.ResetContent();
        Show({IDC_CHANNEL, IDC_CHANNEL_LABEL}, false);
        Show(intervals, false);
        Show(messages, false);
    } else {
        m_ChannelCombo.ResetContent();
    }
    Show({IDC_PULSE_WIDTH, IDC_PULSE_LABEL}, IsPulse(nCode));
}

void CKiv2_DefPelkAlarmActDlg::OnActionChanged() { ApplyActionRules(); }

void CKiv2_DefPelkAlarmActDlg::OnEditFormatClicked()
{
    if (CWnd* pFormat = GetDlgItem(IDC_FORMAT))
        pFormat->SendMessage(EM_SETREADONLY, IsDlgButtonChecked(IDC_EDIT_FORMAT) != BST_CHECKED);
}

void CKiv2_DefPelkAlarmActDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SAMPLE_INTERVAL, m_nSampleMin);
    DDV_MinMaxInt(pDX, m_nSampleMin, 0, kMaxIntervalMin);
    DDX_Text(pDX, IDC_LOG_INTERVAL, m_nLogMin);
    DDV_MinMaxInt(pDX, m_nLogMin, 0, kMaxIntervalMin);
    DDX_Text(pDX, IDC_PULSE_WIDTH, m_nPulseWidth);
    DDX_Text(pDX, IDC_DESTINATION, m_Act.m_strDestination);
    DDX_Text(pDX, IDC_FORMAT, m_Act.m_strMsgFormat);
}

BOOL CKiv2_DefPelkAlarmActDlg::StoreOutputAction(int nCode)
{
    const int nItem = m_ChannelCombo.GetCurSel();
    if (nItem < 0)
        return FALSE;
    m_Act.m_nAction = nCode;
    m_Act.m_nOutput = static_cast<int>(m_ChannelCombo.GetItemData(nItem));
    if (m_nPulseWidth < kMinPulseMs || m_nPulseWidth > kMaxPulseMs) {
        AfxMessageBox("Pulse width must be from 10ms and 3000ms.");
        return FALSE;
    }
    if (m_nPulseWidth % 10 != 0) {
        AfxMessageBox("Pulse width must be in multiple of 10ms.");
        return FALSE;
    }
    m_Act.m_nPulseWidth = m_nPulseWidth;
    return TRUE;
}

BOOL CKiv2_DefPelkAlarmActDlg::StoreIntervalAction(int nCode)
{
    m_Act.m_nAction = nCode;
    if (m_nLogMin < m_nSampleMin) {
        AfxMessageBox("Log interval must be greater than sample interval.");
        return FALSE;
    }
    if (m_nSampleMin != 0 && m_nLogMin % m_nSampleMin != 0) {
        AfxMessageBox("Log interval must be multiple of sample interval.");
        return FALSE;
    }
    m_Act.m_nLogInterval = m_nLogMin * kSecondsPerMinute;
    m_Act.m_nSampleInterval = m_nSampleMin * kSecondsPerMinute;
    return TRUE;
}

void CKiv2_DefPelkAlarmActDlg::OnOK()
{
    const int nCode = SelectedAction();
    if (nCode < 0 || !UpdateData(TRUE))
        return;
    BOOL bStored = FALSE;
    if (IsDio(nCode) || IsSwitchedPower(nCode)) {
        bStored = StoreOutputAction(nCode);
    } else if (IsMessage(nCode)) {
        m_Act.m_nAction = nCode;
        bStored = IsCellular();
        if (!bStored)
            AfxMessageBox("This function is available in the 7330-Pelk or 7335-Pelk on GPRS and EDGE cellular networks "
                          "only.");
    } else if (IsInterval(nCode)) {
        bStored = StoreIntervalAction(nCode);
    } else if (nCode == kGoesAction) {
        m_Act.m_nAction = nCode;
        bStored = TRUE;
    }
    if (bStored)
        EndDialog(IDOK);
}
