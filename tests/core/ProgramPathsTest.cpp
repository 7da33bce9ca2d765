#include "core/ProgramPaths.h"

#include "platform/afx/CTime.h"

#include "CoreTempDir.h"
#include "CoreTestShell.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

struct PathCase {
    const char* in;
    const char* out;
};

void ExpectAll(const char* name, const std::function<CString(LPCTSTR)>& fn, std::initializer_list<PathCase> cases)
{
    for (const PathCase& c : cases)
        EXPECT_STREQ(fn(c.in), c.out) << name << "(\"" << c.in << "\")";
}

TEST(PathNames, SplittingAndRebuilding)
{
    ExpectAll("GetProjectDataFolder", GetProjectDataFolder,
              {{"/sites/Lake.qpr", "/sites/Lake.Data"},
               {"/sites/Lake", "/sites/Lake.Data"},
               // Dots in folder names are not extensions.
               {"/home/u/.local/share/quorix/Users/Lake", "/home/u/.local/share/quorix/Users/Lake.Data"},
               {"/a/Site.Old/Lake.qpr", "/a/Site.Old/Lake.Data"},
               {"C:\\Sites\\Lake.qpr", "C:\\Sites\\Lake.Data"}});
    ExpectAll("ExtractFileName", ExtractFileName,
              {{"/a/b/c.txt", "c.txt"}, {"c.txt", "c.txt"}, {"C:\\x\\y.qpr", "y.qpr"}, {"/a/", ""}});
    ExpectAll("ExtractFileTitle", ExtractFileTitle,
              {{"/a/report.csv", "report"}, {".hidden", ".hidden"}, {"a.b.c", "a.b"}, {"/x.y/z", "z"}});
    ExpectAll("ExtractFileExt", ExtractFileExt,
              {{"/a/report.csv", "csv"}, {".hidden", ""}, {"noext", ""}, {"/x.y/z", ""}, {"a.", ""}});
    ExpectAll("ExtractFileFolder", ExtractFileFolder, {{"/a/b/c.txt", "/a/b/"}, {"c.txt", ""}});
    ExpectAll("GetFileFolderOrDot", GetFileFolderOrDot, {{"/a/b/c.txt", "/a/b/"}, {"c.txt", "./"}});
    ExpectAll("TrimLastTwoPathParts", TrimLastTwoPathParts,
              {{"/a/b/c", "/a"}, {"/a/b", "/a"}, {"a/b", "a"}, {"a/b/c", "a"}, {"abc", "abc"}});
    ExpectAll("GetReportTemplatePath", GetReportTemplatePath, {{"/s/Lake.qpr", "/s/Lake.Report/Lake.rtmpl"}});
    ExpectAll("GetProjectReportTempFolder", GetProjectReportTempFolder, {{"/s/Lake.qpr", "/s/Lake.Report/~tmp/NReport/"}});
    ExpectAll("GetProjectAutoReportFolder", GetProjectAutoReportFolder, {{"/s/Lake.qpr", "/s/Lake.Report/Auto"}});
    ExpectAll("GetProjectExportFolder", GetProjectExportFolder, {{"/s/Lake.qpr", "/s/Lake.Report/Export"}});

    EXPECT_STREQ(InsertFileSuffix("/a/b.csv", "1"), "/a/b_1.csv");
    EXPECT_STREQ(InsertFileSuffix("/a.d/b", "1"), "/a.d/1_b");
    EXPECT_STREQ(ReplaceFileExt("/a/.cfg", ".bak"), "/a/.cfg.bak");

    EXPECT_TRUE(IsAbsolutePath("/x"));
    EXPECT_TRUE(IsAbsolutePath("C:\\x"));
    EXPECT_TRUE(IsAbsolutePath("\\x"));
    EXPECT_FALSE(IsAbsolutePath("x/y"));
    EXPECT_FALSE(IsAbsolutePath(""));
    EXPECT_FALSE(IsAbsolutePath(nullptr));
}

TEST(PathNames, MonthFolders)
{
    CTime july(2024, 7, 15, 12, 0, 0);
    EXPECT_STREQ(GetMonthlyDataFolder("/s/Lake.qpr", july), "/s/Lake.Data/2024/07/");
    EXPECT_STREQ(GetMonthlyWaveFolder("/s/Lake.qpr", july), "/s/Lake.Wave/2024/07/");
    EXPECT_STREQ(GetMonthlyRDIWHFolder("/s/Lake.qpr", july), "/s/Lake.RDIWH/2024/07/");
}

