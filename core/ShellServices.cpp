#include "core/ShellServices.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "platform/win/WinUser.h"

#include <cstdio>

namespace {

// Stands in while no shell is registered: a program without a main window.
// Nothing is shown in bars that do not exist; a message box is written to
// stderr and takes the answer that changes nothing.
class CDefaultShellServices final : public CShellServices {
public:
    void DiagOutput(LPCTSTR) override {}
    void ClearDiagOutput() override {}
    void SetStatusMsg(LPCTSTR) override {}

    int MessageBox(LPCTSTR text, UINT type) override
    {
        std::fprintf(stderr, "%s\n", text != nullptr ? text : "");
        switch (type & MB_TYPEMASK) {
        case MB_OK:
            return IDOK;
        case MB_YESNO:
            return IDNO;
        case MB_ABORTRETRYIGNORE:
            return IDABORT;
        default:
            return IDCANCEL;
        }
    }

    BOOL IsLogDiagnosticData() override { return FALSE; }
    BOOL IsQuitPending() override { return FALSE; }
    void RunIdle() override {}

    CDebugObj& GetDebugObj() override { return m_debugObj; }
    CLogFile& GetLogFile() override { return m_logFile; }

private:
    CDebugObj m_debugObj;
    CLogFile m_logFile;
};

CShellServices* g_registered = nullptr;

CShellServices& DefaultServices()
{
    static CDefaultShellServices services;
    return services;
}

} // namespace

CShellServices& GetShellServices()
{
    return g_registered != nullptr ? *g_registered : DefaultServices();
}

void SetShellServices(CShellServices* services)
{
    g_registered = services;
}

CDebugObj& GetDebugObj()
{
    return GetShellServices().GetDebugObj();
}

CLogFile& GetLogFile()
{
    return GetShellServices().GetLogFile();
}

void ShowWarningBox(LPCTSTR text)
{
    GetShellServices().MessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}
