#pragma once
// The remote-access port: a serial link on which another computer sends
// short ASCII command lines, and a second, embedded link to which the port
// can hand every byte through unchanged (the pass-through).
//
// Command lines end with a carriage return; line feeds and NUL bytes are
// dropped. A line that would not fit the line buffer is thrown away whole
// (with a diagnostic line) up to its carriage return, so its tail never
// reads as a command of its own.

#include "comm/CCommBase.h"

#include <string>

class CCommQuorix : public CCommBase {
public:
    // The line buffer holds this many bytes, the last one kept for the
    // terminating NUL of the original layout: a line has at most
    // kLineBufferSize - 1 characters.
    static constexpr int kLineBufferSize = 2511;

    // Command codes; 0 means no command.
    enum Command : int {
        CMD_NONE = 0,
        CMD_ID = 1,
        CMD_UNKNOWN = 2,
        CMD_DATA = 3,
        CMD_REPORT = 4,
        CMD_OPEN = 5,
        CMD_CLOSE = 6,
        CMD_UPLOAD_ALL_SENTEX = 7,
        CMD_DELETE_SENTEX_ASC = 8,
        CMD_UPLOAD_SENTEX_ASC = 9,
        CMD_DELETE_ALL_SENTEX = 10,
        CMD_UPLOAD_SENTEX_IDX = 11,
        CMD_DELETE_SENTEX_IDX = 12,
        CMD_UPLOAD_SENTEX_LOG = 13,
        CMD_DELETE_SENTEX_LOG = 14,
        CMD_UPLOAD_DOREVOR = 15,
        CMD_HELP = 16,
        CMD_COUNT = 17,
    };

    CCommQuorix();
    ~CCommQuorix() override;

    // Reads the waiting bytes up to the end of one line. When a complete
    // line is there: writes it (or "<empty>") to the diagnostic output and
    // returns the code of the first keyword the upper-cased line begins
    // with; 0 when no line is complete or no keyword matches.
    int ReadCommand();

    // Closes the embedded link when open, gives it the settings and opens
    // it. 1 when it is open, else 0 (both with a diagnostic line).
    int StartPassThrough(const CCommPortInfo& passThroughPort);
    void StopPassThrough();
    BOOL IsPassThroughOpen() const;
    // Hands every waiting byte of this port to the embedded link, then every
    // waiting byte of the embedded link to this port. 0 when the embedded
    // link is closed, else 1.
    int PumpPassThrough();

    CCommBase& GetPassThroughLink() { return m_passThrough; }
    // The bytes of the line read so far (no carriage return yet).
    const std::string& GetPendingLine() const { return m_line; }

    // The code of a complete command line (without its carriage return).
    static int MatchKeyword(const std::string& line);

private:
    // Appends one received byte to the line; TRUE when it ended a line.
    BOOL TakeByte(BYTE byte);
    static int CopyWaiting(CCommBase& from, CCommBase& to);

    std::string m_line;
    BOOL m_bDiscarding = FALSE;
    CCommBase m_passThrough;
};

// The keyword of a command code of the remote-access port (the same table
// the port matches lines against), or null for a code without a keyword
// (0, 2 and codes outside the table). The client links send these.
LPCTSTR LookupRemoteCommand(int nKey);
