#include "settings/FirmwareHistory.h"

#include "platform/win/ProgramFolder.h"

namespace {

CString UpdateKey(int nNumber)
{
    CString key;
    key.Format("Update%d", nNumber);
    return key;
}

} // namespace

CString GetFirmwareIniPath()
{
    return ProgramFilePath("firmware.ini").c_str();
}

BOOL ReadCurrentFirmwareUpdate(CDWordRecord& record)
{
    return CBaseProfile::GetDWordRecord(GetFirmwareIniPath(), "Current", "Update", record);
}

BOOL WriteCurrentFirmwareUpdate(const CDWordRecord& record)
{
    return CBaseProfile::WriteDWordRecord(GetFirmwareIniPath(), "Current", "Update", record);
}

BOOL ReadLastFirmwareUpdate(CDWordRecord& record)
{
    CString path = GetFirmwareIniPath();
    int nCount = CBaseProfile::GetInt(path, "History", "NumUpdate", 0);
    if (nCount < 1)
        return FALSE;
    return CBaseProfile::GetDWordRecord(path, "History", UpdateKey(nCount), record);
}

// The count is raised first, so an interrupted append leaves a numbered
// entry without a record (which reads as FALSE) rather than overwriting
// the record before it.
BOOL AppendFirmwareUpdate(const CDWordRecord& record)
{
    CString path = GetFirmwareIniPath();
    int nCount = CBaseProfile::GetInt(path, "History", "NumUpdate", 0) + 1;
    if (!CBaseProfile::WriteInt(path, "History", "NumUpdate", nCount))
        return FALSE;
    return CBaseProfile::WriteDWordRecord(path, "History", UpdateKey(nCount), record);
}
