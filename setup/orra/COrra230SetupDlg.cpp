#include "setup/orra/COrra230SetupDlg.h"

#include "comm/CCommOrra.h"
#include "core/CDebugObj.h"
#include "platform/afx/CPtrArray.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"

#include <cstring>
#include <memory>

IMPLEMENT_DYNAMIC(COrra230SetupDlg, COrraSetupDlgBase)
IMPLEMENT_DYNAMIC(COrra630SetupDlg, COrra230SetupDlg)

BEGIN_MESSAGE_MAP(COrra230SetupDlg, COrraSetupDlgBase)
    ON_BN_CLICKED(COrraSetupDlgBase::IDC_SYNC_CLOCK, OnSyncClock)
    ON_BN_CLICKED(COrraSetupDlgBase::IDC_PORT_SETUP, OnPortSettings)
    ON_BN_CLICKED(COrraSetupDlgBase::IDC_CLOSE, OnCloseButton)
    ON_BN_CLICKED(COrraSetupDlgBase::IDC_CHANGE_ADDRESS, OnChangeAddress)
    ON_BN_CLICKED(COrraSetupDlgBase::IDC_NEW_DEVICE, OnNewDevice)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(COrra630SetupDlg, COrra230SetupDlg)
    ON_BN_CLICKED(COrra630SetupDlg::IDC_CAL_DO_SAT, OnCalDOSat)
    ON_BN_CLICKED(COrra630SetupDlg::IDC_CAL_DO_MGL, OnCalDOmgL)
    ON_BN_CLICKED(COrra630SetupDlg::IDC_SET_TEMPCO, OnSetTempco)
    ON_CBN_SELCHANGE(COrra630SetupDlg::IDC_CHANNEL, OnChannel)
END_MESSAGE_MAP()

namespace {

constexpr WORD kOrra230IDs[] = {230, 1101, 1200};
constexpr WORD kOrra630IDs[] = {1200, 7310, 630, 1107, 1102, 1103, 1101};

template <std::size_t N>
BOOL OrraIdListed(const WORD (&ids)[N], WORD nDeviceID)
{
    for (WORD nID : ids)
        if (nID == nDeviceID)
            return TRUE;
    return FALSE;
}

// The readings come back as 32-bit floats stored bit for bit.
double OrraFloatAt(const CDWordArray& values, int i)
{
    const DWORD bits = values.GetAt(i);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

struct OrraCalibration {
    int nAction;
    // The range the tick accepts, both ends excluded unless bInclusive.
    double fMin;
    double fMax;
    BOOL bInclusive;
    const char* badText;
    const char* failText;
};

// The buttons accept their field from 1 to 1000 mmHg, 1 to 50 mg/L and 0 to
// 20 %/C; the tick checks again with these ranges before sending.
constexpr OrraCalibration kOrraCalibrations[] = {
    {COrra630SetupDlg::kPendingCalDOSat, 1, 1000, FALSE, COrra630SetupDlg::kBadPressure,
     COrra630SetupDlg::kCalDOSatFailed},
    {COrra630SetupDlg::kPendingCalDOmgL, 0, 50, FALSE, COrra630SetupDlg::kBadDO, COrra630SetupDlg::kCalDOmgLFailed},
    {COrra630SetupDlg::kPendingSetTempco, 0, 20, TRUE, COrra630SetupDlg::kBadTempco,
     COrra630SetupDlg::kTempcoFailed},
};

} // namespace

// ---------------------------------------------------------------------------
// Temperature sensor

COrraDlgTraits COrra230SetupDlg::SensorTraits(const char* syncFailText)
{
    COrraDlgTraits traits;
    traits.syncFailText = syncFailText;
    traits.bCountCommands = FALSE;
    traits.bCountScans = FALSE;
    traits.bPollAfterDetection = TRUE;
    traits.bProgressWindow = FALSE;
    traits.bSayNotFoundAtOpen = FALSE;
    traits.bRetryNewDevice = FALSE;
    // The sensors' dialogs have no accelerator; their hidden Timing
    // button does nothing.
    traits.bTimingKey = FALSE;
    return traits;
}

CString COrra230SetupDlg::SensorCounterText(DWORD nGood, DWORD nFailed)
{
    CString text;
    text.Format("%d/%d", static_cast<int>(nGood), static_cast<int>(nFailed));
    return text;
}

COrra230SetupDlg::COrra230SetupDlg(CWnd* pParent)
    : COrra230SetupDlg(IDD, pParent, "Fail synchronizing Orra230 clock to PC clock.")
{
}

COrra230SetupDlg::COrra230SetupDlg(UINT nIDTemplate, CWnd* pParent, const char* syncFailText)
    : COrraSetupDlgBase(nIDTemplate, pParent, std::make_unique<CCommOrra>(), SensorTraits(syncFailText))
{
}

void COrra230SetupDlg::DoDataExchange(CDataExchange* pDX)
{
    COrraSetupDlgBase::DoDataExchange(pDX);
    ExchangeStandardControls(pDX, 0, FALSE);
}

BOOL COrra230SetupDlg::OnInitDialog()
{
    // The display is in place before the detection's first reading.
    m_TemperatureDisplay.Attach(IDC_TEMPERATURE, this);
    return COrraSetupDlgBase::OnInitDialog();
}

BOOL COrra230SetupDlg::AcceptDevice(WORD nDeviceID)
{
    return OrraIdListed(kOrra230IDs, nDeviceID);
}

CString COrra230SetupDlg::MakeIdentityText(WORD nDeviceID)
{
    CString text;
    text.Format("Orra%d", static_cast<int>(nDeviceID));
    return text;
}

void COrra230SetupDlg::PollLiveValues()
{
    if (!m_bConnected)
        return;
    CDWordArray values;
    auto* pComm = static_cast<CCommOrra*>(m_pComm.get());
    if (pComm->RdTempC(values, m_nCurAddress) && values.GetSize() == 1) {
        m_strTemperature.Format("%1.2f C", OrraFloatAt(values, 0));
        m_TemperatureDisplay.Show(m_strTemperature);
        ++m_nGoodCount;
    } else {
        ++m_nFailedCount;
    }
}

void COrra230SetupDlg::UpdateStatusText()
{
    SetDlgItemText(IDC_CLOCK, m_strClock);
    SetDlgItemText(IDC_COUNTER, SensorCounterText(m_nGoodCount, m_nFailedCount));
}

// ---------------------------------------------------------------------------
// DO sensor

COrra630SetupDlg::COrra630SetupDlg(CWnd* pParent) : COrra230SetupDlg(IDD, pParent, kSyncFailed) {}

void COrra630SetupDlg::DoDataExchange(CDataExchange* pDX)
{
    COrra230SetupDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_BAROMETRIC, m_strBarometric);
    DDX_Text(pDX, IDC_TEMPCO, m_strTempco);
    DDX_Text(pDX, IDC_DO_MGL, m_strDOmgL);
    DDX_CBIndex(pDX, IDC_CHANNEL, m_nChannel);
}

