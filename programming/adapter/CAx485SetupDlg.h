#pragma once
// "Korvane Ax-485 Setup": reads and writes single Modbus registers of an
// area-velocity flow module (ISCO 2150) over Modbus ASCII on a link the
// caller owns, from a fixed list of seven registers. A read or a write is
// tried up to ten times with the dialog disabled; an exception reply ends
// the attempts and is shown. Requests and replies go to the diagnostic
// output. Enter and Escape do nothing; "Exit" ends the dialog.

#include "comm/CCommPortInfo.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"

#include <memory>

class CByteArray;
class CCommModbus;
class CModbusASCII;

class CAx485SetupDlg : public CDialog {
    DECLARE_DYNAMIC(CAx485SetupDlg)
public:
    static constexpr UINT IDD = 23263;
    static constexpr int IDC_READ = 920;
    static constexpr int IDC_WRITE = 928;
    static constexpr int IDC_EXIT = 977;
    static constexpr int IDC_PORT_SETTING = 1019;
    static constexpr int IDC_PORT = 1035;
    static constexpr int IDC_ADDRESS = 2380;
    static constexpr int IDC_REGISTER = 2739;
    static constexpr int IDC_VALUE = 2740;
    static constexpr int BaudRate = 38400;
    static constexpr int Attempts = 10;

    CAx485SetupDlg(CCommModbus* pLink, CWnd* pParentWnd = nullptr);
    ~CAx485SetupDlg() override;

    // Registers of a data type (bits 16 to 23 of an entry): 0 gives 1, 1 to
    // 4 give 2, any other type 0.
    static int RegisterCount(int nType);

    BYTE m_nModbusAddr = 2;
    CString m_strPortDesc;
    CString m_strValue;
    WORD m_wReadReg = 0;
    int m_nReadCount = 0;
    WORD m_wWriteReg = 0;
    int m_nWriteCount = 0;
    CString m_strRequest;
    CString m_strReply;
    CString m_strStatus;
    // The link's settings: the diagnostic defaults of the first port at
    // 38400 baud until the user changes them.
    CCommPortInfo m_portInfo;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnRead();
    afx_msg void OnWrite();
    afx_msg void OnPortSetting();
    afx_msg void OnExit();
    DECLARE_MESSAGE_MAP()

private:
    enum class Attempt { Failed, Done, Refused };

    BOOL OpenLink();
    BOOL SelectedEntry(DWORD& dwData, const char* noSelection);
    Attempt TryRead(int nType);
    Attempt TryWrite();
    BOOL ReceiveReply(CByteArray& frame);
    // A reply with the exception bit: the code is shown, FALSE.
    BOOL IsException(const CByteArray& frame);
    CString BuildWriteRequest();
    void Finish(Attempt result);
    void DiagExchange();

    CComboBox m_registers;
    std::unique_ptr<CModbusASCII> m_pModbus;
    CCommModbus* m_pLink;
};
