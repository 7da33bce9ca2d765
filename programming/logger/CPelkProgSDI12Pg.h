#pragma once
// The SDI-12 page: the user types one SDI-12 command; the logger sends it
// on its SDI-12 bus and the sensor's answer is shown, with hex dumps of the
// request and reply packets. Return in the page sends.

#include "programming/logger/CPelkBasePg.h"

class CPelkProgSDI12Pg : public CPelkBasePg {
    DECLARE_DYNAMIC(CPelkProgSDI12Pg)
public:
    static constexpr UINT IDD = 23153;
    static constexpr int IDC_SEND = 978;
    static constexpr int IDC_RESULT = 2178;
    static constexpr int IDC_SEND_HEX = 2184;
    static constexpr int IDC_RECV_HEX = 2185;
    static constexpr int IDC_COMMAND = 2212;
    static constexpr int ReplyTimeoutMs = 2750;

    CPelkProgSDI12Pg();

    BOOL OnSetActive() override;
    BOOL OnQtEvent(QEvent* event) override;

    CString m_strCommand;
    CString m_strSendHex;
    CString m_strRecvHex;
    CString m_strResult;

    afx_msg void OnSend();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()
};
