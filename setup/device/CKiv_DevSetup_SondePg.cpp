#include "setup/device/CKiv_DevSetup_SondePg.h"

#include "comm/CCommBase.h"
#include "core/SleepWithMessages.h"
#include "datasrc/CBaseDataSrc.h"
#include "drivers/instruments/sondes/CYSISondeConfig.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "setup/device/CDevPropSheet.h"
#include "setup/device/CDevSpecificBasePage.h"
#include "setup/device/CKiv2_DevSetupSht.h"
#include "setup/device/TerminalPageLink.h"

IMPLEMENT_DYNAMIC(CKiv_DevSetup_SondePg, CKiv2_DevSetup_DevBasePg)
IMPLEMENT_DYNAMIC(CDevSondePage, CKiv_DevSetup_SondePg)

BEGIN_MESSAGE_MAP(CKiv_DevSetup_SondePg, CKiv2_DevSetup_DevBasePg)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_BN_CLICKED(CKiv_DevSetup_SondePg::IDC_CONNECT, OnConnect)
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kSondePgTermText = 0xFFFFFF;
constexpr COLORREF kSondePgTermBack = 0x800000; // navy
constexpr int kSondePgFontPoints = 9;

// The sonde configuration when it exists and is valid.
CYSISondeConfig* SondePgValidConfig(CBaseDataSrc* pDataSrc)
{
    if (pDataSrc == nullptr)
        return nullptr;
    auto* pConfig = dynamic_cast<CYSISondeConfig*>(pDataSrc->GetDevConfig());
    return pConfig != nullptr && pConfig->IsConfigValid() ? pConfig : nullptr;
}

} // namespace

CKiv_DevSetup_SondePg::CKiv_DevSetup_SondePg() : CKiv_DevSetup_SondePg(nullptr) {}

CKiv_DevSetup_SondePg::CKiv_DevSetup_SondePg(CBaseDataSrc* pDataSrc, UINT nIDTemplate)
    : CKiv2_DevSetup_DevBasePg(pDataSrc, nIDTemplate)
{
}

CKiv_DevSetup_SondePg::~CKiv_DevSetup_SondePg() = default;

void CKiv_DevSetup_SondePg::DoDataExchange(CDataExchange* pDX)
{
    CKiv2_DevSetup_DevBasePg::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_DISCRETE, m_bDiscrete);
    DDX_Text(pDX, IDC_OFFSET, m_nOffsetTime);
}

int CKiv_DevSetup_SondePg::GetSheetSondeMode() const
{
    if (const CKiv2_DevSetupSht* pSheet = GetSetupSheet())
        return pSheet->GetSondeMode();
    if (const CDevPropSheet* pSheet = DevPropSheetOf(*this))
        return pSheet->GetSondeMode();
    return 0;
}

void CKiv_DevSetup_SondePg::SetSheetSondeMode(int nMode)
{
    if (CKiv2_DevSetupSht* pSheet = GetSetupSheet())
        pSheet->SetSondeMode(nMode);
    else if (CDevPropSheet* pSheet = DevPropSheetOf(*this))
        pSheet->SetSondeMode(nMode);
}

BOOL CKiv_DevSetup_SondePg::OnInitDialog()
{
    CKiv2_DevSetup_DevBasePg::OnInitDialog();
    if (const CYSISondeConfig* pConfig = SondePgValidConfig(m_pDataSrc)) {
        m_bDiscrete = pConfig->GetMode() == 1 ? 1 : 0;
        m_nOffsetTime = pConfig->m_nTimeOffset;
    } else {
        AfxMessageBox(kInvalidConfig, MB_OK | MB_ICONEXCLAMATION);
    }
    QFont font("Monospace");
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(kSondePgFontPoints);
    font.setBold(true);
    if (m_Terminal.SubclassDlgItem(IDC_TERMINAL, this)) {
        m_Terminal.SetTermFont(font);
        m_Terminal.m_crText = kSondePgTermText;
        m_Terminal.m_crBack = kSondePgTermBack;
        m_Terminal.m_nBkMode = OPAQUE;
    }
    ShowAdvancedControls();
    m_bBusy = 0;
    SetTimer(kTimerID, kTimerMs);
    UpdateData(FALSE);
    return TRUE;
}

