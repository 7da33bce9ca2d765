#include "comm/CCommBase.h"

#include "comm/CCDPDSocket.h"
#include "comm/CCommOption.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "platform/win/SerialPort.h"
#include "platform/win/WinUser.h"

#include <array>
#include <cstring>

IMPLEMENT_DYNCREATE(CCommBase, CObject)

namespace {

// The names of the serial result codes 0, -1, -2, ... -42, in that order.
constexpr std::array<LPCTSTR, 43> kCommErrorNames{
    "Success",          "General error",       "In vport",          "In use",
    "In Vbuf size",     "No memory",           "Not setup",         "In vpar",
    "Buf empty",        "Buf full",            "Timeout",           "No CTS",
    "No CD",            "No DSR",              "No 8250",           "XM status",
    "User abort",       "File error",          "XM error",          "No wide rx",
    "Conflict",         "CRC mode",            "No Hayes OK",       "No Hayes response",
    "Not supported",    "Bad baud",            "Bad parity",        "Bad word length",
    "Bad stop bits",    "No copyright notice", "Driver not installed", "Overflow",
    "Connect failure",  "DOS extender error",  "Bad board number",  "Board in use",
    "Handshake block",  "Maxport exceeded",    "Bad IRQ",           "IRQ in use",
    "Thunk setup failed", "NASI error",        "Packing error",
};

// Which object has which COM port open; process-wide, GUI thread only.
std::array<CCommBase*, CCommPortInfo::NumPorts> g_portOwners{};

// Scratch size of the reads that empty a serial receive buffer.
constexpr size_t kClearChunk = 64;

bool IsPortSlot(int nPortIndex)
{
    return nPortIndex >= 0 && nPortIndex < CCommPortInfo::NumPorts;
}

SerialSettings ToSerialSettings(const CCommPortInfo& info)
{
    SerialSettings settings;
    settings.baudRate = info.GetBaudRate();
    settings.parity = info.GetParity();
    settings.dataBits = info.GetDataBits();
    settings.stopBits = info.GetStopBits() == 2 ? ESerialStopBits::Two : ESerialStopBits::One;
    return settings;
}

bool UsesRtsCts(int nHandshake)
{
    return nHandshake == HANDSHAKE_RTSCTS || nHandshake == HANDSHAKE_BOTH;
}

bool UsesXonXoff(int nHandshake)
{
    return nHandshake == HANDSHAKE_XONXOFF || nHandshake == HANDSHAKE_BOTH;
}

} // namespace

CString GetCommErrorText(int nCode)
{
    if (nCode > 0 || nCode < -static_cast<int>(kCommErrorNames.size() - 1))
        return "Unknow ecode";
    return kCommErrorNames[static_cast<size_t>(-nCode)];
}

CCommBase* CCommBase::GetPortOwner(int nPortIndex)
{
    return IsPortSlot(nPortIndex) ? g_portOwners[static_cast<size_t>(nPortIndex)] : nullptr;
}

CCommBase::CCommBase(void* pOwner)
    : m_pOwner(pOwner)
{
    m_portInfo.SetHandshake(HANDSHAKE_XONXOFF);
}

CCommBase::~CCommBase()
{
    m_pXferDlg.reset();
    ReleaseLink();
}

CCommBase::ELinkMode CCommBase::GetLinkMode() const
{
    if (m_portInfo.IsTcp())
        return LINK_TCP;
    const CCommOption* chain = m_portInfo.GetCommOption();
    if (chain != nullptr && chain->HasIridiumHop())
        return LINK_SATELLITE;
    return LINK_SERIAL;
}

CCommBase::ERoute CCommBase::Route() const
{
    ELinkMode mode = GetLinkMode();
    if (mode == LINK_TCP)
        return m_bSocketConnected ? ERoute::Tcp : ERoute::None;
    if (mode == LINK_SERIAL && m_pSerialPort != nullptr)
        return ERoute::Serial;
    return ERoute::None;
}

int CCommBase::WriteBuffer(const BYTE* pBytes, int nCount, DWORD nTimeoutMs)
{
    if (pBytes == nullptr || nCount < 0)
        return SetLastResult(SERIAL_INVALID_PARAMETER);
    switch (Route()) {
    case ERoute::Tcp:
        return SetLastResult(m_pSocket->WriteBuffer(pBytes, nCount, nTimeoutMs));
    case ERoute::Serial:
        return SetLastResult(m_pSerialPort->Write(pBytes, static_cast<size_t>(nCount), EffectiveTimeout(nTimeoutMs)));
    default:
        return SetLastResult(COMM_NOT_OPEN);
    }
}

