#pragma once
// "ISCO 2150 Modbus Setup": reads and writes single Modbus registers of an
// ISCO 2150 area-velocity module over Modbus ASCII, on a link the caller
// owns. The register list names the module's registers with their data
// type and whether they may be written. A read or a write is tried up to
// ten times; the dialog is disabled meanwhile. The raw requests and replies
// go to the diagnostic output. Enter and Escape do nothing; "Exit" ends it.

#include "comm/CCommPortInfo.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"

#include <memory>

class CByteArray;
class CCommModbus;
class CModbusASCII;

// One register of the module: what the list shows, its protocol address,
// and its attributes (high byte 1 when writable, low byte the data type).
struct CISCO2150Register {
    const char* text;
    WORD wAddress;
    WORD wAttributes;
};

class CISCO2150SetupDlg : public CDialog {
    DECLARE_DYNAMIC(CISCO2150SetupDlg)
public:
    enum { IDD = 23252 };
    enum {
        IDC_REGISTER = 2739,
        IDC_ADDRESS = 2380,
        IDC_PORT = 1035,
        IDC_VALUE = 2740,
        IDC_READ = 920,
        IDC_WRITE = 928,
        IDC_PORT_SETTING = 1019,
        IDC_EXIT = 977,
    };
    static constexpr int kBaudRate = 38400;
    static constexpr int kTries = 10;
    // The link's receive time-outs once the user has been to the port
    // settings: a module on a direct line answers well within them.
    static constexpr int kPortSettingCharTimeoutMs = 200;
    static constexpr int kPortSettingFrameTimeoutMs = 500;
    static constexpr WORD kWritable = 0x0100;
    static constexpr WORD kTypeUInt16 = 0;
    static constexpr WORD kTypeFloat = 2;
    static const CISCO2150Register kRegisters[7];

    static constexpr const char* kDone = "Done!";
    static constexpr const char* kFail = "Fail!";
    static constexpr const char* kOpenFailed = "Fail to open COM port.";
    static constexpr const char* kNoReadRegister = "Please select a Modbus register to read.";
    static constexpr const char* kNoWriteRegister = "Please select a Modbus register to write.";
    static constexpr const char* kNoAttribute = "Error obtaining Modbus register attribute.";
    static constexpr const char* kReadOnly = "Register is read only.";
    static constexpr const char* kNoValue = "Please specify a value to write.";
    static constexpr const char* kBadValue = "Bad value.";
    static constexpr const char* kOutOfRange = "Value out of range.";
    static constexpr const char* kNotWords = "Value must be multiple of word size (4)";
    static constexpr const char* kBadByteCount = "Bad number of byte in Modbus respond.";
    static constexpr const char* kUnsupportedType = "Unsupported data type.";
    static constexpr const char* kRecvFailed = "Error receiving Modbus respond.";
    static constexpr const char* kExceptionReply = "Modbus exception in respond.";

    CISCO2150SetupDlg(CCommModbus* pLink, CWnd* pParentWnd = nullptr);
    ~CISCO2150SetupDlg() override;

    // Registers of a data type: 0 when the type has none.
    static int RegisterCount(int nType);
    // The value text of a function 03 reply frame (count byte first) for
    // the data type and register count; FALSE with the diagnostic text in
    // `error` when the reply does not fit them.
    static BOOL InterpretReadReply(const CByteArray& frame, int nType, int nCount, CString& value,
                                   CString& error);
    // TRUE when a write reply frame echoes the request's function: an
    // exception reply (function with bit 7 set) or any other function fails.
    static BOOL IsWriteConfirmed(const CByteArray& frame, int nFunction);

    BYTE m_nAddress = 2;
    CString m_strPort;
    CString m_strValue;
    WORD m_wReadAddress = 0;
    BYTE m_nReadCount = 0;
    WORD m_wWriteAddress = 0;
    BYTE m_nWriteCount = 0;
    CString m_strWriteHex;
    CString m_strReadRequest;
    CString m_strReadReply;
    CString m_strWriteRequest;
    CString m_strWriteReply;
    CCommPortInfo m_PortInfo;
    CComboBox m_Registers;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnRead();
    afx_msg void OnWrite();
    afx_msg void OnPortSetting();
    afx_msg void OnExit();
    DECLARE_MESSAGE_MAP()

private:
    BOOL EnsureLinkOpen();
    // The selected entry's item data; FALSE after the message when none is
    // selected or it has none.
    BOOL SelectedRegister(DWORD& dwData, const char* noSelection);
    // One try of a read: TRUE when a reply came and fitted the register.
    BOOL TryRead(int nType, int nCount);
    BOOL TryWrite(int nFunction);
    // The request as the write sends it, or empty after the message.
    CString BuildWriteRequest(int& nFunction);
    void DiagExchange(const CString& request, const CString& reply);

    CCommModbus* m_pLink;
    std::unique_ptr<CModbusASCII> m_pModbus;
};
