#include "programming/r7/CR7RTUCustCmdDlg.h"

#include "platform/afx/CPtrArray.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CListCtrl.h"
#include "programming/r7/CATCmdDlg.h"

#include <utility>

namespace {

// Control characters and the escapes that show them, in one table both ways.
struct CustEscape {
    char character;
    char letter;
};
constexpr CustEscape kCustEscapes[] = {
    {7, 'a'}, {8, 'b'}, {9, 't'}, {10, 'n'}, {11, 'v'}, {12, 'f'}, {13, 'r'}, {'\\', '\\'},
};

} // namespace

IMPLEMENT_DYNAMIC(CR7RTUCustCmdDlg, CDialog)

BEGIN_MESSAGE_MAP(CR7RTUCustCmdDlg, CDialog)
    ON_BN_CLICKED(CR7RTUCustCmdDlg::IDC_ADD, OnAdd)
    ON_BN_CLICKED(CR7RTUCustCmdDlg::IDC_EDIT, OnEdit)
    ON_BN_CLICKED(CR7RTUCustCmdDlg::IDC_REMOVE, OnRemove)
    ON_BN_CLICKED(CR7RTUCustCmdDlg::IDC_UP, OnUp)
    ON_BN_CLICKED(CR7RTUCustCmdDlg::IDC_DOWN, OnDown)
    ON_BN_CLICKED(CR7RTUCustCmdDlg::IDC_OK, OnOkButton)
    ON_BN_CLICKED(CR7RTUCustCmdDlg::IDC_CANCEL, OnCancelButton)
    ON_NOTIFY(NM_CLICK, CR7RTUCustCmdDlg::IDC_LIST, OnListClick)
    ON_NOTIFY(NM_DBLCLK, CR7RTUCustCmdDlg::IDC_LIST, OnListDblClick)
END_MESSAGE_MAP()

CR7RTUCustCmdDlg::CR7RTUCustCmdDlg(CWnd* pParent) : CDialog(IDD, pParent)
{
}

CString CR7RTUCustCmdDlg::Escape(const CString& text)
{
    CString shown;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        char letter = 0;
        for (const CustEscape& escape : kCustEscapes)
            if (escape.character == c)
                letter = escape.letter;
        if (letter != 0) {
            shown += '\\';
            shown += letter;
        } else {
            shown += c;
        }
    }
    return shown;
}

CString CR7RTUCustCmdDlg::Unescape(const CString& text)
{
    CString stored;
    const int nLength = text.GetLength();
    for (int i = 0; i < nLength; ++i) {
        const char c = text[i];
        if (c != '\\' || i + 1 == nLength) {
            stored += c;
            continue;
        }
        const char next = text[++i];
        char character = next;
        for (const CustEscape& escape : kCustEscapes)
            if (escape.letter == next)
                character = escape.character;
        stored += character;
    }
    return stored;
}

void CR7RTUCustCmdDlg::Load(std::vector<CString>& shown, const CStringArray& stored)
{
    shown.clear();
    for (int i = 0; i < stored.GetSize(); ++i)
        shown.push_back(Escape(stored[i]));
}

void CR7RTUCustCmdDlg::Store(const std::vector<CString>& shown, CStringArray& stored)
{
    stored.RemoveAll();
    for (const CString& text : shown)
        stored.Add(Unescape(text));
}

BOOL CR7RTUCustCmdDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* pList = static_cast<CListCtrl*>(GetDlgItem(IDC_LIST));
    pList->SetExtendedStyle(pList->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    CRect rect;
    pList->GetClientRect(&rect);
    pList->InsertColumn(0, "Command", LVCFMT_LEFT, rect.Width() * 7 / 10);
    pList->InsertColumn(1, "Respond", LVCFMT_LEFT, rect.Width() * 29 / 100);
    FillList();
    UpdateButtons();
    return TRUE;
}

void CR7RTUCustCmdDlg::FillList()
{
    if (m_cmds.size() != m_resps.size()) {
        AfxMessageBox("Cmd and Resp array size mismatch.  Set to zero.", MB_OK | MB_ICONEXCLAMATION);
        m_cmds.clear();
        m_resps.clear();
    }
    auto* pList = static_cast<CListCtrl*>(GetDlgItem(IDC_LIST));
    pList->DeleteAllItems();
    for (size_t i = 0; i < m_cmds.size(); ++i) {
        const int nItem = pList->InsertItem(static_cast<int>(i), m_cmds[i]);
        pList->SetItemText(nItem, 1, m_resps[i]);
    }
}

