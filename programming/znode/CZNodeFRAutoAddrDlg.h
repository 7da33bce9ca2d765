#pragma once
// "KS330/Z-Node FR Auto Address": gives the nodes of a freshly assembled
// Z-Node FR string consecutive Modbus addresses over a direct serial link.
// A broadcast with the nodes' command word makes every unaddressed node wait
// for an address; the first of them in the string answers slave 248, takes
// the address written there and steps aside for the next.

#include "comm/CCommOption.h"
#include "comm/CCommOrra.h"
#include "comm/CCommPortInfo.h"
#include "platform/ui/CDialog.h"

class CZNodeFRAutoAddrDlg : public CDialog {
    DECLARE_DYNAMIC(CZNodeFRAutoAddrDlg)
public:
    static constexpr UINT IDD = 23283;
    static constexpr int IDC_STATUS = 937;
    static constexpr int IDC_RUN = 1372;
    static constexpr int IDC_EXIT = 1856;
    static constexpr int IDC_NODE_COUNT = 2906;
    static constexpr int IDC_FIRST_ADDR = 2907;
    static constexpr int UnaddressedSlave = 248;
    static constexpr WORD REG_AUTO_ADDR_CMD = 0x5000;

    explicit CZNodeFRAutoAddrDlg(CWnd* pParent = nullptr);
    ~CZNodeFRAutoAddrDlg() override;

    // The 13-byte broadcast that arms the nodes for addressing.
    static void BuildAutoAddrFrame(DWORD cmdWord, BYTE (&frame)[13]);
    // The command word of the settings: FALSE when it is unset or not a
    // 32-bit number.
    static BOOL GetCmdWord(DWORD& cmdWord);

    CString m_strPortDesc;
    BYTE m_nNodes = 1;
    BYTE m_nFirstAddr = 1;
    CString m_strStatus;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Enter and Esc do not close the dialog; only Exit (or the close box,
    // which presses it) does.
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnPortSettings();
    afx_msg void OnPortChange();
    afx_msg void OnRun();
    afx_msg void OnExit();

    DECLARE_MESSAGE_MAP()

private:
    // The port part: one direct hop at 19200 baud on the remembered port.
    void InitPort();
    void AutoAddress(DWORD cmdWord);
    // One node's address, tried the link's retry count of times (at least
    // twice); TRUE when the node took it.
    BOOL SetNodeAddress(class CAx485Modbus& reg, int nNode, BYTE newAddr);
    void ShowStatus(LPCTSTR text);
    void EnableRunControls(BOOL bEnable);

    CCommPortInfo m_portInfo;
    CCommOption m_commOption;
    CCommOrra m_comm;
};
