#pragma once
// The project's clock auto-sync schedule: when the loggers' clocks are set
// to the computer's. The caller fills the public working copy before
// DoModal and takes it back only after IDOK (the boxes and radios write into
// it as they are clicked, so after Cancel it may hold part of the edits).
// Enter and Escape do nothing; "&OK" and "&Cancel" end the dialog.

#include "setup/device/CDailySchEditor.h"

#include "datasrc/CInterrogateSch.h"
#include "platform/ui/CDialog.h"

class CAutoSyncPelkRTCDlg : public CDialog {
    DECLARE_DYNAMIC(CAutoSyncPelkRTCDlg)
public:
    enum { IDD = 23177 };
    enum { IDC_OK = 977, IDC_CANCEL = 1000 };

    explicit CAutoSyncPelkRTCDlg(CWnd* pParent);

    CInterrogateSch m_Sch;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnOKButton();
    afx_msg void OnCancelButton();
    afx_msg void OnModeClicked();
    afx_msg void OnEnableSchedule();
    DECLARE_MESSAGE_MAP()

private:
    CDailySchEditor m_Editor{m_Sch};
};
