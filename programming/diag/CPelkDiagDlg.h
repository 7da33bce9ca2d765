#pragma once
// "Pelk Diagnostic": one raw command of the logger protocol, with argument
// bytes typed by the user, sent to a Pelk logger on a PC serial port. The
// dialog shows the request and reply bytes and the decoded result. A
// service tool for people who know the command set: the port stays open
// between sends until Close or Exit.

#include "comm/CCommOption.h"
#include "comm/CCommOrra.h"
#include "comm/CCommPortInfo.h"
#include "platform/ui/CDialog.h"

#include <vector>

class CPelkDiagDlg : public CDialog {
    DECLARE_DYNAMIC(CPelkDiagDlg)
public:
    static constexpr UINT IDD = 571;
    static constexpr int IDC_EXIT = 977;
    static constexpr int IDC_SEND = 978;
    static constexpr int IDC_PORT_DESC = 1017;
    static constexpr int IDC_PORT_SETTINGS = 1019;
    static constexpr int IDC_OPEN_CLOSE = 2175;
    static constexpr int IDC_CMD = 2176;
    static constexpr int IDC_ARGS = 2177;
    static constexpr int IDC_RESULT = 2178;
    static constexpr int IDC_ADDRESS = 2179;
    static constexpr int IDC_ID = 2180;
    static constexpr int IDC_FIRMWARE = 2181;
    static constexpr int IDC_HARDWARE = 2182;
    static constexpr int IDC_CMD_INFO = 2183;
    static constexpr int IDC_SEND_BYTES = 2184;
    static constexpr int IDC_RECV_BYTES = 2185;
    // A request carries at most this many argument bytes; longer lists are
    // refused rather than cut.
    static constexpr int MaxArgBytes = 128;

    explicit CPelkDiagDlg(CWnd* pParent = nullptr);
    ~CPelkDiagDlg() override;

    // A command or argument value: "0x" and hexadecimal digits, or a
    // decimal number, the whole text. FALSE for anything else.
    static BOOL ParseNumber(long& value, const CString& text);

    CString m_strPortDesc;
    CString m_strCmd;
    CString m_strArgs;
    CString m_strResult;
    int m_nAddress = 1;
    CString m_strID;
    CString m_strFirmware;
    CString m_strHardware;
    CString m_strCmdInfo;
    CString m_strSend;
    CString m_strRecv;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Enter and Esc do not close the dialog; only Exit does.
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnPortSettings();
    afx_msg void OnOpenClose();
    afx_msg void OnCmdChange();
    afx_msg void OnSend();
    afx_msg void OnExit();

    DECLARE_MESSAGE_MAP()

private:
    void FillCmdCombo();
    BOOL GetCmdCode(BYTE& code);
    // The argument bytes; FALSE after telling the user what is wrong.
    BOOL ParseArgs(std::vector<BYTE>& bytes);
    void SendAndShow(BYTE code, const std::vector<BYTE>& args);
    void ClosePort();
    void OpenPort();

    CCommPortInfo m_portInfo;
    // A direct link: no modem or relay hop.
    CCommOption m_commOption;
    CCommOrra m_comm;
};