int CR7RTUCustCmdDlg::Selected() const
{
    const auto* pList = static_cast<const CListCtrl*>(GetDlgItem(IDC_LIST));
    return pList != nullptr ? pList->GetNextItem(-1, LVNI_SELECTED) : -1;
}

void CR7RTUCustCmdDlg::Select(int nRow)
{
    auto* pList = static_cast<CListCtrl*>(GetDlgItem(IDC_LIST));
    if (nRow >= 0 && nRow < pList->GetItemCount()) {
        pList->SetItemState(nRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        pList->EnsureVisible(nRow, FALSE);
    }
    pList->SetFocus();
    UpdateButtons();
}

void CR7RTUCustCmdDlg::UpdateButtons()
{
    const int nRow = Selected();
    const int nLast = static_cast<int>(m_cmds.size()) - 1;
    GetDlgItem(IDC_REMOVE)->EnableWindow(nRow >= 0);
    GetDlgItem(IDC_EDIT)->EnableWindow(nRow >= 0);
    GetDlgItem(IDC_UP)->EnableWindow(nRow > 0);
    GetDlgItem(IDC_DOWN)->EnableWindow(nRow >= 0 && nRow < nLast);
}

void CR7RTUCustCmdDlg::OnListClick(NMHDR*, LRESULT* pResult)
{
    UpdateButtons();
    *pResult = 0;
}

void CR7RTUCustCmdDlg::OnListDblClick(NMHDR*, LRESULT* pResult)
{
    OnEdit();
    *pResult = 0;
}

void CR7RTUCustCmdDlg::OnAdd()
{
    CATCmdDlg dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    m_cmds.push_back(dlg.m_strCmd);
    m_resps.push_back(dlg.m_strResp);
    FillList();
    Select(static_cast<int>(m_cmds.size()) - 1);
}

void CR7RTUCustCmdDlg::OnEdit()
{
    const int nRow = Selected();
    if (nRow < 0) {
        AfxMessageBox("Please select a cmd to edit.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CATCmdDlg dlg(this);
    dlg.m_strCmd = m_cmds[static_cast<size_t>(nRow)];
    dlg.m_strResp = m_resps[static_cast<size_t>(nRow)];
    if (dlg.DoModal() == IDOK) {
        m_cmds[static_cast<size_t>(nRow)] = dlg.m_strCmd;
        m_resps[static_cast<size_t>(nRow)] = dlg.m_strResp;
        FillList();
    }
    Select(nRow);
}

void CR7RTUCustCmdDlg::OnRemove()
{
    const int nRow = Selected();
    if (nRow < 0) {
        AfxMessageBox("Please select a cmd to remove.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CString text;
    text.Format("Are you sure you want to remove cmd '%s'?", m_cmds[static_cast<size_t>(nRow)].GetString());
    if (AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    m_cmds.erase(m_cmds.begin() + nRow);
    m_resps.erase(m_resps.begin() + nRow);
    FillList();
    Select(nRow < static_cast<int>(m_cmds.size()) ? nRow : static_cast<int>(m_cmds.size()) - 1);
}

void CR7RTUCustCmdDlg::Swap(int nRow, int nOther)
{
    std::swap(m_cmds[static_cast<size_t>(nRow)], m_cmds[static_cast<size_t>(nOther)]);
    std::swap(m_resps[static_cast<size_t>(nRow)], m_resps[static_cast<size_t>(nOther)]);
    FillList();
    Select(nOther);
}

void CR7RTUCustCmdDlg::OnUp()
{
    const int nRow = Selected();
    if (nRow < 0) {
        AfxMessageBox("Please select a cmd to move up.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (nRow == 0) {
        AfxMessageBox("Can't move first cmd up.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    Swap(nRow, nRow - 1);
}

void CR7RTUCustCmdDlg::OnDown()
{
    const int nRow = Selected();
    if (nRow < 0) {
        AfxMessageBox("Please select a cmd to move down.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (nRow == static_cast<int>(m_cmds.size()) - 1) {
        AfxMessageBox("Can't move last cmd down.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    Swap(nRow, nRow + 1);
}

void CR7RTUCustCmdDlg::OnOkButton()
{
    EndDialog(IDOK);
}

void CR7RTUCustCmdDlg::OnCancelButton()
{
    EndDialog(IDCANCEL);
}
