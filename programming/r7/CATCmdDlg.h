#pragma once
// "AT Cmd": one entry of a custom AT command list, the command and the
// text expected somewhere in the modem's answer (empty: nothing expected).

#include "platform/ui/CDialog.h"

class CATCmdDlg : public CDialog {
    DECLARE_DYNAMIC(CATCmdDlg)
public:
    static constexpr UINT IDD = 884;
    static constexpr int IDC_RESP = 1039;
    static constexpr int IDC_CMD = 1252;

    explicit CATCmdDlg(CWnd* pParent = nullptr);

    CString m_strCmd;
    CString m_strResp;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};
