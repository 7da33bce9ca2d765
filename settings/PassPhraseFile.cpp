#include "settings/PassPhraseFile.h"

#include "core/CCryptoBaseFile.h"
#include "core/ProgramPaths.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Far more than any list of phrases needs; a larger file is not one.
constexpr off_t kMaxFileSize = 64 * 1024;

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

CString Reason(const CString& path, const char* what)
{
    CString text;
    text.Format("The pass-phrase file '%s' %s.", static_cast<LPCTSTR>(path), what);
    return text;
}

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
        if (content.size() > static_cast<size_t>(kMaxFileSize))
            return false;
    }
}

std::vector<CString> SplitPhrases(const std::string& content)
{
    std::vector<CString> phrases;
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        std::string line = content.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            phrases.emplace_back(line.c_str());
        start = end + 1;
    }
    return phrases;
}

} // namespace

BOOL ReadPassPhraseFile(const CString& path, std::vector<CString>& phrases, CString& strError)
{
    // The checks are made on the opened file itself, so the file cannot be
    // swapped between the check and the read.
    CFileDescriptor file(::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0) {
        const std::string what = std::string("cannot be opened: ") + std::strerror(errno);
        strError = Reason(path, what.c_str());
        return FALSE;
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        strError = Reason(path, "is not a regular file");
        return FALSE;
    }
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        strError = Reason(path, "may be read or written by others than its owner; allow its owner alone (chmod 600)");
        return FALSE;
    }
    if (info.st_size > kMaxFileSize) {
        strError = Reason(path, "is too large to hold pass phrases");
        return FALSE;
    }
    std::string content;
    if (!ReadAll(file.Get(), content)) {
        strError = Reason(path, "cannot be read");
        return FALSE;
    }
    std::vector<CString> read = SplitPhrases(content);
    if (read.empty()) {
        strError = Reason(path, "holds no pass phrase");
        return FALSE;
    }
    phrases = std::move(read);
    return TRUE;
}

BOOL ApplyPassPhraseSetting(const CString& setting, CString& strError)
{
    CCryptoBaseFile::SetPassPhrases(CCryptoBaseFile::GetDefaultPassPhrases());
    if (setting.IsEmpty())
        return TRUE;
    std::vector<CString> phrases;
    const CString path = MakeAbsoluteProgramPath(setting);
    if (!ReadPassPhraseFile(path, phrases, strError))
        return FALSE;
    if (!CCryptoBaseFile::SetPassPhrases(phrases)) {
        strError = Reason(path, "holds a pass phrase that cannot be used");
        return FALSE;
    }
    return TRUE;
}
