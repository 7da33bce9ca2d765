// A project's new, open and save sequences.

#include "project/CQuorixDoc.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CDataStorage.h"
#include "datasrc/ConnectString.h"
#include "datasrc/CProjectDbSchema.h"
#include "datasrc/ScheduleClock.h"
#include "project/COutsideComparer.h"
#include "project/ProjectStorageOpen.h"
#include "project/QuorixDocShared.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include "core/CDebugObj.h"
#include "core/ProgramPaths.h"
#include "core/CUuid.h"
#include "core/ShellServices.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CMemFile.h"
#include "platform/afx/StateChangeCount.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CWinApp.h"
#include "platform/win/SecretFiles.h"
#include "platform/win/WinFiles.h"
#include "core/CLogFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <pthread.h>
#include <utility>
#include <vector>

namespace {

using namespace quorixdoc;

constexpr const char* kProjectInUseText = "The project '%s' is open in another copy of Quorix.";

// The lock file of a project in the program folder's temporary folder,
// named after the project file's real path (FNV-1a), so that every name of
// one file leads to one lock.
std::string ProjectLockPath(LPCTSTR lpszPathName)
{
    char* real = ::realpath(lpszPathName, nullptr);
    const std::string path = real != nullptr ? real : lpszPathName;
    std::free(real);
    std::uint64_t hash = 14695981039346656037ULL;
    for (unsigned char c : path) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    char name[40];
    std::snprintf(name, sizeof name, "project-%016llx.lock", static_cast<unsigned long long>(hash));
    return std::string(GetTempFolder().GetString()) + name;
}

// The shipped sample project shows its help page when opened, unless its
// name starts the path.
BOOL IsSampleProjectPath(const CString& path)
{
    std::string lower(static_cast<LPCTSTR>(path));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const size_t at = lower.find("sample1.qpr");
    return at != std::string::npos && at > 0;
}

} // namespace

// An editing command must not change the devices while one of them is
// being read: the reader holds the data source and its storage.
BOOL CQuorixDoc::BeginSetup()
{
    if (RefuseWhileAcquiring())
        return FALSE;
    if (!GetProjectServices().ConfirmSupervisor())
        return FALSE;
    m_bSetup = TRUE;
    return TRUE;
}

void CQuorixDoc::EndSetup()
{
    m_bSetup = FALSE;
}

BOOL CQuorixDoc::OnNewDocument()
{
    CProjectServices& services = GetProjectServices();
    const BOOL bCreated = CreateNewProject();
    services.ClearMainBackground();
    return bCreated;
}

BOOL CQuorixDoc::CreateNewProject()
{
    if (!CDocument::OnNewDocument() || !BeginSetup())
        return FALSE;
    EndSetup();
    CProjectServices& services = GetProjectServices();
    const CString path = services.AskNewProjectPath();
    if (path.IsEmpty())
        return FALSE;
    // The recent-file list gets the path once the project is written: a
    // wizard left before Finish writes nothing, and a listed file that was
    // never made answers "not found" when chosen.
    SetPathName(path, FALSE);
    if (!RunProjectSetupWizard())
        return FALSE;
    m_strProjectName = ExtractFileTitle(path);
    const BOOL bReady = InitNewProject();
    if (bReady && AfxGetApp() != nullptr && FileExists(path))
        AfxGetApp()->AddToRecentFileList(path);
    return bReady;
}

