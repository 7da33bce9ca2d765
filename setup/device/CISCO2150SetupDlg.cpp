#include "setup/device/CISCO2150SetupDlg.h"

#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "platform/afx/CPtrArray.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "protocols/CCommModbus.h"
#include "protocols/CModbusObj.h"
#include "protocols/ui/CCommSetupDlg.h"
#include "protocols/ui/CModbusDiagDlg.h"

#include <bit>
#include <cstdint>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CISCO2150SetupDlg, CDialog)

BEGIN_MESSAGE_MAP(CISCO2150SetupDlg, CDialog)
    ON_BN_CLICKED(CISCO2150SetupDlg::IDC_READ, OnRead)
    ON_BN_CLICKED(CISCO2150SetupDlg::IDC_WRITE, OnWrite)
    ON_BN_CLICKED(CISCO2150SetupDlg::IDC_PORT_SETTING, OnPortSetting)
    ON_BN_CLICKED(CISCO2150SetupDlg::IDC_EXIT, OnExit)
END_MESSAGE_MAP()

const CISCO2150Register CISCO2150SetupDlg::kRegisters[7] = {
    {"Reg 25 - Take reading flag", 24, 0x0100},
    {"Reg 26 - Update interval", 25, 0x0100},
    {"Reg 40,41 - Level (m)", 39, 0x0002},
    {"Reg 55,56 - Velocity (m/s)", 54, 0x0002},
    {"Reg 70,71 - Flow (m3/s)", 69, 0x0002},
    {"Reg 100,101 - Volume (m3)", 99, 0x0002},
    {"Reg 130,131 - Voltage (V)", 129, 0x0002},
};

namespace {

// Registers per data type, by type; types past the table have none.
constexpr int k2150RegistersPerType[] = {1, 2, 2, 2, 2, 0, 1, 2};

// Frame buffer positions: the count byte, then address, function, data.
constexpr int k2150FrameFunction = 2;
constexpr int k2150FrameByteCount = 3;
constexpr int k2150FrameData = 4;
constexpr BYTE k2150ExceptionBit = 0x80;

void Diag2150(LPCTSTR text)
{
    GetDebugObj().DiagLine(text);
}

} // namespace

CISCO2150SetupDlg::CISCO2150SetupDlg(CCommModbus* pLink, CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd), m_pLink(pLink), m_pModbus(std::make_unique<CModbusASCII>())
{
    // Escape leaves the dialog open; the close box is Exit.
    SetCloseBoxButton(IDC_EXIT);
}

CISCO2150SetupDlg::~CISCO2150SetupDlg() = default;

int CISCO2150SetupDlg::RegisterCount(int nType)
{
    if (nType < 0 || nType >= static_cast<int>(std::size(k2150RegistersPerType)))
        return 0;
    return k2150RegistersPerType[nType];
}

BOOL CISCO2150SetupDlg::InterpretReadReply(const CByteArray& frame, int nType, int nCount, CString& value,
                                           CString& error)
{
    // A reply shorter than its own byte count says, or of another function
    // (an exception reply among them), holds no registers to read.
    const int nSize = frame.GetSize();
    if (nSize <= k2150FrameByteCount || frame[k2150FrameFunction] != CModbusObj::FUNC_READ_REGS) {
        error = kRecvFailed;
        return FALSE;
    }
    const int nBytes = frame[k2150FrameByteCount];
    if (nBytes != 2 * nCount || nSize < k2150FrameData + nBytes) {
        error = kBadByteCount;
        return FALSE;
    }
    auto word = [&frame](int nAt) {
        return static_cast<std::uint32_t>(frame[k2150FrameData + nAt] << 8 | frame[k2150FrameData + nAt + 1]);
    };
    if (nType == kTypeUInt16) {
        value.Format("%d", static_cast<int>(word(0)));
        return TRUE;
    }
    if (nType == kTypeFloat) {
        const float fValue = std::bit_cast<float>(word(0) << 16 | word(2));
        value.Format("%1.4f", static_cast<double>(fValue));
        return TRUE;
    }
    error = kUnsupportedType;
    return FALSE;
}

BOOL CISCO2150SetupDlg::IsWriteConfirmed(const CByteArray& frame, int nFunction)
{
    if (frame.GetSize() <= k2150FrameFunction)
        return FALSE;
    const BYTE function = frame[k2150FrameFunction];
    return (function & k2150ExceptionBit) == 0 && function == nFunction ? TRUE : FALSE;
}

