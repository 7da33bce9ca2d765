#include "shell/CAppShellServices.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/AfxWaitCursor.h"
#include "platform/win/WinUser.h"
#include "settings/CAppProfile.h"
#include "shell/CMainFrame.h"
#include "shell/CQuorixApp.h"


int SafeMessageBoxAnswer(UINT type)
{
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

void CAppShellServices::DiagOutput(LPCTSTR text)
{
    if (CMainFrame* frame = m_app.GetMainFrame())
        frame->DiagPrintf(text);
}

void CAppShellServices::ClearDiagOutput()
{
    if (CMainFrame* frame = m_app.GetMainFrame())
        frame->ClearDiag();
}

void CAppShellServices::SetStatusMsg(LPCTSTR text)
{
    if (CMainFrame* frame = m_app.GetMainFrame())
        frame->SetStatusMsg(text);
}

int CAppShellServices::MessageBox(LPCTSTR text, UINT type)
{
    return AfxMessageBox(text, type);
}

BOOL CAppShellServices::IsLogDiagnosticData()
{
    return m_app.GetSettings().GetAppProfile().m_bLogDiagnosticData;
}

BOOL CAppShellServices::IsQuitPending()
{
    return AfxIsQuitPending();
}

void CAppShellServices::RunIdle()
{
    m_app.OnIdle(0);
}

void CAppShellServices::BeginWaitCursor()
{
    AfxBeginWaitCursor();
}

void CAppShellServices::EndWaitCursor()
{
    AfxEndWaitCursor();
}

void CAppShellServices::RestoreWaitCursor()
{
    AfxRestoreWaitCursor();
}

CDebugObj& CAppShellServices::GetDebugObj()
{
    return m_app.GetDebugObj();
}

CLogFile& CAppShellServices::GetLogFile()
{
    return m_app.GetLogFile();
}
