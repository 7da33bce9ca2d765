// Device commands of the project: add, replace, remove, enable or disable a
// device, clear a device's recent data, calibrate a parameter of the
// selected device, and the display-duration limits of the recent-data
// queues.

#include "project/CQuorixDoc.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CGroupDataSrcObj.h"
#include "datasrc/CParmObj.h"
#include "drivers/base/CCalDevContext.h"
#include "drivers/base/sampledb/CParmData.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include "model/CKiv_DevNode.h"

#include "core/CDebugObj.h"
#include "core/ShellServices.h"

#include "platform/afx/CPtrArray.h"
#include "platform/ui/CCmdTarget.h"

namespace {

// The recent-data queue bounds of the settings; without settings, their
// defaults.
void GetQueueSampleBounds(int& nMax, int& nMin)
{
    nMax = 1440;
    nMin = 10;
    if (!HasSettingsServices())
        return;
    const CAppProfile& profile = GetAppProfile();
    nMax = static_cast<int>(profile.m_lMaxDataBufSize);
    nMin = static_cast<int>(profile.m_lMinDataBufSize);
}

} // namespace

BOOL CQuorixDoc::RefuseWhileAcquiring()
{
    if (!IsAcquiring())
        return FALSE;
    GetShellServices().SetStatusMsg("System Busy.");
    GetDebugObj().DiagLine("System Busy.");
    return TRUE;
}

// ---- Add and replace

// A device is added by the project setup wizard, which appends the data
// source it created; whether it was finished or not, a device was added
// when the count grew.
BOOL CQuorixDoc::CreateNewDevice()
{
    const int nBefore = GetDataSrcCount();
    RunProjectSetupWizard();
    return GetDataSrcCount() > nBefore ? TRUE : FALSE;
}

int CQuorixDoc::AddDevice()
{
    if (!BeginSetup())
        return 0;
    const int nResult = AddDeviceInSetup();
    EndSetup();
    return nResult;
}

int CQuorixDoc::AddDeviceInSetup()
{
    if (!CreateNewDevice())
        return 0;
    SaveProject();
    UpdateAllViews(nullptr, kHintDeviceAdded);
    if (!m_bReportDoc)
        AnnounceNewDevice();
    return 1;
}

void CQuorixDoc::AnnounceNewDevice()
{
    CProjectServices& services = GetProjectServices();
    if (services.InitNavPanel(*this))
        services.SendNavBarMessage(kMsgNavDeviceAdded, static_cast<WPARAM>(GetDataSrcCount() - 1), 0);
    else
        GetDebugObj().DiagLine("Fail initializing NavPanel.");
}

// The new device takes the selected one's place and device id; the
// selected one is removed. Automatic interrogation waits meanwhile.
int CQuorixDoc::ReplaceDevice()
{
    if (RefuseWhileAcquiring())
        return 0;
    const BOOL bPaused = m_bPauseAutoInterrogation;
    m_bPauseAutoInterrogation = TRUE;
    const int nSelected = m_nCurDevIndex;
    int nResult = AddDevice();
    if (nResult != 0) {
        const int nNew = GetDataSrcCount() - 1;
        CBaseDataSrc* pNew = GetDataSrc(nNew);
        CBaseDataSrc* pOld = GetDataSrc(nSelected);
        if (pNew != nullptr && pOld != nullptr && pNew != pOld) {
            pNew->SetDeviceID(pOld->GetDeviceID());
            nResult = RemoveDevice(nSelected);
            if (nResult != 0)
                MoveDevice(nNew - 1, nSelected);
        }
    }
    m_bPauseAutoInterrogation = bPaused;
    return nResult;
}

// The device at nFrom goes to nTo; the devices between move one place
// towards nFrom, and every index that names them follows.
void CQuorixDoc::MoveDevice(int nFrom, int nTo)
{
    if (nFrom == nTo || GetDataSrc(nFrom) == nullptr || GetDataSrc(nTo) == nullptr)
        return;
    MovePtrArrayElement(m_DataSrcArray, nFrom, nTo);
    MovePtrArrayElement(m_StorageArray, nFrom, nTo);
    auto mapIndex = [nFrom, nTo](int nIndex) {
        if (nIndex == nFrom)
            return nTo;
        if (nTo < nFrom && nIndex >= nTo && nIndex < nFrom)
            return nIndex + 1;
        if (nTo > nFrom && nIndex > nFrom && nIndex <= nTo)
            return nIndex - 1;
        return nIndex;
    };
    m_SiteArray.RemapDataSrcIndexes(mapIndex);
    m_GroupArray.RemapIndices(mapIndex);
    m_GroupIntrgArray.RemapIndices(mapIndex);
    SaveProject();
    // The panel and the views were told of the removal before the move.
    if (!m_bReportDoc && !GetProjectServices().InitNavPanel(*this))
        GetDebugObj().DiagLine("Fail initializing NavPanel.");
    UpdateAllViews(nullptr, kHintDevicesRemoved);
    SelectDevice(nTo);
}

