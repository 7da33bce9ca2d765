#include "platform/win/WinTime.h"

#include "platform/win/WinError.h"
#include "platform/win/WinHandle.h"

#include <cerrno>
#include <sched.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr LONGLONG kNanosecondsPerSecond = 1000000000LL;

// CLOCK_BOOTTIME keeps counting while the machine sleeps, as the Windows
// tick count does; CLOCK_MONOTONIC where the kernel lacks it.
timespec BootClock()
{
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) {
        clock_gettime(CLOCK_MONOTONIC, &now);
    }
    return now;
}

} // namespace

ULONGLONG GetTickCount64()
{
    timespec now = BootClock();
    return static_cast<ULONGLONG>(now.tv_sec) * 1000ULL + static_cast<ULONGLONG>(now.tv_nsec) / 1000000ULL;
}

DWORD GetTickCount()
{
    return static_cast<DWORD>(GetTickCount64() & 0xFFFFFFFFULL);
}

void Sleep(DWORD ms)
{
    if (ms == 0) {
        sched_yield();
        return;
    }
    if (ms == INFINITE) {
        for (;;) {
            pause();
        }
    }
    timespec remaining{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count)
{
    if (count == nullptr) {
        return FailWithError(ERROR_NOACCESS);
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    count->QuadPart = static_cast<LONGLONG>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency)
{
    if (frequency == nullptr) {
        return FailWithError(ERROR_NOACCESS);
    }
    frequency->QuadPart = kNanosecondsPerSecond;
    return TRUE;
}
