#include "core/ExclusiveFileCreation.h"

#include "platform/afx/WholeWrite.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int CreateFileExclusive(int folder, const char* name, const void* bytes, std::size_t count)
{
    const int fd = ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    int error = WriteAllBytes(fd, bytes, count) ? 0 : (errno != 0 ? errno : EIO);
    if (::close(fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    // The exclusive open made the file, so the name is still this call's.
    if (error != 0)
        ::unlinkat(folder, name, 0);
    return error;
}

int RewriteShorterFile(const char* path, const void* bytes, std::size_t count)
{
    const int fd = ::open(path, O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st {};
    int error = 0;
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (!S_ISREG(st.st_mode))
        error = EINVAL;
    else if (st.st_size >= static_cast<off_t>(count))
        error = EEXIST;
    else if (!WriteAllBytes(fd, bytes, count))
        error = errno != 0 ? errno : EIO;
    if (::close(fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    return error;
}
