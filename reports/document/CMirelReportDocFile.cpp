// The report document's life: a new report on a project file, opening and
// saving a report file, closing, and the folders its pages go into.

#include "reports/document/CMirelReportDoc.h"

#include "core/CDebugObj.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "core/ui/FileDialogs.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "platform/win/SecretFiles.h"
#include "reports/document/ReportCommandIds.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

// How long a freshly opened report shows the side bar, so the bar's pages
// take the report's settings once.
constexpr DWORD kReportBarFlashMs = 500;

BOOL ChangeToFolder(const CString& folder)
{
    return !folder.IsEmpty() && ::chdir(folder.GetString()) == 0;
}

// The last component of a folder path, without a trailing separator.
CString LastPathComponent(CString folder)
{
    while (folder.GetLength() > 1 && folder.Right(1) == "/")
        folder = folder.Left(folder.GetLength() - 1);
    const int nSlash = folder.ReverseFind('/');
    return nSlash >= 0 ? folder.Mid(nSlash + 1) : folder;
}

BOOL EndsWithQrp(const CString& path)
{
    return path.GetLength() >= 4 && path.Right(4).CompareNoCase(".qrp") == 0;
}

} // namespace

BOOL CMirelReportDoc::MakeReportFolder(const CString& folder)
{
    std::error_code error;
    if (FolderExists(folder))
        return TRUE;
    std::filesystem::create_directories(std::filesystem::path(folder.GetString()), error);
    if (!error && FolderExists(folder))
        return TRUE;
    CString text;
    text.Format("Fail creating folder '%s'.", folder.GetString());
    ReportMessage(text, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

// ---------------------------------------------------------------------------
// A new report

BOOL CMirelReportDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    m_pGridParam.reset();
    CString projectPath = m_strPresetProjectPath;
    if (projectPath.IsEmpty())
        projectPath = PromptProjectFile(TRUE, ReportIds::IDS_PROJECT_TO_REPORT);
    if (projectPath.IsEmpty())
        return FALSE;
    m_bProjectPartOnly = TRUE;
    m_bDiscardOnLoad = TRUE;
    const BOOL bLoaded = CQuorixDoc::OnOpenDocument(projectPath);
    m_bKeepStorages = FALSE;
    m_bProjectPartOnly = FALSE;
    if (!bLoaded)
        return FALSE;
    m_strProjectPath = projectPath;
    if (!BuildSettingGroups(m_SettingGroups))
        return FALSE;
    if (!InitNewReport())
        return FALSE;
    m_bNewReport = TRUE;
    if (!UpdateReportBar())
        return FALSE;
    GenerateHtmlReport();
    GetReportShellLink().ShowReportBar(TRUE);
    m_bBarShown = TRUE;
    CAppProfile& profile = ::GetAppProfile();
    if (!profile.m_bEPATE) {
        const CString folder = GetProjectReportFolder(m_strProjectPath);
        if (MakeReportFolder(folder)) {
            ChangeToFolder(folder);
            CDocument::SetPathName("", FALSE);
            SetTitle(LastPathComponent(folder));
            profile.m_strLastReptDir = folder;
        }
    }
    SetModifiedFlag(TRUE);
    GetReportShellLink().TellNavPanel(*this, ReportNavEvent::kCreated);
    for (int d = 0; d < GetDataSrcCount(); ++d) {
        CBaseDataSrc* pDataSrc = GetDataSrc(d);
        for (int p = 0; pDataSrc != nullptr && p < pDataSrc->GetParmObjCount(); ++p) {
            if (CParmObj* pParm = pDataSrc->GetParmObj(p))
                pParm->GetDisplayProp().m_Graph.m_nTraceWidth = profile.m_nTraceWidth;
        }
    }
    m_bReady = TRUE;
    return TRUE;
}

BOOL CMirelReportDoc::InitNewReport()
{
    m_strProjectName2 = m_strProjectName;
    DeleteItems();
    PrepareReportFolders();
    m_Schedule.GetSchedule().Disable();
    BuildColumns();
    m_strTitle = GetReportTitle();
    return TRUE;
}

BOOL CMirelReportDoc::PrepareReportFolders()
{
    m_strWorkFolder = GetProjectReportTempFolder(m_strProjectPath);
    if (m_strWorkFolder.Right(1) != "/")
        m_strWorkFolder += "/";
    BOOL bMade = MakeReportFolder(m_strWorkFolder);
    if (bMade)
        bMade = MakeReportFolder(m_strWorkFolder + "IMG");
    if (bMade) {
        ChangeToFolder(m_strWorkFolder);
        CDocument::SetPathName("", FALSE);
        SetTitle("");
    }
    m_strHtmlPath = m_strWorkFolder + ReplaceFileExt(ExtractFileName(m_strProjectPath), ".Html");
    return bMade;
}

// ---------------------------------------------------------------------------
// Opening a report file

BOOL CMirelReportDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    const CString reportPath = lpszPathName;
    m_bKeepStorages = FALSE;
    if (!CDocument::OnOpenDocument(reportPath))
        return FALSE;
    m_pGridParam.reset();
    if (!ValidateItems()) {
        CString text;
        text.Format("Error reconstructing report.  Report file '%s' might be corrupted.", reportPath.GetString());
        DocMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    m_strTitle = GetReportTitle();
    if (!FileExists(m_strProjectPath) && !LocateMovedProject(reportPath))
        return FALSE;
    BOOL bResult = FALSE;
    if (PrepareTimeWindows()) {
        if (!LoadReportData()) {
            ReportMessage(kLowMemoryText, MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
        bResult = ComputeStatistics();
    }
    CAppProfile& profile = ::GetAppProfile();
    if (bResult)
        profile.m_strLastReptDir = ExtractFileFolder(reportPath);
    m_strWorkFolder = ReplaceFileExt(reportPath, "") + "/";
    m_strHtmlPath = m_strWorkFolder + ReplaceFileExt(ExtractFileName(reportPath), ".html");
    if (!FileExists(m_strHtmlPath)) {
        PrepareReportFolders();
        m_bNewReport = FALSE;
        if (profile.m_bUseQRPFileDateForAutoName)
            CDocument::SetPathName(reportPath, FALSE);
        UpdateReportBar();
        GenerateHtmlReport();
    }
    CReportShellLink& link = GetReportShellLink();
    link.ShowReportBar(TRUE);
    SleepWithMessages(kReportBarFlashMs);
    link.ShowReportBar(FALSE);
    m_bBarShown = FALSE;
    CDocument::SetPathName(reportPath, TRUE);
    link.TellNavPanel(*this, ReportNavEvent::kOpened);
    // A due time kept in the file falls due at once when it has passed (the
    // program was not running); a file saved without one gets its next.
    CInterrogateSch& schedule = m_Schedule.GetSchedule();
    if (schedule.IsEnabled() && !schedule.GetNextSch().IsValid())
        schedule.UpdateNextTime();
    m_bReady = TRUE;
    return bResult;
}

BOOL CMirelReportDoc::LocateMovedProject(LPCTSTR lpszReportPath)
{
    CString text;
    text.Format("Quorix has detected that the file '%s' has been moved from its original location.  Quorix is "
                "attempting to locate the associated database configuration file '%s'.",
                lpszReportPath, m_strProjectPath.GetString());
    DocMessageBox(text, MB_OK | MB_ICONINFORMATION);
    CString found = MakeProgramPath(ExtractFileName(m_strProjectPath), PATH_USERS);
    if (!FileExists(found)) {
        text.Format("Quorix is unable to locate the associated database configuration file '%s'.  Press OK then "
                    "pick a data configuration associate with this report.",
                    m_strProjectPath.GetString());
        DocMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        found = PromptProjectFile(TRUE, ReportIds::IDS_PROJECT_TO_REPORT);
        if (found.IsEmpty())
            return FALSE;
    }
    m_strProjectPath = found;
    return TRUE;
}

// ---------------------------------------------------------------------------
// Saving

void CMirelReportDoc::StoreAutoloadPath(const CString& path)
{
    if (EndsWithQrp(path))
        ::GetAppProfile().m_strAutoloadReportFile = path;
}

BOOL CMirelReportDoc::OnSaveDocument(LPCTSTR lpszPathName)
{
    UpdateAllViews(nullptr, kHintCommitEdits);
    // A report holds the log-ins of its FTP destination.
    CNewSecretFile secret(lpszPathName);
    if (!CDocument::OnSaveDocument(lpszPathName))
        return FALSE;
    secret.Keep();
    StoreAutoloadPath(lpszPathName);
    SetModifiedFlag(FALSE);
    CDocument::SetPathName(lpszPathName, TRUE);
    GetReportShellLink().TellNavPanel(*this, ReportNavEvent::kSaved);
    return TRUE;
}

CString CMirelReportDoc::GetSaveFolder() const
{
    const CAppProfile& profile = ::GetAppProfile();
    return profile.m_bEPATE ? profile.m_strLastReptDir : GetProjectReportFolder(m_strProjectPath);
}

BOOL CMirelReportDoc::DoSave(LPCTSTR lpszPathName, BOOL bReplace)
{
    CString path = lpszPathName != nullptr ? lpszPathName : "";
    if (path.IsEmpty()) {
        const CString folder = GetSaveFolder();
        ChangeToFolder(folder);
        path = PromptReportFile(FALSE, folder);
        if (path.IsEmpty())
            return FALSE;
        ::GetAppProfile().m_strLastReptDir = ExtractFileFolder(path);
    }
    return CDocument::DoSave(path, bReplace);
}

BOOL CMirelReportDoc::SaveModified()
{
    if (!CheckSupervisor())
        return FALSE;
    ChangeToFolder(::GetAppProfile().m_strLastReptDir);
    return CDocument::SaveModified();
}

void CMirelReportDoc::OnFileSave()
{
    if (!GetReportShellLink().AcceptSchedulePage(*this))
        return;
    if (!ChangeToFolder(GetSaveFolder()))
        return;
    if (DoSave(EndsWithQrp(GetPathName()) ? GetPathName().GetString() : nullptr))
        RefreshReport();
}

void CMirelReportDoc::OnFileSaveAs()
{
    if (!GetReportShellLink().AcceptSchedulePage(*this))
        return;
    if (!ChangeToFolder(GetSaveFolder()))
        return;
    if (DoSave(nullptr))
        RefreshReport();
}

// ---------------------------------------------------------------------------
// Closing

BOOL CMirelReportDoc::CanCloseFrame(CFrameWnd* pFrame)
{
    if (!CheckSupervisor())
        return FALSE;
    return CQuorixDoc::CanCloseFrame(pFrame);
}

void CMirelReportDoc::OnCloseDocument()
{
    StoreAutoloadPath(GetPathName());
    CReportShellLink& link = GetReportShellLink();
    link.ShowReportBar(FALSE);
    link.DetachReportBar(*this);
    m_bBarShown = FALSE;
    link.TellNavPanel(*this, ReportNavEvent::kClosed);
    DeleteReportData();
    // Deletes the document: nothing of it is used after this.
    CQuorixDoc::OnCloseDocument();
}
