// An update of a few thousand files installed by the launcher
// (driver/update_launcher.cpp), killed with SIGKILL at random moments of the
// install, or with chosen renames failing (driver/fail_rename.c): after the
// next start every file of the installation is exactly as before the update
// or exactly as the update makes it, and no staging folder is left beside
// it.

#include "LauncherTestSupport.h"
#include "tests/platform/afx/SaveInterruption.h"

#include <chrono>
#include <csignal>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <thread>

namespace {

using namespace launchertest;
using KillClock = std::chrono::steady_clock;

constexpr int kKillRounds = 20;
constexpr int kLauncherRunMs = 60000;
constexpr auto kInstallEventDeadline = std::chrono::seconds(60);
// Between two looks at the installation while the launcher works: short
// against the install's phases of some ten milliseconds.
constexpr auto kLookInterval = std::chrono::microseconds(200);

using Tree = std::map<std::string, std::string>;

class InterruptedInstallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeUpdate("many-before", tmp.Path() / "before.tar.gz", before);
        MakeUpdate("many", archive, updateFiles);
        oldTree = TreeOf(before);
        newTree = oldTree;
        for (const auto& [path, bytes] : TreeOf(updateFiles))
            newTree[path] = bytes;
        ASSERT_NE(oldTree, newTree);
    }

    // The installation before the update, with the update waiting; an
    // installation known to be the old tree stays.
    void ResetInstallation(bool bTreeIsOld = false)
    {
        if (!bTreeIsOld) {
            fs::remove_all(root);
            fs::copy(before, root, fs::copy_options::recursive);
        }
        fs::remove_all(program);
        fs::create_directories(program / "SoftwareUpdate");
        fs::copy_file(archive, program / "SoftwareUpdate/quorixupdate.tar.gz");
    }

    std::vector<std::string> LauncherCommand(const char* answer) const
    {
        return {QUORIX_UPDATE_LAUNCHER, root.string(), program.string(), answer};
    }

    // The next start of the launcher, answering No: "" when it started the
    // program and showed nothing.
    std::string StartAgain() const
    {
        const CommandResult result = RunCommand(LauncherCommand("no"), kLauncherRunMs);
        if (!result.Succeeded() || result.m_output.find("started: ") == std::string::npos ||
            result.m_output.find("shown: ") != std::string::npos)
            return "the next start: " + result.Describe() + result.m_output;
        return "";
    }

    std::vector<std::string> StagingFolders() const
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(root)) {
            if (entry.path().filename().string().rfind(".quorix-update-", 0) == 0)
                found.push_back(entry.path().filename().string());
        }
        return found;
    }

    // "" when the installation is the old tree or the new tree exactly and
    // nothing is left beside it; otherwise what it holds.
    std::string CheckWhole(const Tree& installed) const
    {
        std::string left;
        for (const std::string& name : StagingFolders())
            left += " " + name;
        if (installed == oldTree || installed == newTree)
            return left.empty() ? "" : "left beside the installation:" + left;
        int oldFiles = 0;
        int newFiles = 0;
        std::string others;
        for (const auto& [path, bytes] : installed) {
            const auto inOld = oldTree.find(path);
            const auto inNew = newTree.find(path);
            const bool bOld = inOld != oldTree.end() && inOld->second == bytes;
            const bool bNew = inNew != newTree.end() && inNew->second == bytes;
            oldFiles += bOld && !bNew ? 1 : 0;
            newFiles += bNew && !bOld ? 1 : 0;
            if (!bOld && !bNew)
                others += " " + path;
        }
        std::string missing;
        for (const auto& [path, bytes] : oldTree) {
            if (installed.count(path) == 0 && newTree.count(path) != 0)
                missing += " " + path;
        }
        return "a mix: " + std::to_string(oldFiles) + " old, " + std::to_string(newFiles) + " new; missing:" +
               missing.substr(0, 300) + "; neither:" + others.substr(0, 300) + "; left beside:" + left;
    }

    // Whether the launcher's first renamed file has left its old place.
    bool FirstFileChanged() const
    {
        struct stat info {};
        return ::lstat((root / "bin/quorix").c_str(), &info) != 0 || info.st_ino != oldProgramInode;
    }

    // Looks until ready() or the launcher's end; false at its end.
    static bool WaitWhileRunning(CChildProcess& launcher, const std::function<bool()>& ready)
    {
        const auto deadline = KillClock::now() + kInstallEventDeadline;
        while (KillClock::now() < deadline) {
            if (ready())
                return true;
            if (!launcher.IsRunning())
                return false;
            std::this_thread::sleep_for(kLookInterval);
        }
        ADD_FAILURE() << "the launcher neither went on nor ended";
        return false;
    }

    bool StartLauncher(CChildProcess& launcher, const std::string& log)
    {
        struct stat info {};
        ::lstat((root / "bin/quorix").c_str(), &info);
        oldProgramInode = info.st_ino;
        std::string error;
        if (!launcher.Start(LauncherCommand("yes"), log, SIGKILL, {}, error)) {
            ADD_FAILURE() << error;
            return false;
        }
        return true;
    }

    // On a file system of the test's own where it may mount one: the
    // install flushes its file system to the disk twice, which on a shared
    // disk waits for everything else written there.
    save_interruption::SmallTmpfs ownFileSystem{"256m"};
    TestFolder tmp{ownFileSystem.IsMounted() ? fs::path(ownFileSystem / "") : fs::temp_directory_path()};
    fs::path before = tmp.Path() / "before";
    fs::path updateFiles = tmp.Path() / "update";
    fs::path archive = tmp.Path() / "quorixupdate.tar.gz";
    fs::path root = tmp.Path() / "install";
    fs::path program = tmp.Path() / "program";
    Tree oldTree;
    Tree newTree;
    ino_t oldProgramInode = 0;
};

