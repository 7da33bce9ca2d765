#include "datasrc/DataFileRename.h"

#include "core/CDebugObj.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "datasrc/CDataFile.h"
#include "datasrc/CDataStorage.h"
#include "datasrc/CParmObj.h"
#include "platform/win/WinUser.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kNameLength = 29;
constexpr int kDataFileRenameFirstYear = 1970;

bool IsYearFolder(const std::string& name)
{
    if (name.size() != 4)
        return false;
    for (char c : name) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return std::stoi(name) >= kDataFileRenameFirstYear;
}

// Every month folder of the project's data folder, oldest year first.
std::vector<std::string> MonthFolders(LPCTSTR projectPath)
{
    std::vector<std::string> years;
    std::error_code ec;
    const std::string dataFolder(GetProjectDataFolder(projectPath));
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder, ec)) {
        if (entry.is_directory() && IsYearFolder(entry.path().filename().string()))
            years.push_back(entry.path().string());
    }
    std::sort(years.begin(), years.end());
    std::vector<std::string> months;
    for (const std::string& year : years) {
        for (int month = 1; month <= 12; ++month) {
            char name[16];
            std::snprintf(name, sizeof name, "/%02d/", month);
            months.push_back(year + name);
        }
    }
    return months;
}

// The files of parm under unique id parmID that hold at least one record.
void CollectFiles(const std::vector<std::string>& months, WORD devID, DWORD parmID, DWORD nid,
                  std::vector<std::string>& files)
{
    for (const std::string& folder : months) {
        const std::string path(CDataStorage::MakeDataFileName(folder.c_str(), devID, parmID, nid));
        if (::FileExists(path.c_str()) && CDataFile::GetNumRec(path.c_str()) > 0)
            files.push_back(path);
    }
}

void ShowBox(const char* format, const std::string& a, const std::string& b = std::string())
{
    CString text;
    if (b.empty())
        text.Format(format, a.c_str());
    else
        text.Format(format, a.c_str(), b.c_str());
    GetShellServices().MessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

void RenameOne(const std::string& path, WORD newDevID, DWORD parmID, DWORD newNID)
{
    const std::string folder(ExtractFileFolder(path.c_str()));
    std::string name(ExtractFileName(path.c_str()));
    if (static_cast<int>(name.size()) != kNameLength) {
        ShowBox("Bad QDT filename '%s'.", path);
        return;
    }
    char dev[16];
    char parm[16];
    char nid[16];
    std::snprintf(dev, sizeof dev, "%04x", static_cast<unsigned>(newDevID));
    std::snprintf(parm, sizeof parm, "%08x", parmID);
    std::snprintf(nid, sizeof nid, "%08x", newNID);
    if (std::strlen(dev) != 4 || std::strlen(parm) != 8 || std::strlen(nid) != 8) {
        ShowBox("Fail to create new ID string for QDT file '%s'.", path);
        return;
    }
    name.replace(0, 4, dev);
    name.replace(5, 8, parm);
    name.replace(14, 8, nid);
    const std::string target = folder + (folder.empty() || folder.back() == '/' ? "" : "/") + name;
    CString line;
    if (!::FileExists(path.c_str())) {
        line.Format("SKIP renaming file '%s' to '%s'", path.c_str(), target.c_str());
        GetDebugObj().DiagLine(line);
        return;
    }
    line.Format("Renaming file '%s' to '%s'", path.c_str(), target.c_str());
    GetDebugObj().DiagLine(line);
    if (target == path)
        return;
    // rename() would silently replace a file already at the target, and
    // with it that file's readings.
    if (::FileExists(target.c_str()) || std::rename(path.c_str(), target.c_str()) != 0)
        ShowBox("Fail renaming file '%s' to '%s'", path, target);
}

} // namespace

BOOL RenameDataFilesForID(LPCTSTR projectPath, WORD devID, const CParmObj& parm, WORD newDevID, DWORD newNID)
{
    return RenameDataFilesForID(projectPath, devID, parm.GetUniqueID(), parm, newDevID, newNID);
}

BOOL RenameDataFilesForID(LPCTSTR projectPath, WORD devID, int fromParmID, const CParmObj& parm, WORD newDevID,
                          DWORD newNID)
{
    const std::vector<std::string> months = MonthFolders(projectPath);
    std::vector<std::string> files;
    CollectFiles(months, devID, static_cast<DWORD>(fromParmID), parm.GetDevParmNID(), files);
    if (fromParmID != 0)
        CollectFiles(months, devID, 0, parm.GetDevParmNID(), files);
    for (const std::string& path : files)
        RenameOne(path, newDevID, parm.GetUniqueID(), newNID);
    return TRUE;
}
