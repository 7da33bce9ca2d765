// Commands that act on the devices' data rather than on the project's
// structure: importing a data file into a device, switching the live chart
// between each device's own interval and the project's default, the global
// sample and log interval, and clearing a device's program-required flag.

#include "project/CQuorixDoc.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/SondeWarmup.h"
#include "drivers/base/CImportDevContext.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include "core/CDebugObj.h"
#include "core/FileOperations.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"

#include "platform/ui/CCmdTarget.h"
#include "platform/win/WinUser.h"

namespace {

constexpr const char* kImportWarning =
    "WARNING: no error checking will be performed.  Be sure to select the correct imported file and device to "
    "import into.\n\nThis action is irreversible.\n\nAre you sure you want to import file '%s' into device '%s'?";
constexpr const char* kGlobalIntervalQuestion =
    "This option will change sample and log interval of all sensors that log to PC.  Do you want to continue?";
constexpr const char* kProgramFlagClear = "The program-required-flag of device '%s' is currently clear.";
constexpr const char* kProgramFlagFirstWarning =
    "WARNING: The device '%s' may not contain the program that matches current Quorix project file.\n\nAre you "
    "sure you want to clear the program-required-flag?";
constexpr const char* kProgramFlagSecondWarning =
    "WARNING: This action may corrupt your project database if the program currently resides in the Pelk does "
    "not match your Quorix project.\n\nDo you really want to proceed?";

} // namespace

// ---- Import

int CQuorixDoc::ImportDataFile(int nIndex)
{
    // An automatic run between two devices counts as running too: the
    // import must not write a device's files under it.
    if (!m_bDoneInit || GetDataSrc(nIndex) == nullptr || m_bClosing || m_bSetup || IsAcquiring())
        return kResultRefused;
    // Interrogation and the tick keep away from the project while the file
    // is read; a close asked for meanwhile is carried out afterwards.
    return RunAsOperation([this, nIndex] {
        return RunAsAcquisition([this, nIndex] { return ImportHeldDataFile(nIndex); });
    });
}

