#include "drivers/instruments/sondes/SondeUploadSupport.h"

#include "comm/CCommConnection.h"
#include "comm/CCommSonde.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ProgramPaths.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <filesystem>

namespace sondeupload {

namespace {

constexpr DWORD kRetryPauseMs = 3000;
constexpr int kLegacyCellHopType = 3;

} // namespace

BOOL FileExists(const CString& path)
{
    std::error_code ec;
    return std::filesystem::exists(path.GetString(), ec);
}

BOOL RemoveFile(const CString& path)
{
    std::error_code ec;
    std::filesystem::remove(path.GetString(), ec);
    return !FileExists(path);
}

BOOL IsNothingToUpload(int nCode)
{
    return nCode == CCommSonde::ACQUIRE_NO_NEW_DATA || nCode == CCommSonde::ACQUIRE_EMPTY_UNATTENDED_FILE ||
           nCode == CCommSonde::ACQUIRE_NO_UNATTENDED_FILE;
}

BOOL IsLegacyCellFirstHop(CCommOption& option)
{
    const CCommConnection* pHop = option.GetConnectionCount() > 0 ? option.GetConnection(0) : nullptr;
    return pHop != nullptr && pHop->GetType() == kLegacyCellHopType;
}

DWORD RedialPauseMs(CCommOption& option)
{
    if (IsLegacyCellFirstHop(option))
        return static_cast<DWORD>(GetAppProfile().m_nCellRedialPauseSec) * 1000;
    return kRetryPauseMs;
}

BOOL CheckWindowStart(const CTime& start, const CTime& end, LPCTSTR className, LPCTSTR operation)
{
    if (start <= end)
        return TRUE;
    const CString& format = GetAppProfile().m_strDateTimeFmtLong;
    CString text;
    text.Format("%s::%s() -  The last sample timestamp '%s' is larger than timestamp of the last data in the device "
                "logged memory '%s'.",
                className, operation, start.Format(format).GetString(), end.Format(format).GetString());
    GetDebugObj().DiagLine(text);
    GetLogFile().Log(text);
    return FALSE;
}

CString TempDataFilePath(WORD wDeviceID)
{
    CString name;
    name.Format("~Y6Data%d.pc6", static_cast<int>(wDeviceID & 0xFFFF));
    return MakeTempFilePath(name);
}

} // namespace sondeupload
