// The project's custom views (basemaps) and the web data service's two
// maps: making a page, finding its file again when the project has moved,
// opening, editing and removing it, and the links that display components
// on the pages follow. Every page is a frame of the application's
// custom-view template on this document; the shell makes the frames.

#include "project/CQuorixDoc.h"

#include "datasrc/CBaseDataSrc.h"

#include "core/CDebugObj.h"
#include "core/ProgramPaths.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/win/WinFiles.h"

#include <filesystem>

namespace {

constexpr const char* kCustViewUnavailable = "The custom view window is not available yet in this version.";

// Buttons that end the Custom View Manager.
constexpr int kMgrOpen = 1256;
constexpr int kMgrEdit = 1258;
constexpr int kMgrRemove = 1048;
constexpr int kMgrNew = 1855;

// Commands sent to a page's view.
constexpr UINT kCmdViewEdit = 36250;
constexpr UINT kCmdViewEditCustView = 36055;

// The page file's name pattern of each kind, after the view folder and the
// project's title.
CString MakeCustViewFileName(int nKind, LPCTSTR folder, LPCTSTR title, int nNumber)
{
    CString path;
    switch (nKind) {
    case CCustViewInfo::kFloxwebAreaMap:
        path.Format("%s/%s_floxwebarea_%d.cvw", folder, title, 0);
        break;
    case CCustViewInfo::kFloxwebSiteMap:
        path.Format("%s/%s_floxwebsite_%d.cvw", folder, title, 0);
        break;
    default:
        path.Format("%s/%s_%d.cvw", folder, title, nNumber);
        break;
    }
    return path;
}

CString DefaultCustViewName(int nKind, int nCount)
{
    if (nKind == CCustViewInfo::kFloxwebAreaMap)
        return "Floxweb area map";
    if (nKind == CCustViewInfo::kFloxwebSiteMap)
        return "Floxweb site map";
    CString name;
    name.Format("Basemap %d", nCount);
    return name;
}

// A name that stays inside the folder it is put in: no separator, and
// neither "." nor "..".
BOOL IsPlainFileName(const CString& name)
{
    return !name.IsEmpty() && name != "." && name != ".." && name.Find('/') < 0 && name.Find('\\') < 0;
}

// A relative path none of whose parts climbs out of the folder it is put
// under.
BOOL StaysInsideFolder(const CString& relative)
{
    if (relative.IsEmpty() || IsAbsolutePath(relative))
        return FALSE;
    for (const auto& part : std::filesystem::path(static_cast<LPCTSTR>(relative))) {
        if (part == "..")
            return FALSE;
    }
    return TRUE;
}

// The position of the "/USERS/" folder in a path, in any letter case; -1
// when it has none.
int FindUsersFolder(const CString& path)
{
    CString upper = path;
    upper.MakeUpper();
    upper.Replace('\\', '/');
    return upper.Find("/USERS/");
}

} // namespace

int CQuorixDoc::GetNextCustViewNo() const
{
    return m_nNextCustViewNo < 0 ? 0 : m_nNextCustViewNo;
}

// Only the supervisor check of setup is made; the page's editing itself
// happens in its own window.
BOOL CQuorixDoc::CheckCustViewSupervisor()
{
    if (!BeginSetup())
        return FALSE;
    EndSetup();
    return TRUE;
}

