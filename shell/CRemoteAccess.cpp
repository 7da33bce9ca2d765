#include "shell/CRemoteAccess.h"

#include "core/CDebugObj.h"
#include "core/FileOperations.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "platform/afx/CFileFind.h"
#include "platform/win/ProgramFolder.h"
#include "platform/win/WinFiles.h"
#include "platform/ui/CDocTemplate.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "shell/CMainFrameHooks.h"
#include "shell/CModuleVersion.h"

#include <cctype>
#include <iterator>
#include <vector>

namespace {

constexpr const char* kSentexFolder = "Sentex/";
constexpr const char* kMissingFileReply = "ERR: File does not exist: '%s'\r\n";
constexpr const char* kUploadingReply = "OK: Uploading file: '%s'\r\n";
constexpr const char* kSentexSendFailed = "Remote access: fail uploading Sentex file '%s', error code=%d\r\n";
constexpr const char* kHelpLines[] = {"ID\r\n", "DATA\r\n", "REPORT\r\n", "OPEN\r\n", "CLOSE\r\n",
                                      "UPLOADDOREVORRQLSUMFILE\r\n"};

// Name length of "YYYYMMDD_nnn" and of the extension behind it.
constexpr int kStampChars = 12;
constexpr int kExtensionChars = 8;

CString SentexPath(const char* name)
{
    return CString(GetProgramFolder().c_str()) + kSentexFolder + name;
}

CString WithoutTrailingSeparator(CString folder)
{
    while (folder.GetLength() > 1 && (folder.Right(1) == "/" || folder.Right(1) == "\\"))
        folder.Truncate(folder.GetLength() - 1);
    return folder;
}

CString Formatted(const char* format, const CString& path)
{
    CString text;
    text.Format(format, path.GetString());
    return text;
}

} // namespace

BOOL IsDorevorResultName(const CString& fileName)
{
    const int nLength = fileName.GetLength();
    if (nLength < kStampChars + kExtensionChars)
        return FALSE;
    const CString stamp = fileName.Mid(nLength - kStampChars - kExtensionChars, kStampChars);
    for (int i = 0; i < kStampChars; ++i) {
        const unsigned char c = static_cast<unsigned char>(stamp[i]);
        const BOOL bUnderscore = i == 8;
        if (bUnderscore ? c != '_' : std::isdigit(c) == 0)
            return FALSE;
    }
    return TRUE;
}

CString CRemoteAccess::GetSentexIndexPath() { return SentexPath("index.asc"); }
CString CRemoteAccess::GetSentexDataIndexPath() { return SentexPath("sentex.idx"); }
CString CRemoteAccess::GetSentexLogPath() { return SentexPath("sentex.log"); }

BOOL CRemoteAccess::Open()
{
    Close();
    const CAppProfile& profile = GetAppProfile();
    if (!profile.m_bEnableRemoteAccess)
        return FALSE;
    m_port.CopyPortInfo(profile.m_RemoteAccessPort);
    m_bPortOpen = m_port.Open() == 1 && m_port.IsOpen();
    GetDebugObj().DiagLine(m_bPortOpen ? "Successfully opened remote access port." : "Fail to open remote access port.");
    return m_bPortOpen;
}

void CRemoteAccess::Close()
{
    if (!m_bPortOpen)
        return;
    m_port.Close();
    m_bPortOpen = FALSE;
    GetDebugObj().DiagLine("Closed remote access port.");
}

void CRemoteAccess::RestartPassThrough()
{
    if (!m_port.IsPassThroughOpen())
        return;
    m_port.StopPassThrough();
    GetDebugObj().DiagLine("Closed pass through port.");
    const CAppProfile& profile = GetAppProfile();
    if (profile.m_bEnablePassThrough)
        m_port.StartPassThrough(profile.m_PassThroughPort);
    if (!m_port.IsPassThroughOpen())
        m_bPassThroughActive = FALSE;
}

BOOL CRemoteAccess::Pause(DWORD nMs)
{
    return SleepWithMessages(nMs) != 0;
}

int CRemoteAccess::SendFile(const CString& path)
{
    return m_port.XmodemSendFile(path, FALSE);
}

void CRemoteAccess::Reply(const CString& text, BOOL bEcho)
{
    m_port.WriteStringNoWait(text);
    if (bEcho)
        GetDebugObj().DiagText(text);
}

