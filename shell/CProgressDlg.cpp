#include "shell/CProgressDlg.h"

#include "platform/ui/DDX.h"

#include <QCoreApplication>

IMPLEMENT_DYNAMIC(CProgressDlg, CDialog)

CProgressDlg::CProgressDlg(UINT nCaptionID) : m_nCaptionID(nCaptionID != 0 ? nCaptionID : IDS_PROGRESS_CAPTION) {}

CProgressDlg::~CProgressDlg()
{
    if (m_hWnd != nullptr)
        DestroyWindow();
}

BOOL CProgressDlg::Create(CWnd* pParent)
{
    CWnd* owner = GetSafeOwner(pParent);
    m_pParentWnd = owner;
    if (owner != nullptr && owner->IsWindowEnabled()) {
        owner->EnableWindow(FALSE);
        m_bParentDisabled = TRUE;
    }
    if (!CDialog::Create(IDD, pParent)) {
        ReEnableOwner();
        return FALSE;
    }
    return TRUE;
}

void CProgressDlg::ReEnableOwner()
{
    if (m_bParentDisabled && m_pParentWnd != nullptr)
        m_pParentWnd->EnableWindow(TRUE);
    m_bParentDisabled = FALSE;
}

BOOL CProgressDlg::DestroyWindow()
{
    ReEnableOwner();
    return CDialog::DestroyWindow();
}

void CProgressDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PROGRESS, m_Progress);
}

BOOL CProgressDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The bar takes the range as 32-bit values, so ranges beyond 16 bits
    // show truly.
    m_Progress.SetRange32(m_nLower, m_nUpper);
    m_Progress.SetStep(m_nStep);
    m_Progress.SetPos(m_nLower);
    CString caption;
    caption.LoadString(m_nCaptionID);
    SetWindowText(caption);
    return TRUE;
}

void CProgressDlg::OnOK() {}

void CProgressDlg::OnCancel()
{
    m_bCancel = TRUE;
}

void CProgressDlg::PumpMessages()
{
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void CProgressDlg::SetRange(int nLower, int nUpper)
{
    m_nLower = nLower;
    m_nUpper = nUpper;
    if (m_Progress.m_hWnd != nullptr)
        m_Progress.SetRange32(nLower, nUpper);
}

void CProgressDlg::SetStep(int nStep)
{
    m_nStep = nStep;
    if (m_Progress.m_hWnd != nullptr)
        m_Progress.SetStep(nStep);
}

int CProgressDlg::SetPos(int nPos)
{
    PumpMessages();
    const int previous = m_Progress.SetPos(nPos);
    UpdatePercent(nPos);
    return previous;
}

int CProgressDlg::OffsetPos(int nPos)
{
    PumpMessages();
    const int previous = m_Progress.OffsetPos(nPos);
    UpdatePercent(previous + nPos);
    return previous;
}

int CProgressDlg::StepIt()
{
    PumpMessages();
    const int previous = m_Progress.StepIt();
    UpdatePercent(previous + m_nStep);
    return previous;
}

BOOL CProgressDlg::CheckCancel()
{
    PumpMessages();
    const BOOL cancelled = m_bCancel;
    m_bCancel = FALSE;
    return cancelled;
}

void CProgressDlg::UpdatePercent(int nPos)
{
    // Equal bounds give no meaningful share; the box then shows 0%.
    long long percent = 0;
    if (m_nUpper != m_nLower) {
        percent = (static_cast<long long>(nPos) - m_nLower) * 100 / (static_cast<long long>(m_nUpper) - m_nLower);
        if (percent != 100)
            percent %= 100;
    }
    CString text;
    text.Format("%d%c", static_cast<int>(percent), '%');
    CString shown;
    GetDlgItemText(IDC_PERCENT, shown);
    // Only a changed text is written, so the figure does not flicker.
    if (shown != text)
        SetDlgItemText(IDC_PERCENT, text);
}

void CProgressDlg::SetStatusText(LPCTSTR lpszText)
{
    SetDlgItemText(IDC_STATUS, lpszText);
}

void CProgressDlg::DisableCancel()
{
    if (CWnd* cancel = GetDlgItem(IDCANCEL))
        cancel->EnableWindow(FALSE);
}

void CProgressDlg::HideCancel()
{
    if (CWnd* cancel = GetDlgItem(IDCANCEL))
        cancel->ShowWindow(SW_HIDE);
}