int CCommBase::WriteString(LPCTSTR text, DWORD nTimeoutMs)
{
    const char* bytes = text != nullptr ? text : "";
    switch (Route()) {
    case ERoute::Tcp:
        return SetLastResult(m_pSocket->WriteString(bytes, EffectiveTimeout(nTimeoutMs)));
    case ERoute::Serial:
        return SetLastResult(m_pSerialPort->Write(bytes, std::strlen(bytes), EffectiveTimeout(nTimeoutMs)));
    default:
        return SetLastResult(COMM_NOT_OPEN);
    }
}

int CCommBase::WriteStringNoWait(LPCTSTR text)
{
    const char* bytes = text != nullptr ? text : "";
    switch (Route()) {
    case ERoute::Tcp:
        return SetLastResult(m_pSocket->WriteString(bytes, 0));
    case ERoute::Serial:
        return SetLastResult(m_pSerialPort->Write(bytes, std::strlen(bytes), 0));
    default:
        return SetLastResult(COMM_NOT_OPEN);
    }
}

int CCommBase::WriteChar(BYTE byte, DWORD nTimeoutMs)
{
    switch (Route()) {
    case ERoute::Tcp:
        return SetLastResult(m_pSocket->WriteChar(byte, EffectiveTimeout(nTimeoutMs)));
    case ERoute::Serial:
        return SetLastResult(m_pSerialPort->WriteChar(byte, EffectiveTimeout(nTimeoutMs)));
    default:
        return SetLastResult(COMM_NOT_OPEN);
    }
}

int CCommBase::WriteCharNoWait(BYTE byte)
{
    switch (Route()) {
    case ERoute::Tcp:
        return SetLastResult(m_pSocket->WriteChar(byte, 0) == 0 ? 0 : -1);
    case ERoute::Serial:
        return SetLastResult(m_pSerialPort->WriteChar(byte, 0));
    default:
        return SetLastResult(COMM_NOT_OPEN);
    }
}

int CCommBase::ReadChar(BYTE& byte, DWORD nTimeoutMs)
{
    int result;
    switch (Route()) {
    case ERoute::Tcp:
        result = m_pSocket->RdByte(nTimeoutMs);
        break;
    case ERoute::Serial:
        result = m_pSerialPort->ReadChar(EffectiveTimeout(nTimeoutMs));
        break;
    default:
        return SetLastResult(COMM_NOT_OPEN);
    }
    if (result >= 0) {
        byte = static_cast<BYTE>(result);
        m_rxRing.Push(byte);
    }
    return SetLastResult(result);
}

int CCommBase::ReadCharNoWait(BYTE& byte)
{
    int result;
    switch (Route()) {
    case ERoute::Tcp:
        result = m_pSocket->RdByte(0);
        break;
    case ERoute::Serial:
        result = m_pSerialPort->ReadChar(0);
        break;
    default:
        return SetLastResult(COMM_NOT_OPEN);
    }
    if (result >= 0) {
        byte = static_cast<BYTE>(result);
        m_rxRing.Push(byte);
    }
    return SetLastResult(result);
}

int CCommBase::ReadString(char* buffer, int nCapacity, DWORD nTimeoutMs)
{
    if (buffer == nullptr || nCapacity <= 0)
        return SetLastResult(SERIAL_INVALID_PARAMETER);
    switch (Route()) {
    case ERoute::Tcp:
        return SetLastResult(m_pSocket->ReadString(reinterpret_cast<BYTE*>(buffer), nCapacity, m_terminator,
                                                   EffectiveTimeout(nTimeoutMs)));
    case ERoute::Serial:
        return SetLastResult(m_pSerialPort->ReadLine(buffer, static_cast<size_t>(nCapacity),
                                                     static_cast<char>(m_terminator), EffectiveTimeout(nTimeoutMs)));
    default:
        return SetLastResult(COMM_NOT_OPEN);
    }
}

int CCommBase::ReadStringNoWait(char* buffer, int nCapacity)
{
    if (buffer == nullptr || nCapacity <= 0)
        return SetLastResult(SERIAL_INVALID_PARAMETER);
    switch (Route()) {
    case ERoute::Tcp:
        return SetLastResult(m_pSocket->ReadString(reinterpret_cast<BYTE*>(buffer), nCapacity, m_terminator, 0));
    case ERoute::Serial:
        return SetLastResult(
            m_pSerialPort->ReadLine(buffer, static_cast<size_t>(nCapacity), static_cast<char>(m_terminator), 0));
    default:
        return SetLastResult(COMM_NOT_OPEN);
    }
}

