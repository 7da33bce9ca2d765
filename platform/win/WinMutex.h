#pragma once
// Win32 mutexes: CreateMutex, ReleaseMutex, and waits through
// WaitForSingleObject.
//
// A mutex belongs to the thread that acquired it and may be acquired again
// by that thread (each wait needs its release). A thread that ends while
// owning a mutex abandons it: the next waiter gets it with WAIT_ABANDONED.
// Names are shared within this process: every CreateMutex of one name gives
// a handle on one mutex (ERROR_ALREADY_EXISTS tells a later creator), which
// lives until its last handle is closed. Other processes do not see the
// name; nothing this program serialises with a mutex is shared between
// processes.

#include "platform/afx/AfxTypes.h"
#include "platform/win/WinFiles.h"
#include "platform/win/WinHandle.h"

// A handle, or nullptr with the last error set. With initialOwner the
// calling thread owns a newly created mutex (not an existing one).
HANDLE CreateMutex(LPSECURITY_ATTRIBUTES security, BOOL initialOwner, LPCTSTR name);

// FALSE with ERROR_NOT_OWNER when the calling thread does not own it.
BOOL ReleaseMutex(HANDLE mutex);
