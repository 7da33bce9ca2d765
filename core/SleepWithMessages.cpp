#include "core/SleepWithMessages.h"

#include "core/CTickTimer.h"
#include "core/ShellServices.h"
#include "platform/win/MessagePump.h"

int MessageLoop()
{
    CShellServices& shell = GetShellServices();
    if (shell.IsQuitPending())
        return 1;
    AfxGetMessagePump().WaitEvents(-1, 0);
    return shell.IsQuitPending() ? 1 : 0;
}

int SleepWithMessages(DWORD nMs)
{
    if (nMs == 0)
        return 1;
    CTickTimer timer(nMs);
    CShellServices& shell = GetShellServices();
    for (;;) {
        if (timer.IsExpired())
            return 1;
        if (MessageLoop() != 0)
            return 0;
        shell.RunIdle();
        // Block until the next event or the deadline instead of polling.
        DWORD remaining = timer.GetRemaining();
        if (remaining == 0)
            return 1;
        AfxGetMessagePump().WaitEvents(-1, remaining);
    }
}
