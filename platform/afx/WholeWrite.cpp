#include "platform/afx/WholeWrite.h"

#include <algorithm>
#include <cerrno>
#include <climits>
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

bool CopyRemainingBytes(int from, int to)
{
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
