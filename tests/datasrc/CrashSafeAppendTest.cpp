// A logging process killed in the middle of its append loop: every sample it
// was told had been stored is in the files afterwards, at most the one being
// written is missing, and the next run carries on after the last one.

#include "datasrc/CDataStorage.h"

#include "StorageTestSupport.h"
#include "tests/core/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// 2023-11-30 23:00:00 UTC: the first run crosses into December.
constexpr time_t kStart = 1701385200;
constexpr time_t kStep = 10;

// The child's loop: opens the storage at the time of the run, as a logging
// run does, checks that it recovered the last stored time, and appends one
// sample after another, reporting each after AppendRec said it was stored.
// It ends only when killed.
[[noreturn]] void AppendUntilKilled(const std::string& projectPath, const CStorageTestDataSrc& src, time_t lastStored,
                                    int report)
{
    CDataStorage storage;
    if (!storage.OpenForLogging(projectPath.c_str(), src, CTime(static_cast<__time64_t>(lastStored + kStep)), 1))
        ::_exit(3);
    // The month's file knows its last time; a run that opens a month with no
    // file yet (the first run, or a kill right after the month's last
    // sample) has none to recover.
    const time_t recovered = storage.GetLastTime(0);
    if (recovered != 0 && recovered != lastStored)
        ::_exit(6);
    time_t t = lastStored;
    for (;;) {
        t += kStep;
        if (!storage.AppendRec(projectPath.c_str(), src, Sample(t, static_cast<double>(t)), 0))
            ::_exit(4);
        const LONG stored = static_cast<LONG>(t);
        if (::write(report, &stored, sizeof stored) != static_cast<ssize_t>(sizeof stored))
            ::_exit(5);
    }
}

TEST(CrashSafeAppendTest, KilledLoggingLosesNoReportedSample)
{
    CScopedTimeZone utc("UTC");
    CCoreTestShell shell;
    CTestProject project;
    CStorageTestDataSrc src(1);
    const std::string november = project.MonthFolder(2023, 11) + "0a1b-00000001-00030000-00.qdt";
    const std::string december = project.MonthFolder(2023, 12) + "0a1b-00000001-00030000-00.qdt";
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));

    LONG lastReported = static_cast<LONG>(kStart);
    time_t lastStored = kStart;
    for (int kill = 0; kill < 6; ++kill) {
        int reports[2];
        ASSERT_EQ(::pipe2(reports, O_CLOEXEC), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(reports[0]);
            AppendUntilKilled(project.Path(), src, lastStored, reports[1]);
        }
        ::close(reports[1]);
        // Kill after a random number of reported samples: somewhere inside
        // the loop, including the first month's file and the roll-over.
        const int before = std::uniform_int_distribution<int>(1, 800)(random);
        LONG stored = 0;
        for (int n = 0; n < before && ::read(reports[0], &stored, sizeof stored) == sizeof stored; ++n)
            lastReported = stored;
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with " << WEXITSTATUS(status);
        // What the child reported before it died is still in the pipe.
        while (::read(reports[0], &stored, sizeof stored) == sizeof stored)
            lastReported = stored;
        ::close(reports[0]);

        // Whatever the kill left, the next open of either month accepts it.
        for (time_t month : {kStart, kStart + 3600}) {
            CDataStorage reopened;
            ASSERT_TRUE(reopened.OpenForLogging(project.Path().c_str(), src, CTime(static_cast<__time64_t>(month)), 1))
                << reopened.GetLastError().GetString();
        }

        std::vector<LONG> times = StoredTimes(november);
        const std::vector<LONG> later = StoredTimes(december);
        times.insert(times.end(), later.begin(), later.end());
        ASSERT_FALSE(times.empty());
        EXPECT_EQ(times.front(), static_cast<LONG>(kStart + kStep)) << "kill " << kill;
        for (std::size_t i = 1; i < times.size(); ++i)
            ASSERT_EQ(times[i], times[i - 1] + kStep) << "kill " << kill << ": a gap or a repeat at " << i;
        EXPECT_GE(times.back(), lastReported) << "kill " << kill << ": a reported sample is missing";
        EXPECT_LE(times.back(), lastReported + kStep) << "kill " << kill;
        lastStored = times.back();
    }
}

} // namespace