void CRemoteAccess::Step()
{
    if (!m_bPortOpen)
        return;
    if (m_bPassThroughActive) {
        m_port.PumpPassThrough();
        return;
    }
    RunCommand(m_port.ReadCommand());
}

void CRemoteAccess::RunCommand(int nCode)
{
    CDebugObj& debug = GetDebugObj();
    switch (nCode) {
    case CCommQuorix::CMD_NONE:
        return;
    case CCommQuorix::CMD_ID:
        ReplyIdentity();
        return;
    case CCommQuorix::CMD_UNKNOWN:
        Reply("ERR: Unknown command\r\n");
        return;
    case CCommQuorix::CMD_DATA:
        debug.DiagLine("Remote access: Recv 'DATA' cmd.  Cmd not yet implemented.");
        return;
    case CCommQuorix::CMD_REPORT:
        debug.DiagLine("Remote access: Recv 'REPORT' cmd.  Processing...");
        // The remote side waits for report text: when no report sends any,
        // it is told so rather than left waiting.
        if (!SendReports())
            Reply("ERR: Unsupported cmd\r\n", TRUE);
        return;
    case CCommQuorix::CMD_OPEN:
        StartPassThrough();
        return;
    case CCommQuorix::CMD_UPLOAD_ALL_SENTEX:
        UploadAllSentexFiles();
        return;
    case CCommQuorix::CMD_DELETE_SENTEX_ASC:
        DeleteSentexFile(GetSentexIndexPath());
        return;
    case CCommQuorix::CMD_DELETE_SENTEX_IDX:
        DeleteSentexFile(GetSentexDataIndexPath());
        return;
    case CCommQuorix::CMD_DELETE_SENTEX_LOG:
        DeleteSentexFile(GetSentexLogPath());
        return;
    case CCommQuorix::CMD_UPLOAD_SENTEX_ASC:
        UploadSentexFile(GetSentexIndexPath());
        return;
    case CCommQuorix::CMD_UPLOAD_SENTEX_IDX:
        UploadSentexFile(GetSentexDataIndexPath());
        return;
    case CCommQuorix::CMD_UPLOAD_SENTEX_LOG:
        UploadSentexFile(GetSentexLogPath());
        return;
    case CCommQuorix::CMD_DELETE_ALL_SENTEX:
        DeleteSentexFile(GetSentexIndexPath());
        DeleteSentexFile(GetSentexDataIndexPath());
        DeleteSentexFile(GetSentexLogPath());
        return;
    case CCommQuorix::CMD_UPLOAD_DOREVOR:
        UploadDorevorFiles();
        return;
    case CCommQuorix::CMD_HELP:
        ReplyHelp();
        return;
    default: // CLOSE and any code without a command
        Reply("ERR: Unsupported cmd\r\n", TRUE);
        return;
    }
}

void CRemoteAccess::ReplyIdentity()
{
    CModuleVersion version;
    version.Load();
    CString reply;
    reply.Format("OK: Quorix %s\r\n", version.Format().GetString());
    Reply(reply, TRUE);
}

void CRemoteAccess::ReplyHelp()
{
    Reply("OK: HELP\r\n", TRUE);
    for (const char* line : kHelpLines)
        Reply(line);
}

void CRemoteAccess::StartPassThrough()
{
    CDebugObj& debug = GetDebugObj();
    debug.DiagLine("Remote access: Recv 'OPEN' cmd.  Processing...");
    const CAppProfile& profile = GetAppProfile();
    if (!profile.m_bEnablePassThrough) {
        debug.DiagLine("Remote access: ERROR: Pass thru is disable.");
        m_bPassThroughActive = FALSE;
        return;
    }
    debug.DiagLine("Remote access: Pass thru is now active.");
    m_bPassThroughActive = m_port.StartPassThrough(profile.m_PassThroughPort) == 1;
}

BOOL CRemoteAccess::SendSentexFile(const CString& path)
{
    Reply(Formatted(kUploadingReply, path));
    Pause(kUploadPauseMs);
    const int nResult = SendFile(path);
    if (nResult == 1)
        return TRUE;
    GetDebugObj().DiagPrintf(kSentexSendFailed, path.GetString(), nResult);
    return FALSE;
}

void CRemoteAccess::UploadSentexFile(const CString& path)
{
    if (!FileExists(path)) {
        Reply(Formatted(kMissingFileReply, path));
        return;
    }
    Pause(kUploadPauseMs);
    SendSentexFile(path);
}

