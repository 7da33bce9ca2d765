// The built _quorix in an installation tree of the test's own (bin/ with a
// stand-in quorix that notes how it was started, share/quorix/), with an
// update archive written by Python's tarfile waiting in its program folder:
// without a display it starts the program as it is; on an Xvfb screen the
// question is answered Yes with xdotool, and the files installed equal the
// archive's, the update is gone, the marker is written, and the program it
// starts is the updated one, with the launcher's arguments.

#include "LauncherTestSupport.h"

#include "tests/support/TestXServer.h"

#include <chrono>
#include <csignal>
#include <memory>

namespace {

using namespace launchertest;

constexpr int kLauncherDeadlineMs = 60000;

class LauncherProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(updates);
        fs::copy_file(QUORIX_BIN_DIR "/_quorix", root / "bin/_quorix");
    }

    // The environment of the launcher: its program folder is bin/.
    std::vector<std::unique_ptr<CScopedEnv>> LauncherEnvironment(const std::string& platform,
                                                                 const std::string& display)
    {
        std::vector<std::unique_ptr<CScopedEnv>> env;
        env.push_back(std::make_unique<CScopedEnv>("QUORIX_HOME", (root / "bin").string() + "/"));
        env.push_back(std::make_unique<CScopedEnv>("QUORIX_TEST_STARTED", started.string()));
        env.push_back(std::make_unique<CScopedEnv>("QT_QPA_PLATFORM", platform));
        env.push_back(std::make_unique<CScopedEnv>("DISPLAY", display));
        env.push_back(std::make_unique<CScopedEnv>("WAYLAND_DISPLAY", ""));
        return env;
    }

    TestFolder tmp;
    fs::path root = MakeInstallation(tmp.Make("install"));
    fs::path updates = root / "bin/SoftwareUpdate";
    fs::path update = updates / "quorixupdate.tar.gz";
    fs::path marker = updates / "quorixupdate.txt";
    fs::path started = tmp.Path() / "started.txt";
};

TEST_F(LauncherProgramTest, WithoutADisplayTheProgramStartsAsItIs)
{
    MakeUpdate("good", update);
    const auto before = TreeOf(root / "share");
    const auto env = LauncherEnvironment("offscreen", "");
    const CommandResult result = RunCommand({(root / "bin/_quorix").string(), "--one", "two"}, kLauncherDeadlineMs);
    ASSERT_TRUE(result.Succeeded()) << result.Describe();
    EXPECT_EQ(ReadWholeFile(started), "old --one two\n");
    EXPECT_TRUE(fs::exists(update));
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_EQ(TreeOf(root / "share"), before);
}

TEST_F(LauncherProgramTest, AYesOnTheScreenInstallsTheUpdateAndStartsTheNewProgram)
{
    const fs::path expected = tmp.Make("expected");
    MakeUpdate("good", update, expected);
    CTestXServer xServer;
    std::string error;
    ASSERT_TRUE(xServer.Start(tmp.Path().string(), error)) << error;
    const auto env = LauncherEnvironment("xcb", xServer.Display());

    CChildProcess launcher;
    ASSERT_TRUE(launcher.Start({(root / "bin/_quorix").string(), "--one"}, (tmp.Path() / "launcher.log").string(),
                               SIGTERM, {}, error))
        << error;
    const CommandResult window = RunCommand(
        {"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Quorix$"}, kLauncherDeadlineMs);
    ASSERT_TRUE(window.Succeeded()) << window.Describe() << ReadWholeFile(tmp.Path() / "launcher.log");
    const std::string id = window.m_output.substr(0, window.m_output.find('\n'));
    ASSERT_TRUE(RunCommand({"xdotool", "windowfocus", "--sync", id}, 10000).Succeeded());
    // The question as the user sees it, for a person to look at.
    fs::create_directories(QUORIX_SCREENSHOT_DIR);
    const CommandResult shot = RunCommand({"import", "-display", xServer.Display(), "-window", "root",
                                           QUORIX_SCREENSHOT_DIR "/LauncherQuestion.png"},
                                          30000);
    EXPECT_TRUE(shot.Succeeded()) << shot.Describe();
    ASSERT_TRUE(RunCommand({"xdotool", "key", "Return"}, 10000).Succeeded());

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLauncherDeadlineMs);
    while (launcher.IsRunning() && std::chrono::steady_clock::now() < deadline)
        PauseBriefly();
    ASSERT_FALSE(launcher.IsRunning()) << ReadWholeFile(tmp.Path() / "launcher.log");
    EXPECT_EQ(ReadWholeFile(started), "new --one\n") << ReadWholeFile(tmp.Path() / "launcher.log");
    EXPECT_EQ(CompareInstalled(expected, root), "");
    EXPECT_EQ(ReadWholeFile(root / "share/quorix/keep.txt"), "kept\n");
    EXPECT_FALSE(fs::exists(update));
    EXPECT_TRUE(fs::exists(marker));
}

} // namespace
