#pragma once
// The command page (with EnablePelkCmdTab): a service tool that sends any
// logger command, chosen by name from the command table or typed as a
// number, with arguments in a small token syntax, and shows the reply in
// hex with dumps of both packets. Return in the page sends.

#include "programming/logger/CPelkBasePg.h"

class CPelkProgCmdPg : public CPelkBasePg {
    DECLARE_DYNAMIC(CPelkProgCmdPg)
public:
    static constexpr UINT IDD = 23155;
    static constexpr int IDC_SEND = 978;
    static constexpr int IDC_COMMAND = 2176;
    static constexpr int IDC_ARGUMENT = 2177;
    static constexpr int IDC_RESULT = 2178;
    static constexpr int IDC_HELP = 2183;
    static constexpr int IDC_SEND_HEX = 2184;
    static constexpr int IDC_RECV_HEX = 2185;
    static constexpr int ReplyTimeoutMs = 8000;

    CPelkProgCmdPg();

    BOOL OnSetActive() override;
    BOOL OnQtEvent(QEvent* event) override;

    CString m_strCmd;
    CString m_strArg;
    CString m_strResult;
    CString m_strCmdHelp;
    CString m_strSendHex;
    CString m_strRecvHex;

    afx_msg void OnSend();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnCommandChange();
    DECLARE_MESSAGE_MAP()

private:
    BOOL CommandByte(BYTE& code);
};
