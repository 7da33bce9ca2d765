#include "platform/win/IniFileCache.h"

#include "platform/afx/AtomicReplace.h"
#include "platform/win/ProgramFolder.h"
#include "platform/win/SecretFiles.h"
#include "platform/win/WinError.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The program's own settings file holds the mail and proxy passwords: it is
// made readable by its owner alone (a replacement keeps the mode).
bool IsProgramSettingsFile(const std::string& path)
{
    const std::filesystem::path settings = std::filesystem::path(MakeExeNamedFilePath("INI")).lexically_normal();
    return std::filesystem::path(path).lexically_normal() == settings;
}

// File times come from a coarse clock: two writes within its tick may leave
// the same time stamp, so a file modified that recently is compared by
// content as well. A file system that keeps fractions of a second stamps
// from the kernel's clock tick (a few milliseconds); one that keeps whole
// seconds (or two, as FAT does) leaves a span of two seconds.
constexpr long long kFineStampUncertaintyNs = 100'000'000;
constexpr long long kWholeSecondStampUncertaintyNs = 2'000'000'000;

long long NanosecondsBetween(const timespec& earlier, const timespec& later)
{
    return (static_cast<long long>(later.tv_sec) - earlier.tv_sec) * 1'000'000'000LL +
           (static_cast<long long>(later.tv_nsec) - earlier.tv_nsec);
}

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
    if (!entry.signature.exists) {
        return false;
    }
    const timespec& modified = entry.signature.modified;
    const long long uncertainty =
        modified.tv_nsec != 0 ? kFineStampUncertaintyNs : kWholeSecondStampUncertaintyNs;
    return NanosecondsBetween(modified, entry.loadedAt) < uncertainty;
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
    const Batch* batch = OwnBatch(path);
    reader(batch != nullptr ? batch->view : entry.document);
    return entry.signature.exists || (batch != nullptr && !batch->edits.empty());
}

CIniFileCache::Batch* CIniFileCache::OwnBatch(const std::string& path)
{
    auto found = m_batches.find(path);
    if (found == m_batches.end() || found->second.owner != std::this_thread::get_id()) {
        return nullptr;
    }
    return &found->second;
}

BOOL CIniFileCache::Modify(const std::string& path, const Edit& edit)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (Batch* batch = OwnBatch(path)) {
        if (edit(batch->view)) {
            batch->edits.push_back(edit);
        }
        return TRUE;
    }
    Entry& entry = Current(path);
    CIniDocument edited = entry.document;
    if (!edit(edited)) {
        return TRUE;
    }
    return Write(path, entry, std::move(edited));
}

BOOL CIniFileCache::Write(const std::string& path, Entry& entry, CIniDocument edited)
{
    std::string text = edited.Serialize();
    // An edit that leaves the text as the file holds it (a value set to what
    // it was) writes nothing: the program sets most of its settings again
    // at every start and exit, and each replacement flushes the file and its
    // folder to the disk. The entry is the file as it is now (Current).
    if (entry.signature.exists && text == entry.text) {
        entry.document = std::move(edited);
        return TRUE;
    }
    std::optional<CNewSecretFile> secret;
    if (IsProgramSettingsFile(path))
        secret.emplace(path);
    int err = 0;
    if (!ReplaceFileContent(path, text, &err)) {
        m_files.erase(path);
        return FailWithErrno(err, path.c_str());
    }
    if (secret)
        secret->Keep();
    entry.document = std::move(edited);
    entry.text = std::move(text);
    entry.signature = SignatureOfPath(path);
    entry.loadedAt = WallClock();
    return TRUE;
}

bool CIniFileCache::BeginBatch(const std::string& path)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (Batch* batch = OwnBatch(path)) {
        ++batch->depth;
        return true;
    }
    if (m_batches.count(path) != 0) {
        return false;
    }
    Batch& batch = m_batches[path];
    batch.owner = std::this_thread::get_id();
    batch.depth = 1;
    batch.view = Current(path).document;
    return true;
}

BOOL CIniFileCache::CommitBatch(const std::string& path)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Batch* batch = OwnBatch(path);
    if (batch == nullptr) {
        return FailWithError(ERROR_INVALID_PARAMETER);
    }
    if (--batch->depth > 0) {
        return TRUE;
    }
    std::vector<Edit> edits = std::move(batch->edits);
    m_batches.erase(path);
    // Applied again to the file as it is now, so that what others wrote to
    // it meanwhile stays.
    Entry& entry = Current(path);
    CIniDocument edited = entry.document;
    bool changed = false;
    for (const Edit& edit : edits) {
        changed = edit(edited) || changed;
    }
    return changed ? Write(path, entry, std::move(edited)) : TRUE;
}
