// The interrogation engine of the project: which devices are read and in
// which order, the refusals, the project database around a run, the context
// of each device's interrogation and what its result does to the device, the
// views and the project. Also the live-data step of the selected device and
// the dynamic Interrogate and Import menus.
//
// Device operations wait by pumping messages, so a command, a timer tick or
// a close request can arrive while a device is read. The document's flags
// keep those apart: m_bAcquiringData while a device is read, m_bInOperation
// while any long operation runs. A close requested meanwhile is carried out
// by the outermost operation once it has ended (CloseIfRequested).

#include "project/CQuorixDoc.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CDataStorage.h"
#include "datasrc/CGroupDataSrcObj.h"
#include "datasrc/ConnectString.h"
#include "datasrc/ScheduleClock.h"
#include "model/CCreateDevContext.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include "comm/CProgressBoxFactory.h"
#include "comm/CProgressDisplay.h"
#include "core/CDebugObj.h"
#include "core/SleepWithMessages.h"

#include "platform/afx/StateChangeCount.h"
#include "platform/ui/AfxMessageBox.h"

#include <algorithm>
#include <limits>

namespace {

// A device's result is its data source's status. A device that answered
// with nothing new (the data source's "no more data") has not failed: it
// is attempted, brings no new data and clears the failed bit.
constexpr int kResultNoNewData = CBaseDataSrc::kStatusNoMoreData;

// The settings an interrogation run reads, with their defaults when the
// application has registered none.
struct CEngineSettings {
    BOOL bShowAutoProgress = TRUE;
    BOOL bFlashWarning = FALSE;
    BOOL bKeepConnectionOpen = TRUE;
    BOOL bGroupForceInterrogate = FALSE;
    BOOL bRunOffline = FALSE;
};

CEngineSettings ReadEngineSettings()
{
    CEngineSettings settings;
    if (!HasSettingsServices())
        return settings;
    const CAppProfile& profile = GetAppProfile();
    settings.bShowAutoProgress = profile.m_bShowAutoInterrogationProgress;
    settings.bFlashWarning = profile.m_bEnableFlashWarning;
    settings.bKeepConnectionOpen = profile.m_bKeepConnectionOpen;
    settings.bGroupForceInterrogate = profile.m_bDataSrcGroupForceInterrogate;
    settings.bRunOffline = profile.m_bRunQPROffline;
    return settings;
}

template <class... Args>
void DiagLine(const char* format, const Args&... args)
{
    CString text;
    text.Format(format, args...);
    GetDebugObj().DiagLine(text);
}

// A data source exists at the index.
BOOL HasDataSrc(const CQuorixDoc& doc, int nIndex)
{
    return doc.GetDataSrc(nIndex) != nullptr;
}

// The data-source indexes of a site in the order they are interrogated:
// for every primary node, its children first, then the node itself. A node
// without a data source of its own (-1) stands only for its children; a
// child that names its node's own data source is read once, as the node.
std::vector<int> SiteWalkOrder(const CQuorixDoc& doc, const CKiv2_SiteObj& site)
{
    std::vector<int> order;
    for (int n = 0; n < site.GetDevCount(); ++n) {
        const CKiv_DevNode* pNode = site.GetDev(n);
        if (pNode == nullptr)
            continue;
        const int nNodeIndex = pNode->GetDataSrcIdx();
        for (int c = 0; c < pNode->GetChildCount(); ++c) {
            const CKiv_DevNode* pChild = pNode->GetChild(c);
            if (pChild == nullptr)
                continue;
            const int nChildIndex = pChild->GetDataSrcIdx();
            if (nNodeIndex != -1 && nChildIndex == nNodeIndex)
                continue;
            if (HasDataSrc(doc, nChildIndex))
                order.push_back(nChildIndex);
        }
        if (nNodeIndex != -1)
            order.push_back(nNodeIndex);
    }
    return order;
}

// The data-source indexes of a group's members, in order. Taken before a
// run, so that the run does not hold the group across its waits.
std::vector<int> GroupMembers(const CGroupDataSrcObj& group)
{
    std::vector<int> members;
    for (int i = 0; i < group.GetNumMembers(); ++i)
        members.push_back(group.GetMemberID(i));
    return members;
}

BOOL IsScheduleDue(const CBaseDataSrc* pDataSrc)
{
    const CInterrogateSchedule* pSchedule = pDataSrc != nullptr ? pDataSrc->GetInterrogateSch() : nullptr;
    return pSchedule != nullptr && pSchedule->IsDue(GetScheduleTime());
}

// A result that counts as an attempt: neither refused nor not due. The
// cancel check pumps the event loop, and only a device that was read gave
// the user time to press Cancel (and the loop its turn): the walks ask
// after such a device only, so a walk over devices that are not due pumps
// nothing and an idle tick costs the same with ten loggers or a thousand.
BOOL IsAttempt(int nResult)
{
    return nResult != CQuorixDoc::kResultNotDue && nResult != CQuorixDoc::kResultRefused;
}

// An attempt that brought neither new data nor the answer that there was
// none.
BOOL IsFailure(int nResult)
{
    return IsAttempt(nResult) && nResult != CQuorixDoc::kResultNewData && nResult != kResultNoNewData;
}

} // namespace

