#include "comm/CXferFile.h"

#include "platform/afx/AtomicReplace.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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
    file->m_pReplace = std::make_unique<CAtomicReplace>(path.GetStdString());
    if (!file->m_pReplace->Begin()) {
        reason = SystemReason("cannot create a file beside", path.GetStdString(), file->m_pReplace->GetError());
        return nullptr;
    }
    // The stream writes through its own descriptor; the replacement keeps
    // the locked one until Commit.
    const int fd = fcntl(file->m_pReplace->Descriptor(), F_DUPFD_CLOEXEC, 0);
    file->m_file = fd < 0 ? nullptr : fdopen(fd, "wb");
    if (file->m_file == nullptr) {
        reason = SystemReason("cannot write", file->m_pReplace->TemporaryPath(), errno);
        if (fd >= 0)
            close(fd);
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
    bool ok = !m_bWriteFailed && std::fflush(m_file) == 0;
    ok = std::fclose(m_file) == 0 && ok;
    m_file = nullptr;
    if (ok && m_modTime > 0) {
        struct timespec times[2] = {{0, UTIME_OMIT}, {m_modTime, 0}};
        futimens(m_pReplace->Descriptor(), times);
    }
    ok = ok && m_pReplace->Commit();
    m_pReplace.reset();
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
    m_pReplace.reset();
    m_bReceive = FALSE;
}
