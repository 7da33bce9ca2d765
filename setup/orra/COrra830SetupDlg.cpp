#include "setup/orra/COrra830SetupDlg.h"

#include "comm/CCommOrra.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CStdCtrls.h"
#include "platform/ui/DDX.h"
#include "setup/orra/COrra230SetupDlg.h"

#include <memory>

IMPLEMENT_DYNAMIC(COrra830SetupDlg, COrraSetupDlgBase)
IMPLEMENT_DYNAMIC(COrra830SetupDlgEx, COrra830SetupDlg)

BEGIN_MESSAGE_MAP(COrra830SetupDlg, COrraSetupDlgBase)
    ON_BN_CLICKED(COrraSetupDlgBase::IDC_SYNC_CLOCK, OnSyncClock)
    ON_BN_CLICKED(COrraSetupDlgBase::IDC_PORT_SETUP, OnPortSettings)
    ON_BN_CLICKED(COrraSetupDlgBase::IDC_CLOSE, OnCloseButton)
    ON_BN_CLICKED(COrraSetupDlgBase::IDC_CHANGE_ADDRESS, OnChangeAddress)
    ON_BN_CLICKED(COrraSetupDlgBase::IDC_NEW_DEVICE, OnNewDevice)
    ON_BN_CLICKED(COrraSetupDlgBase::IDC_CHANGE_BAUD, OnChangeBaud)
    ON_BN_CLICKED(COrraSetupDlgBase::IDC_ADDRESS_UNLOCK, OnNoLock)
    ON_BN_CLICKED(COrraSetupDlgBase::IDC_BAUD_UNLOCK, OnNoLock)
    ON_BN_CLICKED(COrra830SetupDlg::IDC_CAL_UNLOCK, OnNoLock)
    ON_BN_CLICKED(COrra830SetupDlg::IDC_CALIBRATE, OnCalibrate)
    ON_BN_CLICKED(COrra830SetupDlg::IDC_CLEAR, OnClear)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(COrra830SetupDlgEx, COrra830SetupDlg)
    ON_BN_CLICKED(COrraSetupDlgBase::IDC_ADDRESS_UNLOCK, OnAddressUnlock)
    ON_BN_CLICKED(COrraSetupDlgBase::IDC_BAUD_UNLOCK, OnBaudUnlock)
    ON_BN_CLICKED(COrra830SetupDlg::IDC_CAL_UNLOCK, OnCalUnlock)
    ON_BN_CLICKED(COrra830SetupDlg::IDC_CALIBRATE, OnCalibrateLocked)
END_MESSAGE_MAP()

namespace {

constexpr WORD kOrra830IDs[] = {830, 1107, 1200};

COrraDlgTraits OldRainGaugeTraits()
{
    return COrraDlgTraits();
}

} // namespace

COrra830SetupDlg::COrra830SetupDlg(CWnd* pParent) : COrra830SetupDlg(pParent, OldRainGaugeTraits()) {}

COrra830SetupDlg::COrra830SetupDlg(CWnd* pParent, const COrraDlgTraits& traits)
    : COrraSetupDlgBase(IDD, pParent, std::make_unique<CCommOrra>(), traits)
{
}

CString COrra830SetupDlg::RainText(double fTotal, int nUnit)
{
    CString text;
    text.Format(nUnit != 0 ? "%1.2f in" : "%1.2f mm", fTotal);
    return text;
}

void COrra830SetupDlg::DoDataExchange(CDataExchange* pDX)
{
    COrraSetupDlgBase::DoDataExchange(pDX);
    ExchangeStandardControls(pDX, IDC_COUNTER, TRUE);
    DDX_Text(pDX, IDC_PER_TIP, m_strPerTip);
    DDX_CBIndex(pDX, IDC_UNIT, m_nUnit);
    DDX_Check(pDX, IDC_CAL_UNLOCK, m_bCalUnlock);
}

BOOL COrra830SetupDlg::OnInitDialog()
{
    m_RainDisplay.Attach(IDC_RAIN, this);
    return COrraSetupDlgBase::OnInitDialog();
}

void COrra830SetupDlg::ReadDeviceSettings()
{
    double fTotal = 0;
    double fPerTip = 0;
    int nUnit = 0;
    if (!Count(m_pComm->RdRainCounter(fTotal, fPerTip, nUnit, m_nCurAddress)))
        return;
    m_nUnit = nUnit != 0 ? 1 : 0;
    m_strPerTip.Format("%1.3f", fPerTip);
}

void COrra830SetupDlg::ReadRainTotal()
{
    if (!m_bConnected)
        return;
    double fTotal = 0;
    double fPerTip = 0;
    int nUnit = 0;
    if (!Count(m_pComm->RdRainCounter(fTotal, fPerTip, nUnit, m_nCurAddress)))
        return;
    m_strRain = RainText(fTotal, nUnit);
    m_RainDisplay.Show(m_strRain);
}

void COrra830SetupDlg::PollLiveValues()
{
    ReadRainTotal();
}

