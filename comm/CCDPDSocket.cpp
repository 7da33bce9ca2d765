#include "comm/CCDPDSocket.h"

#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "platform/win/SocketWait.h"

#include <algorithm>
#include <chrono>
#include <cstring>

IMPLEMENT_DYNAMIC(CCDPDSocket, CObject)

namespace {

// Every wait for the ring lock is bounded, so a stuck holder cannot hang
// the GUI thread.
constexpr auto kLockWait = std::chrono::milliseconds(1000);
// A read waits in slices of this length, checking the ring after each.
constexpr long long kReadSliceMs = 50;
// A drain ends after a second without a byte ...
constexpr DWORD kDrainQuietMs = 1000;
// ... or after this many bytes more than the first, so a chattering peer
// cannot hold a close up for ever.
constexpr int kDrainMoreBytes = 1256;
// How long a connect may take: about what the system's own blocking connect
// gives up after when a host does not answer.
constexpr DWORD kConnectTimeoutMs = 21000;

void Diag(LPCTSTR text)
{
    GetDebugObj().DiagText(text);
}

} // namespace

CCDPDSocket::CCDPDSocket()
{
    ClearRxBuffer(FALSE);
}

CCDPDSocket::~CCDPDSocket() = default;

BOOL CCDPDSocket::Create()
{
    m_client.Close();
    m_bPeerClosed = false;
    m_bFullReported = false;
    m_nLastError = 0;
    ClearRxBuffer(FALSE);
    return TRUE;
}

BOOL CCDPDSocket::Connect(LPCTSTR host, UINT nPort)
{
    m_bPeerClosed = false;
    if (m_client.Connect(host != nullptr ? host : "", static_cast<int>(nPort), kConnectTimeoutMs) != TCP_SUCCESS)
        return FALSE;
    // Writers that space their bytes out (the logger protocol) want each
    // write on the wire when it is made, not gathered with the next one.
    m_client.SetNoDelay(TRUE);
    return TRUE;
}

bool CCDPDSocket::LockRing(std::unique_lock<std::recursive_timed_mutex>& lock)
{
    lock = std::unique_lock<std::recursive_timed_mutex>(m_ringLock, std::defer_lock);
    return lock.try_lock_for(kLockWait);
}

int CCDPDSocket::FreeSpace() const
{
    int used = (m_nWrite - m_nRead + RingSize) % RingSize;
    return RingSize - 1 - used;
}

int CCDPDSocket::GetRxCount() const
{
    return (m_nWrite - m_nRead + RingSize) % RingSize;
}

BOOL CCDPDSocket::IsExhausted() const
{
    return (m_bPeerClosed || !IsConnected()) && IsRingEmpty() ? TRUE : FALSE;
}

void CCDPDSocket::OnReceive(int /*nErrorCode*/)
{
    if (!IsConnected() || m_bPeerClosed)
        return;
    std::unique_lock<std::recursive_timed_mutex> lock;
    if (!LockRing(lock)) {
        Diag("CDPDSocket::OnReceive() timeout buffer locked.\r\n");
        m_nLastError = CDPD_PEER_CLOSED;
        return;
    }
    for (;;) {
        int free = FreeSpace();
        if (free == 0) {
            if (m_client.BytesAvailable() > 0) {
                if (!m_bFullReported)
                    Diag("CDPDSocket buffer full.\r\n");
                m_bFullReported = true;
                m_nLastError = CDPD_RING_FULL;
            }
            return;
        }
        // The free part that runs on from the write index without wrapping.
        int contiguous = std::min(free, RingSize - m_nWrite);
        size_t received = 0;
        int result = m_client.Receive(m_ring + m_nWrite, static_cast<size_t>(contiguous), 0, received);
        if (result == TCP_TIMEOUT)
            return;
        if (result == TCP_PEER_CLOSED) {
            m_bPeerClosed = true;
            m_nLastError = CDPD_PEER_CLOSED;
            return;
        }
        if (result != TCP_SUCCESS) {
            // A receive error ends reading from this connection; readers see
            // it through failing reads, as with a closed peer.
            m_bPeerClosed = true;
            m_nLastError = m_client.GetLastError();
            return;
        }
        m_nWrite = (m_nWrite + static_cast<int>(received)) % RingSize;
        m_nLastError = 0;
        if (static_cast<int>(received) < contiguous)
            return;
    }
}

int CCDPDSocket::FailPeerClosed()
{
    m_nLastError = CDPD_PEER_CLOSED;
    return CDPD_PEER_CLOSED;
}

void CCDPDSocket::WaitForBytes(DWORD sliceMs)
{
    CWaitDeadline deadline(sliceMs);
    while (!deadline.HasExpired()) {
        // Nothing more can arrive: the reader fails at once.
        if (!IsConnected() || m_bPeerClosed)
            return;
        if (WaitReadable(m_client.GetHandle(), deadline)) {
            OnReceive(0);
            if (!IsRingEmpty())
                return;
        }
    }
}

