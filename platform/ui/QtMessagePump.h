#pragma once
// The message pump that waits below the window layer use while a Qt event
// loop can run: it dispatches Qt events while it waits, so timers, clicks
// and repaints go on during a device conversation. It blocks in Qt's event
// dispatcher (woken by events, the descriptor or the deadline) and never
// spins. Without a QApplication, or off the GUI thread, it waits like the
// default blocking pump.

#include "platform/win/MessagePump.h"

class CQtMessagePump final : public CMessagePump {
public:
    BOOL WaitEvents(int fd, DWORD timeoutMs) override;

    // True while a wait of this pump is dispatching events, so that idle
    // processing of the main loop does not run inside a wait.
    static bool IsWaiting();
};