std::unique_ptr<CCustViewInfo> CQuorixDoc::CreateCustView(int nKind)
{
    if (!CheckCustViewSupervisor())
        return nullptr;
    const int nNumber = GetNextCustViewNo();
    CString name = DefaultCustViewName(nKind, static_cast<int>(m_CustViewArray.GetSize()));
    CProjectServices& services = GetProjectServices();
    if (!services.AskCustViewName(name))
        return nullptr;
    if (!EnsureViewFolder())
        return nullptr;
    auto pInfo = std::make_unique<CCustViewInfo>();
    CFrameWnd* pFrame = CreateCustViewFrame();
    if (pFrame == nullptr) {
        DocMessageBox(services.HasCustViewTemplate() ? "Fail creating custom view frame." : kCustViewUnavailable,
            MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    const CString path = GetPathName();
    pInfo->SetKind(nKind);
    pInfo->SetFilePath(MakeCustViewFileName(nKind, GetCustViewFolder(), ExtractFileTitle(path), nNumber));
    pInfo->SetName(name);
    pInfo->SetFrame(pFrame);
    pInfo->SetProjectDoc(this);
    services.ShowCustViewFrame(*pFrame, kMsgNewCustViewPage, *pInfo);
    services.BringFrameToTop(*pFrame);
    m_nNextCustViewNo = nNumber + 1;
    return pInfo;
}

BOOL CQuorixDoc::EnsureViewFolder()
{
    const CString folder = GetCustViewFolder();
    std::error_code error;
    // A file of the folder's name is no folder to put pages in.
    if (std::filesystem::is_directory(static_cast<LPCTSTR>(folder), error) ||
        (!FileExists(folder) && CreateDirectoryTree(folder)))
        return TRUE;
    CString text;
    text.Format("Fail creating folder '%s'.", static_cast<LPCTSTR>(folder));
    DocMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

// Problems go to the diagnostic output; the callers tell the user.
CFrameWnd* CQuorixDoc::CreateCustViewFrame()
{
    CProjectServices& services = GetProjectServices();
    if (!services.HasCustViewTemplate()) {
        GetDebugObj().DiagLine(kCustViewUnavailable);
        return nullptr;
    }
    CFrameWnd* pFrame = services.CreateCustViewFrame(*this);
    if (pFrame == nullptr)
        GetDebugObj().DiagLine("Fail creating custom view frame.");
    return pFrame;
}

BOOL CQuorixDoc::OpenCustView(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_CustViewArray.GetSize())
        return FALSE;
    return LocateAndOpenCustView(m_CustViewArray.GetAt(nIndex));
}

BOOL CQuorixDoc::LocateAndOpenCustView(CCustViewInfo* pInfo)
{
    if (pInfo == nullptr)
        return FALSE;
    CProjectServices& services = GetProjectServices();
    if (pInfo->IsOpen()) {
        services.BringFrameToTop(*pInfo->GetFrame());
        return TRUE;
    }
    if (!FileExists(pInfo->GetFilePath()) && !RelocateCustViewFile(*pInfo))
        return FALSE;
    CFrameWnd* pFrame = CreateCustViewFrame();
    if (pFrame == nullptr)
        return FALSE;
    pInfo->SetFrame(pFrame);
    services.ShowCustViewFrame(*pFrame, kMsgLoadCustViewPage, *pInfo);
    services.BringFrameToTop(*pFrame);
    return TRUE;
}

// A page whose file is gone is looked for in the project's view folder,
// then under the program's Users folder at the place it had below a Users
// folder before (the project came from another computer). The record keeps
// the path found. Everything is told on the diagnostic output.
BOOL CQuorixDoc::RelocateCustViewFile(CCustViewInfo& info)
{
    CDebugObj& debug = GetDebugObj();
    const CString name = info.GetName();
    debug.DiagPrintf("Fail locating custom view file '%s' for '%s'.  Relocate...\r\n",
        static_cast<LPCTSTR>(info.GetFilePath()), static_cast<LPCTSTR>(name));
    const CString fileName = ExtractFileName(info.GetFilePath());
    const CString inViewFolder = GetCustViewFolder() + "/" + fileName;
    if (IsPlainFileName(fileName) && FileExists(inViewFolder)) {
        debug.DiagPrintf("Success file %s found in View Directory.\r\n", static_cast<LPCTSTR>(inViewFolder));
        info.SetFilePath(inViewFolder);
        return TRUE;
    }
    debug.DiagPrintf("Fail file %s not found in View Directory.\r\n", static_cast<LPCTSTR>(inViewFolder));

    const CString path = info.GetFilePath();
    const int nUsers = FindUsersFolder(path);
    if (nUsers < 0) {
        debug.DiagLine("Fail relocating.");
        return FALSE;
    }
    // "/USERS/" is seven characters; the part below it keeps its case.
    CString below = path.Mid(nUsers + 7);
    below.Replace('\\', '/');
    const CString relocated = GetUsersFolder() + below;
    if (!StaysInsideFolder(below) || !FileExists(relocated)) {
        debug.DiagPrintf("Fail relocating custom view file '%s' for '%s'.\r\n", static_cast<LPCTSTR>(path),
            static_cast<LPCTSTR>(name));
        return FALSE;
    }
    debug.DiagPrintf("Sucessfully relocated custom view file from '%s' to '%s'.\r\n", static_cast<LPCTSTR>(path),
        static_cast<LPCTSTR>(relocated));
    info.SetFilePath(relocated);
    return TRUE;
}

BOOL CQuorixDoc::EditCustView(CCustViewInfo* pInfo, BOOL bOnlyIfOpen)
{
    if (pInfo == nullptr || !CheckCustViewSupervisor())
        return FALSE;
    CProjectServices& services = GetProjectServices();
    if (!bOnlyIfOpen) {
        if (!LocateAndOpenCustView(pInfo) || !pInfo->IsOpen())
            return FALSE;
        if (!services.IsCustViewEditing(*pInfo->GetFrame()))
            services.SendCustViewCommand(*pInfo->GetFrame(), kCmdViewEdit);
        return TRUE;
    }
    if (!pInfo->IsOpen())
        return FALSE;
    if (services.IsCustViewEditing(*pInfo->GetFrame()))
        services.SendCustViewCommand(*pInfo->GetFrame(), kCmdViewEditCustView);
    return TRUE;
}

BOOL CQuorixDoc::RemoveCustView(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_CustViewArray.GetSize() || !CheckCustViewSupervisor())
        return FALSE;
    std::unique_ptr<CCustViewInfo> pInfo(m_CustViewArray.DetachAt(nIndex));
    if (pInfo && pInfo->IsOpen())
        GetProjectServices().DestroyFrame(*pInfo->GetFrame());
    SetModifiedFlag(TRUE);
    RefreshCustViewNavPanel();
    return TRUE;
}

void CQuorixDoc::RefreshCustViewNavPanel()
{
    CProjectServices& services = GetProjectServices();
    services.SendNavBarMessage(kMsgAutoInterrogationState, m_bPauseAutoInterrogation ? 0 : 1, 0);
    if (!services.RefreshNavPanel(*this))
        GetDebugObj().DiagLine("Fail initializing NavPanel.");
}

void CQuorixDoc::OpenStartCustViews()
{
    for (int i = 0; i < m_CustViewArray.GetSize(); ++i) {
        CCustViewInfo* pInfo = m_CustViewArray.GetAt(i);
        if (pInfo != nullptr && pInfo->GetAutoOpen())
            LocateAndOpenCustView(pInfo);
    }
}

int CQuorixDoc::OpenCustViewLink(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_CustViewArray.GetSize()) {
        DocMessageBox("Broken custom view link.", MB_OK);
        return 0;
    }
    LocateAndOpenCustView(m_CustViewArray.GetAt(nIndex));
    return 1;
}

