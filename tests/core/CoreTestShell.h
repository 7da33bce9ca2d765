#pragma once
// The shell every test folder plugs in: records what the code under test
// shows (diagnostic text, status, message boxes) and answers message boxes
// from a script (OK when the script is empty), and counts the holds of the
// wait cursor. Registers itself for its lifetime.

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "platform/win/WinUser.h"

#include <deque>
#include <string>
#include <vector>

class CCoreTestShell : public CShellServices {
public:
    CCoreTestShell() { SetShellServices(this); }
    ~CCoreTestShell() override { SetShellServices(nullptr); }

    void DiagOutput(LPCTSTR text) override { diag += text; }
    void ClearDiagOutput() override
    {
        diag.clear();
        ++clears;
    }
    void SetStatusMsg(LPCTSTR text) override { status.push_back(text); }
    int MessageBox(LPCTSTR text, UINT type) override
    {
        boxes.push_back(text);
        boxTypes.push_back(type);
        if (answers.empty())
            return IDOK;
        int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    BOOL IsLogDiagnosticData() override { return logDiagnosticData; }
    BOOL IsQuitPending() override { return quitPending; }
    void RunIdle() override { ++idleRuns; }
    void BeginWaitCursor() override
    {
        ++waitBegins;
        ++waitHolds;
    }
    void EndWaitCursor() override
    {
        ++waitEnds;
        --waitHolds;
    }
    void RestoreWaitCursor() override { ++waitRestores; }
    CDebugObj& GetDebugObj() override { return debugObj; }
    CLogFile& GetLogFile() override { return logFile; }

    bool DiagHas(const std::string& text) const { return diag.find(text) != std::string::npos; }
    bool Showed(const std::string& text) const
    {
        for (const std::string& box : boxes) {
            if (box == text)
                return true;
        }
        return false;
    }

    std::string diag;
    int clears = 0;
    std::vector<std::string> status;
    std::vector<std::string> boxes;
    std::vector<UINT> boxTypes;
    std::deque<int> answers;
    BOOL logDiagnosticData = TRUE;
    BOOL quitPending = FALSE;
    int idleRuns = 0;
    // The wait cursor: holds begun and ended, and those held now.
    int waitBegins = 0;
    int waitEnds = 0;
    int waitHolds = 0;
    int waitRestores = 0;
    CDebugObj debugObj;
    CLogFile logFile;
};
