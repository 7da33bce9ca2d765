#pragma once
// A message pump that counts the waits passing through it, installed for its
// lifetime. Every wait of the link code goes through the pump, so a count of
// zero proves an operation did not wait, however loaded the machine is.

#include "platform/afx/AfxTypes.h"
#include "platform/win/MessagePump.h"

#include <poll.h>

class CCountingPump final : public CMessagePump {
public:
    CCountingPump() { AfxSetMessagePump(this); }
    ~CCountingPump() override { AfxSetMessagePump(nullptr); }
    CCountingPump(const CCountingPump&) = delete;
    CCountingPump& operator=(const CCountingPump&) = delete;

    BOOL WaitEvents(int fd, DWORD timeoutMs) override
    {
        ++waits;
        pollfd watched{fd, POLLIN, 0};
        return poll(fd >= 0 ? &watched : nullptr, fd >= 0 ? 1 : 0, static_cast<int>(timeoutMs)) > 0 ? TRUE : FALSE;
    }

    int waits = 0;
};