// ---- Running a command as one operation

int CQuorixDoc::RunAsOperation(const std::function<int()>& body)
{
    // An operation reads devices, imports and edits: what the project
    // stores may change before and after any save it makes.
    AfxNoteStateChange();
    const BOOL bOuterInOperation = m_bInOperation;
    m_bInOperation = TRUE;
    const int nResult = body();
    m_bInOperation = bOuterInOperation;
    AfxNoteStateChange();
    // The document may be gone after this; only the local result is used.
    CloseIfRequested(bOuterInOperation);
    return nResult;
}

// m_bAcquiringData set around one device's acquisition, restored after.
int CQuorixDoc::RunAsAcquisition(const std::function<int()>& body)
{
    const BOOL bOuterAcquiring = m_bAcquiringData;
    m_bAcquiringData = TRUE;
    const int nResult = body();
    m_bAcquiringData = bOuterAcquiring;
    return nResult;
}

// ---- Automatic interrogation

int CQuorixDoc::AutoInterrogate(BOOL bManual, BOOL /*bUnused*/)
{
    // The tick sets m_bAutoAcquiringData itself before it calls; it is not
    // a refusal here.
    if (!m_bDoneInit || m_bClosing || m_bSetup || m_bAcquiringData || m_bCalibrating)
        return 0;
    if (!bManual && IsNothingDueAt(GetScheduleTime()))
        return AutoInterrogateNothingDue();
    return RunAsOperation([this, bManual] { return AutoInterrogateSites(bManual); });
}

// What a run over devices none of which is due does: it attempts nothing,
// so it fails nothing, clears no warning, opens no database and brings no
// data.
int CQuorixDoc::AutoInterrogateNothingDue()
{
    if (ReadEngineSettings().bFlashWarning)
        GetProjectServices().FlashWarningStep(*this);
    return 1;
}

BOOL CQuorixDoc::IsNothingDueAt(CTime now)
{
    const unsigned long long nCount = AfxGetStateChangeCount();
    if (!m_interrogationDue.IsCurrent(nCount, GetDataSrcCount())) {
        // A device is read when its interrogation, sample or log schedule
        // is due.
        m_interrogationDue.StartFill(nCount, GetDataSrcCount());
        for (int i = 0; i < GetDataSrcCount(); ++i) {
            const CBaseDataSrc* pDataSrc = GetDataSrc(i);
            if (pDataSrc == nullptr)
                continue;
            m_interrogationDue.AddSchedule(pDataSrc->GetInterrogateSch(), i);
            m_interrogationDue.AddSchedule(pDataSrc->GetSampleSchedule(), i);
            m_interrogationDue.AddSchedule(pDataSrc->GetLogSchedule(), i);
        }
        m_interrogationDue.EndFill();
    }
    return m_interrogationDue.IsNothingDueAt(now);
}

void CQuorixDoc::ForgetDueQueues()
{
    m_interrogationDue.Forget();
    m_clockSyncDue.Forget();
}

int CQuorixDoc::AutoInterrogateSites(BOOL bManual)
{
    const CEngineSettings settings = ReadEngineSettings();
    const BOOL bOpened = OpenInterrogationODBC(bManual);
    if (!bManual && settings.bFlashWarning)
        GetProjectServices().FlashWarningStep(*this);

    BOOL bNothingAttempted = TRUE;
    BOOL bFailed = FALSE;
    BOOL bAnyNewData = FALSE;
    for (int s = 0; s < m_SiteArray.GetSize(); ++s) {
        // A pause, a close or Cancel stops the whole run, not only the walk
        // of the site it came in. Cancel can only have come in while a
        // device of the site was read.
        if (IsWalkStopped())
            break;
        BOOL bSiteNothingAttempted = TRUE;
        BOOL bSiteNewData = FALSE;
        if (WalkSiteDue(m_SiteArray.GetSiteAt(s), bManual, bSiteNothingAttempted, bSiteNewData))
            bFailed = TRUE;
        if (bSiteNewData)
            bAnyNewData = TRUE;
        if (!bSiteNothingAttempted) {
            bNothingAttempted = FALSE;
            if (IsCancelled())
                break;
        }
    }

    if (settings.bFlashWarning) {
        // A manual run's failure leaves the warning as it is.
        if (bFailed && !bManual)
            ShowAutoInterrogationFailed();
        else if (!bFailed && !bNothingAttempted)
            ClearWarning();
    }
    CloseInterrogationODBC(bOpened);
    // One save for the whole run: a save writes the whole project, so one
    // per site made a run's saving grow with the square of the network.
    // What each device read is in its data files (and posted to the
    // database) as it is read, and an upload resumes after the newest
    // record the data files hold, so a program killed before this save
    // loses no sample: the project file keeps the state of the last save
    // (the loggers' recent-sample caches, counters and failed flags), and
    // the next start works out every schedule afresh.
    if (bAnyNewData) {
        SaveProject();
        AfterNewData();
    }
    return bFailed ? 0 : 1;
}

