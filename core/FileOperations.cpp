#include "core/FileOperations.h"

#include "core/CDebugObj.h"
#include "core/CoreStrings.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "platform/afx/CException.h"
#include "platform/afx/CFile.h"
#include "platform/afx/CReplacingFile.h"
#include "platform/afx/CTime.h"
#include "platform/win/WinFiles.h"
#include "platform/win/WinUser.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

// Formats a string-table message around one or two paths (as data) and
// shows it as the caller asked.
void Report(BOOL bShow, UINT nID, LPCTSTR path)
{
    CString message;
    message.Format(LoadCoreString(nID).GetString(), path);
    ShowOrDiagMessage(message, bShow, MB_OK | MB_ICONEXCLAMATION);
}

void ReportNotRegular(BOOL bShow, const char* action, LPCTSTR path)
{
    CString message;
    message.Format("Error %s file.  Source '%s' is not a regular file.", action, path);
    ShowOrDiagMessage(message, bShow, MB_OK | MB_ICONEXCLAMATION);
}

enum class SourceOpen { opened, unopened, notRegular };

// A descriptor of path for reading, or -1. A name that is no regular file
// is turned away before it is opened, so a device is never opened at all;
// the open itself does not wait either, and the opened file is looked at
// again, so a FIFO put in the file's place between the two is refused too.
int OpenRegularDescriptor(LPCTSTR path, SourceOpen& outcome)
{
    outcome = SourceOpen::unopened;
    const CString full = AfxFullPath(path);
    struct stat named {};
    if (full.IsEmpty() || ::stat(full, &named) != 0)
        return -1;
    if (!S_ISREG(named.st_mode)) {
        outcome = SourceOpen::notRegular;
        return -1;
    }
    const int fd = ::open(full, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        outcome = SourceOpen::notRegular;
        return -1;
    }
    outcome = SourceOpen::opened;
    return fd;
}

// Opens the source of a copy or append on file, shared as shareDenyWrite
// shares it: a writer of this program that holds the file exclusively
// makes the open fail.
SourceOpen OpenRegularSource(CFile& file, LPCTSTR path)
{
    SourceOpen outcome = SourceOpen::unopened;
    const int fd = OpenRegularDescriptor(path, outcome);
    if (fd < 0)
        return outcome;
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        return SourceOpen::unopened;
    }
    file.m_hFile = fd;
    file.m_bCloseOnDelete = TRUE;
    file.SetFilePath(path);
    return SourceOpen::opened;
}

// Opens the source, or reports why not; false when it is not open.
bool OpenSourceOrReport(CFile& file, LPCTSTR path, BOOL bShow, const char* action)
{
    const SourceOpen outcome = OpenRegularSource(file, path);
    if (outcome == SourceOpen::notRegular)
        ReportNotRegular(bShow, action, path);
    else if (outcome == SourceOpen::unopened)
        Report(bShow, IDS_UNABLE_TO_OPEN_FILE, path);
    return outcome == SourceOpen::opened;
}