// ---- Remove

int CQuorixDoc::RemoveDevice(int nIndex)
{
    if (GetDataSrcCount() == 1) {
        DocMessageBox("Can't remove last device in the database", MB_OK);
        return 0;
    }
    if (!BeginSetup())
        return 0;
    int nResult = 0;
    if (GetDataSrc(nIndex) != nullptr)
        nResult = RemoveDeviceInSetup(nIndex);
    EndSetup();
    return nResult;
}

int CQuorixDoc::RemoveDeviceInSetup(int nIndex)
{
    CBaseDataSrc* pDataSrc = GetDataSrc(nIndex);
    RemoveDevParms(pDataSrc);
    if (!m_GroupArray.RemoveDevice(nIndex, pDataSrc))
        DocMessageBox("Fail removing dev from group.", MB_OK);
    // The interrogation groups would otherwise keep a pointer to the
    // deleted data source.
    m_GroupIntrgArray.RemoveDevice(nIndex, pDataSrc);
    ForgetDataSrc(nIndex);
    if (m_GroupArray.GetSize() == 1 && m_GroupArray.GetAt(0)->GetName().CompareNoCase("DEFAULT SITE") == 0) {
        m_SiteWebInfoArray.DeleteAt(nIndex);
        if (m_SiteWebInfoArray.GetSize() != GetDataSrcCount())
            m_SiteWebInfoArray.SetSizeEmpty(GetDataSrcCount());
    }

    SaveProject();
    if (!GetProjectServices().InitNavPanel(*this))
        GetDebugObj().DiagLine("Fail initializing NavPanel.");
    UpdateAllViews(nullptr, kHintDevicesRemoved);
    SelectDevice(nIndex < GetDataSrcCount() ? nIndex : nIndex - 1);
    return 1;
}

// The data source and its storage leave their arrays; the site tree's
// nodes of the data source go with it, and every later index moves down by
// one so that the tree keeps naming the same devices.
void CQuorixDoc::ForgetDataSrc(int nIndex)
{
    m_DataSrcArray.DeleteAt(nIndex);
    if (nIndex < m_StorageArray.GetSize())
        m_StorageArray.DeleteAt(nIndex);
    m_SiteArray.RemapDataSrcIndexes([nIndex](int n) { return n == nIndex ? -1 : (n > nIndex ? n - 1 : n); });
}

void CQuorixDoc::RemoveDevParms(CBaseDataSrc* pDataSrc)
{
    if (pDataSrc == nullptr)
        return;
    for (int i = pDataSrc->GetParmObjCount() - 1; i >= 0; --i) {
        CParmObj* pParm = pDataSrc->GetParmObj(i);
        if (pParm == nullptr)
            continue;
        DeactivateParmAlarms(pParm);
        RemoveParm(pParm);
    }
}

// ---- Enable and disable

int CQuorixDoc::ToggleDevice(int nIndex)
{
    CBaseDataSrc* pDataSrc = GetDataSrc(nIndex);
    if (pDataSrc == nullptr) {
        GetDebugObj().DiagLine("Invalid device index.");
        return 0;
    }
    const BOOL bEnabled = !pDataSrc->IsEnabled();
    pDataSrc->SetEnabled(bEnabled);
    UpdateAllViews(nullptr, kHintDeviceEnabled);
    CProjectServices& services = GetProjectServices();
    services.SendNavBarMessage(kMsgNavDeviceEnabled, static_cast<WPARAM>(nIndex), bEnabled ? 1 : 0);
    services.ShowDeviceToolBarState(bEnabled);
    return AskDeviceNote(*pDataSrc);
}

