#include "programming/adapter/CAx485SetupDlg.h"

#include "core/CDebugObj.h"
#include "platform/afx/CPtrArray.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "protocols/CCommModbus.h"
#include "protocols/CModbusObj.h"
#include "settings/ui/PortSettingsEditor.h"

#include <bit>
#include <climits>
#include <cstdint>
#include <cstdio>

namespace {

struct FlowModuleRegister {
    const char* text;
    WORD wAddress;
    WORD wAttributes;
};

// Attributes: the high byte nonzero when writable, the low byte the data
// type (0: one 16-bit register, 2: a float in two registers).
constexpr FlowModuleRegister kDlgFlowRegisters[] = {
    {"Reg 25 - Take reading flag", 24, 256}, {"Reg 26 - Update interval", 25, 256},
    {"Reg 40,41 - Level (m)", 39, 2},        {"Reg 55,56 - Velocity (m/s)", 54, 2},
    {"Reg 70,71 - Flow (m3/s)", 69, 2},      {"Reg 100,101 - Volume (m3)", 99, 2},
    {"Reg 130,131 - Voltage (V)", 129, 2},
};

constexpr int kDlgTypeWord = 0;
constexpr int kDlgTypeFloat = 2;
// Frame buffer positions: the count byte, then address, function, data.
constexpr int kDlgFrameFunction = 2;
constexpr int kDlgFrameCode = 3;
constexpr int kDlgFrameData = 4;
constexpr BYTE kDlgExceptionBit = 0x80;
// After the user has been to the port settings: a module on a direct line
// answers well within these.
constexpr int kDlgCharTimeoutMs = 200;
constexpr int kDlgWriteTimeoutMs = 500;

constexpr const char* kDlgRecvFailed = "Error receiving Modbus respond.";

void DiagAx485Dlg(LPCTSTR text)
{
    GetDebugObj().DiagLine(text);
}

// A line as the diagnostic output can show it: printable characters as
// they are, every other byte as "<%02X>".
CString PrintableAx485Line(const CString& text)
{
    CString shown;
    for (int i = 0; i < text.GetLength(); ++i) {
        const auto ch = static_cast<unsigned char>(text[i]);
        if (ch >= 0x20 && ch < 0x7F) {
            shown += static_cast<char>(ch);
        } else {
            CString hex;
            hex.Format("<%02X>", ch);
            shown += hex;
        }
    }
    return shown;
}

// Hexadecimal text, four digits a register.
void HexToAx485Words(const CString& hex, CWordArray& words)
{
    for (int i = 0; i + 4 <= hex.GetLength(); i += 4) {
        unsigned int value = 0;
        std::sscanf(hex.Mid(i, 4).GetString(), "%4x", &value);
        words.Add(static_cast<WORD>(value));
    }
}

} // namespace

IMPLEMENT_DYNAMIC(CAx485SetupDlg, CDialog)

BEGIN_MESSAGE_MAP(CAx485SetupDlg, CDialog)
    ON_BN_CLICKED(CAx485SetupDlg::IDC_READ, OnRead)
    ON_BN_CLICKED(CAx485SetupDlg::IDC_WRITE, OnWrite)
    ON_BN_CLICKED(CAx485SetupDlg::IDC_PORT_SETTING, OnPortSetting)
    ON_BN_CLICKED(CAx485SetupDlg::IDC_EXIT, OnExit)
END_MESSAGE_MAP()

CAx485SetupDlg::CAx485SetupDlg(CCommModbus* pLink, CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd), m_pModbus(std::make_unique<CModbusASCII>()), m_pLink(pLink)
{
}

CAx485SetupDlg::~CAx485SetupDlg() = default;

int CAx485SetupDlg::RegisterCount(int nType)
{
    if (nType == 0)
        return 1;
    return nType >= 1 && nType <= 4 ? 2 : 0;
}

void CAx485SetupDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_REGISTER, m_registers);
    DDX_Text(pDX, IDC_ADDRESS, m_nModbusAddr);
    DDX_Text(pDX, IDC_PORT, m_strPortDesc);
    DDX_Text(pDX, IDC_VALUE, m_strValue);
}

BOOL CAx485SetupDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_portInfo.SetDefaultsDiag(0);
    m_portInfo.SetBaudRate(BaudRate);
    if (m_pLink != nullptr)
        m_pLink->CopyPortInfo(m_portInfo);
    m_strPortDesc = m_portInfo.GetDescription();
    for (const FlowModuleRegister& reg : kDlgFlowRegisters) {
        const int nItem = m_registers.AddString(reg.text);
        m_registers.SetItemData(nItem, static_cast<DWORD_PTR>(reg.wAttributes) << 16 | reg.wAddress);
    }
    UpdateData(FALSE);
    return TRUE;
}

