#include "core/ProgramPaths.h"

#include "core/CoreStrings.h"
#include "core/ShellServices.h"
#include "platform/afx/CTime.h"
#include "platform/win/ProgramFolder.h"
#include "platform/win/WinFiles.h"
#include "platform/win/WinUser.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

bool IsSeparator(char ch)
{
    return ch == '/' || ch == '\\';
}

CString Safe(LPCTSTR text)
{
    return CString(text != nullptr ? text : "");
}

// Index of the last separator, or -1.
int LastSeparator(const CString& path)
{
    for (int i = path.GetLength() - 1; i >= 0; --i) {
        if (IsSeparator(path[i]))
            return i;
    }
    return -1;
}

bool HasSeparator(const CString& path)
{
    return LastSeparator(path) >= 0;
}

// Index of the extension dot: the last dot of the last path component, when
// it is not that component's first character; else -1.
int ExtensionDot(const CString& path)
{
    int nameStart = LastSeparator(path) + 1;
    int dot = path.ReverseFind('.');
    return dot > nameStart ? dot : -1;
}

CString ProgramFolder()
{
    return CString(GetProgramFolder());
}

// A name that starts at a root or a drive.
bool IsAbsoluteName(const CString& text)
{
    return !text.IsEmpty() && (IsSeparator(text[0]) || text.Find(":\\") >= 0 || text.Find(":/") >= 0);
}

// Name rule A: empty stays empty, an absolute path stays, anything else is
// placed after base.
CString PlaceName(const CString& base, LPCTSTR name)
{
    CString text = Safe(name);
    if (text.IsEmpty() || IsAbsoluteName(text))
        return text;
    return base + text;
}

CString ProjectFolder(LPCTSTR projectPath, LPCTSTR suffix)
{
    return ReplaceFileExt(projectPath, suffix);
}

CString MonthFolder(LPCTSTR projectPath, LPCTSTR suffix, const CTime& time)
{
    return ProjectFolder(projectPath, suffix) + time.Format("/%Y/%m/");
}

struct KindFolder {
    int kind;
    const char* folder;
};

constexpr std::array<KindFolder, 6> kKindFolders{{
    {PATH_DATA, "Data/"},
    {PATH_SYSTEM, "System/"},
    {PATH_ARCHIVE, "Archive/"},
    {PATH_USERS, "Users/"},
    {PATH_WEBPOST, "Webpost/"},
    {PATH_PELKTEST, "PelkTest/"},
}};

// The sub-folder of the program folder for a kind, with a trailing '/';
// empty for a kind without one.
CString KindSubFolder(int nKind)
{
    for (const KindFolder& entry : kKindFolders) {
        if (entry.kind == nKind)
            return entry.folder;
    }
    return CString();
}

} // namespace

BOOL FileExists(LPCTSTR path)
{
    if (path == nullptr || *path == '\0')
        return FALSE;
    return ::GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES ? TRUE : FALSE;
}

BOOL FolderExists(LPCTSTR path)
{
    if (path == nullptr || *path == '\0')
        return FALSE;
    const DWORD attributes = ::GetFileAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? TRUE : FALSE;
}

CString GetUsersFolder() { return ProgramFolder() + "Users/"; }
CString GetSystemFolder() { return ProgramFolder() + "System/"; }
CString GetWebpostFolder() { return ProgramFolder() + "Webpost/"; }
CString GetPelkTestFolder() { return ProgramFolder() + "PelkTest/"; }
CString GetTempFolder() { return ProgramFolder() + "~tmp/"; }
CString GetWebDBXmlFolder() { return ProgramFolder() + "WebDB/XML/"; }
CString GetWebDBCssFolder() { return ProgramFolder() + "WebDB/CSS/"; }
CString GetWebDBImgFolder() { return ProgramFolder() + "WebDB/Img/"; }
CString GetSkinFolder() { return ProgramFolder() + "Skin/"; }
CString GetSoftwareUpdateFolder() { return ProgramFolder() + "SoftwareUpdate/"; }
CString GetFirmwareUpdateFolder() { return ProgramFolder() + "FirmwareUpdate/"; }
CString GetZentroFolder() { return ProgramFolder() + "Zentro/"; }
CString GetZarvoFolder() { return ProgramFolder() + "Zarvo/"; }
CString GetZarvoScriptPath() { return GetZarvoFolder() + "zarvo.py"; }

