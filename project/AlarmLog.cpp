#include "project/AlarmLog.h"

#include "project/CQuorixDoc.h"

#include "core/CDebugObj.h"
#include "platform/afx/CTime.h"

#include <filesystem>
#include <fstream>

namespace {

constexpr const char* kLogFileName = "alarm.log";
constexpr const char* kStampFormat = "%m/%d/%y %H:%M:%S  ";

} // namespace

CString GetAlarmFolder(const CString& strProjectPath)
{
    // The extension is looked for in the file name only: a point in a folder
    // name is no extension.
    const std::string path(strProjectPath);
    const std::size_t nSlash = path.rfind('/');
    const std::size_t nNameStart = nSlash == std::string::npos ? 0 : nSlash + 1;
    const std::size_t nPoint = path.rfind('.');
    std::string folder = path;
    if (nPoint != std::string::npos && nPoint > nNameStart)
        folder.erase(nPoint);
    return CString(folder + ".Alarm");
}

bool WriteAlarmLog(const CQuorixDoc* pDoc, const CString& strText)
{
    if (pDoc == nullptr || pDoc->GetPathName().IsEmpty())
        return false;
    const CString folder = GetAlarmFolder(pDoc->GetPathName());
    std::error_code error;
    const std::filesystem::path folderPath{std::string(folder)};
    if (!std::filesystem::is_directory(folderPath, error) && !std::filesystem::create_directory(folderPath, error)) {
        GetDebugObj().DiagPrintf("Fail to create alarm folder '%s'...", folder);
        return false;
    }
    std::ofstream file(folderPath / kLogFileName, std::ios::app | std::ios::binary);
    if (!file) {
        GetDebugObj().DiagPrintf("Fail to create or open alarm log file '%s'...", folder);
        return false;
    }
    file << std::string(CTime::GetCurrentTime().Format(kStampFormat)) << std::string(strText) << "\r\n";
    file.close();
    return !file.fail();
}
