#pragma once
// "Import Format": the date, time and hour layout of an imported file's
// date and time columns, and whether date and time are separate columns.
// Each group's first button is "Unknown"; the indexes are those of the CSV
// import reader's layout. Guarded: only "&OK" (977) and "&Cancel" (1000)
// close it.

#include "core/CCSVFile.h"
#include "platform/ui/CDialog.h"

class CTimeDateFormatDlg : public CDialog {
public:
    enum { IDD = 749 };
    explicit CTimeDateFormatDlg(CWnd* pParentWnd = nullptr);

    int m_nDateFormat = -1; // 0 unknown, 1 m/d/y, 2 d/m/y, 3 y/m/d
    int m_nTimeFormat = -1; // 0 unknown, 1 none, 2 h:m:s, 3 h:m, 4 h
    int m_nHourFormat = -1; // 0 unknown, 1 AM/PM, 2 24 hour
    int m_bSeparateTimeDate = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnGuardedOK();
    afx_msg void OnGuardedCancel();
    DECLARE_MESSAGE_MAP()
};

// Asks the CSV import reader's layout question with the dialog. The shell
// registers one with SetCSVLayoutPrompt at start-up.
class CTimeDateFormatPrompt : public CCSVLayoutPrompt {
public:
    explicit CTimeDateFormatPrompt(CWnd* pParentWnd = nullptr) : m_pParentWnd(pParentWnd) {}
    BOOL AskLayout(CCSVDateTimeLayout& layout) override;

private:
    CWnd* m_pParentWnd;
};
