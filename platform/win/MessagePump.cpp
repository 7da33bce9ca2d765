#include "platform/win/MessagePump.h"

#include <cerrno>
#include <poll.h>
#include <time.h>

namespace {

class CBlockingPump final : public CMessagePump {
public:
    BOOL WaitEvents(int fd, DWORD timeoutMs) override
    {
        if (fd < 0) {
            timespec pause{static_cast<time_t>(timeoutMs / 1000), static_cast<long>(timeoutMs % 1000) * 1000000L};
            while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
            }
            return FALSE;
        }
        pollfd watched{fd, POLLIN, 0};
        int ready = poll(&watched, 1, static_cast<int>(timeoutMs));
        return ready > 0 ? TRUE : FALSE;
    }
};

CBlockingPump g_blockingPump;
CMessagePump* g_installedPump = nullptr;

} // namespace

CMessagePump& AfxGetMessagePump()
{
    return g_installedPump != nullptr ? *g_installedPump : g_blockingPump;
}

void AfxSetMessagePump(CMessagePump* pump)
{
    g_installedPump = pump;
}
