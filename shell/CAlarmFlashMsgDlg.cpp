#include "shell/CAlarmFlashMsgDlg.h"

#include <QFont>
#include <QLayout>
#include <QWidget>

CAlarmFlashMsgDlg::CAlarmFlashMsgDlg(CFlashMsgAlarmExe* pExe) : CDialog(IDD, nullptr), m_pExe(pExe) {}

BOOL CAlarmFlashMsgDlg::CreateDlg()
{
    return Create(IDD, nullptr);
}

BOOL CAlarmFlashMsgDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    QWidget* widget = m_hWnd;
    // A window that signals over the others: on top, never taking the
    // focus from the user's work.
    widget->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus);
    widget->setAttribute(Qt::WA_ShowWithoutActivating);
    // The red static fills the whole window.
    if (QLayout* layout = widget->layout())
        layout->setContentsMargins(0, 0, 0, 0);

    QFont font("Arial");
    font.setPointSizeF(kFontTenthsOfPoint / 10.0);
    font.setBold(kFontWeight >= 700);
    m_Message.SubclassDlgItem(IDC_MESSAGE, this);
    if (m_Message.m_hWnd != nullptr)
        m_Message.m_hWnd->setFont(font);
    m_Message.m_crText = kTextColor;
    m_Message.m_crBack = kBackColor;
    m_Message.m_nBkMode = OPAQUE;
    m_Message.SetWindowText("ALARM");
    CenterWindow();
    return TRUE;
}

void CAlarmFlashMsgDlg::SetMessageText(LPCTSTR text)
{
    m_strText = text;
    if (m_Message.m_hWnd != nullptr) {
        m_Message.SetWindowText(text);
        m_Message.Invalidate();
    }
}

CString CAlarmFlashMsgDlg::GetMessageText() const
{
    CString text;
    if (m_Message.m_hWnd != nullptr)
        m_Message.GetWindowText(text);
    return text;
}

void CAlarmFlashMsgDlg::ShowOnTop(BOOL bShow)
{
    if (m_hWnd == nullptr)
        return;
    if (bShow) {
        m_hWnd->show();
        m_hWnd->raise();
    } else {
        m_hWnd->hide();
    }
}

// The window belongs to the executor: Enter and Escape neither close nor
// hide it.
void CAlarmFlashMsgDlg::OnOK()
{
    m_pExe = nullptr;
}

void CAlarmFlashMsgDlg::OnCancel()
{
    m_pExe = nullptr;
}
