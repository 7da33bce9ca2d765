#pragma once
// "  Modbus Command   ": single register commands to a Z-Node FR node or an
// Ax-RS485 adapter through the logger protocol, with the request and reply
// bytes shown. The R7 sheet builds this page but does not add it; the list
// of commands follows the device id the configuration page read.

#include "programming/logger/CPelkBasePg.h"

#include <vector>

class CR7RTUCmdPg : public CPelkBasePg {
    DECLARE_DYNAMIC(CR7RTUCmdPg)
public:
    static constexpr UINT IDD = 23292;
    static constexpr int IDC_SEND = 978;
    static constexpr int IDC_CMD = 2176;
    static constexpr int IDC_ARGS = 2177;
    static constexpr int IDC_RESULT = 2178;
    static constexpr int IDC_HINT = 2183;
    static constexpr int IDC_SEND_BYTES = 2184;
    static constexpr int IDC_RECV_BYTES = 2185;

    CR7RTUCmdPg();

    BOOL IsConnected() override;
    CPelkParmSrc* GetParmSrc() override;
    int GetLoggerAddr() override;

    // The argument text as bytes (see R7CmdArgs.h); FALSE for a bad token.
    static BOOL ParseArgs(const CString& text, std::vector<BYTE>& bytes);
    // The commands offered for a device id, in order.
    static void CommandsFor(DWORD devId, const int*& pCodes, int& nCount);

    CString m_strArgs;
    CString m_strResult;
    CString m_strSend;
    CString m_strRecv;

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Enter sends.
    void OnOK() override;

    afx_msg void OnCmdChange();
    afx_msg void OnSend();

    DECLARE_MESSAGE_MAP()

private:
    void FillCombo();
    void RunCmd(int nCode);

    int m_nModbusAddr = -1;
    int m_nLoggerAddr = 0;
};
