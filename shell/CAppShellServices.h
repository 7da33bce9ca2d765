#pragma once
// What the core layer asks of the shell, answered by the running program:
// diagnostic text and status messages go to the main frame (nowhere before
// it exists), message boxes and the wait cursor are the framework's, and
// the debug switch and the log file are the application's.

#include "core/ShellServices.h"

class CQuorixApp;

class CAppShellServices : public CShellServices {
public:
    explicit CAppShellServices(CQuorixApp& app) : m_app(app) {}

    void DiagOutput(LPCTSTR text) override;
    void ClearDiagOutput() override;
    void SetStatusMsg(LPCTSTR text) override;
    int MessageBox(LPCTSTR text, UINT type) override;
    BOOL IsLogDiagnosticData() override;
    BOOL IsQuitPending() override;
    void RunIdle() override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void RestoreWaitCursor() override;
    CDebugObj& GetDebugObj() override;
    CLogFile& GetLogFile() override;

private:
    CQuorixApp& m_app;
};

// The safe answer of a message box of the given MB_ type: OK, No, Abort or
// Cancel.
int SafeMessageBoxAnswer(UINT type);
