#include "core/UnnamedFilePlacement.h"

#include "platform/afx/WholeWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// Where a new file's bytes are gathered before it gets its name.
std::string FolderOf(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    if (slash == nullptr)
        return ".";
    return slash == path ? std::string("/") : std::string(path, static_cast<std::size_t>(slash - path));
}

int OpenUnnamedIn(int folder, const char* name)
{
    constexpr int kFlags = O_TMPFILE | O_WRONLY | O_CLOEXEC;
    return folder == AT_FDCWD ? ::open(FolderOf(name).c_str(), kFlags, 0666) : ::openat(folder, ".", kFlags, 0666);
}

} // namespace

// The name is given by linking the file through its descriptor's entry in
// /proc, which unlike a link by the descriptor itself needs no privilege.
int PlaceUnnamedFile(int folder, const char* name, const void* bytes, std::size_t count)
{
    const int fd = OpenUnnamedIn(folder, name);
    if (fd < 0)
        return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? ENOTSUP : errno;
    int error = WriteAllBytes(fd, bytes, count) ? 0 : (errno != 0 ? errno : EIO);
    if (error == 0) {
        char self[40];
        std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
        if (::linkat(AT_FDCWD, self, folder, name, AT_SYMLINK_FOLLOW) != 0)
            error = errno == ENOENT && ::access("/proc/self/fd", F_OK) != 0 ? ENOTSUP : errno;
    }
    // A file without a name that was not linked goes with its descriptor.
    ::close(fd);
    return error;
}
