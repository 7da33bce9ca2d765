#pragma once
// Asks for a date-and-time range and, when "Send to file" is ticked, an
// output file (the SQL file of a database repost). The caller sets the
// fields before DoModal and reads them after IDOK. OK refuses a range that
// ends before it starts; equal times pass. Only the dialog's own Cancel
// button closes it without OK: Enter presses OK, Escape and the close box
// do nothing.

#include "platform/afx/CTime.h"
#include "platform/ui/CCommonCtrls.h"
#include "platform/ui/CDialog.h"

class CPromptFromToTimeDlg : public CDialog {
    DECLARE_DYNAMIC(CPromptFromToTimeDlg)
public:
    enum { IDD = 23145 };
    enum {
        IDC_FROM_TIME = 1212,
        IDC_TO_TIME = 1213,
        IDC_BROWSE = 1210,
        IDC_FILE_NAME = 2630,
        IDC_SEND_TO_FILE = 2702,
        IDC_OK = 977,
        IDC_CANCEL = 1000,
    };
    static constexpr UINT IDS_INVALID_TIME = 62592;
    static constexpr const char* kPickerFormat = "MM/dd/yyyy h:mm tt";

    explicit CPromptFromToTimeDlg(CWnd* pParent = nullptr);

    int m_bSendToFile = 0;
    CString m_strFileName;
    CDateTimeCtrl m_FromPicker;
    CDateTimeCtrl m_ToPicker;
    CTime m_tFrom;
    CTime m_tTo;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnSendToFile();
    afx_msg void OnBrowse();
    afx_msg void OnOkButton();
    afx_msg void OnCancelButton();

    DECLARE_MESSAGE_MAP()

private:
    // The file name edit and its browse button follow "Send to file".
    void EnableFileControls();
};
