#include "launcher/CUpdateInstaller.h"

#include "launcher/CUpdateJournal.h"
#include "platform/afx/WholeWrite.h"

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The folders an update may write into, with their parents.
constexpr const char* kUpdateFolders[] = {"bin/", "share/quorix/"};
constexpr const char* kUpdateFolderParents[] = {"bin", "share", "share/quorix"};

constexpr std::size_t kReadBlockBytes = 64 * 1024;

struct ArchiveCloser {
    void operator()(archive* pArchive) const { archive_read_free(pArchive); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveCloser>;

std::string ArchiveError(archive* pArchive)
{
    const char* text = archive_error_string(pArchive);
    return text != nullptr ? text : "unknown error";
}

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

std::string SystemError()
{
    return std::strerror(errno);
}

// A lock on the installation's root folder, held while an install or a
// recovery runs and let go by the system when the process dies.
class CInstallLock {
public:
    enum class Result { Taken, Busy, Failed };

    CInstallLock() = default;
    CInstallLock(const CInstallLock&) = delete;
    CInstallLock& operator=(const CInstallLock&) = delete;
    ~CInstallLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // Failed leaves errno set.
    Result Take(const std::string& root)
    {
        m_fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd < 0)
            return Result::Failed;
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
            return Result::Taken;
        const int error = errno;
        ::close(m_fd);
        m_fd = -1;
        errno = error;
        return error == EWOULDBLOCK ? Result::Busy : Result::Failed;
    }

private:
    int m_fd = -1;
};

} // namespace

CUpdateInstaller::CUpdateInstaller(std::string installRoot, Limits limits)
    : m_root(std::move(installRoot)), m_limits(limits)
{
    if (!m_root.empty() && m_root.back() != '/')
        m_root += '/';
}

bool CUpdateInstaller::CleanName(const std::string& name, bool bDirectory, std::string& clean)
{
    std::string path = name;
    while (StartsWith(path, "./"))
        path.erase(0, 2);
    if (bDirectory && !path.empty() && path.back() == '/')
        path.pop_back();
    if (path.empty() || path.front() == '/' || path.back() == '/')
        return false;
    // Every part must be a plain name: no "..", no ".", no empty part.
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    bool inside = false;
    for (const char* folder : kUpdateFolders)
        inside = inside || StartsWith(path, folder);
    if (bDirectory) {
        for (const char* parent : kUpdateFolderParents)
            inside = inside || path == parent;
    }
    if (!inside)
        return false;
    clean = path;
    return true;
}

