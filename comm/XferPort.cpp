#include "comm/XferPort.h"

#include "comm/CCDPDSocket.h"
#include "comm/CCommBase.h"
#include "core/SleepWithMessages.h"
#include "platform/win/SerialPort.h"

#include <cerrno>

namespace {

// Scratch size of the reads that empty the receive side of a COM port.
constexpr int kXferPortClearChunk = 256;

} // namespace

CSerialXferPort::CSerialXferPort(CSerialPort& port, DWORD nCharDelayMs)
    : m_port(port)
    , m_nCharDelayMs(nCharDelayMs)
{
}

int CSerialXferPort::MapFailure(int nCode)
{
    m_nLastCode = nCode;
    if (nCode == SERIAL_BUFFER_EMPTY || nCode == SERIAL_TIMEOUT)
        return PORT_TIMEOUT;
    // The serial layer reports a hung-up or unplugged device as a general
    // error with EIO behind it.
    if (nCode == SERIAL_GENERAL_ERROR && m_port.GetLastError() == EIO)
        return PORT_LOST;
    if (nCode == SERIAL_NOT_OPEN)
        return PORT_LOST;
    return PORT_ERROR;
}

int CSerialXferPort::Read(BYTE* buffer, int nMax, DWORD nTimeoutMs)
{
    if (nMax <= 0)
        return 0;
    // The first byte with the wait (which notices a dead line), the rest
    // of what is there without one.
    size_t nFirst = 0;
    int result = m_port.Read(buffer, 1, nTimeoutMs, nFirst);
    if (nFirst == 0)
        return MapFailure(result != SERIAL_SUCCESS ? result : SERIAL_BUFFER_EMPTY);
    size_t nMore = 0;
    if (nMax > 1) {
        result = m_port.Read(buffer + 1, static_cast<size_t>(nMax - 1), 0, nMore);
        if (result != SERIAL_SUCCESS && result != SERIAL_BUFFER_EMPTY)
            MapFailure(result); // reported at the next read
    }
    return static_cast<int>(1 + nMore);
}

int CSerialXferPort::Write(const BYTE* bytes, int nCount, DWORD nTimeoutMs)
{
    if (m_nCharDelayMs == 0) {
        int result = m_port.Write(bytes, static_cast<size_t>(nCount), nTimeoutMs);
        return result == SERIAL_SUCCESS ? 0 : MapFailure(result);
    }
    for (int i = 0; i < nCount; ++i) {
        int result = m_port.WriteChar(bytes[i], nTimeoutMs);
        if (result != SERIAL_SUCCESS)
            return MapFailure(result);
        SleepWithMessages(m_nCharDelayMs);
    }
    return 0;
}

int CSerialXferPort::WriteByteNoWait(BYTE byte)
{
    int result = m_port.WriteChar(byte, 0);
    if (result == SERIAL_SUCCESS)
        return 0;
    if (result == SERIAL_BUFFER_FULL) {
        m_nLastCode = result;
        return PORT_FULL;
    }
    return MapFailure(result);
}

void CSerialXferPort::ClearInput()
{
    BYTE scratch[kXferPortClearChunk];
    for (;;) {
        size_t nRead = 0;
        m_port.Read(scratch, sizeof(scratch), 0, nRead);
        if (nRead == 0)
            return;
    }
}

CCommXferPort::CCommXferPort(CCommBase& comm, DWORD nCharDelayMs)
    : m_comm(comm)
    , m_nCharDelayMs(nCharDelayMs)
{
}

BOOL CCommXferPort::IsPeerGone() const
{
    const CCDPDSocket* socket = m_comm.GetSocket();
    if (m_comm.GetLinkMode() == CCommBase::LINK_TCP)
        return socket == nullptr || !m_comm.IsSocketConnected() || socket->IsExhausted();
    return m_comm.IsOpen() ? FALSE : TRUE;
}

int CCommXferPort::Read(BYTE* buffer, int nMax, DWORD nTimeoutMs)
{
    if (nMax <= 0)
        return 0;
    if (IsPeerGone())
        return PORT_LOST;
    BYTE byte = 0;
    int result = m_comm.ReadChar(byte, nTimeoutMs);
    if (result < 0) {
        m_nLastCode = result;
        if (IsPeerGone())
            return PORT_LOST;
        return result == COMM_NOT_OPEN ? PORT_LOST : PORT_TIMEOUT;
    }
    buffer[0] = byte;
    int nGot = 1;
    // What else has arrived, without waiting (ReadChar over TCP takes a
    // time-out of 0 literally).
    while (nGot < nMax && m_comm.GetLinkMode() == CCommBase::LINK_TCP && m_comm.GetSocket()->GetRxCount() > 0) {
        if (m_comm.ReadChar(byte, 0) < 0)
            break;
        buffer[nGot++] = byte;
    }
    return nGot;
}

int CCommXferPort::Write(const BYTE* bytes, int nCount, DWORD nTimeoutMs)
{
    if (m_nCharDelayMs == 0) {
        int result = m_comm.WriteBuffer(bytes, nCount, nTimeoutMs);
        if (result >= 0)
            return 0;
        m_nLastCode = result;
        return IsPeerGone() ? PORT_LOST : PORT_ERROR;
    }
    for (int i = 0; i < nCount; ++i) {
        int result = m_comm.WriteChar(bytes[i], nTimeoutMs);
        if (result < 0) {
            m_nLastCode = result;
            return IsPeerGone() ? PORT_LOST : PORT_ERROR;
        }
        SleepWithMessages(m_nCharDelayMs);
    }
    return 0;
}

int CCommXferPort::WriteByteNoWait(BYTE byte)
{
    int result = m_comm.WriteCharNoWait(byte);
    if (result >= 0)
        return 0;
    m_nLastCode = result;
    if (result == SERIAL_BUFFER_FULL || result == -36)
        return PORT_FULL;
    return IsPeerGone() ? PORT_LOST : PORT_ERROR;
}

void CCommXferPort::ClearInput()
{
    m_comm.ClearRxBuffer();
}
