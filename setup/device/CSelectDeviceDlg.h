#pragma once
// "Select Device": a choice of the 6500 Modbus, the YSI 6-series sonde or
// the Vaisala MAWS. Nothing in the program opens it. OK (977) takes the
// choice; Cancel (1000) closes; Enter and Escape do nothing.

#include "platform/ui/CDialog.h"

class CSelectDeviceDlg : public CDialog {
    DECLARE_DYNAMIC(CSelectDeviceDlg)
public:
    enum { IDD = 142 };
    enum { IDC_FIRST_DEVICE = 1057, IDC_OK = 977, IDC_CANCEL = 1000 };

    explicit CSelectDeviceDlg(CWnd* pParent = nullptr);

    // 0 the 6500 Modbus, 1 the sonde, 2 the MAWS; -1 none chosen.
    int m_nDevice = -1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnOKButton();
    afx_msg void OnCancelButton();
    DECLARE_MESSAGE_MAP()
};