bool CUpdateInstaller::ReadArchive(const std::string& archivePath, const std::string* pStaging, std::string& error)
{
    m_entries.clear();
    ArchivePtr pArchive(archive_read_new());
    if (!pArchive) {
        error = "Out of memory reading the update.";
        return false;
    }
    archive_read_support_filter_gzip(pArchive.get());
    archive_read_support_format_tar(pArchive.get());
    if (archive_read_open_filename(pArchive.get(), archivePath.c_str(), kReadBlockBytes) != ARCHIVE_OK) {
        // Check has seen the file: what stops the reader is its content.
        error = "The update '" + archivePath + "' is damaged or cut short: " + ArchiveError(pArchive.get());
        return false;
    }
    std::uint64_t total = 0;
    std::size_t entries = 0;
    std::set<std::string> seen;
    std::vector<char> block(kReadBlockBytes);
    for (;;) {
        archive_entry* pEntry = nullptr;
        const int result = archive_read_next_header(pArchive.get(), &pEntry);
        if (result == ARCHIVE_EOF)
            break;
        if (result != ARCHIVE_OK) {
            error = "The update is damaged or cut short: " + ArchiveError(pArchive.get());
            return false;
        }
        const char* rawName = archive_entry_pathname(pEntry);
        const std::string name = rawName != nullptr ? rawName : "";
        if (++entries > m_limits.maxEntries) {
            error = "The update holds more than " + std::to_string(m_limits.maxEntries) + " entries.";
            return false;
        }
        const mode_t type = archive_entry_filetype(pEntry);
        const bool bLink = archive_entry_hardlink(pEntry) != nullptr || archive_entry_symlink(pEntry) != nullptr;
        if (bLink || (type != AE_IFREG && type != AE_IFDIR)) {
            error = "The update holds '" + name + "', which is not a plain file or folder; it is refused whole.";
            return false;
        }
        std::string path;
        if (!CleanName(name, type == AE_IFDIR, path)) {
            error = "The update holds '" + name + "', outside bin/ and share/quorix/; it is refused whole.";
            return false;
        }
        if (type == AE_IFDIR) {
            seen.insert(path);
            continue;
        }
        if (!seen.insert(path).second) {
            error = "The update holds '" + name + "' twice; it is refused whole.";
            return false;
        }
        const la_int64_t declared = archive_entry_size(pEntry);
        if (declared < 0 || static_cast<std::uint64_t>(declared) > m_limits.maxFileBytes) {
            error = "The update's file '" + name + "' is larger than " + std::to_string(m_limits.maxFileBytes) +
                    " bytes.";
            return false;
        }
        int fd = -1;
        std::string target;
        if (pStaging != nullptr) {
            target = *pStaging + path;
            std::error_code ec;
            fs::create_directories(fs::path(target).parent_path(), ec);
            const mode_t mode = (archive_entry_perm(pEntry) & 0111) != 0 ? 0755 : 0644;
            fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd < 0) {
                error = "Cannot unpack '" + target + "': " + SystemError();
                return false;
            }
        }
        std::uint64_t fileBytes = 0;
        bool bWritten = true;
        for (;;) {
            const la_ssize_t got = archive_read_data(pArchive.get(), block.data(), block.size());
            if (got == 0)
                break;
            if (got < 0) {
                error = "The update is damaged or cut short in '" + name + "': " + ArchiveError(pArchive.get());
                if (fd >= 0)
                    ::close(fd);
                return false;
            }
            fileBytes += static_cast<std::uint64_t>(got);
            total += static_cast<std::uint64_t>(got);
            if (fileBytes > m_limits.maxFileBytes || total > m_limits.maxTotalBytes) {
                error = "The update unpacks to more than " + std::to_string(m_limits.maxTotalBytes) + " bytes.";
                if (fd >= 0)
                    ::close(fd);
                return false;
            }
            if (fd >= 0 && bWritten)
                bWritten = WriteAllBytes(fd, block.data(), static_cast<std::size_t>(got));
        }
        if (fd >= 0) {
            const std::string writeError = bWritten ? std::string() : SystemError();
            if (::close(fd) != 0 || !bWritten) {
                error = "Cannot unpack '" + target + "': " + (writeError.empty() ? SystemError() : writeError);
                return false;
            }
        }
        m_entries.push_back(Entry{path, (archive_entry_perm(pEntry) & 0111) != 0});
    }
    if (m_entries.empty()) {
        error = "The update holds no files.";
        return false;
    }
    return true;
}

bool CUpdateInstaller::Check(const std::string& archivePath, std::string& error)
{
    m_files.clear();
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(archivePath, ec);
    if (ec) {
        error = "Cannot read the update '" + archivePath + "': " + ec.message();
        return false;
    }
    if (size > m_limits.maxArchiveBytes) {
        error = "The update '" + archivePath + "' is larger than " + std::to_string(m_limits.maxArchiveBytes) +
                " bytes.";
        return false;
    }
    if (!ReadArchive(archivePath, nullptr, error))
        return false;
    for (const Entry& entry : m_entries)
        m_files.push_back(entry.path);
    return true;
}

