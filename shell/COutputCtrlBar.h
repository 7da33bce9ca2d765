#pragma once
// The "Diagnostic Output" bar of the main frame: the program's running
// commentary, the last MaxEntries lines of it on screen and, while the
// setting "LogOutputToFile" is on, every line copied into the log file of
// the day the bar was created (in the temporary folder).
//
// Settings ([General]): "LogOutputToFile" and "LogOutputTimeStamp" are read
// afresh for every line; "LogDiagnosticData" only for the start of the log.
// The log file name is fixed when the bar is created, also while logging is
// off, so switching "LogOutputToFile" on during a run logs the following
// lines into the file of the day the run began (without a start banner).
//
// Lines are data: they are shown and logged as they stand, never used as a
// format.

#include "platform/ui/COXHistoryCtrl.h"
#include "platform/ui/COXSizeControlBar.h"

class CFrameWnd;
class CTime;

class COutputCtrlBar : public COXSizeControlBar {
    DECLARE_DYNAMIC(COutputCtrlBar)
public:
    static constexpr DWORD SizeBarStyle = 532;
    static constexpr int MaxEntries = 5000;
    static constexpr UINT HistoryCtrlId = 1;
    // The day's log file is moved aside to "<name>.old" before it grows
    // past this, so a flood of lines cannot fill the disk.
    static constexpr ULONGLONG MaxLogFileBytes = 4 * 1024 * 1024;

    COutputCtrlBar();

    // Creates the bar docked at the bottom of the frame; FALSE when the bar
    // or its history control cannot be created.
    BOOL CreateBar(CFrameWnd* pParentWnd, LPCTSTR lpszTitle, UINT nID);

    // Adds one line; nothing before the bar has its window.
    void AddMessage(LPCTSTR lpszText);
    void ClearMessages();

    const COXHistoryCtrl& GetHistoryCtrl() const { return m_history; }

    // "_quorixlog_YYMMDD.txt" for the day of the time, in the temporary folder.
    static CString MakeLogFilePath(const CTime& time);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSizedOrDocked(int cx, int cy, BOOL bFloating, int flags) override;

    DECLARE_MESSAGE_MAP()

private:
    void StartLog();

    COXHistoryCtrl m_history;
};
