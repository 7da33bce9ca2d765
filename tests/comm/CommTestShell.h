#pragma once
// Shell services and settings for link-layer tests: records the diagnostic
// output, message boxes and log lines the code under test produces, and
// answers the settings the link layer reads. Registered for its lifetime.

#include "comm/CommSettings.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "platform/win/WinUser.h"

#include <string>
#include <vector>

class CCommTestShell : public CShellServices, public CCommSettings {
public:
    CCommTestShell()
    {
        SetShellServices(this);
        SetCommSettings(this);
    }
    ~CCommTestShell() override
    {
        SetCommSettings(nullptr);
        SetShellServices(nullptr);
    }

    void DiagOutput(LPCTSTR text) override { diag += text; }
    void ClearDiagOutput() override { diag.clear(); }
    void SetStatusMsg(LPCTSTR) override {}
    int MessageBox(LPCTSTR text, UINT) override
    {
        boxes.push_back(text);
        return IDOK;
    }
    BOOL IsLogDiagnosticData() override { return TRUE; }
    BOOL IsQuitPending() override { return FALSE; }
    void RunIdle() override {}
    CDebugObj& GetDebugObj() override { return debugObj; }
    CLogFile& GetLogFile() override { return logFile; }

    int GetDefaultIPPort() override { return defaultIPPort; }
    BOOL IsAdvanceInterface() override { return advanceInterface; }
    int GetDetectCOMPort() override { return 0; }

    bool DiagHas(const std::string& text) const { return diag.find(text) != std::string::npos; }

    std::string diag;
    std::vector<std::string> boxes;
    int defaultIPPort = 500;
    BOOL advanceInterface = FALSE;
    CDebugObj debugObj;
    CLogFile logFile;
};
