#pragma once
// A message pump that counts the waits it serves, to show that device waits
// go through the pump (and so keep the window layer alive) instead of
// blocking on their own. Installed for the life of the object.

#include "platform/win/MessagePump.h"

#include <poll.h>
#include <time.h>

class CCountingPump final : public CMessagePump {
public:
    CCountingPump() { AfxSetMessagePump(this); }
    ~CCountingPump() override { AfxSetMessagePump(nullptr); }

    BOOL WaitEvents(int fd, DWORD timeoutMs) override
    {
        ++m_waits;
        if (fd < 0) {
            timespec pause{static_cast<time_t>(timeoutMs / 1000), static_cast<long>(timeoutMs % 1000) * 1000000L};
            nanosleep(&pause, nullptr);
            return FALSE;
        }
        pollfd watched{fd, POLLIN, 0};
        return poll(&watched, 1, static_cast<int>(timeoutMs)) > 0 ? TRUE : FALSE;
    }

    int Waits() const { return m_waits; }
    void ResetWaits() { m_waits = 0; }

private:
    int m_waits = 0;
};