CString GetWebpostImgFolder()
{
    CString folder = GetWebpostFolder() + "IMG";
    if (!FileExists(folder) && !CreateDirectoryTree(folder)) {
        CString message;
        message.Format(LoadCoreString(IDS_UNABLE_TO_CREATE_EXPORT_FOLDER).GetString(), folder.GetString());
        GetShellServices().MessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        return "Default";
    }
    return folder + "/";
}

CString MakeProgramPath(LPCTSTR name, int nKind)
{
    CString text = Safe(name);
    if (HasSeparator(text))
        return text;
    return ProgramFolder() + KindSubFolder(nKind) + text;
}

CString MakeShippedFilePath(LPCTSTR name)
{
    CString text = Safe(name);
    if (text.IsEmpty() || IsAbsoluteName(text))
        return text;
    return CString(FindShippedFile(text.GetStdString()));
}

CString MakeShippedProgramPath(LPCTSTR name, int nKind)
{
    CString text = Safe(name);
    if (HasSeparator(text))
        return text;
    return CString(FindShippedFile((KindSubFolder(nKind) + text).GetStdString()));
}

CString MakeProgramFilePath(LPCTSTR name) { return PlaceName(ProgramFolder(), name); }
CString MakeProgramFilePath(const CString& name) { return PlaceName(ProgramFolder(), name); }
CString MakeTempFilePath(LPCTSTR name) { return PlaceName(GetTempFolder(), name); }
CString MakeWebDBXmlFilePath(LPCTSTR name) { return PlaceName(GetWebDBXmlFolder(), name); }
CString MakeWebDBCssFilePath(LPCTSTR name) { return PlaceName(GetWebDBCssFolder(), name); }
CString MakeWebDBImgFilePath(LPCTSTR name) { return PlaceName(GetWebDBImgFolder(), name); }

CString MakeSysTempFilePath(LPCTSTR name)
{
    char buffer[MAX_PATH + 1] = {};
    DWORD length = GetTempPath(sizeof buffer, buffer);
    CString folder = (length > 0 && length < sizeof buffer) ? CString(buffer) : CString("/tmp/");
    return PlaceName(folder, name);
}

CString MakeUsersFilePath(LPCTSTR name)
{
    CString text = Safe(name);
    if (HasSeparator(text))
        return text;
    return GetUsersFolder() + text;
}

CString MakeAbsoluteProgramPath(LPCTSTR name)
{
    CString text = Safe(name);
    if (!text.IsEmpty() && (IsSeparator(text[0]) || text.Find(":\\") >= 0 || text.Find(":/") >= 0))
        return text;
    return ProgramFolder() + text;
}

BOOL IsAbsolutePath(LPCTSTR path)
{
    if (path == nullptr || *path == '\0')
        return FALSE;
    return (IsSeparator(path[0]) || std::strchr(path, ':') != nullptr) ? TRUE : FALSE;
}

CString MakeProgramRelativePath(LPCTSTR path)
{
    CString text = Safe(path);
    CString folder = ProgramFolder();
    if (folder.IsEmpty() || text.GetLength() < folder.GetLength())
        return text;
    if (text.Left(folder.GetLength()).CompareNoCase(folder) != 0)
        return text;
    return text.Mid(folder.GetLength());
}

CString MakeExeNamedPath(LPCTSTR extension)
{
    return CString(MakeExeNamedFilePath(Safe(extension).GetStdString()));
}

CString ReplaceFileExt(LPCTSTR path, LPCTSTR suffix)
{
    CString text = Safe(path);
    int dot = ExtensionDot(text);
    if (dot >= 0)
        text.Truncate(dot);
    return text + Safe(suffix);
}

CString InsertFileSuffix(LPCTSTR path, LPCTSTR text)
{
    CString result = Safe(path);
    int dot = ExtensionDot(result);
    if (dot >= 0) {
        result.Insert(dot, CString("_") + Safe(text));
        return result;
    }
    int nameStart = LastSeparator(result) + 1;
    result.Insert(nameStart, Safe(text) + "_");
    return result;
}

CString ExtractFileName(LPCTSTR path)
{
    CString text = Safe(path);
    return text.Mid(LastSeparator(text) + 1);
}

