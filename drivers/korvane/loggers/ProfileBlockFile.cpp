#include "drivers/korvane/loggers/ProfileBlockFile.h"

#include "drivers/korvane/loggers/PelkDecoderStrings.h"

#include "core/CDebugObj.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "platform/afx/CException.h"
#include "platform/afx/CFile.h"
#include "platform/win/WinFiles.h"

#include <vector>

namespace {

struct ProfileFileKind {
    DWORD dwKind;
    const char* folderExt;
    const char* fileFormat;
    const char* openFailText;
    const char* noBlockText;
    // The winch's records carry a record mark and the block length.
    bool bLengthHeader;
};

constexpr ProfileFileKind kProfileKinds[] = {
    {PROFILE_KIND_CURRENT_PROFILER, ".Nortek", "%s/%02d_aquadopp_profiler_velocity.apv",
     "Fail to open file '%s'.  Skip saving Aquadopp Profiler Velocity data.\r\n",
     "Skip saving Nortek profile record.\r\n", false},
    {PROFILE_KIND_PROFILING_WINCH, ".Hoistrel", "%s/%02d_hoistrel_rec.swr",
     "Fail to open file '%s'.  Skip saving Hoistrel Profiling record.\r\n",
     "Skip saving Hoistrel profiling record.\r\n", true},
};

constexpr WORD kWinchRecordMark = 1;

const ProfileFileKind* FindKind(DWORD dwKind)
{
    for (const ProfileFileKind& kind : kProfileKinds) {
        if (kind.dwKind == dwKind)
            return &kind;
    }
    return nullptr;
}

void PutLE(std::vector<BYTE>& bytes, DWORD value, int nBytes)
{
    for (int i = 0; i < nBytes; ++i)
        bytes.push_back(static_cast<BYTE>(value >> (8 * i)));
}

std::vector<BYTE> MakeRecord(const ProfileFileKind& kind, CTime recordTime, const BYTE* pBlock, int nLength)
{
    std::vector<BYTE> record;
    record.reserve(static_cast<size_t>(nLength) + 8);
    if (kind.bLengthHeader) {
        PutLE(record, kWinchRecordMark, 2);
        PutLE(record, static_cast<DWORD>(nLength), 2);
    }
    PutLE(record, static_cast<DWORD>(recordTime.GetTime()), 4);
    record.insert(record.end(), pBlock, pBlock + nLength);
    return record;
}

BOOL EnsureFolder(const CString& folder)
{
    if (CreateDirectoryTree(folder))
        return TRUE;
    CString format = LoadPelkDecoderString(IDS_UNABLE_TO_CREATE_DATA_DIR);
    format += "\r\n";
    GetDebugObj().DiagPrintf(format.GetString(), folder.GetString());
    return FALSE;
}

} // namespace

BOOL IsProfileBlockKind(DWORD dwKind)
{
    return FindKind(dwKind) != nullptr;
}

CString MakeProfileFilePath(DWORD dwKind, LPCTSTR projectPath, WORD wDeviceID)
{
    const ProfileFileKind* pKind = FindKind(dwKind);
    if (pKind == nullptr)
        return CString();
    CString path;
    path.Format(pKind->fileFormat, ReplaceFileExt(projectPath, pKind->folderExt).GetString(),
                static_cast<int>(wDeviceID));
    return path;
}

BOOL SaveProfileBlock(DWORD dwKind, LPCTSTR projectPath, WORD wDeviceID, CTime recordTime, const BYTE* pBlock,
                      int nLength)
{
    const ProfileFileKind* pKind = FindKind(dwKind);
    if (pKind == nullptr || nLength <= 0)
        return FALSE;
    if (!EnsureFolder(ReplaceFileExt(projectPath, pKind->folderExt)))
        return FALSE;

    const CString path = MakeProfileFilePath(dwKind, projectPath, wDeviceID);
    CFile file;
    if (!file.Open(path, CFile::modeWrite | CFile::modeCreate | CFile::modeNoTruncate | CFile::typeBinary)) {
        GetDebugObj().DiagPrintf(pKind->openFailText, path.GetString());
        return FALSE;
    }
    const std::vector<BYTE> record = MakeRecord(*pKind, recordTime, pBlock, nLength);
    try {
        file.SeekToEnd();
        file.Write(record.data(), static_cast<UINT>(record.size()));
        file.Close();
    } catch (CFileException* e) {
        GetDebugObj().DiagPrintf("Fail writing to file '%s'.  ECode = %d\r\n", path.GetString(), e->m_cause);
        e->Delete();
        file.Abort();
        return FALSE;
    }
    return TRUE;
}

void ReportNoProfileBlock(DWORD dwKind)
{
    if (const ProfileFileKind* pKind = FindKind(dwKind))
        GetDebugObj().DiagText(pKind->noBlockText);
}
