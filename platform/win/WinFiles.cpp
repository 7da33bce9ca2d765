#include "platform/win/WinFiles.h"

#include "platform/afx/AtomicReplace.h"
#include "platform/afx/PathNames.h"
#include "platform/afx/WholeWrite.h"

#include "platform/win/WinError.h"
#include "platform/win/WinTime.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool StatPath(const std::string& path, struct stat& info)
{
    return stat(path.c_str(), &info) == 0;
}

bool IsReadOnly(const struct stat& info)
{
    return (info.st_mode & S_IWUSR) == 0;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Writes the bytes, permissions and times of an open source into to.
bool CopyContent(int from, int to, const struct stat& sourceInfo)
{
    if (!CopyRemainingBytes(from, to)) {
        return false;
    }
    timespec times[2] = {sourceInfo.st_atim, sourceInfo.st_mtim};
    return futimens(to, times) == 0 && fchmod(to, sourceInfo.st_mode & 07777) == 0;
}

// Copies source (an existing regular file, described by sourceInfo) to
// target: bytes, permissions and modification time, through a replacement
// file beside the target, so a copy that fails part way (a full disk) leaves
// an existing target as it was and no new one. The last error is set on
// failure.
BOOL CopyRegularFile(const std::string& source, const struct stat& sourceInfo, const std::string& target,
                     bool failIfExists)
{
    int from = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) {
        return FailWithErrno(errno, source.c_str());
    }
    CAtomicReplace replace(target);
    bool copied = replace.Begin() && CopyContent(from, replace.Descriptor(), sourceInfo);
    int err = copied ? 0 : (replace.GetError() != 0 ? replace.GetError() : errno);
    close(from);
    if (copied) {
        using Overwrite = CAtomicReplace::Overwrite;
        copied = replace.Commit(failIfExists ? Overwrite::KeepExisting : Overwrite::Replace);
        err = replace.GetError();
    }
    if (!copied) {
        replace.Discard();
        return err == EEXIST ? FailWithError(ERROR_FILE_EXISTS) : FailWithErrno(err, target.c_str());
    }
    return TRUE;
}

// A file moves to another file system as a copy; as on Windows, a source
// that cannot be deleted afterwards stays, and the move still succeeds.
BOOL MoveAcrossFileSystems(const std::string& source, const struct stat& sourceInfo, const std::string& target,
                           bool replace)
{
    if (S_ISDIR(sourceInfo.st_mode)) {
        return FailWithError(ERROR_NOT_SAME_DEVICE);
    }
    if (!CopyRegularFile(source, sourceInfo, target, !replace)) {
        DWORD code = GetLastError();
        return FailWithError(code == ERROR_FILE_EXISTS ? ERROR_ALREADY_EXISTS : code);
    }
    unlink(source.c_str());
    return TRUE;
}

FILETIME FileTimeFromTimespec(const timespec& when)
{
    constexpr ULONGLONG kSecondsFrom1601To1970 = 11644473600ULL;
    ULONGLONG ticks = (static_cast<ULONGLONG>(when.tv_sec) + kSecondsFrom1601To1970) * 10000000ULL +
                      static_cast<ULONGLONG>(when.tv_nsec) / 100;
    return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(ticks >> 32)};
}

DWORD AttributesOf(const struct stat& info)
{
    if (S_ISDIR(info.st_mode)) {
        return FILE_ATTRIBUTE_DIRECTORY;
    }
    return IsReadOnly(info) ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
}

// Copies text into a caller's buffer with the convention of GetTempPath and
// GetCurrentDirectory.
DWORD CopyOutWithSizeRule(const std::string& text, DWORD size, LPTSTR buffer)
{
    DWORD needed = static_cast<DWORD>(text.size()) + 1;
    if (buffer == nullptr || size < needed) {
        return needed;
    }
    std::memcpy(buffer, text.c_str(), needed);
    return needed - 1;
}

// Windows wildcards as an fnmatch() pattern: '[' and '\' are plain
// characters there, and "*.*" means every name, also those without a dot.
std::string FnmatchPattern(const std::string& windowsPattern)
{
    if (windowsPattern == "*.*") {
        return "*";
    }
    std::string pattern;
    for (char c : windowsPattern) {
        if (c == '[' || c == ']' || c == '\\') {
            pattern += '\\';
        }
        pattern += c;
    }
    return pattern;
}