// A report named by a link that is not where it was is looked for in the
// project's report folder, under its own file name only.
int CQuorixDoc::OpenReportLink(int nDeviceID, LPCTSTR reportFile)
{
    CProjectServices& services = GetProjectServices();
    if (!services.HasReportTemplate()) {
        DocMessageBox("Uninitialized report template.", MB_OK);
        return 0;
    }
    if (nDeviceID < 0 || FindDataSrcByDeviceID(nDeviceID) == nullptr) {
        DocMessageBox("Unknown device ID.", MB_OK);
        return 0;
    }
    CString path = reportFile;
    if (!FileExists(path)) {
        const CString fileName = ExtractFileName(reportFile);
        path = GetProjectReportFolder(GetPathName()) + "/" + fileName;
        if (!IsPlainFileName(fileName) || !FileExists(path)) {
            CString text;
            text.Format("Report '%s' does not exist.", reportFile);
            DocMessageBox(text, MB_OK);
            return 0;
        }
    }
    services.OpenReportFile(path);
    return 1;
}

// The data sources a map object can link to: each primary device of each
// site, or, for a device without a data source of its own (the computer
// with instruments on it), each of its children that has one.
std::vector<CQuorixDoc::CLinkDevice> CQuorixDoc::GetLinkDevices() const
{
    std::vector<CLinkDevice> devices;
    auto add = [this, &devices](const CKiv2_SiteObj& site, const CKiv_DevNode& node, int nDataSrc) {
        const CBaseDataSrc* pDataSrc = GetDataSrc(nDataSrc);
        CString text;
        text.Format("%s.%s [%d]", static_cast<LPCTSTR>(site.GetName()), static_cast<LPCTSTR>(node.GetDisplayName()),
            pDataSrc != nullptr ? static_cast<int>(pDataSrc->GetDeviceID()) : 0);
        devices.push_back({text, nDataSrc});
    };
    for (int s = 0; s < m_SiteArray.GetSize(); ++s) {
        const CKiv2_SiteObj* pSite = m_SiteArray.GetSiteAt(s);
        for (int d = 0; pSite != nullptr && d < pSite->GetDevCount(); ++d) {
            const CKiv_DevNode* pNode = pSite->GetDev(d);
            if (pNode == nullptr)
                continue;
            if (pNode->GetDataSrcIdx() >= 0) {
                add(*pSite, *pNode, pNode->GetDataSrcIdx());
                continue;
            }
            for (int c = 0; c < pNode->GetChildCount(); ++c) {
                const CKiv_DevNode* pChild = pNode->GetChild(c);
                if (pChild != nullptr && pChild->GetDataSrcIdx() >= 0)
                    add(*pSite, *pNode, pChild->GetDataSrcIdx());
            }
        }
    }
    return devices;
}