// One site on its own is saved after its walk, as a run of every site is
// at its end.
BOOL CQuorixDoc::AutoInterrogateDue(CKiv2_SiteObj* pSite, BOOL bManual, BOOL& bNothingAttempted, BOOL& bNewData)
{
    return RunAsOperation([&]() {
        const BOOL bFailed = WalkSiteDue(pSite, bManual, bNothingAttempted, bNewData);
        if (bNewData)
            SaveProject();
        return bFailed;
    });
}

// One device's result in a walk over several: success and failure
// handling, and what the walk learns from it. A refused device was not
// attempted either, so a run of nothing but disabled or not-due devices
// leaves the warning alone. Group runs over a shared connection tell the
// views of new data without the data source.
void CQuorixDoc::RecordWalkResult(int nIndex, int nResult, BOOL bWithDataSrc, BOOL& bNothingAttempted,
                                  BOOL& bNewData, BOOL& bFailed)
{
    if (IsAttempt(nResult))
        bNothingAttempted = FALSE;
    CBaseDataSrc* pDataSrc = GetDataSrc(nIndex);
    if (nResult == kResultNewData) {
        OnDeviceNewData(pDataSrc, bWithDataSrc ? pDataSrc : nullptr);
        bNewData = TRUE;
    } else if (nResult == kResultNoNewData) {
        // The device answered: its last interrogation did not fail.
        if (pDataSrc != nullptr) {
            const CStateChangesOf own(&pDataSrc->GetStateChanges());
            pDataSrc->SetLastFailed(FALSE);
        }
    } else if (IsAttempt(nResult)) {
        OnDeviceFailed(pDataSrc);
        bFailed = TRUE;
    }
}

BOOL CQuorixDoc::WalkSiteDue(CKiv2_SiteObj* pSite, BOOL bManual, BOOL& bNothingAttempted, BOOL& bNewData)
{
    bNewData = FALSE;
    BOOL bFailed = FALSE;
    const std::vector<int> order = pSite != nullptr ? SiteWalkOrder(*this, *pSite) : std::vector<int>{};
    for (int nIndex : order) {
        if (IsWalkStopped())
            break;
        const int nResult = InterrogateDevice(nIndex, bManual, FALSE);
        if (IsWalkStopped())
            break;
        RecordWalkResult(nIndex, nResult, TRUE, bNothingAttempted, bNewData, bFailed);
        if (IsAttempt(nResult) && IsCancelled())
            break;
    }
    return bFailed;
}

BOOL CQuorixDoc::IsDeviceDue(int nIndex)
{
    if (!m_bDoneInit || m_bClosing || m_bSetup || m_bAcquiringData)
        return FALSE;
    const CBaseDataSrc* pDataSrc = GetDataSrc(nIndex);
    if (pDataSrc == nullptr || GetStorage(nIndex) == nullptr)
        return FALSE;
    if (pDataSrc->IsDeleted() || !pDataSrc->IsEnabled() || pDataSrc->IsReprogramRequired() ||
        pDataSrc->GetParmObjCount() == 0)
        return FALSE;
    const CInterrogateSchedule* pSchedule = pDataSrc->GetInterrogateSch();
    return pSchedule != nullptr && pSchedule->IsDue(GetScheduleTime());
}

BOOL CQuorixDoc::IsSiteDeviceDue(const CKiv2_SiteObj* pSite)
{
    if (pSite == nullptr)
        return FALSE;
    for (int nIndex : SiteWalkOrder(*this, *pSite)) {
        if (IsWalkStopped())
            return FALSE;
        if (IsDeviceDue(nIndex))
            return TRUE;
    }
    return FALSE;
}

