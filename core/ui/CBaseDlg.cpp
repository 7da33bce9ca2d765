#include "core/ui/CBaseDlg.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CStdCtrls.h"
#include "platform/ui/CTreeCtrl.h"

#include <climits>
#include <cstdio>

IMPLEMENT_DYNAMIC(CBaseDlg, CDialog)

namespace {

// GetEditDouble reads at most this much of the first line.
constexpr int kEditNumberChars = 32;
constexpr DWORD_PTR kNoItemData = static_cast<DWORD_PTR>(-1);

void GiveFocusBack(CWnd& control)
{
    if (auto* edit = dynamic_cast<CEdit*>(&control))
        SelectEditText(*edit, 0, -1);
    control.SetFocus();
}

} // namespace

CBaseDlg::CBaseDlg(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd) {}

void CBaseDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
}

void CBaseDlg::OnOK() {}

void CBaseDlg::OnCancel() {}

void CBaseDlg::RefuseField(UINT nIDPrompt, CWnd& control)
{
    AfxMessageBox(nIDPrompt, MB_OK);
    GiveFocusBack(control);
    UpdateData(FALSE);
}

BOOL CBaseDlg::GetEditDouble(double& dValue, CEdit& edit)
{
    char text[kEditNumberChars + 1] = {};
    const int nLength = edit.GetLine(0, text, kEditNumberChars);
    text[nLength >= 0 && nLength <= kEditNumberChars ? nLength : 0] = '\0';
    double value = 0.0;
    if (std::sscanf(text, "%lf", &value) != 1) {
        RefuseField(IDS_INVALID_REAL_INPUT, edit);
        return FALSE;
    }
    dValue = value;
    return TRUE;
}

BOOL CBaseDlg::GetComboSelData(int& nValue, CComboBox& combo, BOOL bShowMsg)
{
    const int nSel = combo.GetCurSel();
    if (nSel != CB_ERR) {
        const DWORD_PTR data = combo.GetItemData(nSel);
        nValue = static_cast<int>(data);
        if (data != kNoItemData && static_cast<int>(data) != -1)
            return TRUE;
    }
    if (bShowMsg)
        RefuseField(IDS_INVALID_LIST_SELECTION, combo);
    return FALSE;
}

BOOL CBaseDlg::GetListBoxSelData(DWORD_PTR& dwValue, CListBox& list, BOOL bShowMsg)
{
    const int nSel = list.GetCurSel();
    if (nSel != LB_ERR) {
        dwValue = GetLBItemData(list, nSel);
        if (dwValue != kNoItemData && static_cast<int>(dwValue) != -1)
            return TRUE;
    }
    if (bShowMsg)
        RefuseField(IDS_INVALID_LIST_SELECTION, list);
    return FALSE;
}

BOOL CBaseDlg::GetTreeSelData(int& nValue, CTreeCtrl& tree, BOOL bShowMsg)
{
    HTREEITEM hItem = tree.GetSelectedItem();
    if (hItem != nullptr) {
        nValue = static_cast<int>(tree.GetItemData(hItem));
        return TRUE;
    }
    if (bShowMsg)
        RefuseField(IDS_INVALID_LIST_SELECTION, tree);
    return FALSE;
}

BOOL CBaseDlg::CheckPhoneNumber(CString& strNumber, BOOL bShowMsg)
{
    strNumber.Trim();
    bool ok = !strNumber.IsEmpty();
    bool opened = false;
    for (int i = 0; ok && i < strNumber.GetLength(); ++i) {
        const char ch = strNumber[i];
        if (ch == '(')
            opened = true;
        else if (ch == ')')
            ok = opened;
        else
            ok = (ch >= '0' && ch <= '9') || ch == '-' || ch == ',';
    }
    if (!ok && bShowMsg)
        AfxMessageBox(IDS_INVALID_PHONE_NUMBER, MB_OK);
    return ok ? TRUE : FALSE;
}