void CISCO2150SetupDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_REGISTER, m_Registers);
    DDX_Text(pDX, IDC_ADDRESS, m_nAddress);
    DDX_Text(pDX, IDC_PORT, m_strPort);
    DDX_Text(pDX, IDC_VALUE, m_strValue);
}

BOOL CISCO2150SetupDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_PortInfo.SetDefaultsDiag(0);
    m_PortInfo.SetBaudRate(kBaudRate);
    if (m_pLink != nullptr)
        m_pLink->CopyPortInfo(m_PortInfo);
    m_strPort = m_PortInfo.GetDescription();
    for (const CISCO2150Register& reg : kRegisters) {
        const int nItem = m_Registers.AddString(reg.text);
        if (nItem < 0)
            break;
        m_Registers.SetItemData(nItem, static_cast<DWORD_PTR>(reg.wAttributes) << 16 | reg.wAddress);
    }
    UpdateData(FALSE);
    return TRUE;
}

void CISCO2150SetupDlg::OnExit()
{
    EndDialog(IDOK);
}

BOOL CISCO2150SetupDlg::EnsureLinkOpen()
{
    if (m_pLink != nullptr && m_pLink->IsOpen())
        return TRUE;
    if (m_pLink != nullptr) {
        m_pLink->CopyPortInfo(m_PortInfo);
        if (m_pLink->Open() > 0)
            return TRUE;
    }
    AfxMessageBox(kOpenFailed);
    return FALSE;
}

BOOL CISCO2150SetupDlg::SelectedRegister(DWORD& dwData, const char* noSelection)
{
    const int nSel = m_Registers.GetCurSel();
    if (nSel < 0) {
        AfxMessageBox(noSelection);
        return FALSE;
    }
    const DWORD_PTR data = m_Registers.GetItemData(nSel);
    if (data == static_cast<DWORD_PTR>(-1) || static_cast<DWORD>(data) == 0xFFFFFFFF) {
        AfxMessageBox(kNoAttribute);
        return FALSE;
    }
    dwData = static_cast<DWORD>(data);
    return TRUE;
}

void CISCO2150SetupDlg::DiagExchange(const CString& request, const CString& reply)
{
    Diag2150(CModbusDiagDlg::ShowUnprintable(request));
    Diag2150(CModbusDiagDlg::ShowUnprintable(reply));
}

BOOL CISCO2150SetupDlg::TryRead(int nType, int nCount)
{
    if (!m_pLink->SendFrame(m_strReadRequest) || !m_pLink->RecvFrame(m_strReadReply)) {
        Diag2150(CModbusDiagDlg::RecvErrorText(m_pLink->GetLastResult()));
        return FALSE;
    }
    CByteArray frame;
    if (!CModbusObj::ParseFrame(frame, m_strReadReply)) {
        Diag2150(kRecvFailed);
        return FALSE;
    }
    CString error;
    if (!InterpretReadReply(frame, nType, nCount, m_strValue, error)) {
        Diag2150(error);
        return FALSE;
    }
    AfxMessageBox(kDone, MB_OK | MB_ICONINFORMATION);
    Diag2150("OK");
    return TRUE;
}

void CISCO2150SetupDlg::OnRead()
{
    if (!EnsureLinkOpen() || !UpdateData(TRUE))
        return;
    DWORD dwData = 0;
    if (!SelectedRegister(dwData, kNoReadRegister))
        return;
    const int nType = static_cast<int>(dwData >> 16 & 0xFF);
    const int nCount = RegisterCount(nType);
    if (nCount == 0) {
        CString text;
        text.Format("Bad Modbus data type '0x%08X'", static_cast<unsigned>(dwData));
        AfxMessageBox(text);
        return;
    }
    m_wReadAddress = static_cast<WORD>(dwData & 0xFFFF);
    m_nReadCount = static_cast<BYTE>(nCount);
    m_pModbus->SetSlaveAddr(m_nAddress);
    m_strReadRequest = m_pModbus->BuildReadRegs(m_wReadAddress, nCount);
    m_strReadReply.Empty();
    Diag2150(m_strReadRequest);
    EnableWindow(FALSE);
    BOOL bDone = FALSE;
    for (int nTry = 0; nTry < kTries && !bDone; ++nTry)
        bDone = TryRead(nType, nCount);
    EnableWindow(TRUE);
    if (!bDone)
        AfxMessageBox(kFail);
    DiagExchange(m_strReadRequest, m_strReadReply);
    UpdateData(FALSE);
}

