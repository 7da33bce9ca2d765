#include "project/CQuorixDoc.h"
#include "project/ProjectStorageOpen.h"

#include "project/CClientMutex.h"
#include "project/qsckSocket.h"
#include "project/qsckThread.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/ScheduleClock.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include "comm/CProgressBoxFactory.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ShellServices.h"

#include "platform/ui/AfxMessageBox.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CQuorixDoc, CDocument)

namespace {

// The database check schedule is armed from the settings: an interval from
// midnight, or off with an hour as its value.
void ArmODBCCheckSchedule(CScheduler& schedule, int nIntervalMin)
{
    if (nIntervalMin != 0) {
        schedule.SetSchedule(CScheduler::kKindFromMidnight, nIntervalMin * 60);
        schedule.CalcNextTime(0);
    } else {
        schedule.SetSchedule(CScheduler::kKindOff, 3600);
    }
}

} // namespace

CQuorixDoc::CQuorixDoc()
{
    if (HasSettingsServices()) {
        const CAppProfile& profile = GetAppProfile();
        m_bLiveChart = profile.m_nDefDispMode;
        m_nDispDurationSec = profile.m_lDefDispDurationSec;
        m_nDefSampleIntervalSec = profile.m_lDefSampleIntervalSec;
        ArmODBCCheckSchedule(m_ODBCCheckSch, profile.m_nCheckODBCIntervalMin);
    } else {
        ArmODBCCheckSchedule(m_ODBCCheckSch, 0);
    }
    // The tables the database makes before a post are named by the data
    // source's place in the project.
    m_ODBC.SetDataSrcList([this] { return DataSrcList(); });
    m_RTCSyncSch.Disable();
    m_QLVAlarmSch.Disable();
    m_WebDBSch.Disable();
    m_WebDBSch.EnableAllDays();
    m_WebDBSch.SetInterrogateOffset(600);
    m_SysMonStatusSch.UpdateNextTime();
    m_SysMonAlertSch.UpdateNextTime();
    m_RTCSyncSch.UpdateNextTime();
    m_QLVAlarmSch.UpdateNextTime();

    CreateMessageWindows();
}

// The project message dialog and the hidden progress box, each made when
// missing; without a shell both stay null.
void CQuorixDoc::CreateMessageWindows()
{
    if (!m_pMsgDlg)
        m_pMsgDlg = GetProjectServices().CreateDocMsgDlg(*this);
    if (!m_pProgressDlg) {
        m_pProgressDlg = CreateProgressBox();
        if (m_pProgressDlg)
            m_pProgressDlg->ShowProgressWindow(FALSE);
    }
}

CQuorixDoc::~CQuorixDoc()
{
    EndClientServer();
    ReleaseContents();
}

void CQuorixDoc::ReleaseContents()
{
    // The service's topics stand for these data sources: it goes back first.
    GetProjectServices().ReturnDDEServer(*this);
    DeleteDataSources();
    m_pMsgDlg.reset();
    m_pProgressDlg.reset();
    m_pAreaMapView.reset();
    m_pSiteMapView.reset();
}

// The view lists refer to the data sources' parameters, so they go first.
void CQuorixDoc::DeleteDataSources()
{
    m_ViewPropArray.DeleteAll();
    m_CustViewArray.DeleteAll();
    m_pAreaMapView.reset();
    m_pSiteMapView.reset();
    m_GroupArray.DeleteAll();
    m_GroupIntrgArray.DeleteAll();
    m_DataSrcArray.DeleteAll();
    DeleteStorages();
}

void CQuorixDoc::DeleteStorages()
{
    m_StorageArray.DeleteAll();
}

CBaseDataSrc* CQuorixDoc::GetDataSrc(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_DataSrcArray.GetSize())
        return nullptr;
    return m_DataSrcArray.GetAt(nIndex);
}