class CFindSearch final : public CKernelObject {
public:
    std::string folder;
    std::vector<std::string> names;
    size_t next = 0;
};

bool FillFindData(const CFindSearch& search, const std::string& name, LPWIN32_FIND_DATA found)
{
    struct stat info {};
    std::string path = search.folder + "/" + name;
    if (!StatPath(path, info)) {
        return false;
    }
    *found = WIN32_FIND_DATA{};
    found->dwFileAttributes = AttributesOf(info);
    found->ftCreationTime = FileTimeFromTimespec(info.st_ctim);
    found->ftLastAccessTime = FileTimeFromTimespec(info.st_atim);
    found->ftLastWriteTime = FileTimeFromTimespec(info.st_mtim);
    auto size = static_cast<ULONGLONG>(S_ISDIR(info.st_mode) ? 0 : info.st_size);
    found->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    found->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFF);
    std::snprintf(found->cFileName, sizeof found->cFileName, "%s", name.c_str());
    return true;
}

// Fills found from the next listed entry that still exists.
bool FindNextEntry(CFindSearch& search, LPWIN32_FIND_DATA found)
{
    while (search.next < search.names.size()) {
        const std::string& name = search.names[search.next++];
        if (FillFindData(search, name, found)) {
            return true;
        }
    }
    return false;
}

std::string TempFileName(const std::string& folder, const std::string& prefix, UINT number)
{
    char hex[8];
    std::snprintf(hex, sizeof hex, "%X", number & 0xFFFF);
    std::string path = folder;
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path + prefix.substr(0, 3) + hex + ".TMP";
}

} // namespace

std::string NormalizeWinPath(LPCTSTR path)
{
    if (path == nullptr) {
        return {};
    }
    return AfxNormalizePath(path);
}

BOOL CreateDirectory(LPCTSTR path, LPSECURITY_ATTRIBUTES /*security*/)
{
    std::string folder = NormalizeWinPath(path);
    if (folder.empty()) {
        return FailWithError(ERROR_PATH_NOT_FOUND);
    }
    if (mkdir(folder.c_str(), 0777) != 0) {
        return FailWithErrno(errno, folder.c_str());
    }
    return TRUE;
}

BOOL CreateDirectoryTree(LPCTSTR path)
{
    std::string folder = NormalizeWinPath(path);
    if (folder.empty()) {
        return FailWithError(ERROR_PATH_NOT_FOUND);
    }
    size_t position = 0;
    while (position != std::string::npos) {
        position = folder.find('/', position + 1);
        std::string step = folder.substr(0, position);
        struct stat info {};
        if (StatPath(step, info)) {
            if (!S_ISDIR(info.st_mode)) {
                return FailWithError(position == std::string::npos ? ERROR_ALREADY_EXISTS : ERROR_PATH_NOT_FOUND);
            }
            continue;
        }
        if (mkdir(step.c_str(), 0777) != 0 && errno != EEXIST) {
            return FailWithErrno(errno, step.c_str());
        }
    }
    return TRUE;
}

BOOL RemoveDirectory(LPCTSTR path)
{
    std::string folder = NormalizeWinPath(path);
    if (rmdir(folder.c_str()) != 0) {
        if (errno == ENOTDIR && access(folder.c_str(), F_OK) == 0) {
            return FailWithError(ERROR_DIRECTORY);
        }
        return FailWithErrno(errno, folder.c_str());
    }
    return TRUE;
}

BOOL DeleteFile(LPCTSTR path)
{
    std::string file = NormalizeWinPath(path);
    struct stat info {};
    if (lstat(file.c_str(), &info) != 0) {
        return FailWithErrno(errno, file.c_str());
    }
    if (S_ISDIR(info.st_mode) || (S_ISREG(info.st_mode) && IsReadOnly(info))) {
        return FailWithError(ERROR_ACCESS_DENIED);
    }
    if (unlink(file.c_str()) != 0) {
        return FailWithErrno(errno, file.c_str());
    }
    return TRUE;
}