void CKiv_DevSetup_SondePg::ShowAdvancedControls()
{
    const int nShow = GetAppProfile().m_bAdvanceInterface ? SW_SHOW : SW_HIDE;
    for (int nID : {IDC_DISCRETE, IDC_OFFSET, IDC_OFFSET_LABEL})
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->ShowWindow(nShow);
}

void CKiv_DevSetup_SondePg::ServiceTerminal()
{
    terminalpage::Service(m_Link, m_bBusy, IsOnline());
}

void CKiv_DevSetup_SondePg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerID)
        ServiceTerminal();
    CKiv2_DevSetup_DevBasePg::OnTimer(nIDEvent);
}

void CKiv_DevSetup_SondePg::OnDestroy()
{
    // A window that goes while the terminal is open leaves no port open.
    if (IsOnline())
        Disconnect();
    CKiv2_DevSetup_DevBasePg::OnDestroy();
    KillTimer(kTimerID);
}

void CKiv_DevSetup_SondePg::OnConnect()
{
    ToggleTerminal();
}

void CKiv_DevSetup_SondePg::Disconnect()
{
    SetOnline(FALSE);
    terminalpage::Disconnect(*this, IDC_CONNECT, m_pDataSrc, m_Link, m_bBusy, kDisconnectWaitMs, [](CCommBase&) {});
}

void CKiv_DevSetup_SondePg::Connect()
{
    if (!terminalpage::Connect(*this, IDC_CONNECT, m_pDataSrc, m_Link, m_Terminal))
        return;
    CCommBase* pComm = m_Link.GetComm();
    pComm->WriteCharNoWait(' ');
    SleepWithMessages(kConnectPauseMs);
    if (m_Link.IsActive())
        pComm->WriteCharNoWait('\r');
    SetOnline(TRUE);
}

void CKiv_DevSetup_SondePg::ToggleTerminal()
{
    CWnd* pButton = GetDlgItem(IDC_CONNECT);
    if (pButton != nullptr)
        pButton->EnableWindow(FALSE);
    if (IsOnline())
        Disconnect();
    else
        Connect();
    if (pButton != nullptr)
        pButton->EnableWindow(TRUE);
}

BOOL CKiv_DevSetup_SondePg::OnSetActive()
{
    if (IsLoaded()) {
        const BOOL bResult = CKiv2_DevSetup_DevBasePg::OnSetActive();
        if (IsOnline())
            m_Terminal.SetFocus();
        return bResult;
    }
    if (GetSheetSondeMode() == 1)
        m_bDiscrete = 1;
    UpdateData(FALSE);
    SetLoaded(TRUE);
    return TRUE;
}

BOOL CKiv_DevSetup_SondePg::OnKillActive()
{
    if (!CKiv2_DevSetup_DevBasePg::OnKillActive())
        return FALSE;
    SetSheetSondeMode(m_bDiscrete ? 1 : 0);
    return TRUE;
}

void CKiv_DevSetup_SondePg::OnOK()
{
    CKiv2_DevSetup_DevBasePg::OnOK();
    if (IsOnline())
        Disconnect();
}

void CKiv_DevSetup_SondePg::OnCancel()
{
    CKiv2_DevSetup_DevBasePg::OnCancel();
    if (IsOnline())
        Disconnect();
}

BOOL CKiv_DevSetup_SondePg::OnApply()
{
    if (IsOnline())
        Disconnect();
    if (!CKiv2_DevSetup_DevBasePg::OnApply())
        return FALSE;
    CYSISondeConfig* pConfig = SondePgValidConfig(m_pDataSrc);
    if (pConfig == nullptr) {
        AfxMessageBox(kInvalidConfig, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (!UpdateData(TRUE))
        return FALSE;
    pConfig->SetLoggerAttached(m_bDiscrete ? 1 : 0);
    pConfig->m_nTimeOffset = static_cast<int>(m_nOffsetTime);
    return TRUE;
}