int CCDPDSocket::RdByte(DWORD timeoutMs)
{
    if (IsRingEmpty())
        OnReceive(0);
    if (IsExhausted())
        return FailPeerClosed();
    if (IsRingEmpty()) {
        if (timeoutMs == 0) {
            m_nLastError = CDPD_EMPTY;
            return CDPD_EMPTY;
        }
        long long remaining = timeoutMs;
        do {
            WaitForBytes(static_cast<DWORD>(std::min(kReadSliceMs, remaining)));
            if (!IsRingEmpty())
                break;
            if (IsExhausted())
                return FailPeerClosed();
            remaining -= kReadSliceMs;
        } while (remaining > 0);
        if (IsRingEmpty() && remaining == 0) {
            m_nLastError = CDPD_TIMEOUT;
            return CDPD_TIMEOUT;
        }
    }
    std::unique_lock<std::recursive_timed_mutex> lock;
    if (!LockRing(lock)) {
        Diag("CDPDSocket::RdByte() timeout buffer locked.\r\n");
        m_nLastError = CDPD_PEER_CLOSED;
        return CDPD_PEER_CLOSED;
    }
    if (IsRingEmpty()) {
        Diag("CDPDSocket buffer empty.\r\n");
        m_nLastError = CDPD_EMPTY;
        return CDPD_EMPTY;
    }
    BYTE byte = m_ring[m_nRead];
    m_nRead = (m_nRead + 1) % RingSize;
    m_bFullReported = false;
    return byte;
}

int CCDPDSocket::ReadString(BYTE* buffer, int nCapacity, BYTE terminator, DWORD timeoutMs, int* pnRead)
{
    int nStored = 0;
    int result = 0;
    while (nStored < nCapacity) {
        int byte = RdByte(timeoutMs);
        if (byte < 0) {
            result = byte;
            break;
        }
        buffer[nStored++] = static_cast<BYTE>(byte);
        if (byte == terminator)
            break;
    }
    if (pnRead != nullptr)
        *pnRead = nStored;
    return result;
}

int CCDPDSocket::ReadBuffer(BYTE* buffer, int nCount, DWORD timeoutMs, int* pnRead)
{
    int nStored = 0;
    int result = 0;
    while (nStored < nCount) {
        if (IsRingEmpty()) {
            // One byte at a time through the timed read, so a time-out means
            // what it means for RdByte.
            int byte = RdByte(timeoutMs);
            if (byte < 0) {
                result = byte;
                break;
            }
            buffer[nStored++] = static_cast<BYTE>(byte);
            continue;
        }
        std::unique_lock<std::recursive_timed_mutex> lock;
        if (!LockRing(lock)) {
            Diag("CDPDSocket::RdByte() timeout buffer locked.\r\n");
            m_nLastError = CDPD_PEER_CLOSED;
            result = CDPD_PEER_CLOSED;
            break;
        }
        int contiguous = m_nWrite >= m_nRead ? m_nWrite - m_nRead : RingSize - m_nRead;
        int take = std::min(contiguous, nCount - nStored);
        std::memcpy(buffer + nStored, m_ring + m_nRead, static_cast<size_t>(take));
        m_nRead = (m_nRead + take) % RingSize;
        nStored += take;
        m_bFullReported = false;
    }
    if (pnRead != nullptr)
        *pnRead = nStored;
    return result;
}

int CCDPDSocket::WriteChar(BYTE byte, DWORD timeoutMs)
{
    return WriteBuffer(&byte, 1, timeoutMs);
}

int CCDPDSocket::WriteString(LPCTSTR text, DWORD timeoutMs)
{
    if (text == nullptr)
        return 0;
    return WriteBuffer(reinterpret_cast<const BYTE*>(text), static_cast<int>(std::strlen(text)), timeoutMs);
}

int CCDPDSocket::WriteBuffer(const BYTE* bytes, int nCount, DWORD timeoutMs, int* pnWritten)
{
    int nDone = 0;
    int result = 0;
    while (nDone < nCount) {
        size_t sent = 0;
        int rc = m_client.Send(bytes + nDone, static_cast<size_t>(nCount - nDone), timeoutMs, &sent);
        nDone += static_cast<int>(sent);
        if (rc == TCP_SUCCESS)
            break;
        // The time-out is per byte: a send that made progress before it
        // ran out starts the next byte's time-out.
        if (rc == TCP_TIMEOUT && sent > 0)
            continue;
        result = CDPD_WRITE_TIMEOUT;
        break;
    }
    if (pnWritten != nullptr)
        *pnWritten = nDone;
    return result;
}

void CCDPDSocket::DiscardWaitingInput()
{
    if (!IsConnected() || m_bPeerClosed)
        return;
    BYTE scratch[RingSize];
    for (;;) {
        size_t received = 0;
        int result = m_client.Receive(scratch, sizeof(scratch), 0, received);
        if (result == TCP_SUCCESS)
            continue;
        if (result != TCP_TIMEOUT)
            m_bPeerClosed = true;
        return;
    }
}

int CCDPDSocket::ClearRxBuffer(BOOL bDrain)
{
    if (bDrain) {
        ++m_nQuietWaits;
        int nCounter = kDrainMoreBytes;
        for (;;) {
            // A peer that has closed sends nothing more: stop at once
            // instead of waiting out the quiet second.
            if (IsRingEmpty())
                OnReceive(0);
            if (IsExhausted())
                break;
            if (RdByte(kDrainQuietMs) < 0)
                break;
            if (nCounter == 0)
                break;
            --nCounter;
        }
    }
    std::unique_lock<std::recursive_timed_mutex> lock;
    if (!LockRing(lock)) {
        Diag("CDPDSocket::ClearRxBuffer() timeout buffer locked.\r\n");
        m_nLastError = CDPD_PEER_CLOSED;
        return 0;
    }
    DiscardWaitingInput();
    std::memset(m_ring, 0, sizeof(m_ring));
    m_nWrite = 0;
    m_nRead = 0;
    m_bFullReported = false;
    return 1;
}

void CCDPDSocket::Close()
{
    if (IsConnected()) {
        m_client.Shutdown();
        ClearRxBuffer(TRUE);
    }
    m_client.Close();
    m_bPeerClosed = false;
    ClearRxBuffer(FALSE);
}
