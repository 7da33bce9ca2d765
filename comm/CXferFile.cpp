#include "comm/CXferFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The process's file-creation mask, read without changing it: umask() can
// only be read by setting it, which would race other threads' creates.
mode_t CurrentUmask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
    return 022;
}

CString SystemReason(const char* action, const std::string& path, int error)
{
    CString reason;
    reason.Format("%s '%s': %s", action, path.c_str(), std::strerror(error));
    return reason;
}

} // namespace

CXferFile::~CXferFile()
{
    if (m_bReceive)
        Discard();
    else if (m_file != nullptr)
        std::fclose(m_file);
}

std::unique_ptr<CXferFile> CXferFile::OpenToSend(const CString& path, CString& reason)
{
    std::unique_ptr<CXferFile> file(new CXferFile);
    file->m_path = path;
    file->m_file = std::fopen(path, "rb");
    if (file->m_file == nullptr) {
        reason = SystemReason("cannot open", path.GetStdString(), errno);
        return nullptr;
    }
    struct stat info {};
    if (fstat(fileno(file->m_file), &info) != 0 || !S_ISREG(info.st_mode)) {
        reason.Format("cannot send '%s': not a regular file", path.GetString());
        return nullptr;
    }
    file->m_nSize = info.st_size;
    file->m_modTime = info.st_mtime;
    return file;
}

std::unique_ptr<CXferFile> CXferFile::CreateToReceive(const CString& path, CString& reason)
{
    std::unique_ptr<CXferFile> file(new CXferFile);
    file->m_path = path;
    const std::string& target = path.GetStdString();
    std::string pattern = FolderOf(target) + "/." + BaseOf(target) + ".part-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        reason = SystemReason("cannot create a file beside", target, errno);
        return nullptr;
    }
    // Received files get the permissions an ordinary new file gets (a
    // scratch file starts private).
    fchmod(fd, 0666 & ~CurrentUmask());
    file->m_scratchPath = name.data();
    file->m_file = fdopen(fd, "wb");
    if (file->m_file == nullptr) {
        reason = SystemReason("cannot write", file->m_scratchPath, errno);
        close(fd);
        unlink(file->m_scratchPath.c_str());
        return nullptr;
    }
    file->m_bReceive = TRUE;
    return file;
}

int CXferFile::Read(BYTE* buffer, int nCount)
{
    if (m_file == nullptr || m_bReceive || nCount < 0)
        return -1;
    size_t got = std::fread(buffer, 1, static_cast<size_t>(nCount), m_file);
    if (got < static_cast<size_t>(nCount) && std::ferror(m_file))
        return -1;
    return static_cast<int>(got);
}

BOOL CXferFile::Seek(long long nPos)
{
    if (m_file == nullptr || m_bReceive || nPos < 0)
        return FALSE;
    return fseeko(m_file, static_cast<off_t>(nPos), SEEK_SET) == 0 ? TRUE : FALSE;
}

BOOL CXferFile::Write(const BYTE* bytes, int nCount)
{
    if (m_file == nullptr || !m_bReceive || m_bWriteFailed)
        return FALSE;
    if (nCount <= 0)
        return TRUE;
    if (std::fwrite(bytes, 1, static_cast<size_t>(nCount), m_file) != static_cast<size_t>(nCount)) {
        m_bWriteFailed = TRUE;
        return FALSE;
    }
    m_nWritten += nCount;
    return TRUE;
}

BOOL CXferFile::Commit()
{
    if (m_file == nullptr || !m_bReceive)
        return FALSE;
    bool ok = !m_bWriteFailed && std::fflush(m_file) == 0 && fsync(fileno(m_file)) == 0;
    ok = std::fclose(m_file) == 0 && ok;
    m_file = nullptr;
    if (ok && m_modTime > 0) {
        struct timespec times[2] = {{0, UTIME_OMIT}, {m_modTime, 0}};
        utimensat(AT_FDCWD, m_scratchPath.c_str(), times, 0);
    }
    ok = ok && std::rename(m_scratchPath.c_str(), m_path) == 0;
    if (!ok)
        unlink(m_scratchPath.c_str());
    m_bReceive = FALSE;
    return ok ? TRUE : FALSE;
}

void CXferFile::Discard()
{
    if (!m_bReceive)
        return;
    if (m_file != nullptr)
        std::fclose(m_file);
    m_file = nullptr;
    unlink(m_scratchPath.c_str());
    m_bReceive = FALSE;
}
