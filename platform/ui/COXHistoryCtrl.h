#pragma once
// COXHistoryCtrl: a read-only list of text lines that keeps the most recent
// entries (the oldest make room once the limit is reached) and can copy
// every line it is given into a log file as it arrives.
//
// Each added text is one entry, shown and logged as it stands (it is never
// used as a format); one trailing line end ("\r\n" or "\n") is dropped,
// since every entry is a line of its own. Each line reaches the log file in
// one write as it arrives, so other programs can read it at any time, and
// a log file moved or removed meanwhile is made again (CAppendedLogFile).
// A log file that cannot be written is reported once on stderr, and again
// after it recovered and failed anew; the lines stay in the control. The
// log file may be given a bound in bytes.

#include "platform/ui/CWnd.h"
#include "platform/win/CAppendedLogFile.h"

#include <deque>

class QListWidget;

class COXHistoryCtrl : public CWnd {
    DECLARE_DYNAMIC(COXHistoryCtrl)
public:
    static constexpr int DefaultMaxEntries = 1000;

    // Creates the control as a child of pParentWnd at a pixel rectangle
    // (WS_EX_CLIENTEDGE in dwExStyle gives it a sunken edge).
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwExStyle = 0);

    // Adds text as one entry; AddStampedLine puts the current local time
    // before it. FALSE when the control has no window.
    BOOL AddLine(LPCTSTR lpszText);
    BOOL AddStampedLine(LPCTSTR lpszText);
    void ClearHistory();

    // The entry limit; a smaller limit drops the oldest entries at once.
    void SetMaxNumEntries(int nMaxEntries);
    int GetMaxNumEntries() const { return m_nMaxEntries; }
    int GetNumEntries() const { return static_cast<int>(m_entries.size()); }
    CString GetEntry(int nIndex) const;

    // File logging: lines go to the file only while logging is on and a
    // file name is set. With time-stamped logging on, each file line begins
    // with the time it was written.
    void EnableLog(BOOL bEnable = TRUE) { m_bLog = bEnable; }
    BOOL IsLogEnabled() const { return m_bLog; }
    void EnableTimeStampedLog(BOOL bEnable = TRUE) { m_bTimeStampedLog = bEnable; }
    BOOL IsTimeStampedLog() const { return m_bTimeStampedLog; }
    void SetLogFileName(LPCTSTR lpszFileName) { m_logFile.SetPath(lpszFileName != nullptr ? lpszFileName : ""); }
    CString GetLogFileName() const { return CString(m_logFile.GetPath().c_str()); }
    // The log file's bound in bytes (0: none); a file that would grow past
    // it is moved aside first.
    void SetMaxLogFileSize(ULONGLONG nBytes) { m_logFile.SetMaxBytes(nBytes); }
    // FALSE after the last attempt to write the log file failed.
    BOOL IsLogHealthy() const { return !m_bLogFailing; }

    // The stamp AddStampedLine and the time-stamped log put before a line.
    static CString TimeStamp();

private:
    BOOL AddEntry(const CString& text);
    void DropOldestEntries();
    void WriteLogLine(const CString& text);
    QListWidget* List() const;

    std::deque<CString> m_entries;
    int m_nMaxEntries = DefaultMaxEntries;
    BOOL m_bLog = FALSE;
    BOOL m_bTimeStampedLog = TRUE;
    BOOL m_bLogFailing = FALSE;
    CAppendedLogFile m_logFile;
};
