#include "platform/afx/AtomicReplace.h"

#include "platform/afx/PathNames.h"
#include "platform/afx/WholeWrite.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::string_view kTemporaryMark = ".~";
constexpr size_t kRandomLength = 6;
// Names are random; a clash with a live save's name is retried this often.
constexpr int kCreateAttempts = 100;

// The legacy forms name a temporary "<prefix><target name><suffix>" plus,
// where random is set, kRandomLength letters or digits.
struct TemporaryForm {
    std::string_view prefix;
    std::string_view suffix;
    bool random;
};
constexpr std::array<TemporaryForm, 4> kTemporaryForms{{
    {".", kTemporaryMark, true},
    {"", kTemporaryMark, true},
    {".", ".part-", true},
    {"", ".saving", false},
}};

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string WithFolder(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

bool IsRandomPart(std::string_view text)
{
    if (text.size() != kRandomLength)
        return false;
    for (char c : text) {
        const bool letterOrDigit = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letterOrDigit)
            return false;
    }
    return true;
}

std::string RandomPart()
{
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, sizeof kAlphabet - 2);
    std::string part;
    for (size_t i = 0; i < kRandomLength; ++i)
        part += kAlphabet[pick(generator)];
    return part;
}

// The file a path finally names, so that saving through a symbolic link
// replaces the linked file rather than the link.
std::string ResolveLink(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

bool IsLockUnsupported(int error)
{
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes one temporary when no save holds it; the lock dies with the
// process that held it, so an unlocked temporary is a killed save's.
void RemoveIfAbandoned(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat opened {};
    struct stat named {};
    const bool abandoned = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
                           ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 &&
                           SameFile(opened, named);
    if (abandoned)
        ::unlink(path.c_str());
    ::close(fd);
}

} // namespace

CAtomicReplace::CAtomicReplace(std::string_view targetPath) : m_target(AfxNormalizePath(targetPath)) {}

CAtomicReplace::~CAtomicReplace()
{
    Discard();
}

bool CAtomicReplace::Fail(int error)
{
    if (m_error == 0)
        m_error = error;
    return false;
}

std::string CAtomicReplace::GetErrorText() const
{
    return "Cannot save '" + m_target + "': " + std::strerror(m_error);
}

bool CAtomicReplace::Begin()
{
    Discard();
    m_error = 0;
    if (m_target.empty())
        return Fail(ENOENT);
    m_target = ResolveLink(m_target);
    struct stat existing {};
    bool exists = false;
    if (!CheckTarget(existing, exists))
        return false;
    RemoveStaleTemporaries(m_target);
    if (!CreateTemporary())
        return false;
    if (exists && !CopyOwnership(existing)) {
        Discard();
        return false;
    }
    return true;
}

bool CAtomicReplace::BeginAppending()
{
    if (!Begin())
        return false;
    if (CopyTargetContent())
        return true;
    Discard();
    return false;
}

bool CAtomicReplace::CopyTargetContent()
{
    const int from = ::open(m_target.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0)
        return errno == ENOENT ? true : Fail(errno);
    const bool copied = CopyRemainingBytes(from, m_fd) || Fail(errno);
    ::close(from);
    return copied;
}

bool CAtomicReplace::CheckTarget(struct stat& existing, bool& exists)
{
    exists = ::stat(m_target.c_str(), &existing) == 0;
    if (!exists)
        return errno == ENOENT ? true : Fail(errno);
    if (S_ISDIR(existing.st_mode))
        return Fail(EISDIR);
    if (!S_ISREG(existing.st_mode))
        return Fail(EINVAL);
    // The original platform's read-only attribute: even root leaves it.
    if ((existing.st_mode & S_IWUSR) == 0)
        return Fail(EACCES);
    return true;
}

bool CAtomicReplace::CreateTemporary()
{
    // A new file gets what the file-creation mask leaves, as any new file
    // does; a replacement is given the old file's bits after, and is made
    // with no more of them than the old file has, so that a file kept from
    // other users is never open to them.
    struct stat existing {};
    const mode_t mode = ::stat(m_target.c_str(), &existing) == 0 ? (existing.st_mode & 0666) : 0666;
    const std::string folder = FolderOf(m_target);
    const std::string stem = "." + NameOf(m_target) + std::string(kTemporaryMark);
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        std::string candidate = WithFolder(folder, stem + RandomPart());
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return Fail(errno);
        }
        // Lock at once: a save of the same file starting now must see this
        // temporary as live. Should it have taken the lock first and
        // removed the file, take another name.
        struct stat opened {};
        struct stat named {};
        const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0 || IsLockUnsupported(errno);
        if (!locked || ::fstat(fd, &opened) != 0 || ::lstat(candidate.c_str(), &named) != 0 ||
            !SameFile(opened, named)) {
            ::close(fd);
            continue;
        }
        m_fd = fd;
        m_temporary = std::move(candidate);
        return true;
    }
    return Fail(EEXIST);
}

