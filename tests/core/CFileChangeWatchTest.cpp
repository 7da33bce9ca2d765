// The watch over a polled file: quiet while nothing near the file changes,
// and "may have changed" after each kind of change, also when the file's
// folder is made only later.

#include "CoreTempDir.h"

#include "core/CFileChangeWatch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

class CFileChangeWatchTest : public ::testing::Test {
protected:
    // The watch's first answer is always yes; the next, with nothing done,
    // no.
    void ExpectQuiet(CFileChangeWatch& watch)
    {
        EXPECT_FALSE(watch.MayHaveChanged(m_nNowMs += 200));
    }

    CCoreTempDir dir;
    std::uint64_t m_nNowMs = 1000;
};

void WriteFile(const fs::path& path, const std::string& text, std::ios::openmode mode = std::ios::trunc)
{
    std::ofstream(path, std::ios::out | mode) << text;
}

TEST_F(CFileChangeWatchTest, EachChangeOfTheFileIsReportedOnceAndNothingElse)
{
    const fs::path folder = fs::path(dir.Path()) / "Webpost";
    fs::create_directories(folder);
    const fs::path file = folder / "queue.txt";
    CFileChangeWatch watch(file.string());
    EXPECT_TRUE(watch.MayHaveChanged(m_nNowMs));
    ExpectQuiet(watch);

    const std::function<void()> changes[] = {
        [&] { WriteFile(file, "first entry\n"); },
        [&] { WriteFile(file, "second entry\n", std::ios::app); },
        [&] { fs::last_write_time(file, fs::last_write_time(file) - std::chrono::hours(1)); },
        [&] { WriteFile(folder / "queue.tmp", "replacement\n"); fs::rename(folder / "queue.tmp", file); },
        [&] { fs::remove(file); },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        changes[i]();
        EXPECT_TRUE(watch.MayHaveChanged(m_nNowMs += 200));
        ExpectQuiet(watch);
    }
}

TEST_F(CFileChangeWatchTest, AFolderMadeLaterIsWatchedOnceItIsThere)
{
    const fs::path folder = fs::path(dir.Path()) / "Webpost";
    const fs::path file = folder / "queue.txt";
    CFileChangeWatch watch(file.string());
    EXPECT_TRUE(watch.MayHaveChanged(m_nNowMs));
    ExpectQuiet(watch);

    fs::create_directories(folder);
    EXPECT_TRUE(watch.MayHaveChanged(m_nNowMs += 200));
    WriteFile(file, "entry\n");
    EXPECT_TRUE(watch.MayHaveChanged(m_nNowMs += 200));
    ExpectQuiet(watch);

    // The folder removed and made again: the new one is watched.
    fs::remove_all(folder);
    EXPECT_TRUE(watch.MayHaveChanged(m_nNowMs += 200));
    fs::create_directories(folder);
    EXPECT_TRUE(watch.MayHaveChanged(m_nNowMs += 200));
    WriteFile(file, "entry\n");
    EXPECT_TRUE(watch.MayHaveChanged(m_nNowMs += 200));
    ExpectQuiet(watch);
}

TEST_F(CFileChangeWatchTest, AQuietFileIsStillLookedAtNowAndThen)
{
    CFileChangeWatch watch((fs::path(dir.Path()) / "queue.txt").string());
    EXPECT_TRUE(watch.MayHaveChanged(m_nNowMs));
    EXPECT_FALSE(watch.MayHaveChanged(m_nNowMs + CFileChangeWatch::kLongestQuietMs - 1));
    EXPECT_TRUE(watch.MayHaveChanged(m_nNowMs + CFileChangeWatch::kLongestQuietMs));
}

// An event loop that watches the report descriptor takes the reports as
// they come; a look then tells what the loop took, reads nothing itself,
// and still looks now and then.
TEST_F(CFileChangeWatchTest, ReportsTakenByTheLoopAreToldAtTheNextLook)
{
    const fs::path folder = fs::path(dir.Path()) / "Webpost";
    fs::create_directories(folder);
    const fs::path file = folder / "queue.txt";
    CFileChangeWatch watch(file.string());
    ASSERT_GE(watch.GetReportFd(), 0);
    watch.SetReportsTakenByLoop();
    EXPECT_TRUE(watch.MayHaveChanged(m_nNowMs));
    ExpectQuiet(watch);

    WriteFile(file, "entry\n");
    ExpectQuiet(watch); // the loop has not taken the report yet
    watch.TakeWaitingReports();
    EXPECT_TRUE(watch.MayHaveChanged(m_nNowMs += 200));
    ExpectQuiet(watch);

    // The folder removed: the loop's take watches the folder above, where
    // it comes back.
    fs::remove_all(folder);
    watch.TakeWaitingReports();
    EXPECT_TRUE(watch.MayHaveChanged(m_nNowMs += 200));
    fs::create_directories(folder);
    watch.TakeWaitingReports();
    EXPECT_TRUE(watch.MayHaveChanged(m_nNowMs += 200));
    WriteFile(file, "entry\n");
    watch.TakeWaitingReports();
    EXPECT_TRUE(watch.MayHaveChanged(m_nNowMs += 200));
    ExpectQuiet(watch);

    EXPECT_TRUE(watch.MayHaveChanged(m_nNowMs + CFileChangeWatch::kLongestQuietMs));
}

} // namespace