// ---- Commands

// Opening a page tells only the diagnostic output why it failed; a command
// the user gave says so when page windows do not exist yet.
void CQuorixDoc::SayIfCustViewsUnavailable()
{
    if (!GetProjectServices().HasCustViewTemplate())
        DocMessageBox(kCustViewUnavailable, MB_OK | MB_ICONINFORMATION);
}

void CQuorixDoc::OnNewBasemap()
{
    std::unique_ptr<CCustViewInfo> pInfo = CreateCustView(CCustViewInfo::kBasemap);
    if (!pInfo)
        return;
    m_CustViewArray.Add(pInfo.release());
    SetModifiedFlag(TRUE);
    RefreshCustViewNavPanel();
}

void CQuorixDoc::OnManageBasemap()
{
    int nSelected = -1;
    const int nButton = GetProjectServices().RunCustViewManager(*this, nSelected);
    CCustViewInfo* pSelected =
        nSelected >= 0 && nSelected < m_CustViewArray.GetSize() ? m_CustViewArray.GetAt(nSelected) : nullptr;
    switch (nButton) {
    case kMgrOpen:
        if (!LocateAndOpenCustView(pSelected))
            SayIfCustViewsUnavailable();
        break;
    case kMgrEdit:
        if (!EditCustView(pSelected, FALSE))
            SayIfCustViewsUnavailable();
        break;
    case kMgrRemove:
        RemoveCustView(nSelected);
        break;
    case kMgrNew:
        OnNewBasemap();
        break;
    default:
        break;
    }
}

// The map is edited when it exists, else made.
void CQuorixDoc::EditOrCreateMap(std::unique_ptr<CCustViewInfo>& pMap, int nKind)
{
    if (pMap) {
        if (!EditCustView(pMap.get(), FALSE))
            SayIfCustViewsUnavailable();
        return;
    }
    pMap = CreateCustView(nKind);
    if (pMap)
        SetModifiedFlag(TRUE);
}

// Removing a map drops its record and closes its page; the page's file
// stays in the view folder.
void CQuorixDoc::RemoveMap(std::unique_ptr<CCustViewInfo>& pMap, LPCTSTR question)
{
    if (!pMap || DocMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES || !CheckCustViewSupervisor())
        return;
    if (pMap->IsOpen())
        GetProjectServices().DestroyFrame(*pMap->GetFrame());
    pMap.reset();
    SetModifiedFlag(TRUE);
}

void CQuorixDoc::OnEditAreaMap()
{
    EditOrCreateMap(m_pAreaMapView, CCustViewInfo::kFloxwebAreaMap);
}

void CQuorixDoc::OnEditSiteMap()
{
    EditOrCreateMap(m_pSiteMapView, CCustViewInfo::kFloxwebSiteMap);
}

void CQuorixDoc::OnRemoveAreaMap()
{
    RemoveMap(m_pAreaMapView, "Are you sure you want to remove the Floxweb area map?");
}

void CQuorixDoc::OnRemoveSiteMap()
{
    RemoveMap(m_pSiteMapView, "Are you sure you want to remove the Floxweb site map?");
}

void CQuorixDoc::OnUpdateEditAreaMap(CCmdUI* pCmdUI)
{
    pCmdUI->SetText(m_pAreaMapView ? "Edit area map" : "Create area map");
}

void CQuorixDoc::OnUpdateEditSiteMap(CCmdUI* pCmdUI)
{
    pCmdUI->SetText(m_pSiteMapView ? "Edit site map" : "Create site map");
}

void CQuorixDoc::OnUpdateRemoveAreaMap(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pAreaMapView != nullptr);
}

void CQuorixDoc::OnUpdateRemoveSiteMap(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pSiteMapView != nullptr);
}
