#pragma once
// The debug switch object: where progress and error text of device and file
// code goes. Diagnostic text reaches the main frame's "Diagnostic Output"
// bar only while the LogDiagnosticData setting is on; status text always
// reaches the status bar; debug status text and debug message boxes appear
// only while the command-line switch "debug" is on.
//
// Text that comes from outside (device replies, file names, paths) is data:
// pass it to DiagLine, or to a printf-style form as an argument of "%s".
// The printf-style forms called with no arguments also show their text as it
// stands, so an outside text given there cannot act as a format.

#include "core/ShellServices.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CCountedBuf;

class CDebugObj {
public:
    // Formatted text is cut to what a 1024-byte buffer holds.
    static constexpr int MaxFormatted = 1023;

    CDebugObj() = default;
    virtual ~CDebugObj() = default;

    // The debug switch, set once at start-up from the command line.
    int IsEnabled() const { return m_nDebug; }
    void SetEnabled(int nDebug) { m_nDebug = nDebug; }

    // Diagnostic output (only while LogDiagnosticData is on).
    template <class... Args>
    void DiagPrintf(const char* format, const Args&... args);
    void DiagLine(LPCTSTR text);
    void DiagMsgId(UINT nID);
    void DiagLineId(UINT nID);
    void DiagSourceMsg(LPCTSTR message, LPCTSTR sourcePath, int nLine);
    void DiagHexDump(const BYTE* bytes, int nCount);
    void DiagHexDumpBuf(const CCountedBuf& buf);
    void DiagHexDumpBufLine(const CCountedBuf& buf);
    void ClearDiag();
    void DiagDataBufferFull();

    // Status bar (always).
    template <class... Args>
    void StatusPrintf(const char* format, const Args&... args);
    void StatusMsgId(UINT nID);

    // Only while the debug switch is on.
    template <class... Args>
    void DebugStatusPrintf(const char* format, const Args&... args);
    void DebugStatusMsgId(UINT nID);
    template <class... Args>
    void DebugMsgBox(const char* format, const Args&... args);
    void DebugMsgBoxId(UINT nID);
    void DebugModbusErrorBox(LPCTSTR source, int nErrorCode);

    // The diagnostic text is shown as it stands (no formatting).
    void DiagText(LPCTSTR text);
    void StatusText(LPCTSTR text);
    void DebugMsgBoxText(LPCTSTR text);

private:
    template <class... Args>
    static CString FormatText(const char* format, const Args&... args);
    static BOOL IsDiagOn();

    int m_nDebug = 0;
};

// Shows text in a message box of type nType when bShowBox is set, else
// passes it to the diagnostic output as a line.
void ShowOrDiagMessage(LPCTSTR text, BOOL bShowBox, UINT nType);

// Makes a device reply fit to be shown: every "%" becomes "^" and every byte
// outside 0x20..0x7E becomes "@". With nMaxLen non-zero the text is cut
// after nMaxLen - 1 bytes. Returns the terminating NUL.
char* ReplaceNonPrintable(char* text, int nMaxLen);

template <class... Args>
CString CDebugObj::FormatText(const char* format, const Args&... args)
{
    CString text;
    if constexpr (sizeof...(Args) == 0)
        text = format;
    else
        text.Format(format, args...);
    if (text.GetLength() > MaxFormatted)
        text.Truncate(MaxFormatted);
    return text;
}

template <class... Args>
void CDebugObj::DiagPrintf(const char* format, const Args&... args)
{
    if (!IsDiagOn())
        return;
    DiagText(FormatText(format, args...));
}

template <class... Args>
void CDebugObj::StatusPrintf(const char* format, const Args&... args)
{
    StatusText(FormatText(format, args...));
}

template <class... Args>
void CDebugObj::DebugStatusPrintf(const char* format, const Args&... args)
{
    if (m_nDebug == 0)
        return;
    StatusText(FormatText(format, args...));
}

template <class... Args>
void CDebugObj::DebugMsgBox(const char* format, const Args&... args)
{
    if (m_nDebug == 0)
        return;
    DebugMsgBoxText(FormatText(format, args...));
}
