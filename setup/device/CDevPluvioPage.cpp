#include "setup/device/CDevPluvioPage.h"

#include "comm/CCommBase.h"
#include "core/SleepWithMessages.h"
#include "datasrc/CBaseDataSrc.h"
#include "platform/ui/AfxMessageBox.h"
#include "setup/device/TerminalPageLink.h"

IMPLEMENT_DYNAMIC(CDevPluvioPage, CDevSpecificBasePage)

BEGIN_MESSAGE_MAP(CDevPluvioPage, CDevSpecificBasePage)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_BN_CLICKED(CDevPluvioPage::IDC_CONNECT, OnConnect)
    ON_BN_CLICKED(CDevPluvioPage::IDC_CANCEL_KEY, OnCancelKey)
    ON_BN_CLICKED(CDevPluvioPage::IDC_ENTER, OnEnterKey)
    ON_BN_CLICKED(CDevPluvioPage::IDC_UP, OnUpKey)
    ON_BN_CLICKED(CDevPluvioPage::IDC_RIGHT, OnRightKey)
    ON_BN_CLICKED(CDevPluvioPage::IDC_LEFT, OnLeftKey)
    ON_BN_CLICKED(CDevPluvioPage::IDC_DOWN, OnDownKey)
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kPluvioPgText = RGB(255, 255, 255);
constexpr COLORREF kPluvioPgBack = RGB(0, 0, 128);
constexpr int kPluvioPgFontPoints = 12;
// The pauses between the four cancel keys that back out of the gauge's
// menus, each in ms before its key.
constexpr DWORD kPluvioPgCancelPauses[] = {0, 750, 250, 250};

} // namespace

CDevPluvioPage::CDevPluvioPage() : CDevPluvioPage(nullptr) {}

CDevPluvioPage::CDevPluvioPage(CBaseDataSrc* pDataSrc) : CDevSpecificBasePage(pDataSrc, IDD) {}

CDevPluvioPage::~CDevPluvioPage() = default;

BOOL CDevPluvioPage::OnInitDialog()
{
    CDevSpecificBasePage::OnInitDialog();
    QFont font("Monospace");
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(kPluvioPgFontPoints);
    font.setBold(true);
    if (m_Screen.SubclassDlgItem(IDC_SCREEN, this)) {
        m_Screen.SetTermFont(font);
        m_Screen.m_crText = kPluvioPgText;
        m_Screen.m_crBack = kPluvioPgBack;
        m_Screen.m_nBkMode = OPAQUE;
    }
    m_bBusy = 0;
    SetTimer(kTimerID, kTimerMs);
    return TRUE;
}

void CDevPluvioPage::ServiceTerminal()
{
    terminalpage::Service(m_Link, m_bBusy, IsOnline());
}

void CDevPluvioPage::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerID)
        ServiceTerminal();
    CDevSpecificBasePage::OnTimer(nIDEvent);
}

void CDevPluvioPage::OnDestroy()
{
    // A window that goes while the terminal is open leaves no port open.
    if (IsOnline())
        Disconnect();
    CDevSpecificBasePage::OnDestroy();
    KillTimer(kTimerID);
}

void CDevPluvioPage::Disconnect()
{
    SetOnline(FALSE);
    terminalpage::Disconnect(*this, IDC_CONNECT, m_pDataSrc, m_Link, m_bBusy, kDisconnectWaitMs, [](CCommBase& comm) {
        for (DWORD nPause : kPluvioPgCancelPauses) {
            if (nPause > 0)
                SleepWithMessages(nPause);
            comm.WriteCharNoWait('C');
        }
    });
}

void CDevPluvioPage::Connect()
{
    if (!terminalpage::Connect(*this, IDC_CONNECT, m_pDataSrc, m_Link, m_Screen))
        return;
    // Wakes the gauge and opens its menu.
    CCommBase* pComm = m_Link.GetComm();
    pComm->WriteCharNoWait('\r');
    SleepWithMessages(kWakePauseMs);
    pComm->WriteStringNoWait("A\r");
    SleepWithMessages(kWakePauseMs);
    pComm->WriteStringNoWait("C\r");
    SetOnline(TRUE);
}

void CDevPluvioPage::OnConnect()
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

void CDevPluvioPage::Keypad(const char* bytes)
{
    if (!IsOnline())
        return;
    m_Screen.QueueKeys(bytes);
    m_Screen.SetFocus();
}

void CDevPluvioPage::OnCancelKey()
{
    Keypad("C");
}

void CDevPluvioPage::OnEnterKey()
{
    Keypad("\r");
}

void CDevPluvioPage::OnUpKey()
{
    Keypad("\33[A");
}

void CDevPluvioPage::OnRightKey()
{
    Keypad("\33[C");
}

void CDevPluvioPage::OnLeftKey()
{
    Keypad("\33[D");
}

void CDevPluvioPage::OnDownKey()
{
    Keypad("\33[B");
}

BOOL CDevPluvioPage::OnSetActive()
{
    if (!IsLoaded()) {
        UpdateData(FALSE);
        SetLoaded(TRUE);
        return TRUE;
    }
    const BOOL bResult = CDevSpecificBasePage::OnSetActive();
    if (IsOnline())
        m_Screen.SetFocus();
    return bResult;
}

void CDevPluvioPage::OnOK()
{
    CDevSpecificBasePage::OnOK();
    if (IsOnline())
        Disconnect();
}

void CDevPluvioPage::OnCancel()
{
    CDevSpecificBasePage::OnCancel();
    if (IsOnline())
        Disconnect();
}

BOOL CDevPluvioPage::OnApply()
{
    if (IsOnline())
        Disconnect();
    if (!CDevSpecificBasePage::OnApply())
        return FALSE;
    return UpdateData(TRUE);
}
