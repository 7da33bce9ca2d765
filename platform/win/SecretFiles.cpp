#include "platform/win/SecretFiles.h"

#include "platform/afx/PathNames.h"

#include <fcntl.h>
#include <unistd.h>

CNewSecretFile::CNewSecretFile(std::string path) : m_path(AfxNormalizePath(path))
{
    // O_EXCL: an existing file, and the mode its user gave it, stay as
    // they are.
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kMode);
    if (fd < 0)
        return;
    ::close(fd);
    m_bMade = true;
}

CNewSecretFile::~CNewSecretFile()
{
    if (m_bMade)
        ::unlink(m_path.c_str());
}