BOOL CQuorixDoc::IsAnyDeviceDue()
{
    if (IsNothingDueAt(GetScheduleTime()))
        return FALSE;
    for (int s = 0; s < m_SiteArray.GetSize(); ++s) {
        if (IsSiteDeviceDue(m_SiteArray.GetSiteAt(s)))
            return TRUE;
    }
    return FALSE;
}

// ---- One device

BOOL CQuorixDoc::MayInterrogate(int nIndex, BOOL bManual)
{
    if (!m_bDoneInit || nIndex < 0 || nIndex >= GetDataSrcCount())
        return FALSE;
    if (m_bClosing || m_bSetup || m_bAcquiringData)
        return FALSE;
    const CBaseDataSrc* pDataSrc = GetDataSrc(nIndex);
    // A missing data source is refused later, with its own message.
    if (pDataSrc == nullptr)
        return TRUE;
    if (pDataSrc->IsDeleted())
        return FALSE;
    const char* refusal = nullptr;
    if (!pDataSrc->IsEnabled())
        refusal = "Device %s is disable.";
    else if (pDataSrc->IsReprogramRequired())
        refusal = "Device %s has not been programmed.";
    if (refusal == nullptr)
        return TRUE;
    if (bManual) {
        CString text;
        text.Format(refusal, static_cast<LPCTSTR>(pDataSrc->GetNameWithID()));
        DocMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
    return FALSE;
}

void CQuorixDoc::FillContext(CInterogateDevContext& context, int nIndex, BOOL bManual, const CString& projectPath)
{
    context.m_pDataSrc = GetDataSrc(nIndex);
    context.m_pDataStorage = GetStorage(nIndex);
    context.m_pszProject = projectPath;
    context.m_pStatusWnd = m_pProgressDlg.get();
    context.m_bManual = bManual;
    context.m_bUpload = TRUE;
    context.m_pDatabase = &m_ODBC;
    context.m_pProjectDoc = this;
    // A lost connection gets one reopen from each device interrogation's
    // posts.
    m_ODBC.AllowReopen();
}

void CQuorixDoc::ShowDeviceProgress(BOOL bManual, const CString& name)
{
    CString uploading;
    uploading.Format("Uploading data from %s...", static_cast<LPCTSTR>(name));
    ShowMsgText(0, bManual ? "Interrogate" : "Auto-Interrogate");
    ShowMsgText(2, uploading);
    ShowMsgText(1, "");
    ResetMsgDlg();
    ShowMsgText(1, uploading);
    ShowMsgText(1, "Connecting...  Please wait.");
}

void CQuorixDoc::ReportDeviceAttempt(int nIndex, BOOL bCountFailure, BOOL bOk)
{
    CBaseDataSrc* pDataSrc = GetDataSrc(nIndex);
    if (pDataSrc == nullptr)
        return;
    if (bCountFailure && !bOk)
        pDataSrc->IncFailCount();
    CProjectServices& services = GetProjectServices();
    services.SetCommQualityPane(pDataSrc->getCommSuccessRate());
    services.SetSamplePane(static_cast<DWORD>(pDataSrc->GetSuccessCount()),
                           static_cast<DWORD>(pDataSrc->GetFailCount()));
    // An alarm's actions may reach past this device: what they change is
    // laid at no data source's door.
    const CStateChangesOf alarmActions(nullptr);
    RaiseAlarmChanges(nIndex);
}

int CQuorixDoc::InterrogateDevice(int nIndex, BOOL bManual, BOOL bAskTimeWindow)
{
    if (!MayInterrogate(nIndex, bManual))
        return kResultRefused;
    CBaseDataSrc* pDataSrc = GetDataSrc(nIndex);
    if (pDataSrc != nullptr && pDataSrc->GetParmObjCount() == 0)
        return kResultRefused;

    // What the acquisition changes is laid at its data source's door, so
    // that the next save serialises that data source again and copies the
    // others' bytes (CDataSrcRecordCache).
    const CStateChangesOf acquiring(pDataSrc != nullptr ? &pDataSrc->GetStateChanges() : nullptr);
    return RunAsOperation([&]() { return RunAsAcquisition([&]() { return InterrogateHeldDevice(nIndex, bManual, bAskTimeWindow); }); });
}

int CQuorixDoc::InterrogateHeldDevice(int nIndex, BOOL bManual, BOOL bAskTimeWindow)
{
    CInterogateDevContext context;
    if (bAskTimeWindow) {
        CTime from = GetScheduleTime();
        CTime to = from;
        // A cancelled prompt touches nothing; it is not new data.
        if (!GetProjectServices().AskTimeWindow(from, to))
            return kResultRefused;
        context.m_From = from;
        context.m_To = to;
    }
    CBaseDataSrc* pDataSrc = GetDataSrc(nIndex);
    const char* missing = pDataSrc == nullptr ? "Null data source."
                          : GetStorage(nIndex) == nullptr ? "Null data storage." : nullptr;
    if (missing != nullptr) {
        if (bManual)
            DocMessageBox(missing, MB_OK | MB_ICONEXCLAMATION);
        return kResultRefused;
    }

    if (bManual || (IsScheduleDue(pDataSrc) && ReadEngineSettings().bShowAutoProgress))
        ShowDeviceProgress(bManual, pDataSrc->GetNameWithID());

    if (bManual || IsScheduleDue(pDataSrc))
        PostDataPastNewestRow(nIndex);
    const CString projectPath = GetPathName();
    FillContext(context, nIndex, bManual, projectPath);
    SaveAlarmStates(nIndex);
    // A logger with nothing new reports no success, yet it answered: that
    // is not one more failure in a row.
    const BOOL bOk = pDataSrc->interrogateDevData(&context) || pDataSrc->GetStatus() == kResultNoNewData;
    if (bOk)
        pDataSrc->ResetFailCount();
    RestoreAlarmStates(nIndex);

    const int nStatus = pDataSrc->GetStatus();
    if (nStatus != kResultNotDue)
        ReportDeviceAttempt(nIndex, TRUE, bOk);
    if (nStatus == kResultNewData)
        GetProjectServices().UpdateDDETopic(*this, nIndex);
    HideMsgDlg();
    return nStatus;
}

int CQuorixDoc::InterrogateDataSrc(int nIndex, BOOL bManual, CCommBase* pComm)
{
    if (!MayInterrogate(nIndex, bManual))
        return kResultRefused;

    CBaseDataSrc* pDataSrc = GetDataSrc(nIndex);
    const CStateChangesOf acquiring(pDataSrc != nullptr ? &pDataSrc->GetStateChanges() : nullptr);
    return RunAsOperation([&]() { return RunAsAcquisition([&]() { return InterrogateHeldDataSrc(nIndex, bManual, pComm); }); });
}

int CQuorixDoc::InterrogateHeldDataSrc(int nIndex, BOOL bManual, CCommBase* pComm)
{
    CBaseDataSrc* pDataSrc = GetDataSrc(nIndex);
    const char* missing = pDataSrc == nullptr ? "Null data source."
                          : GetStorage(nIndex) == nullptr ? "Null data storage." : nullptr;
    if (missing != nullptr) {
        if (bManual)
            DocMessageBox(missing, MB_OK | MB_ICONEXCLAMATION);
        return kResultRefused;
    }
    const CString name = pDataSrc->GetNameWithID();
    if (bManual) {
        ShowMsgText(0, "Interrogate");
        ShowMsgText(2, "Uploading data from device...  Please wait");
        ShowMsgText(1, "");
        ResetMsgDlg();
        ShowMsgText(1, name);
    }
    GetDebugObj().DiagLine(pDataSrc->GetName());

    PostDataPastNewestRow(nIndex);
    CInterogateDevContext context;
    const CString projectPath = GetPathName();
    FillContext(context, nIndex, bManual, projectPath);
    context.m_nGroup = 1;
    context.m_pGroupComm = pComm;
    SaveAlarmStates(nIndex);
    // Over a shared connection the group keeps the count, not the member.
    pDataSrc->interrogateDevData(&context);
    RestoreAlarmStates(nIndex);

    const int nStatus = pDataSrc->GetStatus();
    if (nStatus != kResultNotDue)
        ReportDeviceAttempt(nIndex, FALSE, TRUE);
    if (nStatus == kResultNewData)
        GetProjectServices().UpdateDDETopic(*this, nIndex);
    if (bManual)
        HideMsgDlg();
    return nStatus;
}

int CQuorixDoc::FindDeviceIndex(int nDeviceID) const
{
    if (nDeviceID < 0)
        return -1;
    for (int i = 0; i < GetDataSrcCount(); ++i) {
        const CBaseDataSrc* pDataSrc = GetDataSrc(i);
        if (pDataSrc != nullptr && pDataSrc->GetDeviceID() == static_cast<WORD>(nDeviceID))
            return i;
    }
    return -1;
}

int CQuorixDoc::InterrogateDeviceById(int nDeviceID)
{
    const int nIndex = FindDeviceIndex(nDeviceID);
    if (nIndex < 0)
        return 0;
    return RunAsOperation([this, nIndex] {
        if (InterrogateDevice(nIndex, TRUE, FALSE) == kResultNewData)
            UpdateAllViews(nullptr, kHintNewDataAvailable);
        return 1;
    });
}

// ---- What a device's result does

void CQuorixDoc::OnDeviceNewData(CBaseDataSrc* pDataSrc, CObject* pHint)
{
    UpdateAllViews(nullptr, kHintNewDataAvailable, pHint);
    GetDebugObj().DiagLine("Update data.");
    if (pDataSrc != nullptr) {
        const CStateChangesOf own(&pDataSrc->GetStateChanges());
        pDataSrc->SetLastFailed(FALSE);
    }
    PublishServerData();
}

void CQuorixDoc::OnDeviceFailed(CBaseDataSrc* pDataSrc)
{
    if (pDataSrc != nullptr) {
        const CStateChangesOf own(&pDataSrc->GetStateChanges());
        pDataSrc->SetLastFailed(TRUE);
    }
    UpdateAllViews(nullptr, kHintFailInterrogation);
    GetDebugObj().DiagLine("Fail interrogation.");
}

BOOL CQuorixDoc::IsCancelled() const
{
    return m_pProgressDlg && m_pProgressDlg->CheckCancel();
}

void CQuorixDoc::SaveProject()
{
    SaveChangedDataSrcs(GetPathName());
}

void CQuorixDoc::AfterNewData()
{
    CProjectServices& services = GetProjectServices();
    services.UpdateRainTotals(*this);
    services.PostToWebDataService(*this);
}

// ---- The run view's Interrogate

int CQuorixDoc::InterrogateCmd(BOOL bAskTimeWindow)
{
    if (m_nSelGroup >= 0 && m_nSelGroup < m_GroupArray.GetSize())
        return InterrogateSelectedGroup();
    return RunAsOperation([this, bAskTimeWindow] {
        const BOOL bOpened = OpenInterrogationODBC(TRUE);
        const int nResult = InterrogateDevice(m_nCurDevIndex, TRUE, bAskTimeWindow);
        CloseInterrogationODBC(bOpened);
        if (nResult != kResultNewData)
            return 0;
        UpdateAllViews(nullptr, kHintNewDataAvailable);
        SaveProject();
        AfterNewData();
        return 1;
    });
}

// A group run from the run view is manual; it neither saves after the run
// nor updates the rain totals or posts to the web data service.
int CQuorixDoc::InterrogateSelectedGroup()
{
    if (!m_bDoneInit || m_bClosing || m_bSetup || m_bAcquiringData || m_bCalibrating)
        return 0;
    return RunAsOperation([this] {
        const BOOL bOpened = OpenInterrogationODBC(TRUE);
        int nResult = 0;
        CGroupDataSrcObj* pGroup = m_GroupArray.GetAt(m_nSelGroup);
        if (pGroup != nullptr && pGroup->GetNumMembers() > 0) {
            BOOL bNothingAttempted = TRUE;
            nResult = RunGroupInterrogation(pGroup, TRUE, bNothingAttempted);
        }
        // An offline run has reloaded the project: the group is gone.
        CloseInterrogationODBC(bOpened);
        return nResult;
    });
}

// ---- Interrogation groups

BOOL CQuorixDoc::RunGroupInterrogation(CGroupDataSrcObj* pGroup, BOOL bManual, BOOL& bNothingAttempted)
{
    if (pGroup == nullptr)
        return FALSE;
    return RunAsOperation([&]() -> int {
        if (!ReadEngineSettings().bRunOffline) {
            // In client mode the server reads the members: no connection
            // is opened here to share among them.
            const BOOL bShared = pGroup->IsSingleConnection() && !IsClientMode();
            return bShared ? InterrogateGroup(pGroup, bManual, bNothingAttempted)
                           : InterrogateGroupMembers(pGroup, bManual, bNothingAttempted);
        }
        if (pGroup->GetNumMembers() > 0 && (bManual || IsScheduleDue(GetDataSrc(pGroup->GetMemberID(0)))))
            ReloadProjectOffline();
        return FALSE;
    });
}

void CQuorixDoc::ReloadProjectOffline()
{
    const CString path = GetPathName();
    ReleaseContents();
    // The document lives on after the reload, and so do its windows.
    CreateMessageWindows();
    if (!OnOpenDocument(path))
        DiagLine("Fail reloading project '%s'.", static_cast<LPCTSTR>(path));
}

BOOL CQuorixDoc::InterrogateGroupMembers(CGroupDataSrcObj* pGroup, BOOL bManual, BOOL& bNothingAttempted)
{
    BOOL bFailed = FALSE;
    BOOL bNewData = FALSE;
    for (int nIndex : GroupMembers(*pGroup)) {
        if (IsWalkStopped())
            break;
        const int nResult = InterrogateDevice(nIndex, bManual, FALSE);
        if (IsWalkStopped())
            break;
        RecordWalkResult(nIndex, nResult, TRUE, bNothingAttempted, bNewData, bFailed);
        if (IsAttempt(nResult) && IsCancelled())
            break;
    }
    if (bNewData)
        SaveProject();
    return bFailed;
}

BOOL CQuorixDoc::InterrogateGroup(CGroupDataSrcObj* pGroup, BOOL bManual, BOOL& bNothingAttempted)
{
    CDebugObj& debug = GetDebugObj();
    const std::vector<int> members = GroupMembers(*pGroup);
    if (members.empty()) {
        debug.DiagLine("Empty group!");
        return FALSE;
    }
    CBaseDataSrc* pFirst = GetDataSrc(members.front());
    if (!bManual && !IsScheduleDue(pFirst)) {
        bNothingAttempted = TRUE;
        return FALSE;
    }
    DiagLine("Group='%s'", static_cast<LPCTSTR>(pGroup->GetAltName()));
    if (!bManual)
        bManual = ReadEngineSettings().bGroupForceInterrogate;
    if (pFirst != nullptr)
        debug.DiagLine(pFirst->GetName());
    if (pFirst == nullptr || !pFirst->OpenCommChannelTo(0)) {
        debug.DiagLine("Fail OpenSingleConnection(0).");
        if (pFirst != nullptr && pFirst->GetInterrogateSch() != nullptr)
            pFirst->GetInterrogateSch()->UpdateNextTime();
        return FALSE;
    }
    CCommBase* pComm = pFirst->GetComm();

    BOOL bFailed = FALSE;
    BOOL bNewData = FALSE;
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (IsWalkStopped())
            break;
        const int nIndex = members[i];
        DiagLine("DataSrc=%d,%d", static_cast<int>(i), nIndex);
        const int nResult = InterrogateDataSrc(nIndex, bManual, pComm);
        if (IsWalkStopped())
            break;
        SleepWithMessages(kGroupAfterReadMs);
        if (nResult == kResultNewData)
            debug.DiagLine("UpdateAllView NEWDATAAVAILABLE.");
        else if (IsFailure(nResult))
            debug.DiagLine("UpdateAllView FAILINTERROGATION.");
        RecordWalkResult(nIndex, nResult, FALSE, bNothingAttempted, bNewData, bFailed);
        if (IsCancelled())
            break;
        SleepWithMessages(kGroupBeforeNextMs);
    }
    if (!pFirst->CloseCommChannelTo(0))
        return FALSE;
    debug.StatusText("Done");
    if (bNewData)
        SaveProject();
    return bFailed;
}

