#include "shell/CQPRDocMsgDlg.h"

#include "platform/ui/DDX.h"
#include "project/CQuorixDoc.h"

IMPLEMENT_DYNAMIC(CQPRDocMsgDlg, CDialog)

CQPRDocMsgDlg::CQPRDocMsgDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CQPRDocMsgDlg::CQPRDocMsgDlg(CQuorixDoc* pOwner) : CDialog(IDD, nullptr), m_pOwner(pOwner) {}

BOOL CQPRDocMsgDlg::CreateModeless()
{
    return Create(IDD, nullptr);
}

void CQPRDocMsgDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_MSG_TEXT, m_strText);
}

BOOL CQPRDocMsgDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CenterWindow();
    return TRUE;
}

void CQPRDocMsgDlg::ShowText(LPCTSTR text, BOOL bShowButtons)
{
    m_strText = text;
    if (m_hWnd == nullptr)
        return;
    UpdateData(FALSE);
    ShowButtons(TRUE);
    ShowWindow(SW_SHOW);
    ShowButtons(bShowButtons);
}

void CQPRDocMsgDlg::ShowNotice(LPCTSTR text)
{
    ShowText(text, TRUE);
    if (CWnd* cancel = GetDlgItem(IDCANCEL))
        cancel->ShowWindow(SW_HIDE);
}

void CQPRDocMsgDlg::Hide()
{
    if (m_hWnd == nullptr)
        return;
    ShowWindow(SW_HIDE);
    ShowButtons(TRUE);
}

BOOL CQPRDocMsgDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const int nCode = HIWORD(wParam);
    if (message == WM_COMMAND && lParam != 0 && (nCode == BN_SETFOCUS || nCode == BN_KILLFOCUS)) {
        *pResult = 0;
        return TRUE;
    }
    return CDialog::OnWndMsg(message, wParam, lParam, pResult);
}

void CQPRDocMsgDlg::ShowButtons(BOOL bShow)
{
    for (int nID : {IDOK, IDCANCEL}) {
        if (CWnd* button = GetDlgItem(nID))
            button->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    }
}

void CQPRDocMsgDlg::OnOK()
{
    if (m_pOwner != nullptr)
        m_pOwner->HideDocMsg();
    else
        CDialog::OnOK();
}

void CQPRDocMsgDlg::OnCancel()
{
    if (m_pOwner != nullptr)
        m_pOwner->HideDocMsg();
    else
        CDialog::OnCancel();
}
