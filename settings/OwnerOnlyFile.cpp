#include "settings/OwnerOnlyFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class CFileDescriptor {
public:
    explicit CFileDescriptor(int fd) : m_fd(fd) {}
    ~CFileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CFileDescriptor(const CFileDescriptor&) = delete;
    CFileDescriptor& operator=(const CFileDescriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

bool ReadAll(int fd, std::string& content)
{
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        content.append(buffer, static_cast<size_t>(got));
        if (content.size() > static_cast<size_t>(kMaxOwnerOnlyFileSize))
            return false;
    }
}

} // namespace

CString OwnerOnlyFileReason(LPCTSTR kind, const CString& path, const char* what)
{
    CString text;
    text.Format("The %s '%s' %s.", kind, static_cast<LPCTSTR>(path), what);
    return text;
}

BOOL ReadOwnerOnlyFile(const CString& path, LPCTSTR kind, std::string& content, CString& strError)
{
    // The checks are made on the opened file itself, so the file cannot be
    // swapped between the check and the read.
    CFileDescriptor file(::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0) {
        const std::string what = std::string("cannot be opened: ") + std::strerror(errno);
        strError = OwnerOnlyFileReason(kind, path, what.c_str());
        return FALSE;
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        strError = OwnerOnlyFileReason(kind, path, "is not a regular file");
        return FALSE;
    }
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        strError = OwnerOnlyFileReason(
            kind, path, "may be read or written by others than its owner; allow its owner alone (chmod 600)");
        return FALSE;
    }
    if (info.st_size > kMaxOwnerOnlyFileSize) {
        strError = OwnerOnlyFileReason(kind, path, "is too large");
        return FALSE;
    }
    std::string read;
    if (!ReadAll(file.Get(), read)) {
        strError = OwnerOnlyFileReason(kind, path, "cannot be read");
        return FALSE;
    }
    content = std::move(read);
    return TRUE;
}

std::vector<std::string> SplitFileLines(const std::string& content)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < content.size();) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        std::string& line = lines.emplace_back(content, start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        start = end + 1;
    }
    return lines;
}
