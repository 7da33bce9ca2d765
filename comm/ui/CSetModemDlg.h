#pragma once
// "Modem Property": the modem type of a link with its five modem strings,
// the phone number, the dial time-out and the dial type. "None" and the
// built-in or database modems show their strings read-only; "Custom" shows
// the stored custom row ("CustomModemString") for editing, and OK stores
// the row typed. The caller fills the four values before the run and reads
// them back after IDOK.

#include "platform/afx/CString.h"
#include "platform/ui/CDialog.h"

class CSetModemDlg : public CDialog {
public:
    static constexpr UINT IDD = 183;
    static constexpr int IDC_MODEM = 1036;
    static constexpr int IDC_PHONE = 1247;
    static constexpr int IDC_INIT = 1249;
    static constexpr int IDC_DIAL_TONE = 1251;
    static constexpr int IDC_DIAL_PULSE = 1253;
    static constexpr int IDC_HANG_UP = 1255;
    static constexpr int IDC_AUTO_ANSWER = 1257;
    static constexpr int IDC_TIMEOUT = 1260;
    static constexpr int IDC_TONE = 1314;
    static constexpr int IDC_PULSE = 1300;
    static constexpr int MaxStringChars = 128;
    static constexpr int MaxPrefixChars = 32;
    static constexpr int MaxTimeoutSec = 32000;

    explicit CSetModemDlg(CWnd* pParentWnd = nullptr);

    CString m_strModemType;
    CString m_strPhoneNo;
    int m_nTimeoutSec = 60;
    // 0 tone, 1 pulse, -1 neither chosen.
    int m_nDialMode = -1;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    afx_msg void OnModemChange();
    afx_msg void OnStringChange();

    DECLARE_MESSAGE_MAP()

private:
    CString SelectedModem() const;
    // Shows the five fields of a TAB-separated row, read-only or editable.
    void ShowRow(const CString& row, BOOL bEditable);
    // "Custom" and the five fields, each after a backslash-t.
    CString BuildCustomRow() const;

    CString m_strCustomRow;
    bool m_bShowing = false;
};
