#pragma once
// Lets waits in non-GUI code keep the user interface alive.
//
// Device conversations run in the GUI thread and wait for replies while the
// window stays responsive. Code below the window layer cannot include Qt, so
// it waits through this hook: the window layer installs a pump that
// dispatches Qt events; without one (tests, start-up) a wait simply blocks.

#include "platform/afx/AfxTypes.h"

class CMessagePump {
public:
    virtual ~CMessagePump() = default;

    // Dispatches pending events, then blocks at most timeoutMs until another
    // event arrives or fd (when >= 0) becomes readable. Returns TRUE when fd
    // is readable. Never spins: it sleeps in the event loop or in poll().
    virtual BOOL WaitEvents(int fd, DWORD timeoutMs) = 0;
};

// The pump in use; a blocking poll()-based one when none was installed.
CMessagePump& AfxGetMessagePump();

// Installs pump (nullptr restores the blocking default). The caller keeps
// ownership and removes it before destroying it.
void AfxSetMessagePump(CMessagePump* pump);
