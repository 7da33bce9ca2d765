#pragma once
// The base of the program's modal dialogs that check their own fields
// before they close, and the shared checks of edit fields, list selections
// and time intervals, each with its fixed message.
//
// Enter, Esc and the close box leave a CBaseDlg open: its OnOK and OnCancel
// do nothing. A dialog built on it gives its own buttons the ids 977 ("&OK")
// and 1000 ("&Cancel"); the OK handler validates, stores its fields and
// calls EndOK, the Cancel handler calls EndCancel. A failed check shows its
// message and leaves the dialog open.

#include "core/ui/CoreUiStrings.h"
#include "platform/ui/CDialog.h"

class CComboBox;
class CEdit;
class CListBox;
class CListCtrl;
class CTreeCtrl;

class CBaseDlg : public CDialog {
    DECLARE_DYNAMIC(CBaseDlg)
public:
    explicit CBaseDlg(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    // The first line of the edit (at most 32 characters) read as a real.
    // Failure: message 62549, the edit gets the focus with its text
    // selected, the controls are reloaded from the members.
    BOOL GetEditDouble(double& dValue, CEdit& edit);
    // The item data of the selection; no selection or the data -1 fails.
    // The data is stored whenever there is a selection. With bShowMsg a
    // failure shows 62551 and recovers as above.
    BOOL GetComboSelData(int& nValue, CComboBox& combo, BOOL bShowMsg);
    BOOL GetListBoxSelData(DWORD_PTR& dwValue, CListBox& list, BOOL bShowMsg);
    // Only a missing selection fails here; callers test the data -1.
    BOOL GetTreeSelData(int& nValue, CTreeCtrl& tree, BOOL bShowMsg);

    // Digits, "-", ",", "(" and ")", a ")" only after a "("; the string is
    // trimmed in place. With bShowMsg a failure shows 62554.
    static BOOL CheckPhoneNumber(CString& strNumber, BOOL bShowMsg);

    // Inserts a parameter row of a report-view list: column 0 the
    // parameter's name with its unit (the parameter's GetNameUnit), column 1
    // its data source's name with the device id (GetNameWithID); the row's
    // item data is nRow, the caller's index into its parameter list.
    static int InsertParmRow(CListCtrl& list, int nRow, LPCTSTR lpszNameUnit, LPCTSTR lpszSourceNameWithID);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;

    // The plain dialog closings, for the handlers of buttons 977 and 1000.
    void EndOK() { CDialog::OnOK(); }
    void EndCancel() { CDialog::OnCancel(); }

private:
    // Shows the message of nIDPrompt, gives the control the focus back and
    // reloads the controls.
    void RefuseField(UINT nIDPrompt, CWnd& control);
};

// The units of a bare number in an interval field.
enum IntervalUnit : int { IntervalSeconds = 0, IntervalMinutes = 1, IntervalHours = 2 };

// Reads a time interval typed by the user: a bare number in nUnit, "m:s"
// or "h:m:s", parts not range-checked. On success stores the seconds and
// returns TRUE; a negative result (with bRejectNegative) or zero (with
// bRejectZero) is stored and refused. On failure the message that fits is
// shown when bShowMsg is set, and the edit (when given) always gets the
// focus back.
BOOL ParseIntervalText(LONG& lSeconds, const CString& strText, CEdit* pEdit, int nUnit, BOOL bShowMsg,
                       BOOL bRejectNegative, BOOL bRejectZero);
// The text ParseIntervalText reads back to the same seconds in the unit.
CString FormatIntervalText(LONG lSeconds, int nUnit);

// Selects characters nStart to nEnd of an edit (-1: the end) and, unless
// bNoScroll, scrolls the caret into view.
void SelectEditText(CEdit& edit, int nStart, int nEnd, BOOL bNoScroll = FALSE);
DWORD_PTR GetLBItemData(CListBox& list, int nIndex);
