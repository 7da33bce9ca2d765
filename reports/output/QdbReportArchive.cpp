#include "reports/output/QdbReportArchive.h"

#include "core/ProgramPaths.h"
#include "datasrc/QDBArchive.h"
#include "platform/afx/CTime.h"
#include "platform/win/WinFiles.h"
#include "reports/output/ReportExportTable.h"
#include "reports/output/ReportOutputMessage.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// The entries of a folder of one kind, full paths in name order; none when
// the folder cannot be read.
std::vector<CString> ListQdbFolder(const CString& folder, bool wantFolders)
{
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(NormalizeWinPath(folder), error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        const bool isFolder = it->is_directory(typeError);
        const bool isFile = it->is_regular_file(typeError);
        if ((wantFolders && isFolder) || (!wantFolders && isFile))
            names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    std::vector<CString> paths;
    for (const std::string& name : names)
        paths.push_back(folder + "/" + name.c_str());
    return paths;
}

bool QdbFolderExists(const CString& folder)
{
    std::error_code error;
    return fs::is_directory(NormalizeWinPath(folder), error);
}

bool QdbFileExists(const CString& path)
{
    std::error_code error;
    return fs::is_regular_file(NormalizeWinPath(path), error);
}

CString FormatQdbLocal(LONG time, const char* format) { return CTime(static_cast<__time64_t>(time)).Format(format); }

} // namespace

std::vector<CString> CollectQdbMonthFolders(LPCTSTR projectPath, int nPeriodType, LONG start, LONG end)
{
    const CString dataFolder = GetProjectDataFolder(projectPath);
    std::vector<CString> months;
    if (nPeriodType == kQdbPeriodAll || nPeriodType == kQdbPeriodYear) {
        const std::vector<CString> years = nPeriodType == kQdbPeriodAll
                                               ? ListQdbFolder(dataFolder, true)
                                               : std::vector<CString>{dataFolder + "/" + FormatQdbLocal(start, "%Y")};
        for (const CString& year : years) {
            for (const CString& month : ListQdbFolder(year, true))
                months.push_back(month);
        }
        return months;
    }
    // A day, month or custom period: every month it touches.
    CTime from(static_cast<__time64_t>(start));
    const CTime to(static_cast<__time64_t>(std::max(start, end)));
    int year = from.GetYear();
    int month = from.GetMonth();
    while (year < to.GetYear() || (year == to.GetYear() && month <= to.GetMonth())) {
        CString folder;
        folder.Format("%s/%04d/%02d", dataFolder.GetString(), year, month);
        if (QdbFolderExists(folder))
            months.push_back(folder);
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    return months;
}

BOOL CollectQdbDataFiles(const std::vector<CString>& monthFolders, std::vector<CString>& files,
                         CString& refusedFolder)
{
    for (const CString& folder : monthFolders) {
        std::string upper = NormalizeWinPath(folder);
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        const size_t found = upper.find(".DATA/");
        if (found == std::string::npos || found == 0) {
            refusedFolder = folder;
            return FALSE;
        }
        for (const CString& file : ListQdbFolder(folder, false))
            files.push_back(file);
    }
    return TRUE;
}

int WriteQdbArchive(LPCTSTR outputPath, LPCTSTR projectPath, int nPeriodType, LONG start, LONG end,
                    BOOL bInteractive)
{
    if (start == 0) {
        ReportOutputMessage("No data on the reported interval.  Check 'Time Limit'", bInteractive);
        return 0;
    }
    std::vector<CString> files;
    CString refused;
    if (!CollectQdbDataFiles(CollectQdbMonthFolders(projectPath, nPeriodType, start, end), files, refused)) {
        CString text;
        text.Format("The folder '%s' is not inside a project data folder.  No QDB archive was written.",
                    refused.GetString());
        ReportOutputMessage(text, bInteractive);
        return 0;
    }
    if (!QdbFileExists(projectPath)) {
        CString text;
        text.Format("File does not exist '%s'", projectPath);
        ReportOutputMessage(text, bInteractive);
        return 0;
    }
    const BOOL bPacked = PackQDBArchive(projectPath, files, outputPath);
    std::error_code error;
    fs::remove(NormalizeWinPath(MakeTempFilePath(kQDBWorkFileName)), error);
    if (!bPacked) {
        CString text;
        text.Format("Unable to write the QDB archive '%s'.  A data file could not be read or the archive could "
                    "not be written; the diagnostic output names it.",
                    outputPath);
        ReportOutputMessage(text, bInteractive);
        return 0;
    }
    return 1;
}