// ---- The project database around a run

BOOL CQuorixDoc::OpenInterrogationODBC(BOOL bManual)
{
    if (ReadEngineSettings().bKeepConnectionOpen)
        return FALSE;
    CODBCConfig& config = m_ODBC.GetConfig();
    if (!config.GetEnabled() || !(bManual || IsAnyDeviceDue()))
        return FALSE;
    const CString dsn = config.GetDSN();
    const CString shownDSN = MaskConnectSecrets(dsn);
    if (m_ODBC.IsOpen()) {
        DiagLine("Interrogation: closing ODBC connection '%s'...", static_cast<LPCTSTR>(shownDSN));
        m_ODBC.Close();
        config.SetConnected(0);
    }
    if (dsn.IsEmpty()) {
        GetDebugObj().DiagLine("Interrogation: ODBC connection string is empty.");
        return FALSE;
    }
    DiagLine("Interrogation: opening ODBC connection '%s'...", static_cast<LPCTSTR>(shownDSN));
    const BOOL bOpened = m_ODBC.OpenProject(GetPathName(), dsn, FALSE);
    config.SetConnected(bOpened);
    if (bOpened)
        SetUpNewEmbeddedDatabase();
    return bOpened;
}

void CQuorixDoc::CloseInterrogationODBC(BOOL bOpened)
{
    if (!bOpened)
        return;
    CODBCConfig& config = m_ODBC.GetConfig();
    const CString shownDSN = MaskConnectSecrets(config.GetDSN());
    if (!m_ODBC.IsOpen()) {
        DiagLine("Attemp to close an unopened ODBC connection '%s'.", static_cast<LPCTSTR>(shownDSN));
        return;
    }
    DiagLine("Interrogation: Close ODBC connection '%s'...", static_cast<LPCTSTR>(shownDSN));
    m_ODBC.Close();
    config.SetConnected(0);
}

