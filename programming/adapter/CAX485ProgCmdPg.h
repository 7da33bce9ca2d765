#pragma once
// Page 2 of the adapter programming sheet, "Modbus Command": a short list
// of single adapter commands chosen by the device id the configuration
// page read last, each run through the sheet's logger link, with its
// result and the raw request and reply bytes in hexadecimal. A service
// page: nothing it does changes the other pages.

#include "programming/logger/CPelkBasePg.h"

class QEvent;

class CAX485ProgCmdPg : public CPelkBasePg {
    DECLARE_DYNAMIC(CAX485ProgCmdPg)
public:
    static constexpr UINT IDD = 23258;
    static constexpr int IDC_SEND = 978;
    static constexpr int IDC_COMMAND = 2176;
    static constexpr int IDC_ARG = 2177;
    static constexpr int IDC_RESULT = 2178;
    static constexpr int IDC_SEND_BYTES = 2184;
    static constexpr int IDC_RECV_BYTES = 2185;

    CAX485ProgCmdPg();

    BOOL IsConnected() override;
    CPelkParmSrc* GetParmSrc() override;
    int GetLoggerAddr() override;

    BOOL OnSetActive() override;

    // "&Send" (or Enter): runs the chosen command with the typed argument.
    afx_msg void OnSend();

    CString m_strArg;
    CString m_strResult;
    CString m_strSend;
    CString m_strRecv;
    int m_nModbusAddr = -1;
    int m_nLoggerAddr = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnQtEvent(QEvent* event) override;

    afx_msg void OnCommandChange();
    DECLARE_MESSAGE_MAP()

private:
    void FillCommandCombo();
    void RunCommand(int nCode);
};
