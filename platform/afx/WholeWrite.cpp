#include "platform/afx/WholeWrite.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

bool WriteAllGathered(int fd, std::span<iovec> buffers)
{
    std::size_t next = 0;
    while (next < buffers.size()) {
        const int count = static_cast<int>(std::min<std::size_t>(buffers.size() - next, IOV_MAX));
        ssize_t put = ::writev(fd, &buffers[next], count);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return false;
        if (put == 0) {
            errno = ENOSPC;
            return false;
        }
        for (; next < buffers.size() && static_cast<std::size_t>(put) >= buffers[next].iov_len; ++next)
            put -= static_cast<ssize_t>(buffers[next].iov_len);
        if (put > 0) {
            buffers[next].iov_base = static_cast<char*>(buffers[next].iov_base) + put;
            buffers[next].iov_len -= static_cast<std::size_t>(put);
        }
    }
    return true;
}

bool WriteAllBytes(int fd, const void* data, std::size_t size)
{
    if (size == 0)
        return true;
    iovec whole{const_cast<void*>(data), size};
    return WriteAllGathered(fd, std::span<iovec>(&whole, 1));
}

namespace {

// The errors of a copy the kernel cannot make between these two files
// (other file systems on older kernels, special files, no such call):
// read and write do it instead.
bool KernelCannotCopy(int error)
{
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == EBADF ||
           error == ETXTBSY || error == EPERM;
}

// Copies in the kernel, without passing the bytes through this process,
// from a regular file that holds some: what such a file's size says may be
// less than it holds (a file that grows meanwhile), so the copy stops where
// the kernel finds the end and the caller reads on from there. False with
// errno set on an error that read and write would meet too.
bool CopyInKernel(int from, int to)
{
    struct stat info {};
    if (::fstat(from, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0)
        return true;
    constexpr std::size_t kCallSize = std::size_t{1} << 30;
    for (;;) {
        const ssize_t copied = ::copy_file_range(from, nullptr, to, nullptr, kCallSize, 0);
        if (copied > 0)
            continue;
        if (copied == 0)
            return true;
        if (errno == EINTR)
            continue;
        return KernelCannotCopy(errno);
    }
}

} // namespace

bool CopyRemainingBytes(int from, int to)
{
    if (!CopyInKernel(from, to))
        return false;
    constexpr std::size_t kBlockSize = 64 * 1024;
    std::vector<char> block(kBlockSize);
    for (;;) {
        const ssize_t got = ::read(from, block.data(), block.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;
        if (!WriteAllBytes(to, block.data(), static_cast<std::size_t>(got)))
            return false;
    }
}