BOOL CopyFile(LPCTSTR source, LPCTSTR target, BOOL failIfExists)
{
    std::string from = NormalizeWinPath(source);
    std::string to = NormalizeWinPath(target);
    struct stat sourceInfo {};
    if (!StatPath(from, sourceInfo)) {
        return FailWithErrno(errno, from.c_str());
    }
    if (S_ISDIR(sourceInfo.st_mode)) {
        return FailWithError(ERROR_ACCESS_DENIED);
    }
    struct stat targetInfo {};
    if (StatPath(to, targetInfo)) {
        if (failIfExists) {
            return FailWithError(ERROR_FILE_EXISTS);
        }
        if (SameFile(sourceInfo, targetInfo)) {
            return FailWithError(ERROR_SHARING_VIOLATION);
        }
        if (S_ISDIR(targetInfo.st_mode) || IsReadOnly(targetInfo)) {
            return FailWithError(ERROR_ACCESS_DENIED);
        }
    }
    return CopyRegularFile(from, sourceInfo, to, failIfExists != FALSE);
}

BOOL MoveFile(LPCTSTR source, LPCTSTR target)
{
    return MoveFileEx(source, target, MOVEFILE_COPY_ALLOWED);
}

BOOL MoveFileEx(LPCTSTR source, LPCTSTR target, DWORD flags)
{
    std::string from = NormalizeWinPath(source);
    std::string to = NormalizeWinPath(target);
    struct stat sourceInfo {};
    if (lstat(from.c_str(), &sourceInfo) != 0) {
        return FailWithErrno(errno, from.c_str());
    }
    bool replace = (flags & MOVEFILE_REPLACE_EXISTING) != 0;
    struct stat targetInfo {};
    if (lstat(to.c_str(), &targetInfo) == 0 && !SameFile(sourceInfo, targetInfo)) {
        if (!replace || S_ISDIR(targetInfo.st_mode) || S_ISDIR(sourceInfo.st_mode)) {
            return FailWithError(ERROR_ALREADY_EXISTS);
        }
        if (S_ISREG(targetInfo.st_mode) && IsReadOnly(targetInfo)) {
            return FailWithError(ERROR_ACCESS_DENIED);
        }
    }
    bool renamed = replace ? rename(from.c_str(), to.c_str()) == 0 : RenameNoReplace(from, to);
    if (renamed) {
        return TRUE;
    }
    if (errno == EXDEV && (flags & MOVEFILE_COPY_ALLOWED) != 0) {
        return MoveAcrossFileSystems(from, sourceInfo, to, replace);
    }
    if (errno == EEXIST) {
        return FailWithError(ERROR_ALREADY_EXISTS);
    }
    return FailWithErrno(errno, errno == ENOENT ? to.c_str() : from.c_str());
}

DWORD GetFileAttributes(LPCTSTR path)
{
    std::string file = NormalizeWinPath(path);
    struct stat info {};
    if (file.empty() || !StatPath(file, info)) {
        FailWithErrno(file.empty() ? ENOENT : errno, file.c_str());
        return INVALID_FILE_ATTRIBUTES;
    }
    return AttributesOf(info);
}

