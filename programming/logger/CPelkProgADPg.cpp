#include "programming/logger/CPelkProgADPg.h"

#include "comm/CCommOrra.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "platform/afx/CPtrArray.h"
#include "platform/ui/AfxWaitCursor.h"
#include "platform/ui/DDX.h"
#include "programming/logger/PelkPageHelpers.h"

namespace {

// The channel groups of the group list: values read, the channel kind the
// logger is asked for, and whether the pairs are read differentially.
struct AnalogGroup {
    int nValues;
    int nKind;
    BOOL bDifferential;
};
constexpr AnalogGroup kAnalogGroups[] = {
    {8, 5, FALSE}, {8, 6, FALSE}, {8, 5, TRUE}, {8, 6, TRUE}, {4, 3, FALSE}, {4, 4, FALSE},
};

const AnalogGroup& GroupAt(int nIndex)
{
    return kAnalogGroups[(nIndex >= 0 && nIndex < 6) ? nIndex : 0];
}

constexpr const char* kDifferentialExtras[] = {"AGND", "VRef", "Noise", "High-Z"};
// The application's wait cursor while a logger command of the page runs.
class CPageWaitCursor {
public:
    CPageWaitCursor() { AfxBeginWaitCursor(); }
    ~CPageWaitCursor() { AfxEndWaitCursor(); }
    CPageWaitCursor(const CPageWaitCursor&) = delete;
    CPageWaitCursor& operator=(const CPageWaitCursor&) = delete;
};

// The third argument of the switch command that this page sends.
constexpr BYTE kSwitchThirdArg = 1;

} // namespace

IMPLEMENT_DYNAMIC(CPelkProgADPg, CPelkBasePg)

BEGIN_MESSAGE_MAP(CPelkProgADPg, CPelkBasePg)
    ON_BN_CLICKED(CPelkProgADPg::IDC_ENABLE, OnEnable)
    ON_CBN_SELCHANGE(CPelkProgADPg::IDC_GROUP, OnEnable)
    ON_CONTROL_RANGE(BN_CLICKED, 2283, 2286, OnSwitch)
    ON_CBN_SELCHANGE(CPelkProgADPg::IDC_SW_DEFAULT, OnSwDefaultChange)
END_MESSAGE_MAP()

CPelkProgADPg::CPelkProgADPg() : CPelkBasePg(IDD, 0)
{
}

void CPelkProgADPg::DoDataExchange(CDataExchange* pDX)
{
    CPelkBasePg::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_ENABLE, m_bEnable);
    for (int i = 0; i < 8; ++i) {
        DDX_Text(pDX, kValueIds[i], m_strValue[i]);
        DDX_Text(pDX, kLabelIds[i], m_strLabel[i]);
    }
    for (int i = 0; i < 4; ++i)
        DDX_Check(pDX, IDC_SWITCH_A + i, m_bSwitch[i]);
    // An open selection in the list is not overwritten by a timer refresh.
    if (!m_bNoSelExchange)
        DDX_CBIndex(pDX, IDC_GROUP, m_nAdcSel);
    DDX_CBIndex(pDX, IDC_SW_DEFAULT, m_nSwDefault);
}

BOOL CPelkProgADPg::OnInitDialog()
{
    CPelkBasePg::OnInitDialog();
    UpdateData(FALSE);
    OnEnable();
    return TRUE;
}

void CPelkProgADPg::SetLabels()
{
    const AnalogGroup& group = GroupAt(m_nAdcSel);
    for (CString& value : m_strValue)
        value.Empty();
    for (CString& label : m_strLabel)
        label.Empty();
    const int nFirst = group.nKind == 6 ? 8 : 0;
    for (int i = 0; i < 8; ++i) {
        if (group.nKind == 3 && i < 4)
            m_strLabel[i].Format("T %d (mV)", i);
        else if (group.nKind == 4 && i < 4)
            m_strLabel[i].Format("DO %d (mV)", i);
        else if (group.nKind >= 5 && !group.bDifferential)
            m_strLabel[i].Format("AD%d-AGND (mV)", nFirst + i);
        else if (group.nKind >= 5 && i < 4)
            m_strLabel[i].Format("AD%d-AD%d (mV)", nFirst + 2 * i, nFirst + 2 * i + 1);
        else if (group.nKind >= 5)
            m_strLabel[i] = kDifferentialExtras[i - 4];
    }
}

