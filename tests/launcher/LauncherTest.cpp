// The launcher's decisions, with the question answered in process: when it
// asks, what a Yes and a No leave behind, and that the program beside it
// starts in every case.

#include "launcher/CLauncherApp.h"

#include "LauncherTestSupport.h"

#include <vector>

namespace {

using namespace launchertest;

class CScriptedLauncher : public CLauncherApp {
public:
    CScriptedLauncher(fs::path bin, fs::path programFolder) : m_bin(std::move(bin)), m_program(std::move(programFolder))
    {
    }

    bool bDisplay = true;
    bool bRunning = false;
    bool bAnswer = true;
    std::vector<std::string> asked;
    std::vector<std::string> shown;
    std::string started;

protected:
    std::string GetLauncherFolder() const override { return m_bin.string() + "/"; }
    std::string GetProgramFolder() const override { return m_program.string() + "/"; }
    bool HasDisplay() const override { return bDisplay; }
    bool IsMainProgramRunning() const override { return bRunning; }
    bool AskYesNo(const std::string& text) override
    {
        asked.push_back(text);
        return bAnswer;
    }
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
    int StartMainProgram(const std::string& path) override
    {
        started = path;
        return 0;
    }

private:
    fs::path m_bin;
    fs::path m_program;
};

class LauncherTest : public ::testing::Test {
protected:
    TestFolder tmp;
    fs::path root = MakeInstallation(tmp.Make("install"));
    fs::path updates = tmp.Make("install/bin/SoftwareUpdate");
    fs::path update = updates / "quorixupdate.tar.gz";
    fs::path marker = updates / "quorixupdate.txt";
    fs::path expected = tmp.Path() / "expected";
    CScriptedLauncher launcher{root / "bin", root / "bin"};
};

TEST_F(LauncherTest, WhenItAsksAndWhatTheAnswerLeaves)
{
    struct Case {
        const char* name;
        bool bUpdate, bMarker, bDisplay, bRunning, bAnswer;
        bool bAsked, bInstalled, bUpdateAfter, bMarkerAfter;
    };
    const Case cases[] = {
        {"no update", false, false, true, false, true, false, false, false, false},
        {"update offered before", true, true, true, false, true, false, false, true, true},
        {"no display", true, false, false, false, true, false, false, true, false},
        {"quorix running", true, false, true, true, true, false, false, true, false},
        {"No", true, false, true, false, false, true, false, true, false},
        {"Yes", true, false, true, false, true, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        MakeInstallation(root);
        fs::create_directories(updates);
        fs::remove_all(expected);
        if (c.bUpdate)
            MakeUpdate("good", update, expected);
        if (c.bMarker)
            WriteWholeFile(marker, "");
        launcher = CScriptedLauncher(root / "bin", root / "bin");
        launcher.bDisplay = c.bDisplay;
        launcher.bRunning = c.bRunning;
        launcher.bAnswer = c.bAnswer;

        EXPECT_EQ(launcher.StartProgram(), 0);
        EXPECT_EQ(launcher.started, (root / "bin/quorix").string()) << "the program starts in every case";
        EXPECT_EQ(launcher.asked.size(), c.bAsked ? 1u : 0u);
        if (!launcher.asked.empty()) {
            EXPECT_EQ(launcher.asked[0], "Would you like to update Quorix now ?");
        }
        EXPECT_TRUE(launcher.shown.empty()) << launcher.shown.front();
        EXPECT_EQ(ReadWholeFile(root / "bin/quorix") != kOldProgram, c.bInstalled);
        if (c.bInstalled) {
            EXPECT_EQ(CompareInstalled(expected, root), "");
        }
        EXPECT_EQ(fs::exists(update), c.bUpdateAfter);
        EXPECT_EQ(fs::exists(marker), c.bMarkerAfter);
    }
}

TEST_F(LauncherTest, ARefusedUpdateIsToldAndOfferedOnce)
{
    MakeUpdate("symlink", update);
    const auto before = TreeOf(root / "share");
    EXPECT_EQ(launcher.StartProgram(), 0);
    ASSERT_EQ(launcher.shown.size(), 1u);
    EXPECT_NE(launcher.shown[0].find("Unable to install the Quorix update."), std::string::npos);
    EXPECT_NE(launcher.shown[0].find("not a plain file"), std::string::npos) << launcher.shown[0];
    EXPECT_EQ(ReadWholeFile(root / "bin/quorix"), kOldProgram);
    EXPECT_EQ(TreeOf(root / "share"), before);
    EXPECT_TRUE(fs::exists(update)) << "kept for a look";
    EXPECT_TRUE(fs::exists(marker));

    launcher.asked.clear();
    launcher.StartProgram();
    EXPECT_TRUE(launcher.asked.empty()) << "not asked again";
}

TEST_F(LauncherTest, WithoutAnUpdateFolderItOnlyStartsTheProgram)
{
    fs::remove_all(updates);
    EXPECT_EQ(launcher.StartProgram(), 0);
    EXPECT_TRUE(launcher.asked.empty());
    EXPECT_FALSE(fs::exists(updates));
    EXPECT_EQ(launcher.started, (root / "bin/quorix").string());
}

} // namespace
