#include "comm/CXferEngine.h"

#include "comm/CXferFile.h"
#include "comm/XferPort.h"
#include "platform/win/SocketWait.h"

#include <algorithm>

// A write must be taken by the link within this time; a peer that does not
// read for so long has stopped.
constexpr DWORD kWriteTimeoutMs = 10000;

CXferEngine::CXferEngine(CXferPort& port, CXferHooks& hooks)
    : m_port(port)
    , m_hooks(hooks)
{
}

int CXferEngine::PortFailure(int nPortResult)
{
    switch (nPortResult) {
    case CXferPort::PORT_LOST:
        return XFER_LOST_CARRIER;
    case CXferPort::PORT_TIMEOUT:
        return kReadTimeout;
    default:
        return XFER_RECV_CHAR;
    }
}

int CXferEngine::GetByte(DWORD nTimeoutMs)
{
    if (m_nBufPos < m_nBufLen)
        return m_buffer[m_nBufPos++];
    CWaitDeadline deadline(nTimeoutMs);
    for (;;) {
        if (int abort = PollAbort(); abort != 0)
            return abort;
        DWORD slice = std::min(deadline.RemainingMs(), kAbortPollMs);
        int result = m_port.Read(m_buffer, kBufferSize, slice);
        if (result > 0) {
            m_nBufPos = 1;
            m_nBufLen = result;
            return m_buffer[0];
        }
        if (result != CXferPort::PORT_TIMEOUT)
            return PortFailure(result);
        if (deadline.HasExpired())
            return kReadTimeout;
    }
}

int CXferEngine::PollInput()
{
    if (m_nBufPos < m_nBufLen)
        return 0;
    int result = m_port.Read(m_buffer, kBufferSize, 0);
    if (result > 0) {
        m_nBufPos = 0;
        m_nBufLen = result;
        return 0;
    }
    return result == CXferPort::PORT_TIMEOUT ? 0 : PortFailure(result);
}

void CXferEngine::ClearInput()
{
    m_nBufPos = m_nBufLen = 0;
    m_port.ClearInput();
}

int CXferEngine::DrainInput(DWORD nQuietMs, DWORD nLimitMs)
{
    // Reads the port directly: a drain also runs after a cancel, when the
    // abort hook would stop every GetByte at once.
    m_nBufPos = m_nBufLen = 0;
    CWaitDeadline limit(nLimitMs);
    while (!limit.HasExpired()) {
        int result = m_port.Read(m_buffer, kBufferSize, std::min(nQuietMs, limit.RemainingMs()));
        if (result == CXferPort::PORT_TIMEOUT)
            return 0;
        if (result < 0)
            return PortFailure(result);
    }
    return 0;
}

int CXferEngine::SendBytes(const BYTE* bytes, int nCount, int nFailure)
{
    int result = m_port.Write(bytes, nCount, kWriteTimeoutMs);
    if (result == 0)
        return 0;
    return result == CXferPort::PORT_LOST ? XFER_LOST_CARRIER : nFailure;
}

int CXferEngine::PollAbort()
{
    ReportProgress();
    return m_hooks.CheckAbort() != 0 ? XFER_USER_ABORT : 0;
}

void CXferEngine::ReportProgress()
{
    m_hooks.OnProgress(m_nBytes, m_nBlocks, m_nErrors);
}

int CXferEngine::OpenFile(const CString& name, EXferDirection direction, std::unique_ptr<CXferFile>& file)
{
    file = m_hooks.OpenFile(name, direction);
    return file != nullptr ? 0 : XFER_FILE_OPEN;
}
