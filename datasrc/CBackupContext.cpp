#include "datasrc/CBackupContext.h"

#include "datasrc/BackupPaths.h"
#include "datasrc/BackupWindows.h"

#include "core/CLogFile.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "platform/win/WinFiles.h"
#include "platform/win/WinUser.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kSameFolder = "Backup folder is the same as source folder '%s'.";
constexpr const char* kInsideProject = "Backup folder '%s' lies inside a folder of the project that it would copy.";
constexpr const char* kProjectOwn = "Unable to backup into '%s': it is one of the project's own files.";
constexpr const char* kCreateFolderFail = "Fail to create folder '%s'.";
constexpr const char* kCopying = "Copying '%s' . . .";
constexpr const char* kNoSourceProject = "Unable to backup.   Source QPR file '%s' does not exist.";
constexpr const char* kRemoveOldFail = "Unable to remove old backup file '%s'.";
constexpr const char* kBackupFileFail = "Unable to backup file '%s'.";

constexpr const char* kAllFiles = "*.*";
constexpr const char* kViewFilter = "*.cvw";
constexpr const char* kReportFilter = "*.rtmpl";

// The folders beside a project that a backup copies.
constexpr const char* kDataSuffix = ".Data";
constexpr const char* kReportSuffix = ".Report";
constexpr const char* kViewSuffix = ".View";
constexpr const char* kNoteSuffix = ".Note";
constexpr const char* kCopiedSuffixes[] = {kDataSuffix, kReportSuffix, kViewSuffix, kNoteSuffix};

CString WithSlash(const CString& folder)
{
    CString text = NormalizeWinPath(folder).c_str();
    if (text.IsEmpty() || text[text.GetLength() - 1] != '/')
        text += "/";
    return text;
}

CString Join(const CString& folder, const std::string& name)
{
    return WithSlash(folder) + name.c_str();
}

bool IsRealFolder(const fs::path& path)
{
    std::error_code error;
    return fs::is_directory(fs::symlink_status(path, error));
}

bool IsFolder(const CString& path)
{
    std::error_code error;
    return fs::is_directory(fs::status(path.GetString(), error));
}

