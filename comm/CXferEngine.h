#pragma once
// What the file-transfer engines share: the callbacks of the transfer that
// runs them (progress, abort, file open), the counts shown in the progress
// window, and reads that keep watching for a cancel while they wait.
//
// Every wait blocks in the message pump through the byte channel; the abort
// hook and the progress callback run at least every kAbortPollMs while an
// engine waits, and after every block it moves.

#include "comm/XferCodes.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <memory>

class CXferFile;
class CXferPort;

enum class EXferDirection { Send, Receive };

// The hooks a transfer gives its engine.
class CXferHooks {
public:
    virtual ~CXferHooks() = default;

    // The progress callback: the counts so far. Also lets pending window
    // messages run, so the Cancel button works.
    virtual void OnProgress(long nBytes, long nBlocks, int nErrors) = 0;
    // The abort hook: XFER_USER_ABORT when the user asked to stop, else 0.
    virtual int CheckAbort() = 0;
    // The file-open hook: the file to send, or the file to receive under the
    // name the protocol gives. Null makes the engine fail with
    // XFER_FILE_OPEN; the hook has said why.
    virtual std::unique_ptr<CXferFile> OpenFile(const CString& name, EXferDirection direction) = 0;
};

class CXferEngine {
public:
    CXferEngine(CXferPort& port, CXferHooks& hooks);
    virtual ~CXferEngine() = default;
    CXferEngine(const CXferEngine&) = delete;
    CXferEngine& operator=(const CXferEngine&) = delete;

    long GetByteCount() const { return m_nBytes; }
    long GetBlockCount() const { return m_nBlocks; }
    int GetErrorCount() const { return m_nErrors; }

protected:
    // GetByte's result when nothing arrived in time; the other failures are
    // transfer results (XFER_USER_ABORT, XFER_LOST_CARRIER, XFER_RECV_CHAR).
    static constexpr int kReadTimeout = -1;
    static constexpr DWORD kAbortPollMs = 200;

    // The next received byte (0..255), waiting at most nTimeoutMs.
    int GetByte(DWORD nTimeoutMs);
    // Puts the byte GetByte returned last back, to be read again.
    void UngetByte()
    {
        if (m_nBufPos > 0)
            --m_nBufPos;
    }
    // Whether a received byte is waiting in the engine's buffer.
    BOOL HasBufferedInput() const { return m_nBufPos < m_nBufLen; }
    // Takes in, without waiting, what the link has received so far.
    int PollInput();
    // Drops everything received so far.
    void ClearInput();
    // Waits until the line has been quiet for nQuietMs (at most nLimitMs),
    // dropping what arrives: after a damaged block the rest of it must go,
    // and after a cancel a streaming sender must get to read it.
    int DrainInput(DWORD nQuietMs, DWORD nLimitMs);

    // Writes bytes: 0, XFER_LOST_CARRIER or nFailure.
    int SendBytes(const BYTE* bytes, int nCount, int nFailure);

    // The abort hook, then the progress callback with the counts as they
    // stand: 0, or XFER_USER_ABORT.
    int PollAbort();
    void ReportProgress();

    // The file-open hook; XFER_FILE_OPEN when it gives no file.
    int OpenFile(const CString& name, EXferDirection direction, std::unique_ptr<CXferFile>& file);

    CXferPort& m_port;
    CXferHooks& m_hooks;
    long m_nBytes = 0;
    long m_nBlocks = 0;
    int m_nErrors = 0;

private:
    static constexpr int kBufferSize = 4096;
    // A port result as a transfer result.
    static int PortFailure(int nPortResult);

    BYTE m_buffer[kBufferSize] = {};
    int m_nBufPos = 0;
    int m_nBufLen = 0;
};
