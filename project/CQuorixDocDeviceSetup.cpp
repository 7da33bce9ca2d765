// The setup and schedule sheets of one device and the copying of one
// logger's settings to others: the sheets and the dialog edit the device;
// the document saves the project afterwards and opens the device's storage
// again.

#include "project/CQuorixDoc.h"
#include "project/CPropertySheets.h"
#include "project/CProjectServices.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CMAWSDataSrc.h"
#include "datasrc/CDataStorage.h"
#include "datasrc/ScheduleClock.h"

#include "platform/ui/CCmdTarget.h"

namespace {

enum class DeviceSheetKind { kSetup, kSchedule };

struct DeviceSetupTypeRange {
    DWORD dwFirst;
    DWORD dwLast;
};

// The maker's loggers, the OTT level and rain sensors, the MAWS weather
// station and the YSI sondes.
constexpr DeviceSetupTypeRange kDeviceSetupTypeRanges[] = {
    {0x100001, 0x1000FF},
    {0x120000, 0x120002},
    {0x130003, 0x130003},
    {0x140000, 0x14007F},
};

INT_PTR RunDeviceSheetOf(CQuorixDoc& doc, DeviceSheetKind kind, int nIndex, int nStartPage)
{
    CPropertySheets& sheets = GetPropertySheets();
    return kind == DeviceSheetKind::kSetup ? sheets.RunDeviceSetupSheetAt(doc, nIndex, nStartPage)
                                           : sheets.RunDeviceScheduleSheetAt(doc, nIndex, nStartPage);
}

} // namespace

BOOL CQuorixDoc::HasDeviceSetupSheet(DWORD dwDevType)
{
    for (const DeviceSetupTypeRange& range : kDeviceSetupTypeRanges)
        if (dwDevType >= range.dwFirst && dwDevType <= range.dwLast)
            return TRUE;
    return FALSE;
}

int CQuorixDoc::SetupDevice(int nIndex, int nStartPage)
{
    return RunDeviceSetupSheet(nIndex, nStartPage, TRUE);
}

int CQuorixDoc::SetupDeviceSchedule(int nIndex, int nStartPage)
{
    return RunDeviceSetupSheet(nIndex, nStartPage, FALSE);
}

int CQuorixDoc::RunDeviceSetupSheet(int nIndex, int nStartPage, BOOL bSetupSheet)
{
    if (IsClientMode()) {
        DocMessageBox("No setup is required in client mode.", MB_OK);
        return 0;
    }
    if (!BeginSetup())
        return 0;
    int nResult = 0;
    if (nIndex < 0 || nIndex >= GetDataSrcCount()) {
        DocMessageBox("Error: Device index out of range.", MB_OK);
    } else if (RunDeviceSheetAt(nIndex, nStartPage, bSetupSheet)) {
        SaveProject();
        nResult = ReopenDeviceStorage(*GetDataSrc(nIndex), *GetStorage(nIndex));
    }
    EndSetup();
    return nResult;
}

BOOL CQuorixDoc::RunDeviceSheetAt(int nIndex, int nStartPage, BOOL bSetupSheet)
{
    CBaseDataSrc* pDataSrc = GetDataSrc(nIndex);
    if (pDataSrc == nullptr || GetStorage(nIndex) == nullptr)
        return FALSE;
    if (bSetupSheet && !HasDeviceSetupSheet(pDataSrc->GetDevType())) {
        DocMessageBox("No setup is available for this device.", MB_OK);
        return FALSE;
    }
    const DeviceSheetKind kind = bSetupSheet ? DeviceSheetKind::kSetup : DeviceSheetKind::kSchedule;
    const INT_PTR nSheet = RunDeviceSheetOf(*this, kind, nIndex, nStartPage);
    if (nSheet == CPropertySheets::kUnavailable)
        ShowUnavailable(bSetupSheet ? "The device setup sheet" : "The device schedule sheet");
    return nSheet == CPropertySheets::kOK ? TRUE : FALSE;
}

int CQuorixDoc::ReopenDeviceStorage(CBaseDataSrc& dataSrc, CDataStorage& storage)
{
    if (!storage.Open(GetPathName(), dataSrc, GetScheduleTime(), TRUE)) {
        DocMessageBox("Unable to update data storage.  Logging will be DISABLE.", MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    return 1;
}

int CQuorixDoc::SetupDeviceByID(int nDeviceID, int nStartPage)
{
    const int nIndex = FindDeviceIndex(nDeviceID);
    if (nIndex < 0)
        return 0;
    if (!BeginSetupOrSayBusy())
        return 0;
    int nResult = 0;
    if (RunDeviceSheetAt(nIndex, nStartPage, TRUE)) {
        SaveProject();
        UpdateAllViews(nullptr, kHintSettingsSaved, GetDataSrc(nIndex));
        // Confirmed is done, whether the storage opens again or not.
        ReopenDeviceStorage(*GetDataSrc(nIndex), *GetStorage(nIndex));
        nResult = 1;
    }
    EndSetup();
    return nResult;
}

void CQuorixDoc::OnCopyLoggerSettings()
{
    CBaseDataSrc* pDataSrc = GetCurDataSrc();
    if (pDataSrc == nullptr)
        return;
    // The other devices are written while the dialog copies: no
    // interrogation or tick work may start meanwhile.
    if (!BeginSetup())
        return;
    const INT_PTR nResult = GetPropertySheets().RunCopyLoggerSettingsDialog(*this, *pDataSrc);
    if (nResult == CPropertySheets::kUnavailable)
        ShowUnavailable("The copy logger settings dialog");
    else
        SaveProject(); // whatever the dialog did is kept
    EndSetup();
}

void CQuorixDoc::OnMAWSSetup()
{
    if (GetDataSrcCount() == 0)
        return;
    CBaseDataSrc* pDataSrc = GetCurDataSrc();
    if (pDataSrc == nullptr) {
        DocMessageBox("Error: No device selected.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (dynamic_cast<CMAWSDataSrc*>(pDataSrc) == nullptr) {
        DocMessageBox("No setup is available for this device.", MB_OK);
        return;
    }
    // The station is talked to while the dialog's changes are written: no
    // interrogation may start meanwhile.
    if (!BeginSetup())
        return;
    const INT_PTR nResult = GetPropertySheets().RunMAWSSetupDialog(*this, *pDataSrc);
    if (nResult == CPropertySheets::kUnavailable)
        ShowUnavailable("The MAWS parameters dialog");
    else if (nResult == CPropertySheets::kOK)
        SetModifiedFlag(TRUE);
    EndSetup();
}

void CQuorixDoc::OnSetupChosenDevice()
{
    int nIndex = 0;
    if (GetDataSrcCount() > 1) {
        CStringArray names;
        FillDeviceNames(names);
        nIndex = GetProjectServices().ChooseDevice(*this, names);
        if (nIndex < 0)
            return;
    }
    SetupDevice(nIndex, 0);
}

void CQuorixDoc::OnUpdateSetupChosenDevice(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetDataSrcCount() > 0 && !IsAcquiring());
}
