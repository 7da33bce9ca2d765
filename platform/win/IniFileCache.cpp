#include "platform/win/IniFileCache.h"

#include "platform/win/WinError.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// File times come from a coarse clock: two writes within this span may
// leave the same time stamp, so a file modified that recently is compared
// by content as well.
constexpr time_t kTimeStampUncertaintySeconds = 2;

timespec WallClock()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

bool ReadAll(int fd, std::string& text)
{
    char block[16384];
    text.clear();
    for (;;) {
        ssize_t got = read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            return true;
        }
        text.append(block, static_cast<size_t>(got));
    }
}

bool WriteAll(int fd, const std::string& text)
{
    const char* next = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t put = write(fd, next, left);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return false;
        }
        next += put;
        left -= static_cast<size_t>(put);
    }
    return true;
}

// The file a path finally names, so that writing through a symbolic link
// replaces the linked file rather than the link.
std::string ResolveLink(const std::string& path)
{
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
        return path;
    }
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

bool WriteNewFile(const std::string& path, const std::string& text)
{
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    bool written = WriteAll(fd, text);
    int err = errno;
    if (close(fd) != 0 && written) {
        written = false;
        err = errno;
    }
    if (!written) {
        unlink(path.c_str());
        errno = err;
    }
    return written;
}

// Rewrites a file in place: for a folder we may not create files in.
bool OverwriteFile(const std::string& path, const std::string& text)
{
    int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool written = WriteAll(fd, text);
    int err = errno;
    if (close(fd) != 0 && written) {
        return false;
    }
    errno = err;
    return written;
}

bool ReplaceFile(const std::string& path, const struct stat& existing, const std::string& text)
{
    std::string temporary = path + ".~XXXXXX";
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return (errno == EACCES || errno == EPERM || errno == EROFS) && OverwriteFile(path, text);
    }
    bool written = fchmod(fd, existing.st_mode & 07777) == 0 && WriteAll(fd, text);
    int err = errno;
    if (written && fchown(fd, existing.st_uid, existing.st_gid) != 0) {
        // Only root may give the file back to its owner; anyone else
        // already is the owner.
    }
    if (close(fd) != 0 && written) {
        written = false;
        err = errno;
    }
    if (written && rename(temporary.c_str(), path.c_str()) == 0) {
        return true;
    }
    if (written) {
        err = errno;
    }
    unlink(temporary.c_str());
    errno = err;
    return false;
}

bool WriteFileText(const std::string& path, const std::string& text)
{
    std::string target = ResolveLink(path);
    struct stat existing {};
    if (stat(target.c_str(), &existing) != 0) {
        if (errno != ENOENT) {
            return false;
        }
        if (WriteNewFile(target, text)) {
            return true;
        }
        if (errno != EEXIST || stat(target.c_str(), &existing) != 0) {
            return false;
        }
    }
    if (S_ISDIR(existing.st_mode)) {
        errno = EISDIR;
        return false;
    }
    // A read-only file stays as it is, as on Windows, even though the
    // rename below could replace it (and root could write it).
    if ((existing.st_mode & S_IWUSR) == 0) {
        errno = EACCES;
        return false;
    }
    return ReplaceFile(target, existing, text);
}

} // namespace

bool CIniFileCache::Signature::operator==(const Signature& other) const
{
    return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
           changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
}

CIniFileCache& CIniFileCache::Instance()
{
    static CIniFileCache cache;
    return cache;
}

CIniFileCache::Signature CIniFileCache::SignatureOf(const struct stat& info)
{
    Signature signature;
    signature.exists = true;
    signature.device = info.st_dev;
    signature.inode = info.st_ino;
    signature.size = info.st_size;
    signature.modified = info.st_mtim;
    signature.changed = info.st_ctim;
    return signature;
}

CIniFileCache::Signature CIniFileCache::SignatureOfPath(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? SignatureOf(info) : Signature{};
}

bool CIniFileCache::IsRacy(const Entry& entry)
{
    return entry.signature.exists &&
           entry.loadedAt.tv_sec - entry.signature.modified.tv_sec < kTimeStampUncertaintySeconds;
}

CIniFileCache::Entry& CIniFileCache::Current(const std::string& path)
{
    Signature now = SignatureOfPath(path);
    auto found = m_files.find(path);
    if (found != m_files.end() && found->second.signature == now && !IsRacy(found->second)) {
        return found->second;
    }
    Entry& entry = m_files[path];
    std::string text;
    Signature read;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        struct stat info {};
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ReadAll(fd, text)) {
            read = SignatureOf(info);
        } else {
            text.clear();
        }
        close(fd);
    }
    entry.loadedAt = WallClock();
    if (found == m_files.end() || text != entry.text || !(read == entry.signature)) {
        entry.document = CIniDocument::Parse(text);
        entry.text = std::move(text);
    }
    entry.signature = read;
    return entry;
}

bool CIniFileCache::Read(const std::string& path, const std::function<void(const CIniDocument&)>& reader)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Entry& entry = Current(path);
    reader(entry.document);
    return entry.signature.exists;
}

BOOL CIniFileCache::Modify(const std::string& path, const std::function<bool(CIniDocument&)>& edit)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Entry& entry = Current(path);
    CIniDocument edited = entry.document;
    if (!edit(edited)) {
        return TRUE;
    }
    std::string text = edited.Serialize();
    if (!WriteFileText(path, text)) {
        int err = errno;
        m_files.erase(path);
        return FailWithErrno(err, path.c_str());
    }
    entry.document = std::move(edited);
    entry.text = std::move(text);
    entry.signature = SignatureOfPath(path);
    entry.loadedAt = WallClock();
    return TRUE;
}