void CQuorixDoc::PostDataPastNewestRow(int nIndex)
{
    CBaseDataSrc* pDataSrc = GetDataSrc(nIndex);
    const CDataStorage* pStorage = GetStorage(nIndex);
    if (pDataSrc == nullptr || pStorage == nullptr)
        return;
    const CTime storedUntil(static_cast<__time64_t>(pStorage->GetMaxLastTime()));
    if (!m_ODBC.PostDataPastNewestRow(GetPathName(), *pDataSrc, storedUntil))
        DiagLine("Fail to post the stored data of '%s' that the database lacks.",
                 static_cast<LPCTSTR>(pDataSrc->GetNameWithID()));
}

// ---- Live data of the selected device

int CQuorixDoc::RunLiveData()
{
    if (!m_bDoneInit || GetDataSrcCount() == 0 || m_bClosing || m_bAcquiringData || m_bSetup)
        return 0;
    CBaseDataSrc* pDataSrc = GetCurDataSrc();
    if (pDataSrc == nullptr)
        return 0;
    if (m_nLiveDataState == 0) {
        if (!pDataSrc->IsCommChannelOpen())
            return 1;
        const BOOL bAcquired = pDataSrc->acquireRTData(0, FALSE);
        if (bAcquired)
            UpdateAllViews(nullptr, kHintLiveDataAcquired);
        // A request made while the acquisition waited is handled below.
        if (m_nLiveDataState == 0) {
            if (!m_LiveDataTimer.IsExpired())
                return bAcquired;
            GetDebugObj().DiagLine("Auto disconnect timeout.  Exiting live data mode.");
            m_nLiveDataState = 1;
        }
    }
    if (m_nLiveDataState == 1)
        return ToggleLiveData(pDataSrc);
    m_nLiveDataState = 0;
    return 0;
}

