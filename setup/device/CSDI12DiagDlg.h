#pragma once
// A terminal for raw SDI-12 commands sent through a Pelk logger on a COM
// port: the logger passes each command to the sensors on its SDI-12 bus and
// returns their answer, which the dialog shows with carriage returns and
// line feeds written as "<CR>" and "<LF>". Enter and Escape do nothing;
// "E&xit" closes the port and ends the dialog.

#include "comm/CCommOrra.h"
#include "comm/CCommPortInfo.h"
#include "platform/ui/CDialog.h"

class CPelkPacket;

class CSDI12DiagDlg : public CDialog {
    DECLARE_DYNAMIC(CSDI12DiagDlg)
public:
    enum { IDD = 23130 };
    enum {
        IDC_PORT = 1017,
        IDC_PORT_SETUP = 1019,
        IDC_OPEN = 2175,
        IDC_SEND = 978,
        IDC_EXIT = 977,
        IDC_COMMAND = 2212,
        IDC_ADDRESS = 2179,
        IDC_DEVICE_ID = 2180,
        IDC_FIRMWARE = 2181,
        IDC_HARDWARE = 2182,
        IDC_REQUEST = 2184,
        IDC_REQUEST_LABEL = 2183,
        IDC_RESPONSE = 2185,
        IDC_RESULT = 2178,
    };
    static constexpr BYTE kSDI12Command = 240;
    static constexpr int kReplyTimeoutMs = 2750;
    static constexpr const char* kBadCommand = "Bad SDI-12 command format.";
    static constexpr const char* kPortNotOpen = "COM port not opened.";
    static constexpr const char* kOpenFailed = "Fail opening COM port.";
    static constexpr const char* kIdFailed = "Fail reading device ID.";

    explicit CSDI12DiagDlg(CWnd* pParent = nullptr);
    ~CSDI12DiagDlg() override;

    // The command trimmed of blanks when it is one the logger can pass on
    // (two characters or more, ending in "!"); FALSE otherwise.
    static BOOL NormalizeCommand(CString& command);
    // The result text of an answered exchange: "ACK:\r\n" or "???:\r\n",
    // then the reply's arguments with CR and LF written out.
    static CString FormatReply(const CPelkPacket& packet);
    // The result text of an exchange without a reply.
    static CString FormatError(int nLastError);
    // "%02x " per byte.
    static CString HexBytes(const BYTE* pBytes, int nCount);

    CString m_strPort;
    CString m_strCommand;
    int m_nAddress = 1;
    CString m_strDeviceID;
    CString m_strFirmware;
    CString m_strHardware;
    CString m_strRequest;
    CString m_strResponse;
    CString m_strResult;
    CCommPortInfo m_PortInfo;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnPortSetup();
    afx_msg void OnOpenClose();
    afx_msg void OnSend();
    afx_msg void OnExit();
    DECLARE_MESSAGE_MAP()

private:
    void ClosePort();
    void OpenPort();

    CCommOrra m_Comm;
};
