#include "platform/win/PrivateProfile.h"
#include "platform/win/ProgramFolder.h"
#include "platform/win/WinError.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

TEST(ProgramFolder, ChoosesByTheRulesInOrder)
{
    auto writable = [](const std::string&) { return true; };
    auto readOnly = [](const std::string&) { return false; };
    struct Case {
        const char* what;
        ProgramFolderInputs inputs;
        bool exeFolderWritable;
        const char* expected;
    };
    const Case cases[] = {
        {"QUORIX_HOME wins", {"/opt/q", "/usr/bin/quorix", "/x", "/home/u"}, true, "/opt/q/"},
        {"QUORIX_HOME with backslashes", {"/opt\\q\\", "/usr/bin/quorix", "", ""}, false, "/opt/q/"},
        {"writable executable folder", {"", "/srv/q/bin/quorix", "/x", "/home/u"}, true, "/srv/q/bin/"},
        {"unwritable: XDG_DATA_HOME", {"", "/usr/bin/quorix", "/data", "/home/u"}, false, "/data/quorix/"},
        {"relative XDG_DATA_HOME ignored", {"", "/usr/bin/quorix", "data", "/home/u"}, false,
         "/home/u/.local/share/quorix/"},
        {"unwritable: home default", {"", "/usr/bin/quorix", "", "/home/u/"}, false, "/home/u/.local/share/quorix/"},
        {"nothing known", {"", "", "", ""}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ChooseProgramFolder(c.inputs, c.exeFolderWritable ? std::function<bool(const std::string&)>(writable)
                                                                    : std::function<bool(const std::string&)>(readOnly)),
                  c.expected);
    }
}

class ProgramFolderHome : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("QUORIX_HOME", m_home.c_str(), 1);
        RefreshProgramFolder();
    }
    void TearDown() override
    {
        unsetenv("QUORIX_HOME");
        RefreshProgramFolder();
    }

    ScratchFolder m_folder;
    std::string m_home = m_folder / "home/sub";
};

TEST_F(ProgramFolderHome, ModuleFileNameAndDerivedPathsLandInQuorixHome)
{
    std::string exeName = GetExecutablePath().substr(GetExecutablePath().rfind('/') + 1);
    EXPECT_EQ(GetProgramFolder(), m_home + "/");
    EXPECT_TRUE(ScratchFolder::Exists(m_home)) << "created on demand";

    char buffer[1024];
    DWORD length = GetModuleFileName(nullptr, buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), m_home + "/" + exeName);
    EXPECT_EQ(length, std::string(buffer).size());

    EXPECT_EQ(MakeExeNamedFilePath("INI"), m_home + "/" + exeName + ".INI");
    EXPECT_EQ(ProgramFilePath("timing.ini"), m_home + "/timing.ini");

    // A bare profile file name is a file in the program folder.
    EXPECT_TRUE(WritePrivateProfileString("S", "k", "v", "bare.ini"));
    EXPECT_TRUE(ScratchFolder::Exists(m_home + "/bare.ini"));
}

TEST_F(ProgramFolderHome, ModuleFileNameTruncatesAsWindows)
{
    char small[8];
    std::memset(small, 'x', sizeof small);
    EXPECT_EQ(GetModuleFileName(nullptr, small, sizeof small), sizeof small);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::string(small), (m_home + "/").substr(0, 7));

    int other = 0;
    EXPECT_EQ(GetModuleFileName(reinterpret_cast<HMODULE>(&other), small, sizeof small), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

} // namespace
