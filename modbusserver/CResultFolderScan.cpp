#include "modbusserver/CResultFolderScan.h"

#include "core/FileOperations.h"
#include "core/ProgramPaths.h"
#include "drivers/instruments/lab/LabResultRegisters.h"
#include "modbusserver/CModbusServer.h"
#include "platform/win/ProgramFolder.h"
#include "platform/win/WinFiles.h"

#include <algorithm>
#include <cctype>

using labresult::DiagLine;

namespace {

bool EndsWithSeparator(const CString& text)
{
    return !text.IsEmpty() && (text[text.GetLength() - 1] == '/' || text[text.GetLength() - 1] == '\\');
}

CString WithSeparator(const CString& folder)
{
    return EndsWithSeparator(folder) ? folder : folder + "/";
}

// Entries of the folder (a path ending in '/') matching the name pattern;
// bFolders picks the sub-folders, else the files.
std::vector<CString> ListEntries(const CString& pattern, bool bFolders)
{
    std::vector<CString> entries;
    const CString folder = ExtractFileFolder(pattern);
    WIN32_FIND_DATA found {};
    const HANDLE search = FindFirstFile(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return entries;
    do {
        const CString name = found.cFileName;
        const bool bFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (name == "." || name == ".." || bFolder != bFolders)
            continue;
        entries.push_back(bFolders ? folder + name + "/" : folder + name);
    } while (FindNextFile(search, &found));
    FindClose(search);
    std::sort(entries.begin(), entries.end(),
              [](const CString& a, const CString& b) { return std::strcmp(a, b) < 0; });
    return entries;
}

}  // namespace

int CModbusServer::UploadResultCopy(LPCTSTR lpszPath)
{
    if (GetFTPURL().IsEmpty())
        return 0;
    return m_resultUploader ? m_resultUploader(*this, lpszPath) : FtpUploadFile(lpszPath);
}

CResultFolderScan::CResultFolderScan(CModbusServer& server) : m_server(server) {}

int CResultFolderScan::Begin(const CFolderMessages& messages)
{
    m_ScanTime = CTime::GetCurrentTime();
    CModbusRegArray& regs = m_server.GetRegArray();
    for (int i = 0; i < regs.GetSize(); ++i) {
        regs.GetAt(i)->m_Value.Set(m_ScanTime, kNotReadValue);
        regs.GetAt(i)->m_Value.SetStatus(CTimeStampData::kNoData);
    }
    if (m_server.GetResultFolder().IsEmpty()) {
        DiagLine("%s", messages.emptySetting);
        return kEmptyFolderSetting;
    }
    const CString folder = ResolveFolder(m_server.GetResultFolder());
    if (!FolderExists(folder)) {
        DiagLine(messages.missingFolder, folder);
        return kMissingFolder;
    }
    m_strFolder = WithSeparator(folder);
    return kScanRan;
}

std::vector<CString> CResultFolderScan::ListFiles(const CString& pattern)
{
    return ListEntries(pattern, false);
}

std::vector<CString> CResultFolderScan::ListSubFolders(const CString& folder)
{
    return ListEntries(WithSeparator(folder) + "*", true);
}

CString CResultFolderScan::ResolveFolder(const CString& setting)
{
    CString folder = setting;
    folder.Replace('\\', '/');
    // "C:/..." names a folder under the program folder.
    if (folder.GetLength() >= 2 && std::isalpha(static_cast<unsigned char>(folder[0])) && folder[1] == ':') {
        folder = folder.Mid(2);
        while (!folder.IsEmpty() && folder[0] == '/')
            folder = folder.Mid(1);
    }
    if (!folder.IsEmpty() && folder[0] == '/')
        return folder;
    return CString(GetProgramFolder().c_str()) + folder;
}

CString CResultFolderScan::MakeTempCopyPath(const char* tag, int nCounter) const
{
    CString name;
    name.Format("%s_%s_%02d.txt", tag, CTime::GetCurrentTime().Format("%y%m%d_%H%M%S").GetString(), nCounter);
    return TempCopyPath(name);
}

CString CResultFolderScan::TempCopyPath(const char* name) const
{
    return m_TempFolder.PathOf(name);
}

BOOL CResultFolderScan::FileInto(const CString& path, const CString& folder, const char* failFormat)
{
    if (MoveFileStamped(path, folder))
        return TRUE;
    DiagLine(failFormat, path, folder);
    return FALSE;
}

void CResultFolderScan::RemoveTempCopy(const CString& path)
{
    if (FileExists(path))
        DeleteFile(path);
}