void CAx485SetupDlg::OnExit()
{
    CDialog::OnOK();
}

BOOL CAx485SetupDlg::OpenLink()
{
    if (m_pLink != nullptr && m_pLink->IsOpen())
        return TRUE;
    if (m_pLink != nullptr) {
        m_pLink->CopyPortInfo(m_portInfo);
        if (m_pLink->Open() > 0)
            return TRUE;
    }
    AfxMessageBox("Fail to open COM port.");
    return FALSE;
}

BOOL CAx485SetupDlg::SelectedEntry(DWORD& dwData, const char* noSelection)
{
    const int nSel = m_registers.GetCurSel();
    if (nSel < 0) {
        AfxMessageBox(noSelection);
        return FALSE;
    }
    const DWORD data = static_cast<DWORD>(m_registers.GetItemData(nSel));
    if (data == 0xFFFFFFFF) {
        AfxMessageBox("Error obtaining Modbus register attribute.");
        return FALSE;
    }
    dwData = data;
    return TRUE;
}

BOOL CAx485SetupDlg::ReceiveReply(CByteArray& frame)
{
    if (!m_pLink->RecvFrame(m_strReply)) {
        m_strStatus.Format("Error receiving Modbus respond.  Ecode=%d", m_pLink->GetLastResult());
        DiagAx485Dlg(m_strStatus);
        return FALSE;
    }
    if (!CModbusObj::ParseFrame(frame, m_strReply) || frame.GetSize() <= kDlgFrameFunction) {
        m_strStatus = kDlgRecvFailed;
        DiagAx485Dlg(kDlgRecvFailed);
        return FALSE;
    }
    return TRUE;
}

BOOL CAx485SetupDlg::IsException(const CByteArray& frame)
{
    if ((frame[kDlgFrameFunction] & kDlgExceptionBit) == 0)
        return FALSE;
    const int nCode = frame.GetSize() > kDlgFrameCode ? frame[kDlgFrameCode] : 0;
    m_strStatus.Format("Modbus exception %d in respond.", nCode);
    DiagAx485Dlg(m_strStatus);
    AfxMessageBox(m_strStatus, MB_OK | MB_ICONEXCLAMATION);
    return TRUE;
}

CAx485SetupDlg::Attempt CAx485SetupDlg::TryRead(int nType)
{
    if (!m_pLink->SendFrame(m_strRequest)) {
        m_strStatus.Format("Error receiving Modbus respond.  Ecode=%d", m_pLink->GetLastResult());
        DiagAx485Dlg(m_strStatus);
        return Attempt::Failed;
    }
    CByteArray frame;
    if (!ReceiveReply(frame))
        return Attempt::Failed;
    if (IsException(frame))
        return Attempt::Refused;
    // The byte count must match the registers asked for, and the data must
    // all be there.
    const int nBytes = frame.GetSize() > kDlgFrameCode ? frame[kDlgFrameCode] : -1;
    if (frame[kDlgFrameFunction] != CModbusObj::FUNC_READ_REGS || nBytes != 2 * m_nReadCount ||
        frame.GetSize() < kDlgFrameData + nBytes) {
        DiagAx485Dlg("Bad number of byte in Modbus respond.");
        return Attempt::Failed;
    }
    auto word = [&frame](int nAt) {
        return static_cast<std::uint32_t>(frame[kDlgFrameData + nAt] << 8 | frame[kDlgFrameData + nAt + 1]);
    };
    if (nType == kDlgTypeWord) {
        m_strValue.Format("%d", static_cast<int>(word(0)));
    } else if (nType == kDlgTypeFloat) {
        const float fValue = std::bit_cast<float>(word(0) << 16 | word(2));
        m_strValue.Format("%1.4f", static_cast<double>(fValue));
    } else {
        DiagAx485Dlg("Unsupported data type.");
        return Attempt::Failed;
    }
    AfxMessageBox("Done!", MB_OK | MB_ICONINFORMATION);
    m_strStatus = "OK";
    return Attempt::Done;
}

void CAx485SetupDlg::Finish(Attempt result)
{
    if (result == Attempt::Failed)
        AfxMessageBox("Fail!");
}

void CAx485SetupDlg::DiagExchange()
{
    DiagAx485Dlg(PrintableAx485Line(m_strRequest));
    DiagAx485Dlg(PrintableAx485Line(m_strReply));
}

