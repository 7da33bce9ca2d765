#include "core/CWebpostFile.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ProgramPaths.h"
#include "core/ProgramVersion.h"
#include "core/ShellServices.h"
#include "platform/win/SecretFiles.h"

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kKeyNames[CWebpostFile::kKeyCount] = {"Cmd", "DstURL", "DstDir", "DstUser", "DstPwd", "SrcFile"};
constexpr int kQueueFileVersion = 1;

// Counts every open for writing, written entry and deletion, so that a
// reader of the queue learns of the program's own changes without looking
// at the file; producers may write from other threads.
std::atomic<unsigned long long> g_nOwnWrites{0};

void NoteOwnWrite()
{
    g_nOwnWrites.fetch_add(1, std::memory_order_acq_rel);
}

long long Nanoseconds(const timespec& time)
{
    return static_cast<long long>(time.tv_sec) * 1'000'000'000LL + time.tv_nsec;
}

BOOL MakeFolder(const CString& folder)
{
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(folder.GetString()), ec);
    return std::filesystem::is_directory(std::filesystem::path(folder.GetString()), ec);
}

// Minor number in the high 16 bits, major in the low ones.
int PackedProgVersion()
{
    ProgramVersion version = GetBuildProgramVersion();
    return static_cast<int>((static_cast<unsigned>(version.nMinor) << 16) | (static_cast<unsigned>(version.nMajor) & 0xFFFF));
}

} // namespace

CString& CWebpostEntry::Field(int nIndex)
{
    CString* fields[CWebpostFile::kKeyCount] = {&m_strCmd, &m_strDstURL, &m_strDstDir, &m_strDstUser, &m_strDstPwd, &m_strSrcFile};
    return *fields[nIndex];
}

const CString& CWebpostEntry::Field(int nIndex) const
{
    return const_cast<CWebpostEntry*>(this)->Field(nIndex);
}

CWebpostFile::CWebpostFile()
{
    SetMagicWords(MagicKorv, MagicWebpost);
}

CWebpostFile::~CWebpostFile() = default;

LPCTSTR CWebpostFile::GetKeyName(int nIndex)
{
    if (nIndex < 0 || nIndex >= kKeyCount)
        return nullptr;
    return kKeyNames[nIndex];
}

CString CWebpostFile::GetQueuePath()
{
    return GetWebpostFolder() + kQueueFileName;
}

BOOL CWebpostFile::Open(BOOL bAppend, const CString& path)
{
    CString folder = GetWebpostFolder();
    if (!MakeFolder(folder)) {
        GetDebugObj().DiagPrintf("Unable to create data directory '%s'\r\n", folder.GetString());
        return FALSE;
    }
    SetFileName(path);
    if (bAppend) {
        NoteOwnWrite();
        BOOL bExisted = ::FileExists(GetPathName());
        // Each entry holds the FTP password of its upload. A new queue is
        // made empty for its owner alone first, then written from its start.
        CNewSecretFile secret(GetPathName().GetStdString());
        if (!OpenFile(1, bExisted))
            return FALSE;
        secret.Keep();
        if (!bExisted)
            return WriteFileVersion(kQueueFileVersion) && WriteProgVersion(PackedProgVersion());
        return TRUE;
    }
    if (!::FileExists(GetPathName()) || !OpenFile(0))
        return FALSE;
    if (!ReadFileVersion() || !ReadProgVersion()) {
        Close();
        return FALSE;
    }
    return TRUE;
}

BOOL CWebpostFile::IsStorable(const CString& value)
{
    return value.Find('"') < 0 && value.Find('\n') < 0 && value.Find('\r') < 0;
}

BOOL CWebpostFile::WriteEntry(const CWebpostEntry& entry)
{
    for (int i = 0; i < kKeyCount; ++i) {
        if (!IsStorable(entry.Field(i))) {
            // The value itself may be a password: name only the key.
            CString text;
            text.Format("Web-post entry refused: its %s holds a double quote or a line break.", kKeyNames[i]);
            GetLogFile().Log(text);
            GetDebugObj().DiagLine(text);
            return FALSE;
        }
    }
    NoteOwnWrite();
    for (int i = 0; i < kKeyCount; ++i) {
        if (!WriteStringVar(entry.Field(i), kKeyNames[i]))
            return FALSE;
    }
    return TRUE;
}

CWebpostEntry* CWebpostFile::ReadEntry()
{
    for (int i = 0; i < kKeyCount; ++i) {
        if (!ReadStringVar(m_entry.Field(i), kKeyNames[i]))
            return nullptr;
    }
    return &m_entry;
}

void CWebpostFile::DeleteQueueFile()
{
    CString path = GetQueuePath();
    if (!::FileExists(path))
        return;
    NoteOwnWrite();
    std::error_code ec;
    std::filesystem::remove(std::filesystem::path(path.GetString()), ec);
}

unsigned long long CWebpostFile::GetOwnWriteCount()
{
    return g_nOwnWrites.load(std::memory_order_acquire);
}

CWebpostFile::QueueState CWebpostFile::GetQueueState()
{
    QueueState state;
    state.nOwnWrites = g_nOwnWrites.load(std::memory_order_acquire);
    struct stat info {};
    if (::stat(GetQueuePath().GetString(), &info) != 0)
        return state;
    state.bExists = true;
    state.nDevice = static_cast<unsigned long long>(info.st_dev);
    state.nInode = static_cast<unsigned long long>(info.st_ino);
    state.nSize = static_cast<long long>(info.st_size);
    state.nModifiedNs = Nanoseconds(info.st_mtim);
    state.nChangedNs = Nanoseconds(info.st_ctim);
    return state;
}
