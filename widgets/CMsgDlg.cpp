#include "widgets/CMsgDlg.h"

#include "core/ProgramPaths.h"
#include "platform/ui/DDX.h"

#include <QCoreApplication>

IMPLEMENT_DYNAMIC(CMsgBaseDlg, CDialog)
IMPLEMENT_DYNAMIC(CMsgDlg, CMsgBaseDlg)

BEGIN_MESSAGE_MAP(CMsgDlg, CMsgBaseDlg)
    ON_WM_DESTROY()
    ON_BN_CLICKED(CMsgDlg::IDC_CANCEL, OnCancelClicked)
    ON_BN_CLICKED(CMsgDlg::IDC_PROGRESS, OnProgressClicked)
    ON_BN_CLICKED(CMsgDlg::IDC_STOP, OnStopClicked)
END_MESSAGE_MAP()

namespace {

constexpr const char* kCancellingText = "Cancelling...  Please wait.";
constexpr const char* kStoppingText = "Closing and Save...  Please wait.";
constexpr const char* kProgressOnText = "Progress ON";
constexpr const char* kProgressOffText = "Progress OFF";
constexpr const char* kAnimationFile = "_finddev.avi";

} // namespace

CMsgBaseDlg::CMsgBaseDlg(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd) {}

BOOL CMsgBaseDlg::CreateDlg()
{
    return FALSE;
}

void CMsgBaseDlg::PumpMessages()
{
    // The flag is read after the pump, so a click that was waiting is seen
    // by the same check.
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

BOOL CMsgBaseDlg::CheckCancel()
{
    PumpMessages();
    return m_bCancel;
}

void CMsgBaseDlg::ResetCancel()
{
    m_bCancel = FALSE;
}

BOOL CMsgBaseDlg::CheckProgress()
{
    PumpMessages();
    return m_bProgress;
}

void CMsgBaseDlg::ResetProgress()
{
    m_bProgress = TRUE;
}

BOOL CMsgBaseDlg::CheckStop()
{
    PumpMessages();
    return m_bStop;
}

void CMsgBaseDlg::ResetStop()
{
    m_bStop = FALSE;
}

void CMsgBaseDlg::SetCancelText(LPCTSTR) {}

void CMsgBaseDlg::SetMsgID(int nLine, UINT nID)
{
    CString text;
    text.LoadString(nID);
    SetMsg(nLine, text);
}

BOOL CMsgBaseDlg::StoreLine(int nLine, LPCTSTR lpszText)
{
    switch (nLine) {
    case 0:
        m_strCaption = lpszText;
        if (m_hWnd != nullptr)
            SetWindowText(m_strCaption);
        return TRUE;
    case 1:
        m_strLine1 = lpszText;
        return TRUE;
    case 2:
        m_strLine2 = lpszText;
        return TRUE;
    default:
        return FALSE;
    }
}

void CMsgBaseDlg::SetMsg(int nLine, LPCTSTR lpszText)
{
    StoreLine(nLine, lpszText);
}

void CMsgBaseDlg::SetMsgQuiet(int, LPCTSTR) {}
void CMsgBaseDlg::SetProgressText(LPCTSTR) {}
void CMsgBaseDlg::SetStopText(LPCTSTR) {}
void CMsgBaseDlg::HideStop(BOOL) {}
void CMsgBaseDlg::DisableStop(BOOL) {}
void CMsgBaseDlg::HideProgress(BOOL) {}
void CMsgBaseDlg::DisableProgress(BOOL) {}
void CMsgBaseDlg::DisableCancel(BOOL) {}
void CMsgBaseDlg::HideCancel(BOOL) {}

void CMsgBaseDlg::RequestCancel()
{
    m_bCancel = TRUE;
    SetMsg(2, kCancellingText);
}

void CMsgBaseDlg::ToggleProgress()
{
    m_bProgress = !m_bProgress;
}

void CMsgBaseDlg::RequestStop()
{
    m_bStop = TRUE;
    SetMsg(2, kStoppingText);
}

CString CMsgBaseDlg::GetMsg(int nLine) const
{
    switch (nLine) {
    case 0:
        return m_strCaption;
    case 1:
        return m_strLine1;
    case 2:
        return m_strLine2;
    default:
        return CString();
    }
}

BOOL CMsgBaseDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_strCaption.IsEmpty())
        SetWindowText(m_strCaption);
    CenterWindow();
    return TRUE;
}