// True when both paths name one existing file, however they are spelled.
bool IsSameFile(LPCTSTR a, LPCTSTR b)
{
    struct stat sa {};
    struct stat sb {};
    if (::stat(NormalizeWinPath(a).c_str(), &sa) != 0 || ::stat(NormalizeWinPath(b).c_str(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Copies until the source ends; raises the file errors it meets.
void CopyToEnd(CFile& destination, CFile& source, UINT nBlock)
{
    std::unique_ptr<BYTE[]> buffer(new BYTE[nBlock]);
    for (;;) {
        UINT nRead = source.Read(buffer.get(), nBlock);
        if (nRead > 0)
            destination.Write(buffer.get(), nRead);
        if (nRead < nBlock)
            return;
    }
}

struct KindByExt {
    const char* ext;
    int kind;
};

constexpr std::array<KindByExt, 10> kKinds{{
    {"QDT", FILEKIND_QDT},
    {"BMP", FILEKIND_BMP},
    {"TXT", FILEKIND_TXT},
    {"DOC", FILEKIND_DOC},
    {"WRI", FILEKIND_WRI},
    {"ADG", FILEKIND_ADG},
    {"CSV", FILEKIND_CSV},
    {"DAT", FILEKIND_DAT},
    {"QPR", FILEKIND_QPR},
    {"QRP", FILEKIND_QRP},
}};

CString NumberedName(LPCTSTR base, int n)
{
    CString name;
    name.Format("%s.%03d", base, n);
    return name;
}

} // namespace

int CopyFileBlocks(LPCTSTR destination, LPCTSTR source, BOOL bAsk, BOOL bShow)
{
    if (!FileExists(source)) {
        Report(bShow, IDS_COPY_SOURCE_NOT_FOUND, source);
        return 0;
    }
    if (FileExists(destination) && bAsk && bShow) {
        CString question;
        question.Format(LoadCoreString(IDS_OVERWRITE_FILE).GetString(), destination);
        if (GetShellServices().MessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return 0;
    }
    CFile in;
    if (!OpenSourceOrReport(in, source, bShow, "copying"))
        return 0;
    // The copy replaces the destination only once it is whole, so a copy
    // that fails part way (a full disk) leaves an existing file as it was.
    // A file is never copied onto itself.
    CReplacingFile out;
    if (IsSameFile(destination, source) ||
        !out.Open(destination, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite)) {
        in.Abort();
        Report(bShow, IDS_UNABLE_TO_CREATE_FILE, destination);
        return 0;
    }
    int result = 1;
    try {
        CopyToEnd(out, in, kCopyBlockSize);
        out.Close();
    } catch (CException* e) {
        e->Delete();
        result = 0;
    }
    in.Abort();
    out.Abort();
    return result;
}

int AppendFileData(LPCTSTR destination, LPCTSTR source, BOOL bShow)
{
    if (!FileExists(source)) {
        Report(bShow, IDS_APPEND_SOURCE_NOT_FOUND, source);
        return 0;
    }
    CFile in;
    if (!OpenSourceOrReport(in, source, bShow, "concatenating"))
        return 0;
    // Appending a file to itself would never reach its end.
    CFile out;
    if (IsSameFile(destination, source) ||
        !out.Open(destination, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::shareDenyWrite)) {
        in.Abort();
        Report(bShow, IDS_UNABLE_TO_CREATE_FILE, destination);
        return 0;
    }
    int result = 1;
    try {
        out.SeekToEnd();
        CopyToEnd(out, in, kAppendBlockSize);
        out.Close();
    } catch (CException* e) {
        e->Delete();
        result = 0;
    }
    in.Abort();
    out.Abort();
    return result;
}

int CopyFileData(CFile& destination, CFile& source)
{
    try {
        CopyToEnd(destination, source, kCopyBlockSize);
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
    return 1;
}

DWORD CopyFileDataCount(CFile& destination, CFile& source, DWORD nCount)
{
    std::unique_ptr<BYTE[]> buffer(new BYTE[kCopyBlockSize]);
    DWORD nCopied = 0;
    try {
        while (nCopied < nCount) {
            UINT nWant = static_cast<UINT>(std::min<DWORD>(kCopyBlockSize, nCount - nCopied));
            UINT nRead = source.Read(buffer.get(), nWant);
            if (nRead == 0)
                break; // the source ended before the count: no waiting for more
            destination.Write(buffer.get(), nRead);
            nCopied += nRead;
        }
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
    return nCopied;
}

RegularFileRead ReadRegularFile(LPCTSTR path, std::size_t nMaxBytes, std::string& bytes)
{
    bytes.clear();
    SourceOpen outcome = SourceOpen::unopened;
    const int fd = OpenRegularDescriptor(path, outcome);
    if (fd < 0)
        return outcome == SourceOpen::notRegular ? REGULAR_FILE_NOT_REGULAR : REGULAR_FILE_UNOPENED;
    RegularFileRead result = REGULAR_FILE_READ;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && static_cast<unsigned long long>(info.st_size) > nMaxBytes) {
        result = REGULAR_FILE_TOO_LARGE;
    } else {
        // The file may grow while it is read: one byte past the limit tells.
        std::string block(kCopyBlockSize, '\0');
        for (;;) {
            const ssize_t nRead = ::read(fd, block.data(), block.size());
            if (nRead < 0 && errno == EINTR)
                continue;
            if (nRead < 0) {
                result = REGULAR_FILE_READ_ERROR;
                break;
            }
            if (nRead == 0)
                break;
            bytes.append(block.data(), static_cast<std::size_t>(nRead));
            if (bytes.size() > nMaxBytes) {
                result = REGULAR_FILE_TOO_LARGE;
                break;
            }
        }
    }
    ::close(fd);
    if (result != REGULAR_FILE_READ)
        bytes.clear();
    return result;
}

namespace {

// The place a file filed into folder takes: its own name there, or a
// time-stamped one when that is taken. Empty when the folder cannot be made.
CString StampedDestination(LPCTSTR source, LPCTSTR folder)
{
    CString target(folder);
    if (!target.IsEmpty() && target[target.GetLength() - 1] != '/' && target[target.GetLength() - 1] != '\\')
        target += "/";
    if (!FileExists(target) && !CreateDirectoryTree(target)) {
        GetDebugObj().DiagPrintf("Fail to create folder '%s'\r\n", target.GetString());
        return CString();
    }
    CString destination = target + ExtractFileName(source);
    if (FileExists(destination)) {
        destination = target + ExtractFileTitle(source) + CTime::GetCurrentTime().Format("_%y%m%d%H%M%S.") +
                      ExtractFileExt(source);
    }
    return destination;
}

}  // namespace

int CopyFileStamped(LPCTSTR source, LPCTSTR folder)
{
    const CString destination = StampedDestination(source, folder);
    if (destination.IsEmpty())
        return 0;
    if (!CopyFile(source, destination, FALSE)) {
        GetDebugObj().DiagPrintf("Fail copying file '%s' to '%s'\r\n", source, destination.GetString());
        return 0;
    }
    return 1;
}

int MoveFileStamped(LPCTSTR file, LPCTSTR folder)
{
    const CString destination = StampedDestination(file, folder);
    if (destination.IsEmpty())
        return 0;
    if (!MoveFile(file, destination)) {
        GetDebugObj().DiagLine(CString("Fail copying file '") + file + "' to '" + destination + "'");
        return 0;
    }
    return 1;
}

CString MakeNumberedFileName(LPCTSTR base, int nHighest)
{
    for (int n = 0; n <= nHighest; ++n) {
        CString name = NumberedName(base, n);
        if (!FileExists(name))
            return name;
    }
    return CString();
}

int DeleteNumberedFiles(LPCTSTR base, int nHighest)
{
    for (int n = 1; n <= nHighest; ++n) {
        CString name = NumberedName(base, n);
        if (FileExists(name) && !DeleteFile(name))
            return 0;
    }
    return 1;
}

int GetFileKindByExt(LPCTSTR path)
{
    CString ext = ExtractFileExt(path);
    if (ext.IsEmpty())
        return FILEKIND_NONE;
    ext.MakeUpper();
    for (const KindByExt& entry : kKinds) {
        if (ext == entry.ext)
            return entry.kind;
    }
    return FILEKIND_OTHER;
}

void Crc32Update(BYTE byte, DWORD& crc)
{
    Crc32Update(&byte, 1, crc);
}

void Crc32Update(const BYTE* bytes, std::size_t count, DWORD& crc)
{
    // zlib works on the inverted register: invert in and out. Its length
    // is a uInt, so a huge block goes in slices.
    uLong value = ~crc & 0xFFFFFFFFu;
    while (count > 0) {
        const uInt slice = static_cast<uInt>(std::min<std::size_t>(count, std::numeric_limits<uInt>::max()));
        value = ::crc32(value, bytes, slice);
        bytes += slice;
        count -= slice;
    }
    crc = ~static_cast<DWORD>(value);
}
