#include "platform/win/SocketWait.h"

#include "platform/win/MessagePump.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>

namespace {

// Longest stretch a write wait stays in the pump before it looks at the
// descriptor again; short enough to add no noticeable delay to a transfer.
constexpr DWORD kWritableSliceMs = 10;

short PollNow(int fd, short events)
{
    pollfd watched{fd, events, 0};
    int ready;
    do {
        ready = poll(&watched, 1, 0);
    } while (ready < 0 && errno == EINTR);
    return ready > 0 ? watched.revents : 0;
}

} // namespace

CWaitDeadline::CWaitDeadline(DWORD timeoutMs)
    : m_end(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs))
{
}

BOOL CWaitDeadline::HasExpired() const
{
    return std::chrono::steady_clock::now() >= m_end ? TRUE : FALSE;
}

DWORD CWaitDeadline::RemainingMs() const
{
    auto left = std::chrono::ceil<std::chrono::milliseconds>(m_end - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<DWORD>(left.count()) : 0;
}

BOOL WaitReadable(int fd, const CWaitDeadline& deadline)
{
    if ((PollNow(fd, POLLIN) & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0)
        return TRUE;
    DWORD remaining = deadline.RemainingMs();
    if (remaining == 0)
        return FALSE;
    return AfxGetMessagePump().WaitEvents(fd, remaining);
}

BOOL WaitWritable(int fd, const CWaitDeadline& deadline)
{
    for (;;) {
        if ((PollNow(fd, POLLOUT) & (POLLOUT | POLLHUP | POLLERR | POLLNVAL)) != 0)
            return TRUE;
        DWORD remaining = deadline.RemainingMs();
        if (remaining == 0)
            return FALSE;
        AfxGetMessagePump().WaitEvents(-1, std::min(remaining, kWritableSliceMs));
    }
}

BOOL IsHungUp(int fd)
{
    return (PollNow(fd, POLLIN) & (POLLHUP | POLLERR | POLLNVAL)) != 0 ? TRUE : FALSE;
}