int CCommBase::ReadBuffer(BYTE* buffer, int nCount, DWORD nTimeoutMs)
{
    if (buffer == nullptr || nCount < 0)
        return SetLastResult(SERIAL_INVALID_PARAMETER);
    switch (Route()) {
    case ERoute::Tcp: {
        int result = m_pSocket->ReadBuffer(buffer, nCount, EffectiveTimeout(nTimeoutMs));
        return SetLastResult(result == 0 ? nCount : result);
    }
    case ERoute::Serial: {
        size_t nRead = 0;
        SetLastResult(m_pSerialPort->Read(buffer, static_cast<size_t>(nCount), EffectiveTimeout(nTimeoutMs), nRead));
        return static_cast<int>(nRead);
    }
    default:
        return SetLastResult(COMM_NOT_OPEN);
    }
}

int CCommBase::Open()
{
    switch (GetLinkMode()) {
    case LINK_TCP:
        return OpenTcp();
    case LINK_SATELLITE:
        return 1;
    default:
        return OpenSerial();
    }
}

int CCommBase::OpenTcp()
{
    if (m_bSocketConnected) {
        ++m_nOpenCount;
        return 1;
    }
    if (m_pSocket == nullptr)
        m_pSocket = std::make_unique<CCDPDSocket>();
    CDebugObj& debug = GetDebugObj();
    if (!m_pSocket->Create()) {
        debug.DiagPrintf("Failed created socket: Error code = %d\n", m_pSocket->GetSystemError());
        return 0;
    }
    const CString& address = m_portInfo.GetIPAddr();
    const int nPort = m_portInfo.GetIPPort();
    debug.DiagText("Successfully created socket\r\n");
    debug.DiagPrintf("Connecting to %s:%d...\r\n", address.GetString(), nPort);
    if (nPort <= 0 || nPort > 0xFFFF || !m_pSocket->Connect(address, static_cast<UINT>(nPort))) {
        debug.DiagPrintf("Fail to connect to socket: %s:%d.  ECode=%d\r\n", address.GetString(), nPort,
                         m_pSocket->GetSystemError());
        return 0;
    }
    m_bSocketConnected = TRUE;
    debug.DiagPrintf("Successfully connected socket: %s:%d\r\n", address.GetString(), nPort);
    ++m_nOpenCount;
    return 1;
}

int CCommBase::OpenSerial()
{
    if (m_pSerialPort != nullptr) {
        ++m_nOpenCount;
        return 1;
    }
    const int nPortIndex = m_portInfo.GetPortIndex();
    // A port index outside the table (a damaged project file) names no
    // COM port and cannot be owned.
    if (!IsPortSlot(nPortIndex)) {
        SetLastResult(SERIAL_INVALID_PORT);
        return 0;
    }
    if (g_portOwners[static_cast<size_t>(nPortIndex)] != nullptr) {
        SetLastResult(SERIAL_IN_USE);
        return 0;
    }
    auto port = std::make_unique<CSerialPort>();
    int result = port->Open(nPortIndex + 1, ToSerialSettings(m_portInfo));
    if (result != SERIAL_SUCCESS) {
        SetLastResult(result);
        return 0;
    }
    m_pSerialPort = std::move(port);
    if (!ApplyHandshake(m_portInfo.GetHandshake()))
        GetShellServices().MessageBox("Unable to set port handshaking", MB_OK);
    // Plain line states: with RTS/CTS handshake output still waits for CTS,
    // while RTS stays raised for the device.
    m_pSerialPort->SetDTR(TRUE);
    m_pSerialPort->SetRTS(TRUE);
    g_portOwners[static_cast<size_t>(nPortIndex)] = this;
    m_nOpenPortIndex = nPortIndex;
    ++m_nOpenCount;
    return 1;
}

BOOL CCommBase::ApplyHandshake(int nHandshake)
{
    bool ok = m_pSerialPort->SetDtrDsrFlowControl(FALSE) == SERIAL_SUCCESS;
    ok = m_pSerialPort->SetRtsCtsFlowControl(UsesRtsCts(nHandshake) ? TRUE : FALSE) == SERIAL_SUCCESS && ok;
    m_pSerialPort->SetRTS(FALSE);
    ok = m_pSerialPort->SetXonXoffFlowControl(UsesXonXoff(nHandshake) ? TRUE : FALSE) == SERIAL_SUCCESS && ok;
    return ok ? TRUE : FALSE;
}

int CCommBase::Close()
{
    if (!IsOpen())
        return 0;
    const int nWasOpen = m_nOpenCount--;
    if (nWasOpen != 1)
        return 1;
    if (GetLinkMode() == LINK_TCP)
        return CloseTcp();
    if (m_pSerialPort != nullptr)
        return CloseSerial();
    return 1;
}

int CCommBase::CloseTcp()
{
    if (m_pSocket != nullptr)
        m_pSocket->Close();
    m_bSocketConnected = FALSE;
    return 1;
}