void CAx485SetupDlg::OnRead()
{
    if (!OpenLink() || !UpdateData(TRUE))
        return;
    DWORD dwData = 0;
    if (!SelectedEntry(dwData, "Please select a Modbus register to read."))
        return;
    const int nType = static_cast<int>(dwData >> 16 & 0xFF);
    const int nCount = RegisterCount(nType);
    if (nCount == 0) {
        CString text;
        text.Format("Bad Modbus data type '0x%08X'", static_cast<unsigned>(dwData));
        AfxMessageBox(text);
        return;
    }
    m_wReadReg = static_cast<WORD>(dwData & 0xFFFF);
    m_nReadCount = nCount;
    m_pModbus->SetSlaveAddr(m_nModbusAddr);
    m_strRequest = m_pModbus->BuildReadRegs(m_wReadReg, nCount);
    m_strReply.Empty();
    DiagAx485Dlg(m_strRequest);
    EnableWindow(FALSE);
    Attempt result = Attempt::Failed;
    for (int nTry = 0; nTry < Attempts && result == Attempt::Failed; ++nTry)
        result = TryRead(nType);
    EnableWindow(TRUE);
    Finish(result);
    DiagExchange();
    UpdateData(FALSE);
}

CString CAx485SetupDlg::BuildWriteRequest()
{
    CString value = m_strValue;
    value.Trim();
    if (value.IsEmpty()) {
        AfxMessageBox("Please specify a value to write.");
        return CString();
    }
    long long nValue = 0;
    // Digits only: "12abc" and "1.5" are bad values, not 12 and 1.
    if (!AfxParseInteger(value, LLONG_MIN, LLONG_MAX, nValue)) {
        AfxMessageBox("Bad value.");
        return CString();
    }
    if (nValue < 0 || nValue > 0xFFFF) {
        AfxMessageBox("Value out of range.");
        return CString();
    }
    CString hex;
    hex.Format("%04X", static_cast<unsigned>(nValue));
    if (hex.GetLength() % 4 != 0) {
        AfxMessageBox("Value must be multiple of word size (4)");
        return CString();
    }
    CWordArray words;
    HexToAx485Words(hex, words);
    m_pModbus->SetSlaveAddr(m_nModbusAddr);
    if (words.GetSize() == 1)
        return m_pModbus->BuildWriteReg(m_wWriteReg, words.GetAt(0));
    return m_pModbus->BuildWriteRegs(m_wWriteReg, words);
}

CAx485SetupDlg::Attempt CAx485SetupDlg::TryWrite()
{
    if (!m_pLink->SendFrame(m_strRequest)) {
        m_strStatus.Format("Error receiving Modbus respond.  Ecode=%d", m_pLink->GetLastResult());
        DiagAx485Dlg(m_strStatus);
        return Attempt::Failed;
    }
    CByteArray frame;
    if (!ReceiveReply(frame))
        return Attempt::Failed;
    // The module refused the value: said once, not tried again.
    if (IsException(frame))
        return Attempt::Refused;
    AfxMessageBox("Done!", MB_OK | MB_ICONINFORMATION);
    m_strStatus = "OK";
    return Attempt::Done;
}

void CAx485SetupDlg::OnWrite()
{
    if (!OpenLink() || !UpdateData(TRUE))
        return;
    DWORD dwData = 0;
    if (!SelectedEntry(dwData, "Please select a Modbus register to write."))
        return;
    if ((dwData >> 24) == 0) {
        AfxMessageBox("Register is read only.");
        return;
    }
    const int nCount = RegisterCount(static_cast<int>(dwData >> 16 & 0xFF));
    if (nCount != 1) {
        CString text;
        text.Format("Bad number of register '0x%08X'.", static_cast<unsigned>(dwData));
        AfxMessageBox(text);
        return;
    }
    m_wWriteReg = static_cast<WORD>(dwData & 0xFFFF);
    m_nWriteCount = nCount;
    m_strRequest = BuildWriteRequest();
    if (m_strRequest.IsEmpty())
        return;
    m_strReply.Empty();
    DiagAx485Dlg(m_strRequest);
    EnableWindow(FALSE);
    Attempt result = Attempt::Failed;
    for (int nTry = 0; nTry < Attempts && result == Attempt::Failed; ++nTry)
        result = TryWrite();
    Finish(result);
    EnableWindow(TRUE);
    DiagExchange();
    UpdateData(FALSE);
}

void CAx485SetupDlg::OnPortSetting()
{
    if (!UpdateData(TRUE))
        return;
    CCommPortInfo edited;
    edited.Copy(m_portInfo);
    if (EditPortSettingsCopy(edited, this) && m_pLink != nullptr) {
        m_pLink->Close();
        m_portInfo.Copy(edited);
        m_pLink->CopyPortInfo(m_portInfo);
        m_strPortDesc = m_portInfo.GetDescription();
        m_pLink->Open();
    }
    if (m_pLink != nullptr) {
        m_pLink->SetCharTimeout(kDlgCharTimeoutMs);
        m_pLink->SetRespTimeout(kDlgWriteTimeoutMs);
    }
    UpdateData(FALSE);
}
