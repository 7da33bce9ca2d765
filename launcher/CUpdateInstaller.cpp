#include "launcher/CUpdateInstaller.h"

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
    if (!Check(archivePath, error))
        return false;
    // Beside the installation, so that every rename stays on one file system.
    const std::string staging = m_root + ".quorix-update-" + std::to_string(::getpid()) + "/";
    std::error_code ec;
    fs::remove_all(staging, ec);
    if (!fs::create_directories(staging + "new", ec)) {
        error = "Cannot make the folder '" + staging + "': " + ec.message();
        return false;
    }
    const std::string fresh = staging + "new/";
    bool bDone = ReadArchive(archivePath, &fresh, error) && RenameIn(staging, error);
    fs::remove_all(staging, ec);
    if (bDone && ec) {
        // The update is in; only the old files are left behind.
        std::fprintf(stderr, "_quorix: cannot remove '%s': %s\n", staging.c_str(), ec.message().c_str());
    }
    return bDone;
}

bool CUpdateInstaller::RenameIn(const std::string& staging, std::string& error)
{
    struct Step {
        std::string target;
        std::string saved; // the old file's place, empty when there was none
    };
    std::vector<Step> steps;
    std::vector<std::string> madeFolders;
    const auto undo = [&]() {
        for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
            ::unlink(step->target.c_str());
            if (!step->saved.empty() && ::rename(step->saved.c_str(), step->target.c_str()) != 0)
                std::fprintf(stderr, "_quorix: cannot put back '%s': %s\n", step->target.c_str(), SystemError().c_str());
        }
        for (auto folder = madeFolders.rbegin(); folder != madeFolders.rend(); ++folder)
            ::rmdir(folder->c_str());
    };
    const auto makeParents = [&](const std::string& path) {
        std::vector<fs::path> missing;
        for (fs::path folder = fs::path(path).parent_path(); !folder.empty() && !fs::exists(folder);
             folder = folder.parent_path())
            missing.push_back(folder);
        for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) {
            if (::mkdir(folder->c_str(), 0755) != 0)
                return false;
            madeFolders.push_back(folder->string());
        }
        return true;
    };

    for (const Entry& entry : m_entries) {
        const std::string target = m_root + entry.path;
        const std::string fresh = staging + "new/" + entry.path;
        Step step{target, {}};
        struct stat info {};
        const bool bExists = ::lstat(target.c_str(), &info) == 0;
        bool bOk = makeParents(target);
        // A folder in the file's place would go with all it holds.
        if (bOk && bExists && S_ISDIR(info.st_mode)) {
            errno = EISDIR;
            bOk = false;
        }
        if (bOk && bExists) {
            step.saved = staging + "old/" + entry.path;
            std::error_code ec;
            fs::create_directories(fs::path(step.saved).parent_path(), ec);
            bOk = ::rename(target.c_str(), step.saved.c_str()) == 0;
            if (!bOk)
                step.saved.clear();
        }
        if (bOk) {
            bOk = ::rename(fresh.c_str(), target.c_str()) == 0;
            if (!bOk && !step.saved.empty()) {
                const int renameError = errno;
                ::rename(step.saved.c_str(), target.c_str());
                errno = renameError;
                step.saved.clear();
            }
            else if (bOk)
                steps.push_back(step);
        }
        if (!bOk) {
            error = "Cannot install '" + target + "': " + SystemError() + ". The installation is as it was.";
            undo();
            return false;
        }
    }
    return true;
}