int CBaseDlg::InsertParmRow(CListCtrl& list, int nRow, LPCTSTR lpszNameUnit, LPCTSTR lpszSourceNameWithID)
{
    const int nItem = list.InsertItem(nRow, lpszNameUnit);
    if (nItem < 0)
        return nItem;
    list.SetItemText(nItem, 1, lpszSourceNameWithID);
    list.SetItemData(nItem, static_cast<DWORD_PTR>(nRow));
    return nItem;
}

// ---------------------------------------------------------------------------
// Intervals

namespace {

void RefuseInterval(UINT nIDPrompt, CEdit* pEdit, BOOL bShowMsg)
{
    if (bShowMsg)
        AfxMessageBox(nIDPrompt, MB_OK);
    if (pEdit != nullptr)
        pEdit->SetFocus();
}

} // namespace

BOOL ParseIntervalText(LONG& lSeconds, const CString& strText, CEdit* pEdit, int nUnit, BOOL bShowMsg,
                       BOOL bRejectNegative, BOOL bRejectZero)
{
    CString text = strText;
    text.Trim();
    int nColons = 0;
    bool ok = !text.IsEmpty();
    for (int i = 0; ok && i < text.GetLength(); ++i) {
        const char ch = text[i];
        if (ch == ':')
            ++nColons;
        else
            ok = ch >= '0' && ch <= '9';
    }
    long long hours = 0;
    long long minutes = 0;
    long long seconds = 0;
    if (ok) {
        // A colon with nothing before or after it reads fewer numbers than
        // the form needs.
        switch (nColons) {
        case 0:
            ok = std::sscanf(text, "%lld", &seconds) == 1;
            if (nUnit == IntervalMinutes)
                minutes = seconds, seconds = 0;
            else if (nUnit != IntervalSeconds)
                hours = seconds, seconds = 0;
            break;
        case 1:
            ok = std::sscanf(text, "%lld:%lld", &minutes, &seconds) == 2;
            break;
        case 2:
            ok = std::sscanf(text, "%lld:%lld:%lld", &hours, &minutes, &seconds) == 3;
            break;
        default:
            ok = false;
            break;
        }
    }
    // Digits alone cannot make a negative interval; one too large for the
    // 32-bit seconds is as unusable as a typing error.
    if (ok && (hours > INT_MAX || minutes > INT_MAX || seconds > INT_MAX))
        ok = false;
    const long long total = ok ? hours * 3600 + minutes * 60 + seconds : 0;
    if (ok && total > INT_MAX)
        ok = false;
    if (!ok) {
        RefuseInterval(IDS_INVALID_TIME_INPUT, pEdit, bShowMsg);
        return FALSE;
    }
    lSeconds = static_cast<LONG>(total);
    if (bRejectNegative && lSeconds < 0) {
        RefuseInterval(IDS_NEGATIVE_TIME_INPUT, pEdit, bShowMsg);
        return FALSE;
    }
    if (bRejectZero && lSeconds == 0) {
        RefuseInterval(IDS_ZERO_TIME_INPUT, pEdit, bShowMsg);
        return FALSE;
    }
    return TRUE;
}

CString FormatIntervalText(LONG lSeconds, int nUnit)
{
    const long total = lSeconds;
    const long hours = total / 3600;
    const long minutes = (total / 60) % 60;
    const long seconds = total % 60;
    CString text;
    if (nUnit == IntervalSeconds || total == 0)
        text.Format("%ld", total);
    else if (nUnit == IntervalMinutes && hours == 0 && seconds == 0)
        text.Format("%ld", total / 60);
    else if (nUnit != IntervalMinutes && minutes == 0 && seconds == 0)
        text.Format("%ld", hours);
    else if (hours != 0)
        text.Format("%ld:%ld:%ld", hours, minutes, seconds);
    else
        text.Format("%ld:%ld", minutes, seconds);
    return text;
}

void SelectEditText(CEdit& edit, int nStart, int nEnd, BOOL bNoScroll)
{
    edit.SetSel(nStart, nEnd, bNoScroll);
}

DWORD_PTR GetLBItemData(CListBox& list, int nIndex)
{
    return list.GetItemData(nIndex);
}
