#pragma once
// "Modbus Diagnostic" for any Modbus ASCII device: reads registers, writes
// one register (function 06) or several (function 16), and shows the
// request and reply lines with unprintable bytes as "<%02X>". It opens the
// link itself on the first request. Only "Exit" (977) closes it: Enter,
// Escape and the close box do nothing.

#include "protocols/ui/CModbusDiagDlg.h"

class CModbusTestDlg : public CModbusDiagDlg {
    DECLARE_DYNAMIC(CModbusTestDlg)
public:
    enum { IDD = 23249 };

    // The link's time-outs once the user has been to the port settings.
    static constexpr int PortSettingCharTimeoutMs = 200;
    static constexpr int PortSettingRespTimeoutMs = 500;

    CModbusTestDlg(CCommModbus* pLink, CWnd* pParentWnd = nullptr);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    void AfterPortSetting() override;
    afx_msg void OnRead();
    afx_msg void OnWrite();
    afx_msg void OnExit();

    DECLARE_MESSAGE_MAP()

private:
    // Opens the link with the dialog's port settings when it is not open;
    // FALSE after telling the user that it would not open.
    BOOL EnsureLinkOpen();
    // The write request for the (upper-cased) values text, or an empty line
    // after telling the user that the text is not whole registers.
    CString BuildWriteRequest();
};