int CQuorixDoc::NewDevUniqueID() const
{
    CWordArray ids;
    int nLargest = GetDevUniqueIDs(ids);
    // Both ids name files of a device (the data files by the unique id, the
    // raw upload files by the device id) and the device id is the one the
    // project shows: a new device takes neither in use.
    for (int i = 0; i < m_DataSrcArray.GetSize(); ++i)
        if (const CBaseDataSrc* pDataSrc = m_DataSrcArray.GetAt(i))
            nLargest = std::max(nLargest, static_cast<int>(pDataSrc->GetDeviceID()));
    return nLargest + 1;
}

int CQuorixDoc::GetDevUniqueIDs(CWordArray& ids) const
{
    int nLargest = 0;
    for (int i = 0; i < m_DataSrcArray.GetSize(); ++i) {
        if (const CBaseDataSrc* pDataSrc = m_DataSrcArray.GetAt(i)) {
            ids.Add(static_cast<WORD>(pDataSrc->GetDevUniqueID()));
            nLargest = std::max(nLargest, pDataSrc->GetDevUniqueID());
        }
    }
    return nLargest;
}

void CQuorixDoc::JoinDefaultSite(int nDataSrc)
{
    if (CBaseDataSrc* pDataSrc = GetDataSrc(nDataSrc))
        m_GroupArray.GetDefaultSite()->AddDataSrc(nDataSrc, pDataSrc);
}

void CQuorixDoc::ClearFlagBit(int nValue)
{
    constexpr DWORD dwConfigChanged = 0x1;
    if (nValue)
        m_dwFlags |= dwConfigChanged;
    else
        m_dwFlags &= ~dwConfigChanged;
}

CDataStorage* CQuorixDoc::GetStorage(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_StorageArray.GetSize())
        return nullptr;
    return m_StorageArray.GetAt(nIndex);
}

BOOL OpenProjectStorage(CDataStorage& storage, const CString& projectPath, CBaseDataSrc& dataSrc, CTime now,
                        CDataStorage::OpenedTails* pTails)
{
    if (storage.Open(projectPath, dataSrc, now, TRUE, pTails))
        return TRUE;
    CString format = "%s";
    if (HasSettingsServices())
        format = GetAppProfile().m_strDateTimeFmt;
    CString text;
    text.Format("Fail creating data storage at %s.", static_cast<LPCTSTR>(now.Format(format)));
    GetDebugObj().DiagLine(text);
    return FALSE;
}

CDataStorage* CQuorixDoc::CreateDataStorage(CBaseDataSrc* pDataSrc)
{
    auto* pStorage = new CDataStorage;
    const CString path = GetPathName();
    if (path.IsEmpty() || pDataSrc == nullptr)
        return pStorage;
    CDataStorage::OpenedTails tails;
    if (OpenProjectStorage(*pStorage, path, *pDataSrc, GetScheduleTime(), &tails))
        LoadLastTimes(*pStorage, *pDataSrc, &tails);
    return pStorage;
}

void CQuorixDoc::LoadLastTimes(CDataStorage& storage, const CBaseDataSrc& dataSrc,
                               const CDataStorage::OpenedTails* pTails)
{
    BOOL bLoaded = FALSE;
    if (m_bListingLoadMonthFolders) {
        if (!m_loadMonthFolders)
            m_loadMonthFolders = CDataStorage::ExistingMonthFolders(GetPathName());
        bLoaded = storage.LoadLastTimes(*m_loadMonthFolders, dataSrc, pTails);
    } else {
        bLoaded = storage.LoadLastTimes(CDataStorage::ExistingMonthFolders(GetPathName()), dataSrc, pTails);
    }
    if (!bLoaded) {
        const char* text = "Fail finding last logged data timestamp.";
        GetLogFile().WriteLine(text);
        GetDebugObj().DiagLine(text);
    }
}

void CQuorixDoc::ShowDocMsg(LPCTSTR text, BOOL bShowButtons)
{
    if (m_pMsgDlg)
        m_pMsgDlg->ShowText(text, bShowButtons);
}

void CQuorixDoc::HideDocMsg()
{
    if (m_pMsgDlg)
        m_pMsgDlg->Hide();
}

