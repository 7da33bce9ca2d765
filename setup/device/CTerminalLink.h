#pragma once
// Connects a pass-through terminal screen to a device's open communication
// object: the keys queued in the screen go to the device one byte at a
// time, the device's text is written to the screen, and a file the device
// starts sending by Kermit is received into the temporary folder under the
// plain name the device proposes (no path of the device's is followed).

#include "platform/afx/AfxTypes.h"

#include <string>

class CCommBase;
class CTerminalStatic;

class CTerminalLink {
public:
    // The screen keeps lines shorter than its rows: a longer run of text
    // without a line feed is written in pieces of this length.
    static constexpr int kLineBuffer = 78;
    static constexpr DWORD kByteTimeoutMs = 250;
    // A device that never pauses still lets each timer tick end; the next
    // tick reads on.
    static constexpr int kMaxBytesPerPass = 4096;
    static constexpr const char* kKermitFailed = "Fail uploading file.";

    // 1 with both stored when the communication object's link is open;
    // else the link is cleared and 0 returned.
    int Attach(CCommBase* pComm, CTerminalStatic* pTerm);
    void Detach();
    BOOL IsActive() const { return m_bActive; }
    void SetActive(BOOL bActive) { m_bActive = bActive ? 1 : 0; }
    CCommBase* GetComm() const { return m_pComm; }

    void SendKeys();
    // Reads until the device is silent for a byte time-out; TRUE when text
    // was written to the screen.
    BOOL ReceiveText();
    void Service();
    void ClearDisplay();

private:
    void FlushLine(std::string& line, BOOL& bWritten);
    void ReceiveKermitFile();

    CCommBase* m_pComm = nullptr;
    CTerminalStatic* m_pTerm = nullptr;
    int m_bActive = 0;
};