CString ExtractFileTitle(LPCTSTR path)
{
    CString name = ExtractFileName(path);
    int dot = ExtensionDot(name);
    return dot >= 0 ? name.Left(dot) : name;
}

CString ExtractFileExt(LPCTSTR path)
{
    CString text = Safe(path);
    int dot = ExtensionDot(text);
    return dot >= 0 ? text.Mid(dot + 1) : CString();
}

CString ExtractFileFolder(LPCTSTR path)
{
    CString text = Safe(path);
    return text.Left(LastSeparator(text) + 1);
}

CString GetFileFolderOrDot(LPCTSTR path)
{
    CString folder = ExtractFileFolder(path);
    return folder.IsEmpty() ? CString("./") : folder;
}

CString TrimLastTwoPathParts(LPCTSTR path)
{
    CString text = Safe(path);
    int last = LastSeparator(text);
    if (last < 0)
        return text;
    int secondLast = -1;
    for (int i = last - 1; i >= 0; --i) {
        if (IsSeparator(text[i])) {
            secondLast = i;
            break;
        }
    }
    if (secondLast <= 0)
        return text.Left(last);
    return text.Left(secondLast);
}

CString GetProjectDataFolder(LPCTSTR projectPath) { return ProjectFolder(projectPath, ".Data"); }
CString GetProjectWaveFolder(LPCTSTR projectPath) { return ProjectFolder(projectPath, ".Wave"); }
CString GetProjectRDIWHFolder(LPCTSTR projectPath) { return ProjectFolder(projectPath, ".RDIWH"); }
CString GetProjectReportFolder(LPCTSTR projectPath) { return ProjectFolder(projectPath, ".Report"); }
CString GetProjectBackupFolder(LPCTSTR projectPath) { return ProjectFolder(projectPath, ".Backup"); }
CString GetProjectODBCFolder(LPCTSTR projectPath) { return ProjectFolder(projectPath, ".ODBC"); }
CString GetProjectAlertFolder(LPCTSTR projectPath) { return ProjectFolder(projectPath, ".Alert"); }
CString GetProjectViewFolder(LPCTSTR projectPath) { return ProjectFolder(projectPath, ".View"); }
CString GetProjectNoteFolder(LPCTSTR projectPath) { return ProjectFolder(projectPath, ".Note"); }
CString GetProjectIridiumFolder(LPCTSTR projectPath) { return ProjectFolder(projectPath, ".Iridium"); }
CString GetProjectAlarmFolder(LPCTSTR projectPath) { return ProjectFolder(projectPath, ".Alarm"); }

CString GetMonthlyDataFolder(LPCTSTR projectPath, const CTime& time) { return MonthFolder(projectPath, ".Data", time); }
CString GetMonthlyWaveFolder(LPCTSTR projectPath, const CTime& time) { return MonthFolder(projectPath, ".Wave", time); }
CString GetMonthlyRDIWHFolder(LPCTSTR projectPath, const CTime& time) { return MonthFolder(projectPath, ".RDIWH", time); }

CString GetProjectAutoReportFolder(LPCTSTR projectPath) { return GetProjectReportFolder(projectPath) + "/Auto"; }
CString GetProjectReportTempFolder(LPCTSTR projectPath) { return GetProjectReportFolder(projectPath) + "/~tmp/NReport/"; }
CString GetProjectExportFolder(LPCTSTR projectPath) { return GetProjectReportFolder(projectPath) + "/Export"; }

CString GetReportTemplatePath(LPCTSTR projectPath)
{
    return GetProjectReportFolder(projectPath) + "/" + ExtractFileTitle(projectPath) + ".rtmpl";
}

CString TrimLeftBlanks(LPCTSTR text)
{
    CString result = Safe(text);
    result.TrimLeft();
    return result;
}

BOOL CutWord(CString& word, CString& text)
{
    text.TrimLeft();
    if (text.IsEmpty())
        return FALSE;
    int end = 0;
    while (end < text.GetLength() && !std::isspace(static_cast<unsigned char>(text[end])))
        ++end;
    word = text.Left(end);
    text = text.Mid(end);
    return TRUE;
}

BOOL CutInt(int& nValue, CString& text)
{
    CString word;
    if (!CutWord(word, text))
        return FALSE;
    nValue = std::atoi(word);
    return TRUE;
}
