#include "platform/win/CAppendedLogFile.h"

#include "platform/afx/WholeWrite.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string OldLogFilePath(const std::string& path)
{
    return path + ".old";
}

CAppendedLogFile::~CAppendedLogFile()
{
    Close();
}

void CAppendedLogFile::SetPath(const std::string& path)
{
    if (path == m_path)
        return;
    Close();
    m_path = path;
}

void CAppendedLogFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool CAppendedLogFile::HeldFileIsStillNamed(const struct stat& named) const
{
    return m_fd >= 0 && named.st_dev == m_dev && named.st_ino == m_ino;
}

bool CAppendedLogFile::Open()
{
    m_fd = ::open(m_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (m_fd < 0)
        return false;
    struct stat held {};
    if (::fstat(m_fd, &held) != 0) {
        const int error = errno;
        Close();
        errno = error;
        return false;
    }
    m_dev = held.st_dev;
    m_ino = held.st_ino;
    return true;
}

bool CAppendedLogFile::Append(std::string_view bytes)
{
    if (m_path.empty()) {
        errno = ENOENT;
        return false;
    }
    struct stat named {};
    const bool exists = ::stat(m_path.c_str(), &named) == 0;
    if (!exists || !HeldFileIsStillNamed(named))
        Close();
    // A file still empty takes even a line longer than the bound.
    const auto nSize = static_cast<std::uint64_t>(named.st_size);
    if (exists && S_ISREG(named.st_mode) && m_nMaxBytes != 0 && nSize != 0 && nSize + bytes.size() > m_nMaxBytes) {
        Close();
        std::rename(m_path.c_str(), OldLogFilePath(m_path).c_str());
    }
    if (m_fd < 0 && !Open())
        return false;
    return WriteAllBytes(m_fd, bytes.data(), bytes.size());
}
