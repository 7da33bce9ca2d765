// The build installed with cmake --install into a temporary prefix, and the
// installed programs started from there: they find their shipped data under
// <prefix>/share/quorix.

#include "tests/support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string kVersionLine = "quorix " QUORIX_VERSION "\n";

bool InstallContains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProgramResult result =
            RunProgram({QUORIX_CMAKE_COMMAND, {"--install", QUORIX_BUILD_DIR, "--prefix", prefix.string()}, "", "", {}});
        ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    }

    void TearDown() override
    {
        // A folder made read-only by a test must be removable again.
        std::error_code ec;
        fs::permissions(prefix / "bin", fs::perms::owner_all, fs::perm_options::add, ec);
    }

    ProgramResult RunInstalled(const std::string& name, std::vector<std::string> args, const fs::path& home)
    {
        return RunProgram({(prefix / "bin" / name).string(), QuittingAfterStart(std::move(args)), "", cwd.string(),
                           {{"QUORIX_HOME", home.string()}}});
    }

    TestFolder tmp;
    fs::path prefix = tmp.Path() / "usr";
    fs::path cwd = tmp.Make("cwd");
};

TEST_F(InstallTest, FilesLandInTheGnuInstallFolders)
{
    const char* const installed[] = {
        "bin/quorix",
        "bin/_quorix",
        "share/quorix/DEVLIB/_DEVLIB.XML",
        "share/quorix/DEVLIB/_DEVLIB.DES",
        "share/quorix/DEVLIB/_420MADEVLIB.DES",
        "share/quorix/System/_parm.yid",
        "share/quorix/Alarmo.pal",
        "share/quorix/dialogs/CoreDialogs.json",
        "share/quorix/strings/Shell.json",
        "share/quorix/korvane_quorix_manual.pdf",
        "share/applications/quorix.desktop",
        "share/icons/hicolor/scalable/apps/quorix.svg",
    };
    for (const char* path : installed)
        EXPECT_TRUE(fs::is_regular_file(prefix / path)) << path;
    EXPECT_FALSE(fs::exists(prefix / "share/quorix/CMakeLists.txt"));
    EXPECT_EQ(fs::status(prefix / "bin/quorix").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);

    std::string desktop = ReadWholeFile(prefix / "share/applications/quorix.desktop");
    for (const char* line : {"[Desktop Entry]\n", "\nType=Application\n", "\nExec=_quorix\n", "\nIcon=quorix\n"})
        EXPECT_TRUE(InstallContains(desktop, line)) << line;
    EXPECT_TRUE(InstallContains(ReadWholeFile(prefix / "share/icons/hicolor/scalable/apps/quorix.svg"), "<svg"));
}

TEST_F(InstallTest, InstalledProgramsReportTheVersion)
{
    fs::path home = tmp.Make("home");
    for (const char* name : {"quorix", "_quorix"}) {
        ProgramResult result = RunInstalled(name, {"--version"}, home);
        EXPECT_EQ(result.exitCode, 0) << name << result.err;
        EXPECT_EQ(result.out, kVersionLine) << name;
    }
}

TEST_F(InstallTest, ShippedDataIsFoundUnderShareUnlessTheProgramFolderHasItsOwn)
{
    // An empty program folder: everything comes from share/quorix.
    fs::path home = tmp.Make("home");
    ProgramResult result = RunInstalled("_quorix", {}, home);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(InstallContains(ReadWholeFile(home / "quorix.log"), "S T A R T"));
    EXPECT_TRUE(fs::is_empty(cwd));

    // The program folder's own copy of a file comes first, even a broken one.
    fs::path own = tmp.Make("own");
    WriteWholeFile(own / "DEVLIB/_DEVLIB.XML", "<not closed");
    result = RunInstalled("quorix", {}, own);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(InstallContains(result.err, "quorix: Fail to load device library.")) << result.err;

    // Without the installed data nothing stands in for it.
    fs::remove_all(prefix / "share/quorix/DEVLIB");
    result = RunInstalled("quorix", {}, tmp.Make("bare"));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(InstallContains(result.err, "quorix: Fail to load device library.")) << result.err;
}

TEST_F(InstallTest, InstalledProgramKeepsItsFilesInItsProgramFolder)
{
    // Installed read-only, as under /usr: the program folder moves to the
    // user's data folder (a user the system lets write anyway keeps the
    // executable's folder).
    fs::permissions(prefix / "bin", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    fs::path xdg = tmp.Make("xdg");
    bool binWritable = access((prefix / "bin").c_str(), W_OK) == 0;
    fs::path programFolder = binWritable ? prefix / "bin" : xdg / "quorix";

    ProgramResult result = RunProgram({(prefix / "bin/_quorix").string(), QuittingAfterStart({}), "", cwd.string(),
                                       {{"HOME", tmp.Make("home").string()}, {"XDG_DATA_HOME", xdg.string()}}});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(InstallContains(ReadWholeFile(programFolder / "quorix.log"), "S T A R T")) << programFolder;
    EXPECT_TRUE(fs::is_empty(cwd));
}

TEST_F(InstallTest, FirstStartCopiesTheSampleAndALaterStartKeepsTheUsersCopy)
{
    // Installed read-only, started by a user with a new, empty data folder.
    fs::permissions(prefix / "bin", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    fs::path xdg = tmp.Make("xdg");
    bool binWritable = access((prefix / "bin").c_str(), W_OK) == 0;
    fs::path programFolder = binWritable ? prefix / "bin" : xdg / "quorix";
    const fs::path sample = programFolder / "Users/Sample1.qpr";
    const std::map<std::string, std::optional<std::string>> env = {{"HOME", tmp.Make("home").string()},
                                                                    {"XDG_DATA_HOME", xdg.string()}};

    // A folder of the sample's own goes with it; another project's does not.
    const fs::path shippedUsers = prefix / "share/quorix/Users";
    WriteWholeFile(shippedUsers / "Sample1.Note/Note.txt", "shipped note");
    WriteWholeFile(shippedUsers / "Sample10.Note/Note.txt", "another project's note");

    // The sample opens (a named project that does not open ends with 3).
    ProgramResult result =
        RunProgram({(prefix / "bin/_quorix").string(), QuittingAfterStart({sample.string()}), "", cwd.string(), env});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    ASSERT_TRUE(fs::is_regular_file(sample));
    EXPECT_EQ(ReadWholeFile(programFolder / "Users/Sample1.Note/Note.txt"), "shipped note");
    EXPECT_FALSE(fs::exists(programFolder / "Users/Sample10.Note"));

    // The user's own copy stays as it is.
    WriteWholeFile(sample, "changed by the user");
    result = RunProgram({(prefix / "bin/_quorix").string(), QuittingAfterStart({}), "", cwd.string(), env});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(ReadWholeFile(sample), "changed by the user");
}

} // namespace