void CQuorixDoc::ShowMsgText(int nLine, LPCTSTR text)
{
    if (!m_pProgressDlg)
        return;
    m_pProgressDlg->SetMsg(nLine, text);
    m_pProgressDlg->ShowProgressWindow(TRUE);
}

void CQuorixDoc::ShowMsgProgress(int nLine, UINT nIDString)
{
    if (!m_pProgressDlg)
        return;
    m_pProgressDlg->SetMsgID(nLine, nIDString);
    m_pProgressDlg->ShowProgressWindow(TRUE);
}

void CQuorixDoc::HideMsgDlg()
{
    if (m_pProgressDlg)
        m_pProgressDlg->ShowProgressWindow(FALSE);
}

void CQuorixDoc::ResetMsgDlg()
{
    if (m_pProgressDlg)
        m_pProgressDlg->ResetCancel();
}

void CQuorixDoc::ShowResMessage(UINT nIDFormat, UINT nIDText)
{
    CString text;
    text.LoadString(nIDText);
    ShowFmtMessage(nIDFormat, text);
}

void CQuorixDoc::ShowFmtMessage(UINT nIDFormat, LPCTSTR text)
{
    CString format;
    format.LoadString(nIDFormat);
    CString message;
    message.Format(format, text);
    DocMessageBox(message, MB_OK);
}

int CQuorixDoc::DocMessageBox(LPCTSTR text, UINT nType)
{
    return GetShellServices().MessageBox(text, nType);
}

BOOL CQuorixDoc::RenameDataSrc(int nIndex, LPCTSTR name)
{
    CBaseDataSrc* pDataSrc = GetDataSrc(nIndex);
    if (pDataSrc == nullptr)
        return FALSE;
    if (pDataSrc->GetName() != name) {
        pDataSrc->SetName(name);
        OnSaveDocument(GetPathName());
        UpdateAllViews(nullptr, kHintSettingsSaved, pDataSrc);
    }
    return TRUE;
}

BOOL CQuorixDoc::RenameGroup(int nIndex, LPCTSTR name)
{
    if (nIndex < 0 || nIndex >= m_GroupArray.GetSize() || m_GroupArray.GetAt(nIndex) == nullptr)
        return FALSE;
    CGroupDataSrcObj* pGroup = m_GroupArray.GetAt(nIndex);
    if (pGroup->GetName() != name) {
        pGroup->SetName(name);
        OnSaveDocument(GetPathName());
    }
    return TRUE;
}

int CQuorixDoc::SetSelGroup(int nIndex)
{
    if (nIndex >= 0 && nIndex < m_GroupArray.GetSize())
        m_nSelGroup = nIndex;
    return 0;
}

BOOL CQuorixDoc::SelectDevice(int nIndex)
{
    m_nSelGroup = -1;
    CBaseDataSrc* pDataSrc = GetDataSrc(nIndex);
    if (pDataSrc == nullptr)
        return TRUE;
    m_nCurDevIndex = nIndex;
    UpdateAllViews(nullptr, kHintSelectedDevice, pDataSrc);
    if (m_bDoneInit)
        GetProjectServices().ShowDeviceToolBarState(pDataSrc->IsEnabled());
    return TRUE;
}

BOOL CQuorixDoc::SelectFirstSiteDevice()
{
    const int nCount = GetDataSrcCount();
    for (int s = 0; s < m_SiteArray.GetSize(); ++s) {
        CKiv2_SiteObj* pSite = m_SiteArray.GetSiteAt(s);
        if (pSite == nullptr || pSite->GetDevCount() == 0)
            continue;
        CKiv_DevNode* pNode = pSite->GetDev(0);
        int nIndex = pNode ? pNode->GetDataSrcIdx() : -1;
        if (nIndex < 0 && pNode != nullptr && pNode->GetChildCount() > 0)
            nIndex = pNode->GetChild(0)->GetDataSrcIdx();
        if (nIndex >= 0 && nIndex < nCount)
            return SelectDevice(nIndex);
    }
    return SelectDevice(0);
}

void CQuorixDoc::ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault)
{
    CDocument::ReportSaveLoadException(lpszPathName, e, bSaving, nIDPDefault);
}
