#pragma once
// The TCP connection behind a communication object whose port settings carry
// an IP address: a logger's cellular or Ethernet module, a radio bridge, a
// Kesta80 cellular logger. Received bytes collect in a 4096-byte ring from
// which the communication object reads with a time-out, so that reads behave
// like reads from a serial port.
//
// Bytes move between the connection and the ring in blocks: the ring takes
// at once all that has arrived and fits, and a write hands the whole buffer
// to the connection, so neither direction costs a system call per byte.
// Time-outs keep their per-byte meaning: a read waits at most its time-out
// for the next byte, and a write fails when no byte was taken within its
// time-out.
//
// A ring holds at most 4095 bytes. When it is full, further bytes wait in
// the connection (TCP holds the peer back) instead of being dropped; the
// condition is still reported, with last error -2 and the diagnostic line
// "CDPDSocket buffer full.".
//
// Result codes: a byte 0..255, or -1 (peer closed, or the ring could not be
// locked), -2 (ring full), -3 (nothing to read), -5 (a read time-out of a
// whole multiple of 50 ms expired), -10 (a write was not taken in time).
// Once the peer has closed or reset the connection and the ring is empty, a
// read fails with -1 at once instead of waiting out its time-out: nothing
// more can arrive, and a device that hung up must not cost every request
// its full reply time.
// GetLastError() also reports the system's error number of a failed
// receive.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/win/TcpClient.h"

#include <mutex>

class CCDPDSocket : public CObject {
    DECLARE_DYNAMIC(CCDPDSocket)
public:
    static constexpr int RingSize = 4096;

    enum : int {
        CDPD_PEER_CLOSED = -1, // also: the ring lock was not obtained
        CDPD_RING_FULL = -2,
        CDPD_EMPTY = -3,
        CDPD_TIMEOUT = -5,
        CDPD_WRITE_TIMEOUT = -10,
    };

    CCDPDSocket();
    ~CCDPDSocket() override;
    CCDPDSocket(const CCDPDSocket&) = delete;
    CCDPDSocket& operator=(const CCDPDSocket&) = delete;

    // Prepares a new connection (an open one is closed without draining).
    BOOL Create();
    // Connects to host:port; FALSE with the system's error number in
    // GetSystemError() when it fails.
    BOOL Connect(LPCTSTR host, UINT nPort);
    BOOL IsConnected() const { return m_client.IsConnected(); }
    // The connection's descriptor (-1 when none), for waiting on it.
    int GetHandle() const { return m_client.GetHandle(); }

    // Moves what has arrived into the ring, as much as fits. The receive
    // notification of the connection.
    void OnReceive(int nErrorCode);

    // The oldest byte of the ring, waiting at most timeoutMs for one; -1 at
    // once when the ring is empty and nothing more can arrive.
    int RdByte(DWORD timeoutMs);
    // Reads bytes one at a time until the terminator (stored too) or
    // nCapacity bytes; no NUL is added. 0 or the first failed read's code;
    // *pnRead, when given, receives the number of bytes stored.
    int ReadString(BYTE* buffer, int nCapacity, BYTE terminator, DWORD timeoutMs, int* pnRead = nullptr);
    // Reads exactly nCount bytes, each within timeoutMs. 0 or the first
    // failed read's code; the bytes read before it stay in the buffer.
    int ReadBuffer(BYTE* buffer, int nCount, DWORD timeoutMs, int* pnRead = nullptr);

    // 0, or -10 when the byte was not taken within timeoutMs (0: one attempt).
    int WriteChar(BYTE byte, DWORD timeoutMs);
    int WriteString(LPCTSTR text, DWORD timeoutMs);
    // 0, or -10 when the connection took no byte for timeoutMs (0: one
    // attempt); *pnWritten, when given, receives the bytes taken.
    int WriteBuffer(const BYTE* bytes, int nCount, DWORD timeoutMs, int* pnWritten = nullptr);

    // Empties the ring and drops what is waiting in the connection. With
    // bDrain it first reads and drops bytes until none has come for a
    // second (at most 1257 bytes). 1, or 0 when the ring could not be locked.
    int ClearRxBuffer(BOOL bDrain);
    // How many clears have drained, waiting for the line to go quiet, since
    // the socket was made; on a live connection each costs at least a second.
    int GetQuietWaitCount() const { return m_nQuietWaits; }
    // send() calls made on the connection.
    long GetSendCallCount() const { return m_client.GetSendCallCount(); }

    // Shuts down sending, empties the ring with draining and closes.
    void Close();

    int GetLastError() const { return m_nLastError; }
    int GetSystemError() const { return m_client.GetLastError(); }
    // Bytes waiting in the ring.
    int GetRxCount() const;
    // TRUE once the peer has closed the connection and the ring is empty:
    // nothing more can be read.
    BOOL IsExhausted() const;

private:
    bool IsRingEmpty() const { return m_nWrite == m_nRead; }
    int FreeSpace() const;
    // Waits up to sliceMs for bytes to reach the ring; returns early once
    // the peer has gone.
    void WaitForBytes(DWORD sliceMs);
    // A read on an exhausted connection: last error and result -1.
    int FailPeerClosed();
    bool LockRing(std::unique_lock<std::recursive_timed_mutex>& lock);
    void DiscardWaitingInput();

    BYTE m_ring[RingSize] = {};
    int m_nWrite = 0;
    int m_nRead = 0;
    int m_nLastError = 0;
    std::recursive_timed_mutex m_ringLock;

    CTcpClient m_client;
    bool m_bPeerClosed = false; // nothing more will arrive
    bool m_bFullReported = false;
    int m_nQuietWaits = 0;
};
