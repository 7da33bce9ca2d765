#pragma once
// What a terminal does with the bytes its device sends: for up to a quarter
// of a second at a time it reads what has arrived, copies it to the capture
// file, lets the terminal kind take what it handles itself, obeys the
// clear-screen sequences, starts a Kermit reception when the device begins
// one, and hands the rest on as text, a line (or 255 characters) at a time.
//
// The escape sequences are recognised in the link's receive history, so a
// sequence split across reads is still seen.

#include "platform/afx/AfxTypes.h"

#include <string>

class CCommBase;

// The terminal window the receiver works for.
class CTermRxClient {
public:
    virtual ~CTermRxClient() = default;
    // Non-zero when the terminal kind consumed the byte; it may change the
    // count of characters waiting in the line buffer (0 empties it).
    virtual int FilterRxChar(char ch, int* pnCount) = 0;
    virtual void CaptureByte(BYTE byte) = 0;
    virtual void AppendText(const std::string& text) = 0;
    virtual void ClearScreen() = 0;
    // The device began a Kermit send: receive its file.
    virtual void ReceiveKermitFile() = 0;
};

class CTermReceiver {
public:
    static constexpr int kLineBufferSize = 255;
    static constexpr DWORD kPassMs = 250;

    explicit CTermReceiver(CTermRxClient& client) : m_client(client) {}

    // One pass; 0 without a link, else 1.
    int ProcessRx(CCommBase* pComm);

    // Whether the receive history of the link ends with the sequence that
    // homes the cursor (ESC [ 1 ; 1 H) or erases the screen (ESC [ 2 J),
    // the newest byte being its last.
    static bool EndsWithClearSequence(const CCommBase& comm, char ch);
    // Whether the history ends with a Kermit Send-Init header: SOH, a
    // length character (length + 32 in 11..63), a blank, and "S".
    static bool EndsWithKermitSendInit(const CCommBase& comm, char ch);

private:
    // The handling of line feeds, clear-screen sequences and a Kermit
    // start; false for a byte that is plain text.
    bool HandleControl(const CCommBase& comm, char ch, std::string& buffer);

    CTermRxClient& m_client;
    char m_chPrevious = 0;
};