BOOL SetFileAttributes(LPCTSTR path, DWORD attributes)
{
    std::string file = NormalizeWinPath(path);
    struct stat info {};
    if (!StatPath(file, info)) {
        return FailWithErrno(errno, file.c_str());
    }
    if (S_ISDIR(info.st_mode)) {
        return TRUE;
    }
    mode_t mode = info.st_mode & 07777;
    mode = (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? (mode & ~static_cast<mode_t>(0222)) : (mode | S_IWUSR);
    if (chmod(file.c_str(), mode) != 0) {
        return FailWithErrno(errno, file.c_str());
    }
    return TRUE;
}

DWORD GetTempPath(DWORD size, LPTSTR buffer)
{
    const char* fromEnvironment = std::getenv("TMPDIR");
    std::string folder = (fromEnvironment != nullptr && *fromEnvironment != '\0') ? fromEnvironment : "/tmp";
    if (folder.back() != '/') {
        folder += '/';
    }
    return CopyOutWithSizeRule(folder, size, buffer);
}

UINT GetTempFileName(LPCTSTR folder, LPCTSTR prefix, UINT unique, LPTSTR tempFileName)
{
    std::string where = NormalizeWinPath(folder);
    std::string start = prefix != nullptr ? prefix : "";
    if (tempFileName == nullptr) {
        return FailWithError(ERROR_INVALID_PARAMETER);
    }
    auto copyOut = [&](const std::string& name) {
        if (name.size() >= MAX_PATH) {
            return false;
        }
        std::memcpy(tempFileName, name.c_str(), name.size() + 1);
        return true;
    };
    if (unique != 0) {
        return copyOut(TempFileName(where, start, unique)) ? unique : FailWithError(ERROR_FILENAME_EXCED_RANGE);
    }
    struct stat info {};
    if (!StatPath(where, info) || !S_ISDIR(info.st_mode)) {
        return FailWithError(ERROR_DIRECTORY);
    }
    UINT first = (GetTickCount() & 0xFFFF) | 1;
    for (UINT step = 0; step < 0xFFFF; ++step) {
        UINT number = (first + step - 1) % 0xFFFF + 1;
        std::string name = TempFileName(where, start, number);
        if (name.size() >= MAX_PATH) {
            return FailWithError(ERROR_FILENAME_EXCED_RANGE);
        }
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            close(fd);
            copyOut(name);
            return number;
        }
        if (errno != EEXIST) {
            return FailWithErrno(errno, name.c_str());
        }
    }
    return FailWithError(ERROR_FILE_EXISTS);
}

DWORD GetCurrentDirectory(DWORD size, LPTSTR buffer)
{
    std::vector<char> path(4096);
    while (getcwd(path.data(), path.size()) == nullptr) {
        if (errno != ERANGE) {
            FailWithErrno(errno);
            return 0;
        }
        path.resize(path.size() * 2);
    }
    return CopyOutWithSizeRule(path.data(), size, buffer);
}

BOOL SetCurrentDirectory(LPCTSTR path)
{
    std::string folder = NormalizeWinPath(path);
    if (chdir(folder.c_str()) != 0) {
        if (errno == ENOTDIR) {
            return FailWithError(ERROR_DIRECTORY);
        }
        return FailWithErrno(errno, folder.c_str());
    }
    return TRUE;
}

HANDLE FindFirstFile(LPCTSTR pattern, LPWIN32_FIND_DATA found)
{
    std::string full = NormalizeWinPath(pattern);
    auto slash = full.rfind('/');
    auto search = std::make_unique<CFindSearch>();
    search->folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : full.substr(0, slash));
    std::string namePattern = FnmatchPattern(slash == std::string::npos ? full : full.substr(slash + 1));
    DIR* dir = opendir(search->folder.c_str());
    if (dir == nullptr) {
        FailWithError(errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    while (const dirent* entry = readdir(dir)) {
        if (fnmatch(namePattern.c_str(), entry->d_name, FNM_CASEFOLD) == 0) {
            search->names.emplace_back(entry->d_name);
        }
    }
    closedir(dir);
    std::sort(search->names.begin(), search->names.end());
    if (found == nullptr || !FindNextEntry(*search, found)) {
        FailWithError(found == nullptr ? ERROR_INVALID_PARAMETER : ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    return search.release();
}

BOOL FindNextFile(HANDLE search, LPWIN32_FIND_DATA found)
{
    auto* listing = dynamic_cast<CFindSearch*>(search == INVALID_HANDLE_VALUE ? nullptr : search);
    if (listing == nullptr || found == nullptr) {
        return FailWithError(ERROR_INVALID_HANDLE);
    }
    if (!FindNextEntry(*listing, found)) {
        return FailWithError(ERROR_NO_MORE_FILES);
    }
    return TRUE;
}

BOOL FindClose(HANDLE search)
{
    auto* listing = dynamic_cast<CFindSearch*>(search == INVALID_HANDLE_VALUE ? nullptr : search);
    if (listing == nullptr) {
        return FailWithError(ERROR_INVALID_HANDLE);
    }
    delete listing;
    return TRUE;
}