int CQuorixDoc::AskDeviceNote(const CBaseDataSrc& dataSrc)
{
    const BOOL bEnabled = dataSrc.IsEnabled();
    CString question;
    question.Format("Device '%s' has been %s.  Would you like to add note to the database?",
                    static_cast<LPCTSTR>(dataSrc.GetName()), bEnabled ? "enabled" : "disabled");
    if (DocMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return 1;
    CString preset;
    preset.Format("%s device %s", bEnabled ? "Enable" : "Disable", static_cast<LPCTSTR>(dataSrc.GetName()));
    return AddFieldNoteFromDialog(preset) ? 1 : 0;
}

// ---- Calibration

int CQuorixDoc::CalibrateCurDevice(int nParm)
{
    if (!BeginSetup())
        return 0;
    m_bCalibrating = TRUE;
    int nResult = 0;
    CBaseDataSrc* pDataSrc = GetCurDataSrc();
    if (pDataSrc != nullptr && nParm >= 0 && nParm < pDataSrc->GetParmObjCount()) {
        CCalDevContext context;
        context.m_pDataSrc = pDataSrc;
        context.m_nParmIndex = nParm;
        context.m_pStatusWnd = m_pProgressDlg.get();
        nResult = pDataSrc->Calibrate(&context);
    }
    m_bCalibrating = FALSE;
    EndSetup();
    return nResult;
}

// ---- Recent data

void CQuorixDoc::ClearDevDataQueues(CBaseDataSrc* pDataSrc)
{
    if (pDataSrc == nullptr)
        return;
    for (int i = 0; i < pDataSrc->GetParmObjCount(); ++i) {
        CParmObj* pParm = pDataSrc->GetParmObj(i);
        if (pParm != nullptr && pParm->GetParmData() != nullptr)
            pParm->GetParmData()->ClearRing();
    }
}

void CQuorixDoc::ClampDisplayDuration()
{
    int nMax = 0;
    int nMin = 0;
    GetQueueSampleBounds(nMax, nMin);
    const int nDefault = nMin > kDefaultQueueSamples ? nMin : kDefaultQueueSamples;
    int nDuration = m_nDispDurationSec;
    for (int i = 0; i < GetDataSrcCount(); ++i) {
        const int nInterval = GetDataSrc(i)->GetSampleInterval();
        const int nCount = nInterval > 0 ? nDuration / nInterval : nDefault;
        if (nCount > nMax)
            nDuration = nInterval > 0 ? nMax * nInterval : kFallbackDispDurationSec;
        else if (nCount < nMin)
            nDuration = nInterval > 0 ? nMin * nInterval : kFallbackDispDurationSec;
    }
    m_nDispDurationSec = nDuration;
    for (int i = 0; i < GetDataSrcCount(); ++i) {
        const int nInterval = GetDataSrc(i)->GetSampleInterval();
        GetDataSrc(i)->SetRingSize(nInterval > 0 ? nDuration / nInterval : nDefault);
    }
}

void CQuorixDoc::FillDeviceNames(CStringArray& names) const
{
    for (int i = 0; i < GetDataSrcCount(); ++i)
        names.Add(GetDataSrc(i)->GetNameWithID());
}

// ---- Commands

void CQuorixDoc::OnAddDevice()
{
    if (GetProjectServices().IsShiftKeyDown())
        ReplaceDevice();
    else
        AddDevice();
}

void CQuorixDoc::OnUpdateAddDevice(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!IsAcquiring());
}

void CQuorixDoc::OnReplaceDevice()
{
    ReplaceDevice();
}

void CQuorixDoc::OnRemoveChosenDevice()
{
    if (RefuseWhileAcquiring())
        return;
    CStringArray names;
    FillDeviceNames(names);
    const int nIndex = GetProjectServices().ChooseDevice(*this, names);
    if (nIndex >= 0)
        RemoveDevice(nIndex);
}

void CQuorixDoc::OnRemoveSelectedDevice()
{
    if (RefuseWhileAcquiring())
        return;
    const CBaseDataSrc* pDataSrc = GetCurDataSrc();
    if (pDataSrc == nullptr)
        return;
    CString question;
    question.Format("Removing device '%s'", static_cast<LPCTSTR>(pDataSrc->GetName()));
    if (DocMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES)
        RemoveDevice(m_nCurDevIndex);
}

void CQuorixDoc::OnUpdateRemoveDevice(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetDataSrcCount() > 0 && !IsAcquiring());
}

void CQuorixDoc::OnToggleDevice()
{
    ToggleDevice(m_nCurDevIndex);
}

void CQuorixDoc::OnUpdateToggleDevice(CCmdUI* pCmdUI)
{
    const CBaseDataSrc* pDataSrc = GetCurDataSrc();
    const BOOL bEnabled = pDataSrc == nullptr || pDataSrc->IsEnabled();
    pCmdUI->SetText(bEnabled ? "&Disable Device..." : "&Enable Device...");
    GetProjectServices().ShowDeviceToolBarState(bEnabled);
}

void CQuorixDoc::OnClearDeviceData()
{
    if (!BeginSetup())
        return;
    CStringArray names;
    FillDeviceNames(names);
    CBaseDataSrc* pDataSrc = GetDataSrc(GetProjectServices().ChooseDevice(*this, names));
    if (pDataSrc != nullptr) {
        ClearDevDataQueues(pDataSrc);
        SaveProject();
        UpdateAllViews(nullptr, kHintSettingsSaved);
    }
    EndSetup();
}
