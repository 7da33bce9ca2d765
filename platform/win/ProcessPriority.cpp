#include "platform/win/ProcessPriority.h"

#include "platform/win/WinError.h"
#include "platform/win/WinProcess.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

struct PriorityClassNice {
    DWORD priorityClass;
    int nice;
};

constexpr PriorityClassNice kPriorityClasses[] = {
    {IDLE_PRIORITY_CLASS, 19},         {BELOW_NORMAL_PRIORITY_CLASS, 10}, {NORMAL_PRIORITY_CLASS, 0},
    {ABOVE_NORMAL_PRIORITY_CLASS, -5}, {HIGH_PRIORITY_CLASS, -10},        {REALTIME_PRIORITY_CLASS, -20},
};

bool IsCurrentProcess(HANDLE process)
{
    return process == GetCurrentProcess();
}

// The thread ids of this process.
std::vector<pid_t> OwnThreads()
{
    std::vector<pid_t> threads;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) {
        threads.push_back(getpid());
        return threads;
    }
    while (const dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] != '.') {
            threads.push_back(static_cast<pid_t>(std::atoi(entry->d_name)));
        }
    }
    closedir(tasks);
    return threads;
}

// The ids whose nice value makes up the priority of process; empty with
// the last error set for a handle that names no process.
std::vector<pid_t> TargetsOf(HANDLE process)
{
    if (IsCurrentProcess(process)) {
        return OwnThreads();
    }
    pid_t pid = ProcessIdOfHandle(process);
    if (pid < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return {};
    }
    return {pid};
}

} // namespace

HANDLE GetCurrentProcess()
{
    return INVALID_HANDLE_VALUE;
}

bool NiceValueOfPriorityClass(DWORD priorityClass, int& nice)
{
    for (const auto& entry : kPriorityClasses) {
        if (entry.priorityClass == priorityClass) {
            nice = entry.nice;
            return true;
        }
    }
    return false;
}

DWORD PriorityClassOfNiceValue(int nice)
{
    DWORD nearest = NORMAL_PRIORITY_CLASS;
    int distance = 1000;
    for (const auto& entry : kPriorityClasses) {
        int gap = std::abs(entry.nice - nice);
        if (gap < distance) {
            distance = gap;
            nearest = entry.priorityClass;
        }
    }
    return nearest;
}

BOOL SetPriorityClass(HANDLE process, DWORD priorityClass)
{
    int nice = 0;
    if (!NiceValueOfPriorityClass(priorityClass, nice)) {
        return FailWithError(ERROR_INVALID_PARAMETER);
    }
    std::vector<pid_t> targets = TargetsOf(process);
    if (targets.empty()) {
        return FALSE;
    }
    for (pid_t target : targets) {
        if (setpriority(PRIO_PROCESS, static_cast<id_t>(target), nice) != 0 && errno != ESRCH) {
            // Raising fails alike for every thread, at the first one, so a
            // refused change leaves the process as it was.
            return FailWithError(errno == EACCES || errno == EPERM ? ERROR_ACCESS_DENIED : Win32ErrorFromErrno(errno));
        }
    }
    return TRUE;
}

DWORD GetPriorityClass(HANDLE process)
{
    pid_t target = IsCurrentProcess(process) ? getpid() : ProcessIdOfHandle(process);
    if (target < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    errno = 0;
    int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(target));
    if (nice == -1 && errno != 0) {
        SetLastError(Win32ErrorFromErrno(errno));
        return 0;
    }
    return PriorityClassOfNiceValue(nice);
}
