#include "datasrc/DataFileList.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CDataFile.h"
#include "datasrc/CParmObj.h"
#include "datasrc/CDataStorage.h"

#include "core/CLogFile.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr int kFirstYear = 1970;
constexpr std::uintmax_t kOneRecordSize = CDataFile::kFirstRecordPos + CDataFile::kRecordSize;

bool IsYearName(const std::string& name)
{
    return name.size() == 4 && std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); }) &&
           std::stoi(name) >= kFirstYear;
}

std::vector<std::string> YearNames(const CString& dataFolder)
{
    std::vector<std::string> years;
    std::error_code error;
    for (fs::directory_iterator it(dataFolder.GetString(), error), end; !error && it != end; it.increment(error)) {
        std::error_code statusError;
        const std::string name = it->path().filename().string();
        if (it->is_directory(statusError) && IsYearName(name))
            years.push_back(name);
    }
    std::sort(years.begin(), years.end());
    return years;
}

bool HoldsARecord(const CString& path)
{
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path.GetString(), error);
    return !error && size >= kOneRecordSize;
}

} // namespace

BOOL ListDataFiles(const CBaseDataSrc& src, const CParmObj& parm, LPCTSTR projectPath, std::vector<CString>& list)
{
    list.clear();
    const CString dataFolder = GetProjectDataFolder(projectPath);
    for (const std::string& year : YearNames(dataFolder)) {
        for (int month = 1; month <= 12; ++month) {
            CString folder;
            folder.Format("%s/%s/%02d/", dataFolder.GetString(), year.c_str(), month);
            const CString path = CDataStorage::MakeDataFileName(folder, static_cast<WORD>(src.GetDevUniqueID()),
                                                                static_cast<DWORD>(parm.GetUniqueID()),
                                                                parm.GetDevParmNID());
            if (HoldsARecord(path))
                list.push_back(path);
            if (!CDataStorage::IsFixMaws())
                continue;
            const CString variant = CDataStorage::MakeStorageFileName(folder, src, parm);
            if (HoldsARecord(variant))
                list.push_back(variant);
        }
    }
    if (list.empty()) {
        GetLogFile().LogText("Report: no data found.\n");
        return FALSE;
    }
    return TRUE;
}
