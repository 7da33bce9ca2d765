#include "shell/COutputCtrlBar.h"

#include "core/ProgramPaths.h"
#include "platform/afx/CTime.h"
#include "platform/ui/CFrameWnd.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"


IMPLEMENT_DYNAMIC(COutputCtrlBar, COXSizeControlBar)

BEGIN_MESSAGE_MAP(COutputCtrlBar, COXSizeControlBar)
    ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

constexpr const char* StartBannerFormat = "=========================Start: %x %X=========================";
constexpr const char* DiagnosticOffLine = "*** Diagnostic output is OFF ***\r\n";

} // namespace

COutputCtrlBar::COutputCtrlBar() : COXSizeControlBar(SizeBarStyle) {}

BOOL COutputCtrlBar::CreateBar(CFrameWnd* pParentWnd, LPCTSTR lpszTitle, UINT nID)
{
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;
    return Create(pParentWnd, lpszTitle, nID, style, CRect(0, 0, 0, 0));
}

CString COutputCtrlBar::MakeLogFilePath(const CTime& time)
{
    CString name;
    name.Format("_quorixlog_%02d%02d%02d.txt", time.GetYear() % 100, time.GetMonth(), time.GetDay());
    return MakeTempFilePath(name);
}

int COutputCtrlBar::OnCreate(LPCREATESTRUCT)
{
    CRect client;
    GetClientRect(&client);
    if (!m_history.Create(WS_CHILD | WS_VISIBLE, client, this, HistoryCtrlId, WS_EX_CLIENTEDGE))
        return -1;
    // The lines carry their own stamps when "LogOutputTimeStamp" is on.
    m_history.EnableTimeStampedLog(FALSE);
    m_history.SetMaxLogFileSize(MaxLogFileBytes);
    StartLog();
    m_history.SetMaxNumEntries(MaxEntries);
    return 0;
}

void COutputCtrlBar::StartLog()
{
    const CAppProfile& profile = GetAppProfile();
    const CTime now = CTime::GetCurrentTime();
    m_history.SetLogFileName(MakeLogFilePath(now));
    m_history.EnableLog(profile.m_bLogOutputToFile);
    if (!profile.m_bLogOutputToFile)
        return;
    m_history.AddLine(now.Format(StartBannerFormat));
    if (!profile.m_bLogDiagnosticData)
        m_history.AddLine(DiagnosticOffLine);
    m_history.EnableLog(FALSE);
}

void COutputCtrlBar::OnSizedOrDocked(int cx, int cy, BOOL, int)
{
    if (m_history.m_hWnd == nullptr)
        return;
    m_history.MoveWindow(0, 0, cx, cy, TRUE);
}

void COutputCtrlBar::AddMessage(LPCTSTR lpszText)
{
    if (m_history.m_hWnd == nullptr)
        return;
    const CAppProfile& profile = GetAppProfile();
    m_history.EnableLog(profile.m_bLogOutputToFile);
    if (profile.m_bLogOutputTimeStamp)
        m_history.AddStampedLine(lpszText);
    else
        m_history.AddLine(lpszText);
    m_history.EnableLog(FALSE);
}

void COutputCtrlBar::ClearMessages()
{
    if (m_history.m_hWnd == nullptr)
        return;
    m_history.ClearHistory();
}
