#pragma once
// The Test Connection dialog as a test plays it: waits (up to a deadline)
// for the test to end, keeps its result text (or everything it showed),
// saves a picture of it and closes it.

#include "model/ui/CKiv2_TestPelkConnectionDlg.h"
#include "platform/ui/ScriptedResponder.h"
#include "tests/support/EventWait.h"
#include "tests/support/Screenshot.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <memory>
#include <string>

// Long: only a failure waits it out, and a loaded machine may hold the
// simulator up.
constexpr int kConnectionTestWaitMs = 60000;

// What the dialog showed when its test ended.
struct ConnectionTestSeen {
    bool bOpened = false;
    CString caption;
    CString result;
    // The output pane's lines, each ended by a line feed.
    std::string output;

    bool HasLine(const std::string& line) const
    {
        return ("\n" + output).find("\n" + line + "\n") != std::string::npos;
    }
};

inline CScriptedResponder::WindowAction ConnectionTestDialog(ConnectionTestSeen& seen, const char* picture)
{
    return [&seen, picture](CWnd& window) {
        auto& dlg = static_cast<CKiv2_TestPelkConnectionDlg&>(window);
        CWnd* pClose = window.GetDlgItem(CKiv2_SetupBaseDlg::IDC_CLOSE);
        quorix_test::WaitUntil([pClose] { return pClose->IsWindowEnabled() != FALSE; }, kConnectionTestWaitMs);
        seen.bOpened = true;
        window.GetWindowText(seen.caption);
        seen.result = dlg.GetResultText();
        seen.output.clear();
        for (int i = 0; i < dlg.GetOutput().GetLineCount(); ++i)
            seen.output.append(dlg.GetOutput().GetLine(i).GetString()).append("\n");
        quorix_test::SaveScreenshot(window.m_hWnd, picture);
        CUserInput::Press(window, CKiv2_SetupBaseDlg::IDC_CLOSE);
    };
}

inline CScriptedResponder::WindowAction ConnectionTestDialog(CString& result, const char* picture)
{
    auto seen = std::make_shared<ConnectionTestSeen>();
    CScriptedResponder::WindowAction play = ConnectionTestDialog(*seen, picture);
    return [&result, seen, play](CWnd& window) {
        play(window);
        result = seen->result;
    };
}
