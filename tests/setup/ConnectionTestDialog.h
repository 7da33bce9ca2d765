#pragma once
// The Test Connection dialog as a test plays it: waits (up to a deadline)
// for the test to end, keeps its result text, saves a picture of it and
// closes it.

#include "model/ui/CKiv2_TestPelkConnectionDlg.h"
#include "platform/ui/ScriptedResponder.h"
#include "tests/support/Screenshot.h"

#include <QCoreApplication>
#include <QElapsedTimer>

// Long: only a failure waits it out, and a loaded machine may hold the
// simulator up.
constexpr int kConnectionTestWaitMs = 60000;

inline CScriptedResponder::WindowAction ConnectionTestDialog(CString& result, const char* picture)
{
    return [&result, picture](CWnd& window) {
        auto& dlg = static_cast<CKiv2_TestPelkConnectionDlg&>(window);
        CWnd* pClose = window.GetDlgItem(CKiv2_SetupBaseDlg::IDC_CLOSE);
        QElapsedTimer clock;
        clock.start();
        while (!pClose->IsWindowEnabled() && clock.elapsed() < kConnectionTestWaitMs)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        result = dlg.GetResultText();
        quorix_test::SaveScreenshot(window.m_hWnd, picture);
        CUserInput::Press(window, CKiv2_SetupBaseDlg::IDC_CLOSE);
    };
}
