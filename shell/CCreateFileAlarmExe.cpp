#include "shell/CCreateFileAlarmExe.h"

#include "alarms/CAlarmAct.h"
#include "alarms/CAlarmObj.h"
#include "core/CDebugObj.h"
#include "core/ProgramPaths.h"
#include "platform/afx/CTime.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

BOOL MakeFolder(const CString& folder)
{
    std::error_code error;
    const std::filesystem::path path(folder.GetString());
    if (std::filesystem::is_directory(path, error))
        return TRUE;
    std::filesystem::create_directories(path, error);
    return std::filesystem::is_directory(path, error) ? TRUE : FALSE;
}

} // namespace

BOOL CCreateFileAlarmExe::Activate(CAlarmObj* pAlarm, CAlarmAct* /*pAction*/, CQuorixDoc* /*pDoc*/)
{
    if (!IsAvailable())
        return FALSE;
    CDebugObj& diag = GetDebugObj();
    CAlarmAct* pFile = pAlarm != nullptr ? pAlarm->FindAction(CAlarmAct::kCreateFile) : nullptr;
    if (pFile == nullptr) {
        diag.DiagLine("Invalid 'CREATEFILE' alarm action.");
        return FALSE;
    }
    const CString fileName = pFile->GetFileName();
    const CString folder = ExtractFileFolder(fileName);
    if (pFile->GetMessage().IsEmpty() || fileName.IsEmpty() || folder.IsEmpty())
        return FALSE;
    if (!MakeFolder(folder)) {
        diag.DiagPrintf("Fail creating alarm folder '%s'.\r\n", folder.GetString());
        return FALSE;
    }
    std::ofstream file(fileName.GetString(), std::ios::binary | std::ios::app);
    if (!file) {
        diag.DiagPrintf("Fail creating alarm file '%s'.\r\n", fileName.GetString());
        return FALSE;
    }
    const CString stamp = CTime::GetCurrentTime().Format(GetAppProfile().m_strDateTimeFmtLong);
    file << stamp.GetString() << " - " << pFile->GetMessage().GetString() << "\r\n";
    file.close();
    if (!file) {
        diag.DiagPrintf("Fail creating alarm file '%s'.\r\n", fileName.GetString());
        return FALSE;
    }
    return TRUE;
}