// The user cannot close the box: Enter, Escape and the close box send the
// standard commands, which it ignores.
void CMsgBaseDlg::OnOK() {}
void CMsgBaseDlg::OnCancel() {}

// ---------------------------------------------------------------------------

CMsgDlg::CMsgDlg(CWnd* pParentWnd) : CMsgBaseDlg(IDD, pParentWnd) {}

BOOL CMsgDlg::CreateDlg()
{
    return Create(IDD, nullptr);
}

void CMsgDlg::DoDataExchange(CDataExchange* pDX)
{
    CMsgBaseDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ANIMATE, m_Animate);
    DDX_Text(pDX, IDC_LINE1, m_strLine1);
    DDX_Text(pDX, IDC_LINE2, m_strLine2);
}

BOOL CMsgDlg::OnInitDialog()
{
    CMsgBaseDlg::OnInitDialog();
    // A missing clip only leaves the animation empty.
    m_bAnimateOpen = m_Animate.Open(MakeProgramPath(kAnimationFile, PATH_SYSTEM));
    SetProgressText(m_bProgress ? kProgressOnText : kProgressOffText);
    return TRUE;
}

void CMsgDlg::SetMsg(int nLine, LPCTSTR lpszText)
{
    if (!StoreLine(nLine, lpszText) || m_hWnd == nullptr)
        return;
    UpdateData(FALSE);
    Invalidate(TRUE);
}

void CMsgDlg::SetMsgQuiet(int nLine, LPCTSTR lpszText)
{
    if (!StoreLine(nLine, lpszText) || m_hWnd == nullptr)
        return;
    UpdateData(FALSE);
}

void CMsgDlg::SetMsgText(int nLine, LPCTSTR lpszText)
{
    if (nLine != 1)
        return;
    m_strLine1 = lpszText;
    if (m_hWnd != nullptr)
        UpdateData(FALSE);
}

void CMsgDlg::SetCancelText(LPCTSTR lpszText)
{
    SetDlgItemText(IDC_CANCEL, lpszText);
}

void CMsgDlg::SetProgressText(LPCTSTR lpszText)
{
    SetDlgItemText(IDC_PROGRESS, lpszText);
}

void CMsgDlg::SetStopText(LPCTSTR lpszText)
{
    SetDlgItemText(IDC_STOP, lpszText);
}

void CMsgDlg::ShowButton(int nID, BOOL bHide)
{
    if (CWnd* button = GetDlgItem(nID))
        button->ShowWindow(bHide ? SW_HIDE : SW_SHOW);
}

void CMsgDlg::EnableButton(int nID, BOOL bDisable)
{
    if (CWnd* button = GetDlgItem(nID))
        button->EnableWindow(bDisable ? FALSE : TRUE);
}

void CMsgDlg::HideStop(BOOL bHide)
{
    ShowButton(IDC_STOP, bHide);
}

void CMsgDlg::DisableStop(BOOL bDisable)
{
    EnableButton(IDC_STOP, bDisable);
}

void CMsgDlg::HideProgress(BOOL bHide)
{
    ShowButton(IDC_PROGRESS, bHide);
}

void CMsgDlg::DisableProgress(BOOL bDisable)
{
    EnableButton(IDC_PROGRESS, bDisable);
}

void CMsgDlg::DisableCancel(BOOL bDisable)
{
    EnableButton(IDC_CANCEL, bDisable);
}

void CMsgDlg::HideCancel(BOOL bHide)
{
    ShowButton(IDC_CANCEL, bHide);
}

void CMsgDlg::ToggleProgress()
{
    CMsgBaseDlg::ToggleProgress();
    SetProgressText(m_bProgress ? kProgressOnText : kProgressOffText);
}

void CMsgDlg::OnDestroy()
{
    if (m_bAnimateOpen)
        m_Animate.Close();
    m_bAnimateOpen = FALSE;
    CMsgBaseDlg::OnDestroy();
}

void CMsgDlg::OnCancelClicked()
{
    RequestCancel();
}

void CMsgDlg::OnProgressClicked()
{
    ToggleProgress();
}

void CMsgDlg::OnStopClicked()
{
    RequestStop();
}

void CMsgDlg::PostNcDestroy()
{
    delete this;
}
