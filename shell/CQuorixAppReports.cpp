// The application object's report commands and its two recent-file lists
// in the menus: New and Open Report, the recent-report list (kept in the
// registry store under "MRU Report List") and the recent-project list.
// Report windows come with the report subsystem: until its template is
// registered the commands keep the list and say that the window is not
// there yet.

#include "shell/CQuorixApp.h"

#include "core/ProgramPaths.h"
#include "core/ui/FileDialogs.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CDocument.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CRecentFileList.h"
#include "platform/ui/CView.h"
#include "settings/CAppProfile.h"
#include "shell/CMainFrame.h"
#include "shell/CMyMultiDocTemplate.h"
#include "shell/CQPRFrame.h"

namespace {

constexpr const char* kNoReportWindowsText = "Report windows are not available yet in this version.";

} // namespace

void CQuorixApp::CreateReportMRUList(UINT nSize)
{
    if (m_pReportMRUList != nullptr || nSize == 0)
        return;
    m_pReportMRUList = std::make_unique<CRecentFileList>(ID_RECENT_REPORT_FIRST, kReportMRUSection, kReportMRUEntry,
                                                         static_cast<int>(nSize), kReportMRUDisplayLength);
    m_pReportMRUList->ReadList();
}

void CQuorixApp::SaveReportMRUList()
{
    if (m_pReportMRUList != nullptr)
        m_pReportMRUList->WriteList();
}

// The report template hands the pending name to the new report document.
void CQuorixApp::NewReportNamed(LPCTSTR lpszName)
{
    auto* reports = dynamic_cast<CMyMultiDocTemplate*>(GetReportTemplate());
    if (reports == nullptr) {
        Tell(kNoReportWindowsText);
        return;
    }
    reports->m_strPendingReportName = lpszName != nullptr ? lpszName : "";
    reports->OpenDocumentFile(nullptr);
}

void CQuorixApp::OnNewReport()
{
    NewReportNamed(nullptr);
}

// Where the report-file prompt starts: beside the active project (or the
// last report folder when EPATE asks for it), else the last report folder.
CString CQuorixApp::ReportFolderToStart()
{
    const CAppProfile& profile = m_settings.GetAppProfile();
    CMainFrame* frame = GetMainFrame();
    auto* projectFrame = dynamic_cast<CQPRFrame*>(frame != nullptr ? frame->MDIGetActive() : nullptr);
    if (projectFrame == nullptr || profile.m_bEPATE)
        return profile.m_strLastReptDir;
    CDocument* doc = projectFrame->GetActiveDocument();
    return doc != nullptr ? GetProjectReportFolder(doc->GetPathName()) : CString();
}

void CQuorixApp::OnOpenReport()
{
    CDocTemplate* reports = GetReportTemplate();
    if (reports == nullptr) {
        Tell(kNoReportWindowsText);
        return;
    }
    const CString path = PromptReportFile(TRUE, ReportFolderToStart());
    if (path.IsEmpty() || ActivateOpenReport(path))
        return;
    reports->OpenDocumentFile(path);
}

BOOL CQuorixApp::ActivateOpenReport(LPCTSTR lpszPath)
{
    CDocTemplate* reports = GetReportTemplate();
    CMainFrame* frame = GetMainFrame();
    if (reports == nullptr || frame == nullptr)
        return FALSE;
    POSITION pos = reports->GetFirstDocPosition();
    while (pos != nullptr) {
        CDocument* doc = reports->GetNextDoc(pos);
        if (doc->GetPathName().CompareNoCase(lpszPath) != 0)
            continue;
        POSITION viewPos = doc->GetFirstViewPosition();
        CView* view = viewPos != nullptr ? doc->GetNextView(viewPos) : nullptr;
        auto* child = dynamic_cast<CMDIChildWnd*>(view != nullptr ? view->GetParentFrame() : nullptr);
        if (child == nullptr)
            return FALSE;
        frame->MDIActivate(child);
        return TRUE;
    }
    return FALSE;
}

// An entry whose file does not open leaves the list; while there are no
// report windows the entry stays, so the list survives until they come.
void CQuorixApp::OnOpenRecentReport(UINT nID)
{
    if (m_pReportMRUList == nullptr)
        return;
    const int nIndex = static_cast<int>(nID - ID_RECENT_REPORT_FIRST);
    const CString path = (*m_pReportMRUList)[nIndex];
    if (path.IsEmpty())
        return;
    if (GetReportTemplate() == nullptr) {
        Tell(kNoReportWindowsText);
        return;
    }
    if (OpenDocumentFile(path) == nullptr)
        m_pReportMRUList->Remove(nIndex);
}

void CQuorixApp::OnUpdateReportMRU(CCmdUI* pCmdUI)
{
    if (m_pReportMRUList == nullptr)
        pCmdUI->Enable(FALSE);
    else
        m_pReportMRUList->UpdateMenu(pCmdUI);
}

// The recent projects are listed but cannot be chosen while a project or a
// report is open (one project at a time) or in report-only mode.
void CQuorixApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI)
{
    CWinApp::OnUpdateRecentFileMenu(pCmdUI);
    const CRecentFileList* list = GetRecentFileList();
    if (list == nullptr)
        return;
    const CDocTemplate* reports = GetReportTemplate();
    const BOOL bDocumentOpen = (m_pProjectTemplate != nullptr && m_pProjectTemplate->GetDocumentCount() > 0) ||
                               (reports != nullptr && reports->GetDocumentCount() > 0);
    if (!bDocumentOpen && !m_bReportOnly)
        return;
    if (pCmdUI->m_pMenu == nullptr) {
        pCmdUI->Enable(FALSE);
        return;
    }
    for (int i = 0; i < list->GetCount(); ++i)
        pCmdUI->m_pMenu->EnableMenuItem(ID_FILE_MRU_FILE1 + static_cast<UINT>(i), MF_BYCOMMAND | MF_DISABLED);
}