TEST_F(InterruptedInstallTest, AKilledInstallIsFinishedOrPutBackWholeByTheNextStart)
{
    // One install to its end, timed in its three phases: reading the
    // archive, unpacking it beside the installation, renaming in.
    ResetInstallation();
    CChildProcess timed;
    const std::string timedLog = (tmp.Path() / "timed.log").string();
    const auto started = KillClock::now();
    ASSERT_TRUE(StartLauncher(timed, timedLog));
    WaitWhileRunning(timed, [&] { return !StagingFolders().empty(); });
    const auto staged = KillClock::now();
    WaitWhileRunning(timed, [&] { return FirstFileChanged(); });
    const auto renaming = KillClock::now();
    WaitWhileRunning(timed, [] { return false; });
    const auto ended = KillClock::now();
    ASSERT_NE(ReadWholeFile(timedLog).find("started: "), std::string::npos) << ReadWholeFile(timedLog);
    const Tree installed = TreeOf(root);
    ASSERT_TRUE(installed == newTree) << (installed == oldTree ? "the old tree" : CheckWhole(installed));
    ASSERT_TRUE(StagingFolders().empty());

    // Each round waits for the start of one phase and kills a random part of
    // that phase's length later.
    const KillClock::duration phases[] = {staged - started, renaming - staged, ended - renaming};
    std::random_device seeds;
    const unsigned seed = seeds();
    std::mt19937 random(seed);
    int killedWhileInstalling = 0;
    int foundMixed = 0;
    int oldAfter = 0;
    bool bTreeIsOld = false;
    for (int round = 0; round < kKillRounds; ++round) {
        const int phase = round % 3;
        const double part = std::uniform_real_distribution<double>(0.0, 1.0)(random);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(round) + ", phase " +
                     std::to_string(phase) + ", part " + std::to_string(part));
        ResetInstallation(bTreeIsOld);
        CChildProcess launcher;
        ASSERT_TRUE(StartLauncher(launcher, (tmp.Path() / "kill.log").string()));
        if (phase == 1)
            WaitWhileRunning(launcher, [&] { return !StagingFolders().empty(); });
        else if (phase == 2)
            WaitWhileRunning(launcher, [&] { return FirstFileChanged(); });
        // The kill's moment, not a wait for anything.
        std::this_thread::sleep_for(std::chrono::duration_cast<KillClock::duration>(phases[phase] * part));
        killedWhileInstalling += launcher.IsRunning() ? 1 : 0;
        launcher.Stop(SIGKILL, kLauncherRunMs);
        const Tree killed = TreeOf(root);
        foundMixed += killed != oldTree && killed != newTree ? 1 : 0;

        const std::string startedAgain = StartAgain();
        ASSERT_EQ(startedAgain, "");
        const Tree after = TreeOf(root);
        ASSERT_EQ(CheckWhole(after), "");
        bTreeIsOld = after == oldTree;
        oldAfter += bTreeIsOld ? 1 : 0;
    }
    EXPECT_GT(killedWhileInstalling, 0) << "every kill came after the install's end";
    RecordProperty("KilledWhileInstalling", killedWhileInstalling);
    RecordProperty("FoundMixedAfterKill", foundMixed);
    RecordProperty("OldTreeAfterNextStart", oldAfter);
}

TEST_F(InterruptedInstallTest, AFailedStepPutsTheInstallationBackWhole)
{
    struct Case {
        const char* name;
        // The renames that fail, by the ends of their source paths.
        const char* failing;
        // Text of the launcher's message.
        const char* told;
        bool bLeftForNextStart;
    };
    const Case cases[] = {
        {"a new file cannot go in", "/new/share/quorix/Added03/Sub/g007.txt", "as it was", false},
        {"an old file cannot go back either", "/new/share/quorix/Added03/Sub/g007.txt\n/old/share/quorix/D07/f0007.txt",
         "next start", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetInstallation();
        CommandResult result;
        {
            const char* options = std::getenv("ASAN_OPTIONS");
            const std::string sanitizerOptions = options != nullptr ? options : "";
            // The sanitizer's runtime need not come first among the libraries.
            CScopedEnv sanitizer("ASAN_OPTIONS", sanitizerOptions + ":verify_asan_link_order=0");
            CScopedEnv preload("LD_PRELOAD", QUORIX_FAIL_RENAME);
            CScopedEnv failing("QUORIX_TEST_FAILING_RENAMES", c.failing);
            result = RunCommand(LauncherCommand("yes"), kLauncherRunMs);
        }
        ASSERT_TRUE(result.Succeeded()) << result.Describe();
        EXPECT_NE(result.m_output.find("shown: Unable to install the Quorix update."), std::string::npos)
            << result.m_output;
        EXPECT_NE(result.m_output.find("Added03/Sub/g007.txt': Input/output error"), std::string::npos)
            << result.m_output;
        EXPECT_NE(result.m_output.find(c.told), std::string::npos) << result.m_output;
        EXPECT_NE(result.m_output.find("started: "), std::string::npos) << result.m_output;
        if (c.bLeftForNextStart) {
            EXPECT_FALSE(StagingFolders().empty()) << "the journal stays for the next start";
            ASSERT_EQ(StartAgain(), "");
        }
        const Tree after = TreeOf(root);
        EXPECT_EQ(after, oldTree) << CheckWhole(after);
        EXPECT_TRUE(StagingFolders().empty());
        EXPECT_TRUE(fs::exists(program / "SoftwareUpdate/quorixupdate.tar.gz")) << "kept for a look";
    }
}

} // namespace