void CRemoteAccess::UploadAllSentexFiles()
{
    const CString paths[] = {GetSentexIndexPath(), GetSentexDataIndexPath(), GetSentexLogPath()};
    BOOL bAllThere = TRUE;
    for (const CString& path : paths) {
        if (!FileExists(path)) {
            Reply(Formatted(kMissingFileReply, path));
            bAllThere = FALSE;
        }
    }
    if (!bAllThere)
        return;
    for (size_t i = 0; i < std::size(paths); ++i) {
        if (i > 0)
            Pause(kUploadPauseMs);
        if (!SendSentexFile(paths[i]))
            return;
    }
}

void CRemoteAccess::DeleteSentexFile(const CString& path)
{
    if (!FileExists(path)) {
        Reply(Formatted("ERR: Sentex file not exist: '%s'\r\n", path));
        return;
    }
    if (DeleteFile(path))
        Reply(Formatted("OK: Sentex file deleted: '%s'\r\n", path));
    else
        Reply(Formatted("ERR: Fail deleting Sentex file: '%s'\r\n", path));
}

int CRemoteAccess::UploadDorevorFiles()
{
    const CString folder = WithoutTrailingSeparator(GetAppProfile().m_strDefaultDOREVORReportFolder);
    if (folder.IsEmpty()) {
        Reply("ERR: no default DOREVOR report folder.\r\n");
        return 0;
    }
    if (!FolderExists(folder)) {
        Reply(Formatted("ERR: default DOREVOR report folder '%s' does not exist.\r\n", folder));
        return 0;
    }
    const CString archiveFolder = folder + "/Archive/";
    if (!FolderExists(archiveFolder) && !CreateDirectory(archiveFolder)) {
        Reply(Formatted("ERR: fail creating archive folder '%s'.\r\n", archiveFolder));
        return 0;
    }
    const CString pattern = folder + "/*.rql_sum";
    std::vector<CString> files;
    CFileFind finder;
    BOOL bWorking = finder.FindFile(pattern);
    while (bWorking) {
        bWorking = finder.FindNextFile();
        if (!finder.IsDots() && !finder.IsDirectory())
            files.push_back(finder.GetFilePath());
    }
    finder.Close();
    if (files.empty()) {
        Reply(Formatted("ERR: no file found '%s'.\r\n", pattern));
        return 0;
    }
    for (const CString& path : files)
        UploadDorevorFile(path, archiveFolder);
    return 1;
}

void CRemoteAccess::UploadDorevorFile(const CString& path, const CString& archiveFolder)
{
    CDebugObj& debug = GetDebugObj();
    debug.DiagLine(path);
    const CString fileName = path.Mid(path.ReverseFind('/') + 1);
    if (!IsDorevorResultName(fileName))
        return;
    // The copy is what travels, so the instrument may go on writing its
    // folder meanwhile. It lives in the program's own temporary folder.
    const CString tempFolder = GetTempFolder();
    CreateDirectoryTree(tempFolder);
    const CString copy = tempFolder + kDorevorCopyName;
    if (CopyFileBlocks(copy, path, FALSE, FALSE) != 1)
        return;
    Pause(kUploadPauseMs);
    Reply(Formatted(kUploadingReply, path));
    Pause(kUploadPauseMs);
    const int nResult = SendFile(copy);
    if (nResult != 1) {
        debug.DiagPrintf("Remote access: fail uploading DOREVOR file '%s', error code=%d\r\n", path.GetString(),
                         nResult);
        return;
    }
    const CString target = archiveFolder + fileName;
    if (!MoveFile(path, target))
        debug.DiagPrintf("Fail archiving DOREVOR file '%s' to '%s'\r\n", path.GetString(), target.GetString());
}

BOOL CRemoteAccess::SendReports()
{
    CMainFrameHooks& hooks = GetMainFrameHooks();
    CDocTemplate* pTemplate = hooks.GetReportTemplate();
    if (pTemplate == nullptr)
        return FALSE;
    std::vector<CDocument*> reports;
    POSITION pos = pTemplate->GetFirstDocPosition();
    while (pos != nullptr)
        reports.push_back(pTemplate->GetNextDoc(pos));
    BOOL bSent = FALSE;
    for (CDocument* pReport : reports) {
        if (hooks.SendReportRemote(*pReport, m_port))
            bSent = TRUE;
    }
    return bSent;
}
