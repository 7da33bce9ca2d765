#pragma once
// Process priority classes over nice values.
//
// The classes map to nice values for every thread of the process (Linux
// keeps a nice value per thread): idle 19, below normal 10, normal 0, above
// normal -5, high -10, real-time -20. Real-time is only the highest nice
// value, never a real-time scheduling policy. Lowering works for everyone;
// raising needs privileges (CAP_SYS_NICE or RLIMIT_NICE) and otherwise fails
// with ERROR_ACCESS_DENIED, leaving the priority as it was.

#include "platform/afx/AfxTypes.h"
#include "platform/win/WinHandle.h"

constexpr DWORD NORMAL_PRIORITY_CLASS = 0x00000020;
constexpr DWORD IDLE_PRIORITY_CLASS = 0x00000040;
constexpr DWORD HIGH_PRIORITY_CLASS = 0x00000080;
constexpr DWORD REALTIME_PRIORITY_CLASS = 0x00000100;
constexpr DWORD BELOW_NORMAL_PRIORITY_CLASS = 0x00004000;
constexpr DWORD ABOVE_NORMAL_PRIORITY_CLASS = 0x00008000;

// The pseudo handle that names the calling process (never closed).
HANDLE GetCurrentProcess();

// The nice value of a class; false for a value that is no class.
bool NiceValueOfPriorityClass(DWORD priorityClass, int& nice);

// The class whose nice value is nearest to nice.
DWORD PriorityClassOfNiceValue(int nice);

// Sets the class of the current process (GetCurrentProcess()) or of a
// process this program started. ERROR_INVALID_PARAMETER for an unknown
// class, ERROR_ACCESS_DENIED when the priority may not be raised.
BOOL SetPriorityClass(HANDLE process, DWORD priorityClass);

// 0 with the last error set on failure.
DWORD GetPriorityClass(HANDLE process);
