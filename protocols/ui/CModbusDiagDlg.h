#pragma once
// What the two Modbus register test dialogs share: the fields of a read and
// a write, the request and reply boxes, the port box, the register object
// the dialog owns, the link the caller owns, and the "&Port Setting..."
// command.
//
// On opening the dialog takes the diagnostic port defaults (the first
// port, 9600 baud, 8N1, no handshake), copies them into the link and shows
// their description.

#include "comm/CCommPortInfo.h"
#include "platform/ui/CDialog.h"

#include <memory>

class CCommModbus;
class CModbus6500Map;
class CWordArray;

class CModbusDiagDlg : public CDialog {
    DECLARE_DYNAMIC(CModbusDiagDlg)
public:
    ~CModbusDiagDlg() override;

    // The fields, as the controls show them.
    BYTE m_nAddress = 1;
    UINT m_nReadFirstReg = 0;
    BYTE m_nReadNumReg = 1;
    UINT m_nWriteFirstReg = 0;
    // Shown and kept; a write takes its register count from the values.
    BYTE m_nWriteNumReg = 1;
    CString m_strValues;
    CString m_strReadCmd;
    CString m_strReadReply;
    CString m_strWriteCmd;
    CString m_strWriteReply;
    CString m_strResult;
    CString m_strPort;

    CCommPortInfo m_PortInfo;

    // Hexadecimal digits of one register in a values text.
    static constexpr int kDigitsPerRegister = 4;

    // Cuts an (upper-cased) values text into groups of four hexadecimal
    // digits from the left, one register per group, most significant digit
    // first; a shorter rest is ignored.
    static void ParseValueGroups(const CString& values, CWordArray& regs);
    // The text with every byte outside printable ASCII written as "<%02X>".
    static CString ShowUnprintable(const CString& text);
    // "Error receiving Modbus respond.  Ecode=%d".
    static CString RecvErrorText(int nCode);

protected:
    CModbusDiagDlg(UINT nIDTemplate, CCommModbus* pLink, std::unique_ptr<CModbus6500Map> pModbus,
                   CWnd* pParentWnd);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnPortSetting();

    // After the port settings dialog closed, whatever its result.
    virtual void AfterPortSetting() {}

    // Sends the request and receives the reply: TRUE when a whole reply
    // line arrived; otherwise the link's last result tells why.
    BOOL Exchange(const CString& request, CString& reply);

    CCommModbus* m_pLink;
    std::unique_ptr<CModbus6500Map> m_pModbus;

    DECLARE_MESSAGE_MAP()
};
