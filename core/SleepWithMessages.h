#pragma once
// The message-pumping wait of device conversations. They run in the GUI
// thread, so while they wait for a reply the windows must stay alive, and a
// close or quit request must end the conversation at its next wait.

#include "platform/afx/AfxTypes.h"

// Waits nMs milliseconds while window events are dispatched and the
// application's idle processing runs. Returns 1 when the time has passed and
// 0 as soon as a quit or close request is pending (the request stays
// pending, so every later wait returns 0 at once until the main loop has
// handled it). A time of 0 returns 1 at once and dispatches nothing.
//
// The wait sleeps in the message pump between events; it never spins.
int SleepWithMessages(DWORD nMs);

// Dispatches the window events already pending. Returns 1 when the wait
// must stop (a quit or close request is pending), 0 when nothing is left to
// dispatch.
int MessageLoop();