BOOL COrra630SetupDlg::OnInitDialog()
{
    m_DOSatDisplay.Attach(IDC_DO_SAT, this);
    m_DOConcDisplay.Attach(IDC_DO_CONC, this);
    return COrra230SetupDlg::OnInitDialog();
}

BOOL COrra630SetupDlg::AcceptDevice(WORD nDeviceID)
{
    if (OrraIdListed(kOrra630IDs, nDeviceID))
        return TRUE;
    CString text;
    text.Format("Unknown Device ID: %d", static_cast<int>(nDeviceID));
    GetDebugObj().DiagLine(text);
    return FALSE;
}

void COrra630SetupDlg::PollLiveValues()
{
    if (!m_bConnected)
        return;
    CDWordArray values;
    auto* pComm = static_cast<CCommOrra*>(m_pComm.get());
    if (!pComm->RdDOReadings(values, m_nCurAddress, m_nChannel, TRUE) || values.GetSize() != 4) {
        ++m_nFailedCount;
        return;
    }
    CString text;
    text.Format("%1.2f C", OrraFloatAt(values, 0));
    m_TemperatureDisplay.Show(text);
    text.Format("%1.1f %%", OrraFloatAt(values, 1));
    m_DOSatDisplay.Show(text);
    text.Format("%1.2f mg/L", OrraFloatAt(values, 2));
    m_DOConcDisplay.Show(text);
    m_strTempco.Format("%1.2f", OrraFloatAt(values, 3));
    ++m_nGoodCount;
}

void COrra630SetupDlg::OnChannel()
{
    UpdateData(TRUE);
}

BOOL COrra630SetupDlg::TakeValue(const CString& text, double fMin, double fMax, const char* message, double& fValue)
{
    // Only the whole text as a number: "12abc", a blank field and "nan"
    // are no values, as numbers past the range are not.
    double fTyped = 0;
    if (!AfxParseReal(text, fTyped) || fTyped < fMin || fTyped > fMax) {
        AfxMessageBox(message, MB_OK);
        return FALSE;
    }
    fValue = fTyped;
    return TRUE;
}

void COrra630SetupDlg::OnCalDOSat()
{
    if (UpdateData(TRUE) && TakeValue(m_strBarometric, 1, 1000, kBadPressure, m_fBarometric))
        RequestIfConnected(kPendingCalDOSat);
}

void COrra630SetupDlg::OnCalDOmgL()
{
    if (UpdateData(TRUE) && TakeValue(m_strDOmgL, 1, 50, kBadDO, m_fDOmgL))
        RequestIfConnected(kPendingCalDOmgL);
}

void COrra630SetupDlg::OnSetTempco()
{
    if (UpdateData(TRUE) && TakeValue(m_strTempco, 0, 20, kBadTempco, m_fTempco))
        RequestIfConnected(kPendingSetTempco);
}

void COrra630SetupDlg::DoPendingCommand()
{
    for (const OrraCalibration& calibration : kOrraCalibrations)
        if (calibration.nAction == m_nPendingAction) {
            Calibrate(calibration.nAction);
            m_nPendingAction = kPendingNone;
            return;
        }
}

void COrra630SetupDlg::Calibrate(int nAction)
{
    const OrraCalibration* pCal = nullptr;
    for (const OrraCalibration& calibration : kOrraCalibrations)
        if (calibration.nAction == nAction)
            pCal = &calibration;
    if (pCal == nullptr)
        return;
    const double fValue = nAction == kPendingCalDOSat ? m_fBarometric
                          : nAction == kPendingCalDOmgL ? m_fDOmgL
                                                        : m_fTempco;
    const BOOL bInRange = pCal->bInclusive ? fValue >= pCal->fMin && fValue <= pCal->fMax
                                           : fValue > pCal->fMin && fValue < pCal->fMax;
    if (!bInRange) {
        AfxMessageBox(pCal->badText, MB_OK);
        return;
    }
    auto* pComm = static_cast<CCommOrra*>(m_pComm.get());
    BOOL bDone = FALSE;
    if (nAction == kPendingCalDOSat)
        bDone = pComm->CalDOBaro(fValue, m_nCurAddress, m_nChannel);
    else if (nAction == kPendingCalDOmgL)
        bDone = pComm->CalDOmgL(fValue, m_nCurAddress, m_nChannel);
    else
        bDone = pComm->SetTempco(fValue, m_nCurAddress);
    AfxMessageBox(bDone ? kDone : pCal->failText, MB_OK);
}