TEST(PathNames, ProjectFolderSuffixes)
{
    const std::pair<std::function<CString(LPCTSTR)>, const char*> table[] = {
        {GetProjectWaveFolder, ".Wave"},     {GetProjectRDIWHFolder, ".RDIWH"}, {GetProjectReportFolder, ".Report"},
        {GetProjectBackupFolder, ".Backup"}, {GetProjectODBCFolder, ".ODBC"},   {GetProjectAlertFolder, ".Alert"},
        {GetProjectViewFolder, ".View"},     {GetProjectNoteFolder, ".Note"},   {GetProjectIridiumFolder, ".Iridium"},
        {GetProjectAlarmFolder, ".Alarm"},
    };
    for (const auto& [fn, suffix] : table)
        EXPECT_EQ(std::string(fn("/p/Lake.qpr")), std::string("/p/Lake") + suffix);
}

TEST(PathNames, CatalogueWords)
{
    CString text = "   12 abc";
    CString word;
    ASSERT_TRUE(CutWord(word, text));
    EXPECT_STREQ(word, "12");
    EXPECT_STREQ(text, " abc");
    int n = -1;
    text = " -7x rest";
    ASSERT_TRUE(CutInt(n, text));
    EXPECT_EQ(n, -7);
    text = "  zz";
    ASSERT_TRUE(CutInt(n, text));
    EXPECT_EQ(n, 0);
    text = "   ";
    EXPECT_FALSE(CutWord(word, text));
    EXPECT_STREQ(TrimLeftBlanks(" \t a "), "a ");
}

class ProgramFolderTest : public ::testing::Test {
protected:
    CCoreTempDir dir;
    CCoreTestShell shell;
    std::string Home(const std::string& rest) { return dir.Path() + rest; }
};

TEST_F(ProgramFolderTest, NamesPlacedInTheProgramFolders)
{
    EXPECT_EQ(std::string(MakeProgramFilePath("")), "");
    EXPECT_EQ(std::string(MakeProgramFilePath("/abs/x.ini")), "/abs/x.ini");
    EXPECT_EQ(std::string(MakeProgramFilePath("C:\\x.ini")), "C:\\x.ini");
    EXPECT_EQ(std::string(MakeProgramFilePath("x.ini")), Home("x.ini"));
    EXPECT_EQ(std::string(MakeProgramFilePath(CString("x.ini"))), Home("x.ini"));
    EXPECT_EQ(std::string(MakeTempFilePath("t.tmp")), Home("~tmp/t.tmp"));
    EXPECT_EQ(std::string(MakeWebDBXmlFilePath("a.xml")), Home("WebDB/XML/a.xml"));
    EXPECT_EQ(std::string(MakeWebDBCssFilePath("a.css")), Home("WebDB/CSS/a.css"));
    EXPECT_EQ(std::string(MakeWebDBImgFilePath("a.png")), Home("WebDB/Img/a.png"));
    EXPECT_EQ(std::string(MakeUsersFilePath("p.qpr")), Home("Users/p.qpr"));
    EXPECT_EQ(std::string(MakeUsersFilePath("/x/p.qpr")), "/x/p.qpr");
    EXPECT_EQ(std::string(MakeAbsoluteProgramPath("img/a.bmp")), Home("img/a.bmp"));
    EXPECT_EQ(std::string(MakeAbsoluteProgramPath("/img/a.bmp")), "/img/a.bmp");
    EXPECT_EQ(std::string(MakeSysTempFilePath("")), "");

    const std::pair<int, const char*> kinds[] = {
        {1, "Data/"}, {2, "System/"}, {7, "Archive/"}, {11, "Users/"}, {14, "Webpost/"}, {15, "PelkTest/"}, {99, ""}};
    for (const auto& [kind, folder] : kinds)
        EXPECT_EQ(std::string(MakeProgramPath("f.cfg", kind)), Home(std::string(folder) + "f.cfg")) << kind;
    EXPECT_EQ(std::string(MakeProgramPath("sub/f.cfg", 2)), "sub/f.cfg");

    const std::pair<CString, const char*> folders[] = {
        {GetUsersFolder(), "Users/"},
        {GetSystemFolder(), "System/"},
        {GetWebpostFolder(), "Webpost/"},
        {GetPelkTestFolder(), "PelkTest/"},
        {GetTempFolder(), "~tmp/"},
        {GetWebDBXmlFolder(), "WebDB/XML/"},
        {GetWebDBCssFolder(), "WebDB/CSS/"},
        {GetWebDBImgFolder(), "WebDB/Img/"},
        {GetSkinFolder(), "Skin/"},
        {GetSoftwareUpdateFolder(), "SoftwareUpdate/"},
        {GetFirmwareUpdateFolder(), "FirmwareUpdate/"},
        {GetZentroFolder(), "Zentro/"},
        {GetZarvoFolder(), "Zarvo/"},
        {GetZarvoScriptPath(), "Zarvo/zarvo.py"},
    };
    for (const auto& [got, rest] : folders)
        EXPECT_EQ(std::string(got), Home(rest));

    // The program folder comes off in any case.
    std::string upper = dir.Path();
    for (char& ch : upper)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_STREQ(MakeProgramRelativePath((upper + "Users/a.qpr").c_str()), "Users/a.qpr");
    EXPECT_STREQ(MakeProgramRelativePath("/elsewhere/a.qpr"), "/elsewhere/a.qpr");
}