BOOL CQuorixDoc::InitNewProject()
{
    SetTitle(m_strProjectName);
    ResetSiteWebInfo();
    OnSaveDocument(GetPathName());
    m_DataBackup.SetReady(TRUE);
    CProjectServices& services = GetProjectServices();
    services.RegisterDDETopics(*this);
    if (!m_bReportDoc) {
        if (!services.InitNavPanel(*this))
            GetDebugObj().DiagLine("Fail initializing NavPanel.");
        if (HasChildDeviceNodes())
            SelectDevice(GetDataSrcCount() - 1);
    }
    if (!services.CheckFieldNoteFile(*this)) {
        CString text;
        text.Format("Fail opening field note file '%s'.", static_cast<LPCTSTR>(services.GetFieldNotePath(*this)));
        DocMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
    if (!NewProjectUUID())
        DocMessageBox("WARNING: Fail to generate new Project ID.", MB_OK | MB_ICONEXCLAMATION);
    m_bDoneInit = TRUE;
    return TRUE;
}

BOOL CQuorixDoc::HasChildDeviceNodes() const
{
    for (int s = 0; s < m_SiteArray.GetSize(); ++s) {
        const CKiv2_SiteObj* pSite = m_SiteArray.GetSiteAt(s);
        for (int d = 0; pSite != nullptr && d < pSite->GetDevCount(); ++d) {
            const CKiv_DevNode* pNode = pSite->GetDev(d);
            if (pNode != nullptr && pNode->GetChildCount() > 0)
                return TRUE;
        }
    }
    return FALSE;
}

void CQuorixDoc::ResetSiteWebInfo()
{
    AfxNoteStateChange();
    m_SiteWebInfoArray.DeleteAll();
    m_SiteWebInfoArray.SetSize(m_SiteArray.GetSize());
}

// The project locks this process holds, by lock file: an advisory lock
// keeps out other processes only, so a second document of this process on
// the same project shares the first one's lock instead of being refused by
// it.
static std::map<std::string, std::weak_ptr<CFileLock>>& HeldProjectLocks()
{
    static std::map<std::string, std::weak_ptr<CFileLock>> held;
    return held;
}

BOOL CQuorixDoc::TakeProjectInUseLock(LPCTSTR lpszPathName)
{
    const std::string lockPath = ProjectLockPath(lpszPathName);
    if (std::shared_ptr<CFileLock> pHeld = HeldProjectLocks()[lockPath].lock()) {
        m_pInUseLock = std::move(pHeld);
        return TRUE;
    }
    ::CreateDirectoryTree(GetTempFolder());
    auto pLock = std::make_shared<CFileLock>();
    switch (pLock->Lock(lockPath, true)) {
    case CFileLock::Result::Locked:
        HeldProjectLocks()[lockPath] = pLock;
        m_pInUseLock = std::move(pLock);
        return TRUE;
    case CFileLock::Result::Busy: {
        CString text;
        text.Format(kProjectInUseText, lpszPathName);
        DocMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    default:
        // A folder where no lock can be made does not keep the project
        // closed; the log says that it is not guarded.
        GetLogFile().Log(CString("Cannot lock the project against other copies: ") + lockPath.c_str());
        return TRUE;
    }
}

BOOL CQuorixDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    if (!m_bReportDoc && !TakeProjectInUseLock(lpszPathName))
        return FALSE;
    SetPathName(lpszPathName, TRUE);
    ForgetDueQueues();
    m_recordCache.Forget();
    const unsigned long long nCountBeforeLoad = AfxGetStateChangeCount();
    if (!CDocument::OnOpenDocument(lpszPathName))
        return FALSE;
    // The load read the storages' records only: their files are made now
    // that the whole project has loaded, so a file refused part way leaves
    // no data files beside it. They share one listing of the month folders,
    // forgotten when they are open.
    {
        const CMonthFolderListing listing(*this);
        const CTime now = GetScheduleTime();
        const int nCount = std::min(static_cast<int>(m_StorageArray.GetSize()), GetDataSrcCount());
        CDataStorage::OpenedTails tails;
        for (int i = 0; i < nCount; ++i) {
            CDataStorage* pStorage = m_StorageArray.GetAt(i);
            CBaseDataSrc* pDataSrc = GetDataSrc(i);
            if (pStorage == nullptr || pDataSrc == nullptr || pStorage->IsOpen())
                continue;
            if (OpenProjectStorage(*pStorage, lpszPathName, *pDataSrc, now, &tails))
                LoadLastTimes(*pStorage, *pDataSrc, &tails);
            else
                DocMessageBox("Unable to create data storage.  Data logging will be DISABLE.", MB_OK | MB_ICONEXCLAMATION);
        }
    }
    m_strProjectName = ExtractFileTitle(lpszPathName);
    SetTitle(m_strProjectName);
    m_DataBackup.SetReady(TRUE);
    CProjectServices& services = GetProjectServices();
    services.RegisterDDETopics(*this);
    if (!m_bReportDoc) {
        // The views are built from the project and its first device
        // selected: the tree's notifications of that are no change.
        const CQuietStateChanges showing;
        if (!services.InitNavPanel(*this))
            return FALSE;
        SelectFirstSiteDevice();
        GetDebugObj().DiagLine("QPR Rept Object:");
        services.InitChartTabs(*this);
        if (HasSettingsServices() && GetAppProfile().m_bReloadCustomView) {
            OpenStartCustViews();
            m_nViewAdjustCount = GetAppProfile().m_nAdjCounter;
        }
    }
    StartOperatingMode();
    if (IsRunQPROffline())
        m_ODBC.GetConfig().SetConnected(FALSE);
    if (!m_bReportDoc) {
        OpenProjectDatabase();
        BackupOnOpen();
        m_strClientTag.Format("%08X", static_cast<unsigned>(pthread_self() & 0xFFFFFFFFu));
        OpenClientMutex();
    }
    m_bDoneInit = TRUE;
    if (!m_bReportDoc && IsSampleProjectPath(lpszPathName))
        services.ShowHelpPage("01zentro_devicetab.mht");
    if (m_SiteWebInfoArray.GetSize() == 0)
        ResetSiteWebInfo();
    if (IsRunQPROffline())
        GetDebugObj().DiagLine("Run QPR OFFLINE.");
    // The file just read holds the project as it stands when the load and
    // the steps after it changed nothing: a close that saves need not
    // serialise it all again.
    m_savedFile.Forget();
    CSavedProjectFile::COutside outside;
    if (LoadedAsSaved(nCountBeforeLoad) && SerializeOutsideDataSrcs(outside) &&
        CSavedProjectFile::FileHasOutside(lpszPathName, outside))
        m_savedFile.Remember(lpszPathName, nCountBeforeLoad, GetDataSrcCount(), std::move(outside));
    return TRUE;
}

BOOL CQuorixDoc::StoreOutsideDataSrcs(CFile& file)
{
    m_bStoringOutsideDataSrcs = TRUE;
    m_nDataSrcsAt = 0;
    try {
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        StoreProject(ar);
        ar.Close();
        m_bStoringOutsideDataSrcs = FALSE;
        return TRUE;
    } catch (CException* e) {
        e->Delete();
    }
    m_bStoringOutsideDataSrcs = FALSE;
    return FALSE;
}

BOOL CQuorixDoc::SerializeOutsideDataSrcs(CSavedProjectFile::COutside& outside)
{
    CMemFile content;
    if (!StoreOutsideDataSrcs(content))
        return FALSE;
    const auto size = static_cast<std::size_t>(content.GetLength());
    const auto at = static_cast<std::size_t>(m_nDataSrcsAt);
    const std::unique_ptr<BYTE, void (*)(void*)> bytes(content.Detach(), &std::free);
    if (at > size)
        return FALSE;
    outside.head.assign(bytes.get(), bytes.get() + at);
    outside.tail.assign(bytes.get() + at, bytes.get() + size);
    return TRUE;
}

BOOL CQuorixDoc::IsSavedFileCurrent(LPCTSTR lpszPathName)
{
    if (IsModified() || !m_savedFile.MayHoldDataSrcs(lpszPathName, AfxGetStateChangeCount(), GetDataSrcCount()))
        return FALSE;
    const CSavedProjectFile::COutside* pRemembered = m_savedFile.GetRememberedOutside();
    if (pRemembered == nullptr)
        return FALSE;
    // Compared as the store writes it: the outside is not held a second time.
    COutsideComparer comparer(*pRemembered);
    return StoreOutsideDataSrcs(comparer) && comparer.Matches(m_nDataSrcsAt);
}

void CQuorixDoc::RememberSavedFile(LPCTSTR lpszPathName, unsigned long long nCount)
{
    m_savedFile.Forget();
    CSavedProjectFile::COutside outside;
    // A change noted while the save ran may or may not be in the file.
    if (nCount == AfxGetStateChangeCount() && (TakeSavedOutside(outside) || SerializeOutsideDataSrcs(outside)))
        m_savedFile.Remember(lpszPathName, nCount, GetDataSrcCount(), std::move(outside));
}

BOOL CQuorixDoc::TakeSavedOutside(CSavedProjectFile::COutside& outside) const
{
    const CMemFile* pContent = GetLastSaveContent();
    if (!m_bSaveDataSrcsMarked || pContent == nullptr)
        return FALSE;
    const auto size = static_cast<std::size_t>(pContent->GetLength());
    const auto begin = static_cast<std::size_t>(m_nSaveDataSrcsBegin);
    const auto end = static_cast<std::size_t>(m_nSaveDataSrcsEnd);
    if (begin > end || end > size)
        return FALSE;
    const BYTE* pBytes = pContent->GetContent();
    outside.head.assign(pBytes, pBytes + begin);
    outside.tail.assign(pBytes + end, pBytes + size);
    return TRUE;
}

BOOL CQuorixDoc::LoadedAsSaved(unsigned long long nCountBeforeLoad) const
{
    if (nCountBeforeLoad != AfxGetStateChangeCount() || m_nLoadedSchema != kSchema || !m_bNewFormat)
        return FALSE;
    // A save stamps the running program's version; a file of another
    // version would change.
    int nVersion[3] = {0, 0, 0};
    GetProjectServices().GetProgramVersion(nVersion[0], nVersion[1], nVersion[2]);
    for (int i = 0; i < 3; ++i) {
        if (nVersion[i] != m_nSavedVer[i])
            return FALSE;
    }
    return m_nCreatedVer[0] != 0 || m_nCreatedVer[1] != 0 || m_nCreatedVer[2] != 0;
}

// Client and server modes start with the project; a mode that cannot start
// falls back to standalone with a message.
void CQuorixDoc::StartOperatingMode()
{
    if (m_bReportDoc) {
        if (m_nOperatingMode != kModeStandalone)
            AfxNoteStateChange();
        m_nOperatingMode = kModeStandalone;
        return;
    }
    CProjectServices& services = GetProjectServices();
    if (m_nOperatingMode == kModeClient && !m_strServerAddress.IsEmpty()) {
        if (services.StartClient(*this)) {
            GetDebugObj().DiagLine("Client started.");
            BeginServedDevices();
        } else {
            DocMessageBox("Fail started client.", MB_OK | MB_ICONEXCLAMATION);
            m_nOperatingMode = kModeStandalone;
            AfxNoteStateChange();
        }
    } else if (m_nOperatingMode == kModeServer) {
        if (services.StartServer(*this)) {
            GetDebugObj().DiagLine("Server started.");
        } else {
            DocMessageBox("Fail started server.", MB_OK | MB_ICONEXCLAMATION);
            m_nOperatingMode = kModeStandalone;
            AfxNoteStateChange();
        }
    } else if (m_nOperatingMode != kModeStandalone) {
        m_nOperatingMode = kModeStandalone;
        AfxNoteStateChange();
    }
}

void CQuorixDoc::OpenProjectDatabase()
{
    const CODBCConfig& config = m_ODBC.GetConfig();
    if (!config.IsReconnectable() || !config.GetEnabled())
        return;
    const CString shownDSN = MaskConnectSecrets(config.GetDSN());
    if (!m_ODBC.OpenProject(GetPathName(), m_ODBC.GetReconnectString(), TRUE)) {
        GetDebugObj().DiagPrintf("Fail to open ODBC connection '%s'.\r\n", static_cast<LPCTSTR>(shownDSN));
        // A server that is down: the posts open it once it is back.
        m_ODBC.MarkLost();
        return;
    }
    GetDebugObj().DiagPrintf("Successfully opened ODBC connection '%s'.\r\n", static_cast<LPCTSTR>(shownDSN));
    SetUpNewEmbeddedDatabase();
    if (!SQLBackupExists(GetPathName()))
        return;
    const int nAnswer = DocMessageBox(
        "Do you want to replay the SQL file containing SQL statements that failed to execute?", MB_YESNO | MB_ICONQUESTION);
    if (nAnswer == IDYES)
        m_ODBC.ReplaySQLBackup(GetPathName());
    else
        DocMessageBox("You can manually replay this file anytime by selecting 'Reexecute SQL File' from the "
                      "'Instrument|ODBC' menu.",
            MB_OK | MB_ICONINFORMATION);
}

void CQuorixDoc::SetUpNewEmbeddedDatabase()
{
    if (!m_ODBC.TakeNewEmbeddedSource())
        return;
    AfxNoteStateChange();
    // Each step reports what failed; a new database has nothing to clash with.
    CProjectDbSchema(m_ODBC, GetPathName(), DataSrcList()).SetUp();
}

// The save guard: a read-only project, a project run offline and one in an
// older format outside File > Save are not written. Such a save reports that
// it wrote nothing, so no caller takes it for a saved project.
BOOL CQuorixDoc::OnSaveDocument(LPCTSTR lpszPathName)
{
    const char* reason = nullptr;
    if (m_bReadOnly)
        reason = "the project is read-only";
    else if (IsRunQPROffline())
        reason = "the project runs offline";
    else if (!m_bNewFormat && !m_bSavingNewFormat)
        reason = "the project is in an older format; use File > Save to convert it";
    if (reason != nullptr) {
        GetDebugObj().DiagPrintf("Project not saved: %s.\r\n", reason);
        return FALSE;
    }
    // Map edits leave the project unmodified: the map is written even when
    // the project file is current.
    SaveMapFile(lpszPathName);
    // A conversion writes what was never read.
    if (m_bSavingNewFormat)
        m_savedFile.Forget();
    if (IsSavedFileCurrent(lpszPathName)) {
        SetModifiedFlag(FALSE);
        return TRUE;
    }
    const unsigned long long nCount = AfxGetStateChangeCount();
    // A project holds log-ins: its database connection, its live posting.
    CNewSecretFile secret(lpszPathName);
    // Only the saves that ask for it take kept bytes: a change that no
    // note lays at its data source's door reaches the file at every other
    // save.
    if (!m_bCopyUnchangedDataSrcs)
        m_recordCache.Forget();
    m_recordCache.BeginSave();
    m_bSaveDataSrcsMarked = FALSE;
    const BOOL bSaved = CDocument::OnSaveDocument(lpszPathName);
    m_recordCache.EndSave(bSaved);
    if (!bSaved) {
        m_savedFile.Forget();
        return FALSE;
    }
    secret.Keep();
    RememberSavedFile(lpszPathName, nCount);
    return TRUE;
}

BOOL CQuorixDoc::SaveChangedDataSrcs(LPCTSTR lpszPathName)
{
    m_bCopyUnchangedDataSrcs = TRUE;
    const BOOL bSaved = OnSaveDocument(lpszPathName);
    m_bCopyUnchangedDataSrcs = FALSE;
    return bSaved;
}
