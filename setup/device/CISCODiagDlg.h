#pragma once
// "ISCO Diagnostic": connects to an ISCO 67xx-protocol sampler or flow
// logger on a COM port (wake-up and conversation handshake) and sends it
// one status request as a test. Enter and Escape do nothing; "&Close"
// disconnects first.

#include "comm/CCommPortInfo.h"
#include "platform/ui/CDialog.h"
#include "protocols/CCommISCO6700.h"

class CISCODiagDlg : public CDialog {
    DECLARE_DYNAMIC(CISCODiagDlg)
public:
    enum { IDD = 23080 };
    enum {
        IDC_PORT = 1017,
        IDC_COMMAND = 1252,
        IDC_RESPONSE = 1039,
        IDC_CONNECT = 1372,
        IDC_SETTING = 1019,
        IDC_EXECUTE = 1025,
        IDC_CLOSE = 1259,
    };
    static constexpr int kBaudRate = 9600;
    // The test command: the status request.
    static constexpr WORD kTestOpcode = 0x0101;
    static constexpr const char* kConnected = "Connection established!";
    static constexpr const char* kConnectFailed = "Fail established connection";

    explicit CISCODiagDlg(CWnd* pParentWnd = nullptr);
    ~CISCODiagDlg() override;

    CString m_strPort;
    CString m_strCommand;
    CString m_strResponse;
    int m_bConnected = 0;
    CCommPortInfo m_PortInfo;

    CCommISCO6700& GetComm() { return m_Comm; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnConnect();
    afx_msg void OnSetting();
    afx_msg void OnExecute();
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    void Disconnect();
    void Connect();
    void EnableItem(int nID, BOOL bEnable);

    CCommISCO6700 m_Comm;
};