// Sub-folders in name order; links to folders are not followed, so a loop
// of links cannot run a backup forever.
std::vector<std::string> SubFolderNames(const CString& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder.GetString(), error), end; !error && it != end; it.increment(error)) {
        if (IsRealFolder(it->path()))
            names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool MatchesPattern(const std::string& name, LPCTSTR pattern)
{
    if (CString(pattern) == kAllFiles)
        return true;
    const CString wantedExt = CString(pattern).Mid(1); // ".cvw"
    if (name.size() < static_cast<size_t>(wantedExt.GetLength()))
        return false;
    return CString(name.substr(name.size() - wantedExt.GetLength()).c_str()).CompareNoCase(wantedExt) == 0;
}

std::vector<std::string> FileNames(const CString& folder, LPCTSTR pattern)
{
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder.GetString(), error), end; !error && it != end; it.increment(error)) {
        std::error_code statusError;
        const std::string name = it->path().filename().string();
        if (fs::is_regular_file(it->status(statusError)) && MatchesPattern(name, pattern))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

CBackupContext::CBackupContext() : m_BackupTime(CTime::GetCurrentTime()) {}

BOOL CBackupContext::Run(BOOL bFiltered)
{
    if (!CheckFolders())
        return FALSE;
    m_strBackupFolder = WithSlash(m_strBackupFolder);
    if (!m_bDataSkipped && !CopyDataFolder())
        return FALSE;
    if (!CopyProjectFile())
        return FALSE;
    if (!CopyFolderTree(kViewSuffix, bFiltered ? kViewFilter : kAllFiles))
        return FALSE;
    if (!CopyFolderTree(kReportSuffix, bFiltered ? kReportFilter : kAllFiles))
        return FALSE;
    return CopyFolderTree(kNoteSuffix, kAllFiles);
}

// Before anything is deleted: the backup folder is neither the project's
// own folder nor inside a folder that the run copies.
BOOL CBackupContext::CheckFolders()
{
    // Neither the root folder nor a drive ("A:/", the default) can be made
    // here.
    if (m_strBackupFolder.IsEmpty() || IsDrivePath(m_strBackupFolder))
        return Fail(kCreateFolderFail, m_strBackupFolder);
    const CString projectFolder = ExtractFileFolder(m_strProjectPath);
    if (IsSamePath(m_strBackupFolder, projectFolder.IsEmpty() ? "." : projectFolder.GetString()))
        return Fail(kSameFolder, projectFolder);
    for (const char* suffix : kCopiedSuffixes) {
        if (IsPathWithin(m_strBackupFolder, ReplaceFileExt(m_strProjectPath, suffix)))
            return Fail(kInsideProject, m_strBackupFolder);
    }
    return TRUE;
}

BOOL CBackupContext::IsProjectOwn(const CString& path) const
{
    if (PathsOverlap(path, m_strProjectPath))
        return TRUE;
    for (const char* suffix : kCopiedSuffixes) {
        if (PathsOverlap(path, ReplaceFileExt(m_strProjectPath, suffix)))
            return TRUE;
    }
    return FALSE;
}

CString CBackupContext::BackupPathOf(LPCTSTR suffix) const
{
    return ReplaceFileExt(m_strBackupFolder + ExtractFileName(m_strProjectPath), suffix);
}

BOOL CBackupContext::RemoveFromBackup(const CString& path, const char* failFormat)
{
    if (IsProjectOwn(path))
        return Fail(kProjectOwn, path);
    std::error_code error;
    fs::remove_all(path.GetString(), error);
    if (error)
        return Fail(failFormat, path);
    return TRUE;
}

// ---- Data

std::vector<CString> CBackupContext::MonthFolders(const CString& dataFolder) const
{
    std::vector<CString> months;
    const CString yearFolder = Join(dataFolder, m_BackupTime.Format("%Y").GetString());
    switch (m_nDataScope) {
    case 0: {
        const CString month = Join(yearFolder, m_BackupTime.Format("%m").GetString());
        if (IsFolder(month))
            months.push_back(month);
        break;
    }
    case 1:
        for (const std::string& name : SubFolderNames(yearFolder))
            months.push_back(Join(yearFolder, name));
        break;
    default:
        for (const std::string& year : SubFolderNames(dataFolder)) {
            for (const std::string& name : SubFolderNames(Join(dataFolder, year)))
                months.push_back(Join(Join(dataFolder, year), name));
        }
        break;
    }
    return months;
}

BOOL CBackupContext::CopyDataFolder()
{
    const CString source = ReplaceFileExt(m_strProjectPath, kDataSuffix);
    const CString target = BackupPathOf(kDataSuffix);
    if (IsProjectOwn(target))
        return Fail(kProjectOwn, target);
    if (!CreateDirectoryTree(target))
        return Fail(kCreateFolderFail, target);
    const std::string sourceRoot = NormalizeWinPath(source);
    for (const CString& month : MonthFolders(source)) {
        const std::string relative = fs::path(month.GetString()).lexically_relative(sourceRoot).string();
        if (!CopyMonthFolder(month, Join(target, relative)))
            return FALSE;
    }
    return TRUE;
}

BOOL CBackupContext::CopyMonthFolder(const CString& source, const CString& target)
{
    ShowCopying(WithSlash(source) + kAllFiles);
    if (FileExists(target) && !RemoveFromBackup(target, kBackupFileFail))
        return FALSE;
    if (IsProjectOwn(target) || !CreateDirectoryTree(target))
        return Fail(kBackupFileFail, target);
    for (const std::string& name : FileNames(source, kAllFiles)) {
        if (!CopyFile(Join(source, name), Join(target, name), FALSE))
            return Fail(kBackupFileFail, target);
    }
    return TRUE;
}

// ---- The project file

BOOL CBackupContext::CopyProjectFile()
{
    if (!CreateDirectoryTree(m_strBackupFolder))
        return Fail(kCreateFolderFail, m_strBackupFolder);
    ShowCopying(m_strProjectPath);
    std::error_code error;
    if (!fs::is_regular_file(NormalizeWinPath(m_strProjectPath), error))
        return Fail(kNoSourceProject, m_strProjectPath);
    const CString target = m_strBackupFolder + ExtractFileName(m_strProjectPath);
    if (FileExists(target) && !RemoveFromBackup(target, kRemoveOldFail))
        return FALSE;
    if (!CopyFile(m_strProjectPath, target, FALSE))
        return Fail(kBackupFileFail, target);
    return TRUE;
}

// ---- Views, reports and notes

BOOL CBackupContext::CopyFolderTree(LPCTSTR suffix, LPCTSTR pattern)
{
    const CString target = BackupPathOf(suffix);
    if (FileExists(target) && !RemoveFromBackup(target, kBackupFileFail))
        return FALSE;
    if (IsProjectOwn(target) || !CreateDirectoryTree(target))
        return Fail(kCreateFolderFail, target);
    return CopyTreeLevel(ReplaceFileExt(m_strProjectPath, suffix), target, pattern);
}

// Sub-folders first (those named "~..." are working folders and stay
// behind), then the folder's own files.
BOOL CBackupContext::CopyTreeLevel(const CString& source, const CString& target, LPCTSTR pattern)
{
    for (const std::string& name : SubFolderNames(source)) {
        if (name.front() == '~')
            continue;
        const CString subTarget = Join(target, name);
        if (!CreateDirectoryTree(subTarget))
            return Fail(kCreateFolderFail, subTarget);
        if (!CopyTreeLevel(Join(source, name), subTarget, pattern))
            return FALSE;
    }
    for (const std::string& name : FileNames(source, pattern)) {
        ShowCopying(Join(source, name));
        if (!CopyFile(Join(source, name), Join(target, name), FALSE))
            return Fail(kBackupFileFail, Join(target, name));
    }
    return TRUE;
}

// ---- Messages

BOOL CBackupContext::Fail(const char* format, LPCTSTR path)
{
    CString text;
    text.Format(format, path);
    if (m_bMsgBox)
        GetShellServices().MessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    else
        GetLogFile().Log(text);
    return FALSE;
}

void CBackupContext::ShowCopying(LPCTSTR path)
{
    if (m_pMsgWindow == nullptr)
        return;
    CString text;
    text.Format(kCopying, path);
    m_pMsgWindow->ShowText(text, FALSE);
}

BOOL BackupRun(LPCTSTR backupFolder, LPCTSTR projectPath, int nDataScope, CTime backupTime,
               CBackupMessageWindow* pMsgWindow, BOOL bMsgBox)
{
    CBackupContext context;
    context.m_nDataScope = nDataScope;
    context.m_strBackupFolder = backupFolder;
    context.m_strProjectPath = projectPath;
    context.m_BackupTime = backupTime;
    context.m_pMsgWindow = pMsgWindow;
    context.m_bMsgBox = bMsgBox ? 1 : 0;
    return context.Run(FALSE);
}
