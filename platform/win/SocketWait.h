#pragma once
// Bounded waits on a descriptor (a serial tty or a socket) that keep the user
// interface alive: every wait goes through the message pump with a deadline.

#include "platform/afx/AfxTypes.h"

#include <chrono>

// A time limit fixed when the operation starts, so that a loop of partial
// reads or writes never waits longer in total than the caller allowed.
class CWaitDeadline {
public:
    explicit CWaitDeadline(DWORD timeoutMs);

    BOOL HasExpired() const;
    // Milliseconds left, 0 once expired.
    DWORD RemainingMs() const;

private:
    std::chrono::steady_clock::time_point m_end;
};

// Blocks in the message pump until fd is readable or the deadline passes.
// TRUE when fd reported readable (which includes end of file and hang-up).
BOOL WaitReadable(int fd, const CWaitDeadline& deadline);

// Blocks until fd can take more output or the deadline passes. The pump only
// watches for input, so the wait alternates short pump slices with a check
// of the descriptor; TRUE when fd is writable.
BOOL WaitWritable(int fd, const CWaitDeadline& deadline);

// TRUE when the descriptor reports a hang-up or an error condition right now.
BOOL IsHungUp(int fd);
