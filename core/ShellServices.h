#pragma once
// What the core layer needs of the application shell.
//
// The core sits below the window layer, so it cannot reach the main frame,
// the application object or its settings directly. The shell implements this
// interface and registers it at start-up; tests register one of their own.
// Until something is registered, a default stands in that behaves like a
// program without a main window: there is no diagnostic bar or status bar to
// show text in, message boxes go to stderr and take their safe answer, there
// is no cursor to change, and the log file stays disabled.

#include "platform/afx/AfxTypes.h"

class CDebugObj;
class CLogFile;

class CShellServices {
public:
    virtual ~CShellServices() = default;

    // Appends text to the "Diagnostic Output" bar when the bar exists. The
    // text is data: it is shown as it stands and never used as a format.
    virtual void DiagOutput(LPCTSTR text) = 0;

    // Clears the diagnostic output bar's text history.
    virtual void ClearDiagOutput() = 0;

    // Shows text in pane 0 of the main frame's status bar.
    virtual void SetStatusMsg(LPCTSTR text) = 0;

    // Shows a message box of the given MB_ type (buttons and icon) and
    // returns the button pressed (IDOK, IDYES, IDNO, ...). Text is data.
    virtual int MessageBox(LPCTSTR text, UINT type) = 0;

    // The LogDiagnosticData setting: diagnostic text is produced only while
    // it is on.
    virtual BOOL IsLogDiagnosticData() = 0;

    // True while a quit or close request is waiting to be handled by the main
    // message loop; a message-pumping wait treats it as a cancel by the user
    // and leaves the request pending.
    virtual BOOL IsQuitPending() = 0;

    // The application's idle processing (the framework's OnIdle with count 0),
    // run by waits between their passes.
    virtual void RunIdle() = 0;

    // The application's wait cursor, for long operations in the GUI thread
    // (CWaitCursor holds it). Holds nest: the first begin shows it, the last
    // end takes it away. Restore shows it again while it is held, after
    // something changed the cursor. A program without windows has no cursor,
    // so the defaults do nothing.
    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}
    virtual void RestoreWaitCursor() {}

    // The application's one debug switch object and one log file, owned by
    // the application object for the whole run.
    virtual CDebugObj& GetDebugObj() = 0;
    virtual CLogFile& GetLogFile() = 0;
};

// The services in use: the registered ones, else the default described above.
CShellServices& GetShellServices();

// An OK message box with the exclamation icon: how the communication and
// file code tells the user about a refusal.
void ShowWarningBox(LPCTSTR text);

// Registers services (nullptr restores the default). The caller keeps
// ownership and unregisters them before destroying them.
void SetShellServices(CShellServices* services);

// Shortcuts for the two objects every subsystem writes to.
CDebugObj& GetDebugObj();
CLogFile& GetLogFile();
