#pragma once
// The Handar data-logger link. Two dialogues:
//  - the Handar 3P's menu: a password login, then menu item 2 with a store
//    number and a time window; the logger answers with a header line
//    ("Interval=...") and time-stamped data lines, each ending in a
//    two-digit hexadecimal checksum (the 8-bit sum of the characters before
//    it). A good line is acknowledged with CR, a bad one asked again with the
//    repeat character;
//  - the Handar 555's buffer command: one command string makes the logger
//    send its buffer as text lines.
// Both write what they receive into a text file that the parameter source
// parses. Timing (the record of device index 4 over the logger default):
// 0 retry count, 1 retry pause, 2 response-start pause, 4 receive time-out
// of a line, 5 prompt time-out.

#include "comm/CCommKorvane.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <cstdio>

class CCommHandar : public CCommKorvane {
    DECLARE_DYNCREATE(CCommHandar)
public:
    static constexpr int TimingDevice = 4;
    // Bad data lines in a row answered with the repeat character before the
    // upload gives up.
    static constexpr int MaxBadLinesInRow = 5;
    // A logger that never stops talking (junk lines, no time-out, no menu)
    // would keep an upload going for ever: no upload reads more lines.
    static constexpr long MaxUploadLines = 200000;

    explicit CCommHandar(void* pOwner = nullptr);
    ~CCommHandar() override;

    void LoadCommTiming() override;

    // Writes the text (or only CR when it is empty) and CR; with an expected
    // string waits for the received bytes to end with it. TRUE when it came,
    // or when nothing was expected.
    BOOL SendAndWait(LPCTSTR text, LPCTSTR expected);
    // Answers "Password?" (waking the logger with a blank first when no
    // prompt is waiting) and waits for the main menu.
    BOOL Login(LPCTSTR password);
    // Menu item 2: store nStore from start to end into the file.
    BOOL UploadLogDataFile(LPCTSTR fileName, int nStore, const CTime& start, const CTime& end, char retryChar);
    // The buffer command; every line into the file.
    BOOL UploadBufDataFile(LPCTSTR fileName);
    // The command of the buffer upload: the setting "HandarUploadBufDataCmd",
    // which the settings layer above this one holds; "RDATA" until set.
    void SetBufDataCmd(LPCTSTR command) { m_strBufDataCmd = command; }
    const CString& GetBufDataCmd() const { return m_strBufDataCmd; }
    // The line's last two characters against the 8-bit sum of the others.
    static BOOL VerifyHandarLineChecksum(LPCTSTR line);
    // A line of the data layout: longer than 17 characters, '/' at 2 and 5,
    // ':' at 11 and 14.
    static BOOL IsHandarDataLine(LPCTSTR line);
    // "%m/%d/%y %H:%M:%S", as the menu asks for times.
    static CString FormatMenuTime(const CTime& time);

private:
    // SendAndWait with the text shown as shownText in the note (a password
    // never reaches the diagnostic output).
    BOOL SendAndWaitShown(LPCTSTR text, LPCTSTR shownText, LPCTSTR expected);
    // Shows "User cancelled." and returns TRUE when the user cancelled.
    BOOL CheckCancelled();
    // Opens the file for writing, emptied; null with the note on failure.
    static std::FILE* CreateDataFile(LPCTSTR fileName, LPCTSTR operation);
    static void WriteDataLine(std::FILE* pFile, LPCTSTR line);

    enum class EUploadEnd { Menu, Timeout, BadLines, Cancelled, LineCap };
    EUploadEnd ReceiveStore(std::FILE* pFile, char retryChar, long& nWritten);
    // One attempt of the buffer upload; the number of lines written.
    long ReceiveBuffer(std::FILE* pFile, BOOL& bCancelled);

    CString m_strBufDataCmd = "RDATA";
};