int CQuorixDoc::ToggleLiveData(CBaseDataSrc* pDataSrc)
{
    int nResult = 0;
    if (pDataSrc->IsCommChannelOpen()) {
        if (pDataSrc->CloseCommChannel()) {
            pDataSrc->setSampleInterval(0);
            m_bRTConnectionOpen = FALSE;
            UpdateAllViews(nullptr, kHintLiveDataEnded);
            nResult = 1;
        }
    } else if (pDataSrc->OpenCommChannel()) {
        pDataSrc->setSampleInterval(m_nDefSampleIntervalSec);
        m_bRTConnectionOpen = TRUE;
        UpdateAllViews(nullptr, kHintLiveDataStarted);
        nResult = 1;
        m_LiveDataTimer.Start(kLiveDataTimeoutMs);
    }
    m_nLiveDataState = 0;
    return nResult;
}

// ---- Dynamic menus

BOOL CQuorixDoc::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (pHandlerInfo == nullptr && HandleDynamicCommand(nID, nCode, pExtra))
        return TRUE;
    return CDocument::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CQuorixDoc::HandleDynamicCommand(UINT nID, int nCode, void* pExtra)
{
    const UINT nCount = static_cast<UINT>(GetDataSrcCount());
    const BOOL bInterrogate = nID >= kFirstInterrogateCmd && nID <= kFirstInterrogateCmd + nCount;
    const BOOL bImport = nID >= kFirstImportCmd && nID < kFirstImportCmd + nCount;
    if (!bInterrogate && !bImport)
        return FALSE;
    if (nCode == CN_UPDATE_COMMAND_UI) {
        if (pExtra != nullptr)
            static_cast<CCmdUI*>(pExtra)->Enable(!m_bAcquiringData);
        return TRUE;
    }
    if (nCode != CN_COMMAND)
        return FALSE;
    // The handlers may close the document: nothing of it is used after.
    if (bImport)
        OnImportDeviceCmd(static_cast<int>(nID - kFirstImportCmd));
    else if (nID == kFirstInterrogateCmd + nCount)
        AutoInterrogate(TRUE);
    else
        OnInterrogateDeviceCmd(static_cast<int>(nID - kFirstInterrogateCmd));
    return TRUE;
}

void CQuorixDoc::OnInterrogateDeviceCmd(int nIndex)
{
    RunAsOperation([this, nIndex] {
        if (InterrogateDevice(nIndex, TRUE, FALSE) == kResultNewData)
            UpdateAllViews(nullptr, kHintNewDataAvailable);
        return 0;
    });
}

void CQuorixDoc::OnImportDeviceCmd(int nIndex)
{
    ImportAndNotify(nIndex);
}

BOOL GetDynamicCommandPrompt(UINT nID, CString& text)
{
    struct PromptRange {
        UINT nFirst;
        UINT nLast;
        UINT nString;
    };
    static constexpr PromptRange kRanges[] = {
        {32900, 33100, 32900},
        {33200, 33400, 33200},
        {33800, 34000, 33800},
        {34100, 34300, 34100},
    };
    for (const PromptRange& range : kRanges) {
        if (nID >= range.nFirst && nID <= range.nLast)
            return text.LoadString(range.nString);
    }
    return FALSE;
}
