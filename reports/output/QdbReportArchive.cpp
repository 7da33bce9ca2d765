#include "reports/output/QdbReportArchive.h"

#include "core/CDebugObj.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "datasrc/ConnectString.h"
#include "datasrc/QDBArchive.h"
#include "platform/afx/AtomicReplace.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CMemFile.h"
#include "platform/afx/CTime.h"
#include "platform/win/WinFiles.h"
#include "project/CQuorixDoc.h"
#include "reports/output/ReportExportTable.h"
#include "reports/output/ReportOutputMessage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>

namespace {

namespace fs = std::filesystem;

constexpr const char* kQdbProjectCopyName = "~qdb.qpr";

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

using QdbBytes = std::string;

// What storing through the function writes.
template <class StoreFn>
QdbBytes StoreQdbBytes(StoreFn store)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        store(ar);
        ar.Close();
    }
    const auto length = static_cast<size_t>(file.GetLength());
    BYTE* data = file.Detach();
    QdbBytes bytes(reinterpret_cast<const char*>(data), length);
    std::free(data);
    return bytes;
}

// Reads the project part of the bytes; FALSE when they do not read.
BOOL LoadQdbProject(const QdbBytes& bytes, CQuorixDoc& project)
{
    try {
        CMemFile file(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        project.Serialize(ar);
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

// Puts the stored form of masked in place of the one stored form of text;
// FALSE when the text is stored other than once.
bool ReplaceStoredText(QdbBytes& bytes, const CString& text, const CString& masked)
{
    const QdbBytes from = StoreQdbBytes([&text](CArchive& ar) { ar << text; });
    const size_t at = bytes.find(from);
    if (at == QdbBytes::npos || bytes.find(from, at + 1) != QdbBytes::npos)
        return false;
    bytes.replace(at, from.size(), StoreQdbBytes([&masked](CArchive& ar) { ar << masked; }));
    return true;
}

// The archive goes out by mail or FTP: the project in it is the project
// file with the password of its database settings masked, nothing else of
// it changed. The masked texts are put in place of the stored ones, and the
// result must read as the same project with masked settings, or nothing is
// packed. The bytes to pack go to copyPath. FALSE, said in the diagnostic
// output, when the file does not read as a project or cannot be masked.
BOOL WriteMaskedProjectCopy(LPCTSTR projectPath, const CString& copyPath)
{
    std::ifstream in(NormalizeWinPath(projectPath), std::ios::binary);
    QdbBytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CQuorixDoc project;
    if (!in.good() && !in.eof()) {
        GetDebugObj().DiagPrintf("Unable to read the project '%s' for the QDB archive.\r\n", projectPath);
        return FALSE;
    }
    if (!LoadQdbProject(bytes, project)) {
        GetDebugObj().DiagPrintf("Unable to read the project '%s' for the QDB archive.\r\n", projectPath);
        return FALSE;
    }
    CODBCConfig& config = project.m_ODBC.GetConfig();
    bool masked = true;
    for (auto [get, set] : {std::pair{&CODBCConfig::GetDSN, &CODBCConfig::SetDSN},
                            std::pair{&CODBCConfig::GetConnect, &CODBCConfig::SetConnect}}) {
        const CString text = (config.*get)();
        const CString shown = MaskConnectSecrets(text);
        if (shown == text)
            continue;
        masked = masked && ReplaceStoredText(bytes, text, shown);
        (config.*set)(shown);
    }
    CQuorixDoc check;
    if (!masked || !LoadQdbProject(bytes, check) ||
        StoreQdbBytes([&check](CArchive& ar) { check.Serialize(ar); }) !=
            StoreQdbBytes([&project](CArchive& ar) { project.Serialize(ar); })) {
        GetDebugObj().DiagPrintf("Unable to mask the database password of the project '%s' for the QDB archive.\r\n",
                                 projectPath);
        return FALSE;
    }
    if (!ReplaceFileContent(NormalizeWinPath(copyPath), bytes)) {
        GetDebugObj().DiagPrintf("Unable to write '%s'.\r\n", copyPath.GetString());
        return FALSE;
    }
    return TRUE;
}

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
    const CString projectCopy = MakeTempFilePath(kQdbProjectCopyName);
    CreateDirectoryTree(GetTempFolder());
    const BOOL bPacked = WriteMaskedProjectCopy(projectPath, projectCopy) &&
                         PackQDBArchive(projectPath, files, outputPath, projectCopy);
    std::error_code error;
    fs::remove(NormalizeWinPath(MakeTempFilePath(kQDBWorkFileName)), error);
    fs::remove(NormalizeWinPath(projectCopy), error);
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
