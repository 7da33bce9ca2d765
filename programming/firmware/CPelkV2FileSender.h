#pragma once
// Sends one file to a Pelk-V2 logger with the logger protocol's file
// transfer: a begin with the file's length and name, the file in numbered
// blocks of 242 bytes, and an end with the CRC-32 of the whole file. A
// block is tried three times and the end three times, 1013 ms apart; the
// end is sent also after a failed block, so that the logger leaves its
// transfer. Every command goes to the one logger address given.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <functional>

class CCommKorvane;

class CPelkV2FileSender {
public:
    // What the caller shows and how it waits: the status line, a wait that
    // keeps the window alive, and the user's cancel.
    struct Hooks {
        std::function<void(const CString&)> status;
        std::function<void(DWORD)> wait;
        std::function<BOOL()> cancelled;
    };

    enum class Result { Sent, CrcFailed, OpenFailed, TooLarge, BeginFailed, BlocksFailed, EndFailed, Cancelled };

    static constexpr int kBlockBytes = 242;
    static constexpr int kAttempts = 3;
    static constexpr DWORD kRetryWaitMs = 1013;
    // The block number travels in two bytes: a longer file would number two
    // blocks alike and reach the logger scrambled.
    static constexpr DWORD kMaxBlocks = 65536;

    CPelkV2FileSender(CCommKorvane& comm, int nAddress, Hooks hooks);

    // Sends the file, named for the logger with the prefix (null for none).
    Result Send(LPCTSTR path, LPCTSTR prefix);

    // The name the last Send gave the logger.
    const CString& GetLoggerName() const { return m_loggerName; }
    // TRUE when the last Send's end went unacknowledged three times, also
    // when a block had failed before it.
    BOOL EndFailed() const { return m_bEndFailed; }

private:
    BOOL SendBlocks(FILE* pFile);
    BOOL SendBlock(const BYTE* pData, int nLength, int nBlock);
    BOOL SendEnd(DWORD crc);
    BOOL IsCancelled() const;
    void Status(const CString& text) const;

    CCommKorvane& m_comm;
    int m_nAddress;
    Hooks m_hooks;
    CString m_loggerName;
    BOOL m_bEndFailed = FALSE;
};