int CQuorixDoc::ImportHeldDataFile(int nIndex)
{
    CString path;
    if (!GetProjectServices().AskImportFilePath(path))
        return kResultRefused;
    CString text;
    if (!::FileExists(path)) {
        text.Format("File does not exist '%s'", static_cast<LPCTSTR>(path));
        DocMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return kResultRefused;
    }
    CBaseDataSrc* pDataSrc = GetDataSrc(nIndex);
    CDataStorage* pStorage = GetStorage(nIndex);
    if (pDataSrc == nullptr || pStorage == nullptr) {
        DocMessageBox(pDataSrc == nullptr ? "Null data source." : "Null data storage.", MB_OK | MB_ICONEXCLAMATION);
        return kResultRefused;
    }
    text.Format(kImportWarning, static_cast<LPCTSTR>(path), static_cast<LPCTSTR>(pDataSrc->GetName()));
    // Declining imports nothing, so it must not read as a successful import.
    if (DocMessageBox(text, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return kResultRefused;

    ShowMsgText(0, "Import");
    ShowMsgText(2, "Importing data...  Please wait");
    ShowMsgText(1, "");
    ResetMsgDlg();
    ShowMsgText(1, pDataSrc->GetNameWithID());

    CImportDevContext context;
    context.m_pDataSrc = pDataSrc;
    context.m_pDataStorage = pStorage;
    context.m_strProjectPath = GetPathName();
    context.m_nFileType = GetFileKindByExt(path);
    context.m_strFilePath = path;
    context.m_pProjectDB = &m_ODBC;
    context.m_pStatusWnd = m_pProgressDlg.get();
    const BOOL bImported = pDataSrc->importDataFile(&context);
    HideMsgDlg();
    const int nStatus = pDataSrc->GetStatus();
    // A parameter source may fail without setting a status; its failure
    // must not read as a success.
    if (!bImported && nStatus == 0)
        return kResultRefused;
    if (nStatus == kResultNewData)
        GetProjectServices().UpdateDDETopic(*this, nIndex);
    return nStatus;
}

int CQuorixDoc::ImportCmd()
{
    return ImportAndNotify(m_nCurDevIndex);
}

int CQuorixDoc::ImportAndNotify(int nIndex)
{
    // One operation around the import and the views' update, so that a
    // close requested meanwhile comes after both.
    return RunAsOperation([this, nIndex] {
        if (ImportDataFile(nIndex) != kResultNewData)
            return 0;
        UpdateAllViews(nullptr, kHintNewDataAvailable);
        return 1;
    });
}

// ---- Live chart

void CQuorixDoc::OnToggleLiveChart()
{
    // Stopping the devices and changing their intervals under a running
    // acquisition would pull its schedules away from it.
    if (IsAcquiring()) {
        GetShellServices().SetStatusMsg("System Busy.");
        return;
    }
    const BOOL bOuterSetup = m_bSetup;
    m_bSetup = TRUE;
    StopAllDataSrcs();
    m_bLiveChart = !m_bLiveChart;
    for (int i = 0; i < GetDataSrcCount(); ++i) {
        CBaseDataSrc* pDataSrc = GetDataSrc(i);
        CDataStorage* pStorage = GetStorage(i);
        if (pDataSrc == nullptr || pStorage == nullptr)
            continue;
        const int nInterval = m_bLiveChart ? pStorage->GetLogSchedule().GetPeriod() : m_nDefSampleIntervalSec;
        ApplySensorWarmup(*pDataSrc, nInterval);
        pDataSrc->setSampleInterval(nInterval);
    }
    ClampDisplayDuration();
    SaveProject();
    UpdateAllViews(nullptr, 0);
    m_bSetup = bOuterSetup;
}

void CQuorixDoc::OnUpdateToggleLiveChart(CCmdUI* pCmdUI)
{
    const BOOL bEnabled = HasSettingsServices() && GetAppProfile().m_bEnableLiveChart;
    pCmdUI->Enable(bEnabled);
    pCmdUI->SetCheck(m_bLiveChart ? 0 : 1);
}

// ---- Global interval

void CQuorixDoc::OnGlobalSampleInterval()
{
    CBaseDataSrc* pFirst = GetDataSrc(0);
    if (pFirst == nullptr)
        return;
    if (DocMessageBox(kGlobalIntervalQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (!BeginSetup())
        return;
    LONG lSampleSec = pFirst->GetSampleInterval();
    LONG lLogSec = pFirst->GetLogInterval();
    if (GetProjectServices().AskGlobalIntervals(lSampleSec, lLogSec)) {
        for (int i = 0; i < GetDataSrcCount(); ++i) {
            CBaseDataSrc* pDataSrc = GetDataSrc(i);
            if (pDataSrc == nullptr)
                continue;
            // An interrogated logger keeps its own records: the computer
            // neither samples nor logs it.
            const CInterrogateSchedule* pInterrogate = pDataSrc->GetInterrogateSch();
            const BOOL bInterrogated = pInterrogate != nullptr && pInterrogate->IsEnabled();
            pDataSrc->setSampleInterval(bInterrogated ? 0 : static_cast<int>(lSampleSec));
            pDataSrc->setLogInterval(bInterrogated ? 0 : static_cast<int>(lLogSec));
        }
    }
    EndSetup();
}

void CQuorixDoc::OnUpdateGlobalSampleInterval(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_bAcquiringData);
}

// ---- Program-required flag

void CQuorixDoc::OnClearProgramFlag()
{
    ClearProgramFlag(m_nCurDevIndex);
}

void CQuorixDoc::ClearProgramFlag(int nIndex)
{
    CBaseDataSrc* pDataSrc = GetDataSrc(nIndex);
    if (pDataSrc == nullptr)
        return;
    const CString name = pDataSrc->GetNameWithID();
    CString text;
    if (!pDataSrc->IsReprogramRequired()) {
        text.Format(kProgramFlagClear, static_cast<LPCTSTR>(name));
        DocMessageBox(text, MB_OK | MB_ICONINFORMATION);
        return;
    }
    text.Format(kProgramFlagFirstWarning, static_cast<LPCTSTR>(name));
    if (DocMessageBox(text, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (DocMessageBox(kProgramFlagSecondWarning, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    pDataSrc->SetReprogramRequired(FALSE);
}