int CCommBase::CloseSerial()
{
    m_pSerialPort->SetDTR(FALSE);
    m_pSerialPort->SetRTS(FALSE);
    int result = m_pSerialPort->Close();
    m_pSerialPort.reset();
    if (!IsPortSlot(m_nOpenPortIndex) || g_portOwners[static_cast<size_t>(m_nOpenPortIndex)] != this)
        GetLogFile().LogText("Close an unsuccessully opened COM port\n");
    else
        g_portOwners[static_cast<size_t>(m_nOpenPortIndex)] = nullptr;
    m_nOpenPortIndex = -1;
    return result == SERIAL_SUCCESS ? 1 : 0;
}

void CCommBase::ReleaseSerialPort()
{
    if (m_pSerialPort == nullptr)
        return;
    m_pSerialPort->SetDTR(FALSE);
    m_pSerialPort->SetRTS(FALSE);
    m_pSerialPort->Close();
    m_pSerialPort.reset();
    if (IsPortSlot(m_nOpenPortIndex) && g_portOwners[static_cast<size_t>(m_nOpenPortIndex)] == this)
        g_portOwners[static_cast<size_t>(m_nOpenPortIndex)] = nullptr;
    m_nOpenPortIndex = -1;
}

void CCommBase::ReleaseLink()
{
    ReleaseSerialPort();
    if (m_bSocketConnected && m_pSocket != nullptr)
        m_pSocket->Close();
    m_bSocketConnected = FALSE;
    m_nOpenCount = 0;
}

BOOL CCommBase::IsOpen() const
{
    // Only the port settings decide: destructors ask this after the
    // connection chain may already be gone.
    if (m_portInfo.IsTcp())
        return m_bSocketConnected;
    return m_pSerialPort != nullptr ? TRUE : FALSE;
}

int CCommBase::SetPortInfo(const CCommPortInfo& info)
{
    if (GetLinkMode() != LINK_SERIAL)
        return 1;
    if (m_pSerialPort == nullptr)
        return 0;
    if (m_pSerialPort->SetSettings(ToSerialSettings(info)) != SERIAL_SUCCESS)
        return 0;
    if (m_pSerialPort->SetRtsCtsFlowControl(UsesRtsCts(info.GetHandshake()) ? TRUE : FALSE) != SERIAL_SUCCESS)
        return 0;
    if (m_pSerialPort->SetXonXoffFlowControl(UsesXonXoff(info.GetHandshake()) ? TRUE : FALSE) != SERIAL_SUCCESS)
        return 0;
    CopyPortInfo(info);
    return 1;
}

int CCommBase::ClearRxBuffer()
{
    switch (GetLinkMode()) {
    case LINK_TCP:
        if (!m_bSocketConnected)
            return 0;
        m_pSocket->ClearRxBuffer(FALSE);
        return 1;
    case LINK_SERIAL:
        break;
    default:
        return 0;
    }
    if (m_pSerialPort == nullptr)
        return 0;
    if (m_pSerialPort->BytesAvailable() <= 0)
        return 1;
    BYTE scratch[kClearChunk];
    for (;;) {
        size_t nRead = 0;
        int result = m_pSerialPort->Read(scratch, sizeof(scratch), 0, nRead);
        if (result != SERIAL_SUCCESS && result != SERIAL_BUFFER_EMPTY)
            return 0;
        if (nRead == 0)
            return 1;
    }
}

int CCommBase::DrainRxUntilQuiet()
{
    if (GetLinkMode() == LINK_TCP && m_bSocketConnected)
        m_pSocket->ClearRxBuffer(TRUE);
    return ClearRxBuffer();
}

void CCommBase::SetRTS(BOOL bOn)
{
    if (GetLinkMode() == LINK_SERIAL && m_pSerialPort != nullptr)
        m_pSerialPort->SetRTS(bOn);
}

void CCommBase::SetDTR(BOOL bOn)
{
    if (GetLinkMode() == LINK_SERIAL && m_pSerialPort != nullptr)
        m_pSerialPort->SetDTR(bOn);
}

BOOL CCommBase::IsLinkLost() const
{
    if (GetLinkMode() != LINK_TCP || !m_bSocketConnected || m_pSocket == nullptr)
        return FALSE;
    return m_pSocket->IsExhausted();
}

BOOL CCommBase::IsCarrierDetect()
{
    switch (GetLinkMode()) {
    case LINK_TCP:
        return m_bSocketConnected;
    case LINK_SATELLITE:
        return FALSE;
    default:
        break;
    }
    if (m_pSerialPort == nullptr)
        return FALSE;
    DWORD status = 0;
    if (m_pSerialPort->GetModemStatus(status) != SERIAL_SUCCESS)
        return FALSE;
    return (status & MS_RLSD_ON) != 0 ? TRUE : FALSE;
}

void CCommBase::SendBreak(DWORD nMs)
{
    if (GetLinkMode() == LINK_SERIAL && m_pSerialPort != nullptr)
        m_pSerialPort->SendBreak(nMs);
}