CString CISCO2150SetupDlg::BuildWriteRequest(int& nFunction)
{
    CString value = m_strValue;
    value.Trim();
    if (value.IsEmpty()) {
        AfxMessageBox(kNoValue);
        return CString();
    }
    char* pEnd = nullptr;
    const long nValue = std::strtol(value.GetString(), &pEnd, 10);
    if (pEnd == value.GetString() || *pEnd != '\0') {
        AfxMessageBox(kBadValue);
        return CString();
    }
    if (nValue < 0 || nValue > 0xFFFF) {
        AfxMessageBox(kOutOfRange);
        return CString();
    }
    m_strWriteHex.Format("%04X", static_cast<unsigned>(nValue));
    if (m_strWriteHex.GetLength() % CModbusDiagDlg::kDigitsPerRegister != 0) {
        AfxMessageBox(kNotWords);
        return CString();
    }
    CWordArray words;
    CModbusDiagDlg::ParseValueGroups(m_strWriteHex, words);
    m_pModbus->SetSlaveAddr(m_nAddress);
    if (words.GetSize() == 1) {
        nFunction = CModbusObj::FUNC_WRITE_REG;
        return m_pModbus->BuildWriteReg(m_wWriteAddress, words.GetAt(0));
    }
    nFunction = CModbusObj::FUNC_WRITE_REGS;
    return m_pModbus->BuildWriteRegs(m_wWriteAddress, words);
}

BOOL CISCO2150SetupDlg::TryWrite(int nFunction)
{
    if (!m_pLink->SendFrame(m_strWriteRequest) || !m_pLink->RecvFrame(m_strWriteReply)) {
        Diag2150(CModbusDiagDlg::RecvErrorText(m_pLink->GetLastResult()));
        return FALSE;
    }
    // Only a reply that decodes and echoes the write's function confirms
    // it: an exception reply means the module refused the value.
    CByteArray frame;
    if (!CModbusObj::ParseFrame(frame, m_strWriteReply)) {
        Diag2150(kRecvFailed);
        return FALSE;
    }
    if (!IsWriteConfirmed(frame, nFunction)) {
        Diag2150(kExceptionReply);
        return FALSE;
    }
    AfxMessageBox(kDone, MB_OK | MB_ICONINFORMATION);
    return TRUE;
}

void CISCO2150SetupDlg::OnWrite()
{
    if (!EnsureLinkOpen() || !UpdateData(TRUE))
        return;
    DWORD dwData = 0;
    if (!SelectedRegister(dwData, kNoWriteRegister))
        return;
    if ((dwData >> 16 & kWritable) == 0) {
        AfxMessageBox(kReadOnly);
        return;
    }
    const int nCount = RegisterCount(static_cast<int>(dwData >> 16 & 0xFF));
    if (nCount != 1) {
        CString text;
        text.Format("Bad number of register '0x%08X'.", static_cast<unsigned>(dwData));
        AfxMessageBox(text);
        return;
    }
    m_wWriteAddress = static_cast<WORD>(dwData & 0xFFFF);
    m_nWriteCount = static_cast<BYTE>(nCount);
    int nFunction = 0;
    m_strWriteRequest = BuildWriteRequest(nFunction);
    if (m_strWriteRequest.IsEmpty())
        return;
    m_strWriteReply.Empty();
    Diag2150(m_strWriteRequest);
    EnableWindow(FALSE);
    BOOL bDone = FALSE;
    for (int nTry = 0; nTry < kTries && !bDone; ++nTry)
        bDone = TryWrite(nFunction);
    if (!bDone)
        AfxMessageBox(kFail);
    EnableWindow(TRUE);
    DiagExchange(m_strWriteRequest, m_strWriteReply);
    UpdateData(FALSE);
}

void CISCO2150SetupDlg::OnPortSetting()
{
    if (!UpdateData(TRUE))
        return;
    CCommSetupDlg dlg(this);
    dlg.m_PortInfo.Copy(m_PortInfo);
    if (dlg.DoModal() == IDOK && m_pLink != nullptr) {
        m_pLink->Close();
        m_PortInfo.Copy(dlg.m_PortInfo);
        m_pLink->CopyPortInfo(m_PortInfo);
        m_strPort = m_PortInfo.GetDescription();
        m_pLink->Open();
    }
    if (m_pLink != nullptr) {
        m_pLink->SetCharTimeout(kPortSettingCharTimeoutMs);
        m_pLink->SetRespTimeout(kPortSettingFrameTimeoutMs);
    }
    UpdateData(FALSE);
}