bool CAtomicReplace::CopyOwnership(const struct stat& existing)
{
    if (::fchmod(m_fd, existing.st_mode & 07777) != 0)
        return Fail(errno);
    struct stat created {};
    if (::fstat(m_fd, &created) == 0 && (created.st_uid != existing.st_uid || created.st_gid != existing.st_gid)) {
        // Only root may give the file back to its owner; anyone else owns
        // it already, and a group they are not in stays theirs.
        if (::fchown(m_fd, existing.st_uid, existing.st_gid) != 0) {
        }
    }
    return true;
}

bool CAtomicReplace::Write(const void* data, size_t size)
{
    if (m_fd < 0)
        return Fail(EBADF);
    return WriteAllBytes(m_fd, data, size) ? true : Fail(errno);
}

bool CAtomicReplace::WritePieces(const std::vector<std::string_view>& pieces)
{
    if (m_fd < 0)
        return Fail(EBADF);
    std::vector<iovec> buffers;
    buffers.reserve(pieces.size());
    for (std::string_view piece : pieces) {
        if (!piece.empty())
            buffers.push_back({const_cast<char*>(piece.data()), piece.size()});
    }
    return WriteAllGathered(m_fd, buffers) ? true : Fail(errno);
}

void CAtomicReplace::ReleaseTargetCache()
{
    if (m_fd < 0)
        return;
    const int fd = ::open(m_target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

bool CAtomicReplace::Commit(Overwrite overwrite)
{
    if (m_fd < 0)
        return Fail(EBADF);
    if (m_error != 0 || ::fsync(m_fd) != 0) {
        Fail(errno);
        Discard();
        return false;
    }
    if (!RenameOntoTarget(overwrite)) {
        Fail(errno);
        Discard();
        return false;
    }
    // The temporary's name is gone: its lock has nothing left to guard.
    ::close(m_fd);
    m_fd = -1;
    m_temporary.clear();
    return SyncFolderOf(m_target) ? true : Fail(errno);
}

bool CAtomicReplace::RenameOntoTarget(Overwrite overwrite)
{
    if (overwrite == Overwrite::KeepExisting)
        return RenameNoReplace(m_temporary, m_target);
    return ::rename(m_temporary.c_str(), m_target.c_str()) == 0;
}

void CAtomicReplace::Discard()
{
    if (m_fd < 0)
        return;
    // Removed while still locked, so no other save removes a file of that
    // name that is not ours.
    ::unlink(m_temporary.c_str());
    ::close(m_fd);
    m_fd = -1;
    m_temporary.clear();
}

bool ReplaceFileContent(std::string_view path, std::string_view content, int* pError)
{
    CAtomicReplace replace(path);
    const bool saved = replace.Begin() && replace.Write(content.data(), content.size()) && replace.Commit();
    if (pError != nullptr)
        *pError = saved ? 0 : replace.GetError();
    return saved;
}

bool FileHoldsContent(std::string_view path, std::string_view content)
{
    return FileHoldsPieces(path, {content});
}

namespace {

// Whether the file's bytes from offset on are piece.
bool FileRangeHolds(int fd, std::size_t offset, std::string_view piece, std::vector<char>& chunk)
{
    std::size_t compared = 0;
    while (compared < piece.size()) {
        const ssize_t n = ::pread(fd, chunk.data(), std::min(chunk.size(), piece.size() - compared),
                                  static_cast<off_t>(offset + compared));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || std::memcmp(chunk.data(), piece.data() + compared, static_cast<size_t>(n)) != 0)
            return false;
        compared += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

bool FileHoldsPieces(std::string_view path, const std::vector<std::string_view>& pieces,
                     const std::vector<bool>* likelyChanged)
{
    std::size_t total = 0;
    std::vector<std::size_t> offsets;
    offsets.reserve(pieces.size());
    for (std::string_view piece : pieces) {
        offsets.push_back(total);
        total += piece.size();
    }
    const std::string name = AfxNormalizePath(path);
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) == total;
    // A small buffer: a fresh megabyte costs more in page faults than the
    // reads it would save, and most compares end at their first pieces.
    std::vector<char> chunk(same ? std::min<size_t>(total, 64 << 10) : 0);
    const auto flagged = [&](std::size_t i) {
        return likelyChanged != nullptr && i < likelyChanged->size() && (*likelyChanged)[i];
    };
    for (int pass = 0; pass < 2 && same; ++pass) {
        for (std::size_t i = 0; i < pieces.size() && same; ++i) {
            if (flagged(i) == (pass == 0))
                same = FileRangeHolds(fd, offsets[i], pieces[i], chunk);
        }
    }
    // The file may have grown since fstat: whatever follows is not content.
    char more = 0;
    same = same && ::pread(fd, &more, 1, static_cast<off_t>(total)) == 0;
    ::close(fd);
    return same;
}

namespace {

// The target's name when entryName is a temporary of the given form, else
// an empty view.
std::string_view TargetOfTemporary(std::string_view entryName, const TemporaryForm& form)
{
    const size_t tail = form.suffix.size() + (form.random ? kRandomLength : 0);
    if (entryName.size() <= form.prefix.size() + tail || !entryName.starts_with(form.prefix))
        return {};
    const std::string_view target = entryName.substr(form.prefix.size(), entryName.size() - form.prefix.size() - tail);
    const std::string_view end = entryName.substr(form.prefix.size() + target.size());
    if (!end.starts_with(form.suffix) || (form.random && !IsRandomPart(end.substr(form.suffix.size()))))
        return {};
    return target;
}

template <class TargetMatches>
bool IsTemporaryOf(std::string_view entryName, TargetMatches matches)
{
    return std::any_of(kTemporaryForms.begin(), kTemporaryForms.end(), [&](const TemporaryForm& form) {
        const std::string_view target = TargetOfTemporary(entryName, form);
        return !target.empty() && matches(target);
    });
}

// The extension of a path's file name, its dot included; empty when the
// name has none.
std::string_view ExtensionOf(std::string_view name)
{
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? std::string_view() : name.substr(dot);
}

// Removes the entries of folder that isTemporary accepts and that no
// running save holds.
template <class IsTemporary>
void RemoveAbandonedIn(const std::string& folder, IsTemporary isTemporary)
{
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr)
        return;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(listing)) {
        if (isTemporary(std::string_view(entry->d_name)))
            stale.emplace_back(entry->d_name);
    }
    ::closedir(listing);
    for (const std::string& entry : stale)
        RemoveIfAbandoned(WithFolder(folder, entry));
}

} // namespace

bool IsTemporaryNameOf(std::string_view entryName, std::string_view targetName)
{
    return IsTemporaryOf(entryName, [&](std::string_view target) { return target == targetName; });
}

bool IsTemporaryOfKind(std::string_view entryName, std::string_view nameEnd)
{
    if (nameEnd.empty())
        return false;
    return IsTemporaryOf(entryName, [&](std::string_view target) {
        return target.size() > nameEnd.size() && target.ends_with(nameEnd);
    });
}

void RemoveStaleTemporaries(std::string_view targetPath)
{
    const std::string target = ResolveLink(AfxNormalizePath(targetPath));
    const std::string name = NameOf(target);
    RemoveAbandonedIn(FolderOf(target), [&](std::string_view entry) { return IsTemporaryNameOf(entry, name); });
}

void RemoveStaleTemporariesOfKind(std::string_view samplePath)
{
    const std::string sample = AfxNormalizePath(samplePath);
    const std::string name = NameOf(sample);
    const std::string_view extension = ExtensionOf(name);
    if (extension.empty())
        return;
    RemoveAbandonedIn(FolderOf(sample), [&](std::string_view entry) { return IsTemporaryOfKind(entry, extension); });
}

bool RenameNoReplace(const std::string& source, const std::string& target)
{
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system that cannot refuse the replacement itself.
    struct stat info {};
    if (::lstat(target.c_str(), &info) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(source.c_str(), target.c_str()) == 0;
}

bool SyncFolderOf(const std::string& path)
{
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}