bool CUpdateInstaller::Install(const std::string& archivePath, std::string& error)
{
    CInstallLock lock;
    const CInstallLock::Result locked = lock.Take(m_root);
    if (locked != CInstallLock::Result::Taken) {
        error = locked == CInstallLock::Result::Busy
                    ? "Another update of the installation '" + m_root + "' is being installed."
                    : "Cannot lock the installation '" + m_root + "': " + SystemError();
        return false;
    }
    if (!RecoverHeld(error) || !Check(archivePath, error))
        return false;
    // Beside the installation, so that every rename stays on one file system.
    const std::string staging = m_root + kStagingPrefix + std::to_string(::getpid()) + "/";
    std::error_code ec;
    if (!fs::create_directories(staging + "new", ec)) {
        error = "Cannot make the folder '" + staging + "': " + ec.message();
        return false;
    }
    const std::string fresh = staging + "new/";
    CUpdateJournal journal(m_root, staging);
    bool bStaged = ReadArchive(archivePath, &fresh, error);
    if (bStaged) {
        std::vector<std::string> files;
        for (const Entry& entry : m_entries)
            files.push_back(entry.path);
        bStaged = journal.Plan(files, error) && journal.Commit(error);
    }
    if (!bStaged) {
        RemoveStaging(journal, staging);
        return false;
    }
    return Finish(journal, staging, error) == CUpdateJournal::Outcome::Applied;
}

std::vector<std::string> CUpdateInstaller::StagingFolders() const
{
    std::vector<std::string> folders;
    std::error_code ec;
    for (fs::directory_iterator entry(m_root, ec), end; !ec && entry != end; entry.increment(ec)) {
        const std::string name = entry->path().filename().string();
        if (StartsWith(name, kStagingPrefix) && entry->symlink_status().type() == fs::file_type::directory)
            folders.push_back(m_root + name + "/");
    }
    return folders;
}

bool CUpdateInstaller::Recover(std::string& error)
{
    // Without a staging folder there is nothing to lock for.
    if (StagingFolders().empty())
        return true;
    CInstallLock lock;
    switch (lock.Take(m_root)) {
    case CInstallLock::Result::Taken: return RecoverHeld(error);
    case CInstallLock::Result::Busy: return true; // the folders are a running install's
    case CInstallLock::Result::Failed: break;
    }
    error = "Cannot lock the installation '" + m_root + "': " + SystemError();
    return false;
}

bool CUpdateInstaller::RecoverHeld(std::string& error)
{
    bool bAll = true;
    for (const std::string& staging : StagingFolders()) {
        CUpdateJournal journal(m_root, staging);
        if (!fs::exists(fs::symlink_status(journal.JournalPath()))) {
            // Killed before its journal was written: the installation was
            // never touched.
            RemoveStaging(journal, staging);
            continue;
        }
        std::string told;
        CUpdateJournal::Outcome outcome = CUpdateJournal::Outcome::Unfinished;
        if (journal.Load(told))
            outcome = Finish(journal, staging, told);
        if (outcome == CUpdateJournal::Outcome::Unfinished) {
            if (bAll)
                error = told;
            bAll = false;
        }
        else if (outcome == CUpdateJournal::Outcome::Applied)
            std::fprintf(stderr, "_quorix: an interrupted update of '%s' was finished.\n", m_root.c_str());
        else
            std::fprintf(stderr, "_quorix: an interrupted update of '%s' was put back: %s\n", m_root.c_str(),
                         told.c_str());
    }
    return bAll;
}

CUpdateJournal::Outcome CUpdateInstaller::Finish(CUpdateJournal& journal, const std::string& staging,
                                                 std::string& error)
{
    const CUpdateJournal::Outcome outcome = journal.Complete(error);
    if (outcome != CUpdateJournal::Outcome::Unfinished)
        RemoveStaging(journal, staging);
    return outcome;
}

void CUpdateInstaller::RemoveStaging(const CUpdateJournal& journal, const std::string& staging)
{
    // The journal first: a folder without one is only left to remove.
    std::error_code ec;
    if (::unlink(journal.JournalPath().c_str()) != 0 && errno != ENOENT)
        ec = std::error_code(errno, std::generic_category());
    if (!ec)
        fs::remove_all(staging, ec);
    if (ec)
        std::fprintf(stderr, "_quorix: cannot remove '%s': %s\n", staging.c_str(), ec.message().c_str());
}