void CPelkProgADPg::OnEnable()
{
    UpdateData(TRUE);
    SetLabels();
    UpdateData(FALSE);
    const int nShown = GroupAt(m_nAdcSel).nValues;
    for (int i = 0; i < 8; ++i) {
        const int nShow = (m_bEnable && i < nShown) ? SW_SHOW : SW_HIDE;
        GetDlgItem(kLabelIds[i])->ShowWindow(nShow);
        GetDlgItem(kValueIds[i])->ShowWindow(nShow);
    }
}

void CPelkProgADPg::OnSwitch(UINT nID)
{
    UpdateData(TRUE);
    m_nSwitchRequest = static_cast<int>(nID) - IDC_SWITCH_A + 1;
}

void CPelkProgADPg::OnSwDefaultChange()
{
    UpdateData(TRUE);
    m_bSwDefaultDirty = IsConnected() && (m_nSwDefault == 0 || m_nSwDefault == 1);
    SetModified(m_bSwDefaultDirty);
}

int CPelkProgADPg::DevAddr()
{
    CPelkParmSrc* pSrc = GetParmSrc();
    return pSrc != nullptr ? static_cast<int>(pSrc->GetDevAddr()) : 0;
}

BOOL CPelkProgADPg::OnSetActive()
{
    const BOOL bResult = CPelkBasePg::OnSetActive();
    const BOOL bConnected = IsConnected();
    if (CCommOrra* pComm = GetCommOrra()) {
        CPageWaitCursor wait;
        BOOL bOn = FALSE;
        m_nSwDefault = pComm->RdSwitchDefault(bOn, DevAddr()) ? (bOn ? 1 : 0) : -1;
        UpdateData(FALSE);
    } else if (!bConnected) {
        m_bEnable = 0;
        UpdateData(FALSE);
        OnEnable();
    }
    for (int nID : {2283, 2284, 2285, 2286, IDC_ENABLE, IDC_GROUP, IDC_SW_DEFAULT})
        GetDlgItem(nID)->EnableWindow(bConnected);
    return bResult;
}

BOOL CPelkProgADPg::OnKillActive()
{
    m_bEnable = 0;
    return CPelkBasePg::OnKillActive();
}

void CPelkProgADPg::ReadGroup()
{
    CCommOrra* pComm = GetCommOrra();
    if (pComm == nullptr)
        return;
    UpdateData(TRUE);
    const AnalogGroup& group = GroupAt(m_nAdcSel);
    CDWordArray values;
    CPageWaitCursor wait;
    if (!pComm->RdAnalogChannels(values, group.nKind, DevAddr(), group.bDifferential)) {
        m_bSkipRead = TRUE;
        return;
    }
    for (int i = 0; i < group.nValues && i < values.GetSize(); ++i)
        m_strValue[i].Format("%1.3f", values[i] / 1000.0);
    m_bNoSelExchange = TRUE;
    UpdateData(FALSE);
    m_bNoSelExchange = FALSE;
    m_bSkipRead = FALSE;
}

void CPelkProgADPg::OnSheetTimer()
{
    if (m_bBusy)
        return;
    m_bBusy = TRUE;
    if (m_nSwitchRequest >= 1 && m_nSwitchRequest <= 4) {
        UpdateData(TRUE);
        const int nOutput = m_nSwitchRequest - 1;
        CCommOrra* pComm = GetCommOrra();
        CPageWaitCursor wait;
        if (pComm == nullptr || !pComm->SwitchPower(static_cast<BYTE>(nOutput), m_bSwitch[nOutput] ? 1 : 0,
                                                    kSwitchThirdArg, DevAddr())) {
            pelkpages::Fail("Fail switching SWPWR_12Vma_A.");
            m_bSwitch[nOutput] = m_bSwitch[nOutput] ? 0 : 1;
            UpdateData(FALSE);
        }
    }
    m_nSwitchRequest = 0;
    if (m_bEnable) {
        if (m_bSkipRead)
            m_bSkipRead = FALSE;
        else
            ReadGroup();
    }
    m_bBusy = FALSE;
}

BOOL CPelkProgADPg::OnApply()
{
    if (!IsConnected() || !m_bSwDefaultDirty)
        return TRUE;
    m_bSwDefaultDirty = FALSE;
    UpdateData(TRUE);
    if (m_nSwDefault != 0 && m_nSwDefault != 1)
        return FALSE;
    CCommOrra* pComm = GetCommOrra();
    CPageWaitCursor wait;
    return pComm != nullptr && pComm->WrSwitchDefault(m_nSwDefault == 1, DevAddr());
}