void COrra830SetupDlg::DoPendingCommand()
{
    if (m_nPendingAction == kPendingCalibrate)
        Calibrate();
    else if (m_nPendingAction == kPendingClear)
        ClearRain();
    m_nPendingAction = kPendingNone;
}

BOOL COrra830SetupDlg::TakePerTip()
{
    if (!UpdateData(TRUE))
        return FALSE;
    CString text = m_strPerTip;
    text.Trim();
    if (text.IsEmpty()) {
        AfxMessageBox(kEmptyPerTip, MB_OK);
        return FALSE;
    }
    // Only the whole text as a number: "0.1x" or "nan" is no volume.
    double fValue = 0;
    if (!AfxParseReal(text, fValue) || !(fValue > 0 && fValue <= kMaxPerTip)) {
        AfxMessageBox(kBadPerTip, MB_OK);
        return FALSE;
    }
    m_fPerTip = fValue;
    return TRUE;
}

void COrra830SetupDlg::OnCalibrate()
{
    if (TakePerTip())
        RequestIfConnected(kPendingCalibrate);
}

void COrra830SetupDlg::Calibrate()
{
    // The gauge would take 0.255 as 255 thousandths, but the tick refuses
    // the top of the range as the button's check allows it.
    if (!(m_fPerTip > 0 && m_fPerTip < kMaxPerTip)) {
        AfxMessageBox(kBadPerTip, MB_OK);
        return;
    }
    auto* pComm = static_cast<CCommOrra*>(m_pComm.get());
    if (Count(pComm->WrRainPerTip(m_fPerTip, m_nUnit == 1 ? 1 : 0, m_nCurAddress)))
        ShowDone();
    else
        ShowFailure(kCalibrateFailed);
}

void COrra830SetupDlg::OnClear()
{
    RequestIfConnected(kPendingClear);
}

void COrra830SetupDlg::ClearRain()
{
    double fTotal = 0;
    int nUnit = 0;
    if (Count(m_pComm->ResetRainCounter(fTotal, nUnit, m_nCurAddress)))
        ShowDone();
    else
        ShowFailure(kClearFailed);
}

void COrra830SetupDlg::UpdateStatusText()
{
    SetDlgItemText(IDC_CLOCK, m_strClock);
    SetDlgItemText(IDC_COUNTER, m_strCounter);
}

// ---------------------------------------------------------------------------
// The dialog the program opens

namespace {

COrraDlgTraits RainGaugeExTraits()
{
    COrraDlgTraits traits = COrra230SetupDlg::SensorTraits(COrra830SetupDlgEx::kSyncFailed);
    // It says when no gauge answers at opening, and its counters are the
    // module dialogs' "good/failed [percent]".
    traits.bSayNotFoundAtOpen = TRUE;
    return traits;
}

} // namespace

COrra830SetupDlgEx::COrra830SetupDlgEx(CWnd* pParent) : COrra830SetupDlg(pParent, RainGaugeExTraits()) {}

BOOL COrra830SetupDlgEx::AcceptDevice(WORD nDeviceID)
{
    for (WORD nID : kOrra830IDs)
        if (nID == nDeviceID)
            return TRUE;
    CString text;
    text.Format(kNotRainGauge, static_cast<int>(nDeviceID));
    AfxMessageBox(text, MB_OK);
    return FALSE;
}

CString COrra830SetupDlgEx::MakeIdentityText(WORD nDeviceID)
{
    // A detection names the id first; a re-identification the model first.
    CString text;
    text.Format(m_bConnected ? "Orra830 (%d)" : "%d (Orra830)", static_cast<int>(nDeviceID));
    return text;
}

void COrra830SetupDlgEx::ApplyLocks()
{
    COrraSetupDlgBase::ApplyLocks();
    if (CWnd* pButton = GetDlgItem(IDC_CHANGE_ADDRESS))
        pButton->EnableWindow(m_bAddressUnlock);
    if (CWnd* pButton = GetDlgItem(IDC_CHANGE_BAUD))
        pButton->EnableWindow(m_bBaudUnlock);
    if (auto* pPerTip = dynamic_cast<CEdit*>(GetDlgItem(IDC_PER_TIP)))
        pPerTip->SetReadOnly(!m_bCalUnlock);
    for (int nID : {static_cast<int>(IDC_CALIBRATE), static_cast<int>(IDC_UNIT)})
        if (CWnd* pControl = GetDlgItem(nID))
            pControl->EnableWindow(m_bCalUnlock);
}

void COrra830SetupDlgEx::OnCalUnlock()
{
    UpdateData(TRUE);
    ApplyLocks();
    UpdateData(FALSE);
}

void COrra830SetupDlgEx::OnCalibrateLocked()
{
    if (!TakePerTip())
        return;
    RequestIfConnected(kPendingCalibrate);
    m_bCalUnlock = FALSE;
    UpdateData(FALSE);
    ApplyLocks();
}
