#include "reports/model/ReptDataFiles.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ProgramPaths.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CDataFile.h"
#include "datasrc/CParmObj.h"
#include "datasrc/MonthDataFiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kFirstYear = 1970;

// The year a data-folder entry names: up to four leading digits above
// 1969; 0 when the name does not begin with one.
int YearOfFolderName(const std::string& name)
{
    int year = 0;
    std::size_t i = 0;
    for (; i < name.size() && i < 4 && std::isdigit(static_cast<unsigned char>(name[i])); ++i)
        year = year * 10 + (name[i] - '0');
    return i > 0 && year >= kFirstYear ? year : 0;
}

// The names of the entries of the project's data folder, sorted by byte.
std::vector<std::string> DataFolderNames(LPCTSTR projectPath)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(GetProjectDataFolder(projectPath).GetString(), ec), end;
         !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Every year of the data folder from fromYear on, the first from fromMonth.
BOOL ListYearFolders(CMyStringArray& list, const CParmObj& parm, LPCTSTR projectPath, int fromYear, int fromMonth)
{
    list.RemoveAll();
    for (const std::string& name : DataFolderNames(projectPath)) {
        const int year = YearOfFolderName(name);
        if (year == 0 || year < fromYear)
            continue;
        AddMonthDataFiles(list, parm, projectPath, year, year == fromYear ? fromMonth : 1, 12);
    }
    if (list.GetSize() == 0)
        GetLogFile().Log("Report: no data found.\n");
    return list.GetSize() > 0;
}

} // namespace

int AddMonthDataFiles(CMyStringArray& list, const CParmObj& parm, LPCTSTR projectPath, int year, int m1, int m2)
{
    const CBaseDataSrc* src = parm.GetOwner();
    if (src == nullptr)
        return 0;
    const int before = list.GetSize();
    for (int month = m1; month <= m2; ++month) {
        const CTime monthTime(year, month, 1, 0, 0, 0);
        if (!FolderExists(GetMonthlyDataFolder(projectPath, monthTime)))
            continue;
        const std::vector<CString> names = MonthDataFileNames(projectPath, *src, parm, monthTime);
        // The variant counts only beside the month's own file.
        for (const CString& path : names) {
            if (CDataFile::GetNumRec(path) <= 0)
                break;
            list.Add(path);
        }
    }
    return list.GetSize() - before;
}

BOOL ListAllDataFiles(CMyStringArray& list, const CParmObj& parm, LPCTSTR projectPath)
{
    return ListYearFolders(list, parm, projectPath, kFirstYear, 1);
}

BOOL ListDataFilesFrom(CTime time, CMyStringArray& list, const CParmObj& parm, LPCTSTR projectPath)
{
    return ListYearFolders(list, parm, projectPath, time.GetYear(), time.GetMonth());
}

BOOL ListDataFilesBetween(CMyStringArray& list, CTime from, CTime to, const CParmObj& parm, LPCTSTR projectPath)
{
    list.RemoveAll();
    const int firstYear = from.GetYear();
    const int lastYear = to.GetYear();
    for (int year = firstYear; year <= lastYear; ++year)
        AddMonthDataFiles(list, parm, projectPath, year, year == firstYear ? from.GetMonth() : 1,
                          year == lastYear ? to.GetMonth() : 12);
    if (list.GetSize() == 0)
        GetDebugObj().DiagPrintf("No data found from %s to %s.", from.Format("%m/%d/%y").GetString(),
                                 to.Format("%m/%d/%y").GetString());
    return list.GetSize() > 0;
}

int OpenDataFile(CDataFile& file, LPCTSTR path)
{
    file.SetFileName(path);
    if (!file.OpenFile(CCryptoBaseFile::OpenRead)) {
        GetLogFile().LogPrintf("Unable to open data file '%s'.", path);
        return 0;
    }
    BOOL bHeaders = FALSE;
    try {
        bHeaders = file.CheckFileHeader(nullptr) && file.CheckParmHeader(nullptr);
    } catch (CException* e) {
        e->Delete();
    }
    if (!bHeaders) {
        file.Close();
        GetLogFile().LogPrintf("Bad headers in data file '%s'; it is not read.", path);
        return 0;
    }
    return 1;
}