// Shipped data is placed as the program's own names are; a copy in the
// program folder is the one read. (The installed share/quorix folder comes
// second; the tests that install the build show that.)
TEST_F(ProgramFolderTest, ShippedDataNamesArePlacedAsProgramNames)
{
    CCoreTempDir::WriteFile(Home("Alarmo.pal"), "palette");
    const std::pair<const char*, std::string> files[] = {
        {"", ""},
        {"/abs/Alarmo.pal", "/abs/Alarmo.pal"},
        {"C:\\x\\Alarmo.pal", "C:\\x\\Alarmo.pal"},
        {"Alarmo.pal", Home("Alarmo.pal")},
        {"DEVLIB/_DEVLIB.XML", Home("DEVLIB/_DEVLIB.XML")},
    };
    for (const auto& [name, path] : files)
        EXPECT_EQ(std::string(MakeShippedFilePath(name)), path) << name;

    const std::pair<int, const char*> kinds[] = {{PATH_SYSTEM, "System/"}, {PATH_DATA, "Data/"}, {99, ""}};
    for (const auto& [kind, folder] : kinds)
        EXPECT_EQ(std::string(MakeShippedProgramPath("_parm.yid", kind)), Home(std::string(folder) + "_parm.yid"));
    EXPECT_EQ(std::string(MakeShippedProgramPath("sub/_parm.yid", PATH_SYSTEM)), "sub/_parm.yid");
}

TEST_F(ProgramFolderTest, WebpostImageFolderIsCreatedOrReportedAsDefault)
{
    EXPECT_FALSE(FileExists(Home("Webpost/IMG").c_str()));
    EXPECT_EQ(std::string(GetWebpostImgFolder()), Home("Webpost/IMG/"));
    EXPECT_TRUE(FileExists(Home("Webpost/IMG").c_str()));
    EXPECT_TRUE(shell.boxes.empty());
}

TEST_F(ProgramFolderTest, FolderExistsTellsFoldersFromFiles)
{
    CCoreTempDir::WriteFile(Home("Webpost"), "not a folder");
    EXPECT_TRUE(FileExists(Home("Webpost").c_str()));
    EXPECT_FALSE(FolderExists(Home("Webpost").c_str()));
    EXPECT_TRUE(FolderExists(dir.Path().c_str()));
    EXPECT_FALSE(FolderExists(Home("Missing").c_str()));
    EXPECT_FALSE(FolderExists(""));
    EXPECT_FALSE(FolderExists(nullptr));
}

TEST_F(ProgramFolderTest, WebpostImageFolderThatCannotBeMade)
{
    // A file where the folder should be.
    CCoreTempDir::WriteFile(Home("Webpost"), "not a folder");
    EXPECT_STREQ(GetWebpostImgFolder(), "Default");
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0], "Unable to create export folder '" + Home("Webpost/IMG") + "'.");
}

} // namespace
