#pragma once
// The application's append-only log file. Each entry opens the file for
// append, writes the local time as "%m/%d/%y %H:%M:%S  " and the entry's
// text, and closes the file again, so no handle is held between entries and
// the file survives a crash up to the last entry.
//
// The log starts disabled and without a name; the application names it,
// tries it once and enables it. While disabled every entry is dropped and
// the file is not touched. An entry that cannot be written is dropped
// without a message.

#include "core/CBaseFile.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CLogFile : public CBaseFile {
public:
    // Formatted entries are cut to what a 1024-byte buffer holds.
    static constexpr int MaxFormatted = 1023;

    CLogFile() = default;

    BOOL IsEnabled() const { return m_bEnabled; }
    void SetEnabled(BOOL bEnabled) { m_bEnabled = bEnabled; }

    void LogStart();
    void LogStop();
    // The text, then CR LF. The text is data, never a format.
    void Log(LPCTSTR text);
    // The text with no line end.
    void LogText(LPCTSTR text);
    void LogId(UINT nID);
    void LogTextId(UINT nID);
    // Formats, then CR LF. With no arguments the text is written as it stands.
    template <class... Args>
    void LogPrintf(const char* format, const Args&... args);

    // Opens the file for append and writes the time stamp: 1 when the entry
    // was started (the caller writes its text and closes the file).
    int BeginEntry();

private:
    void WriteEntry(LPCTSTR text, BOOL bLineEnd);

    BOOL m_bEnabled = FALSE;
};

template <class... Args>
void CLogFile::LogPrintf(const char* format, const Args&... args)
{
    if (!m_bEnabled)
        return;
    CString text;
    if constexpr (sizeof...(Args) == 0)
        text = format;
    else
        text.Format(format, args...);
    if (text.GetLength() > MaxFormatted)
        text.Truncate(MaxFormatted);
    WriteEntry(text, TRUE);
}
