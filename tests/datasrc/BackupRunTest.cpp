// One backup run against the file system: the tree it makes for each data
// scope compared with `diff -r` against a tree made by cp, the working
// folders of the reports left behind, and the refusals that keep a backup
// from deleting the project it copies.

#include "datasrc/CBackupContext.h"

#include "BackupTestSupport.h"
#include "tests/core/CoreTestShell.h"
#include "tests/core/ScopedTimeZone.h"

#include "platform/afx/CTime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace backuptest;

constexpr const char* kSameFolderText = "Backup folder is the same as source folder '%s'.";

class BackupRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        project = home / "proj/Lake.qpr";
        Write(project, "project file");
        for (const char* month : {"2023/11", "2024/01", "2024/03", "2024/04"})
            Write(home / (std::string("proj/Lake.Data/") + month + "/0001-00000002-00030000-00.qdt"),
                  std::string("data of ") + month + std::string(300, '\x7f'));
        Write(home / "proj/Lake.Data/2024/03/0002-00000001-00090000-00.qdt", "second parameter");
        Write(home / "proj/Lake.Report/daily.rtmpl", "template");
        Write(home / "proj/Lake.Report/notes.txt", "report notes");
        Write(home / "proj/Lake.Report/Auto/week.htm", "auto report");
        Write(home / "proj/Lake.Report/~tmp/NReport/scratch.htm", "working copy");
        Write(home / "proj/Lake.View/site.cvw", "custom view");
        Write(home / "proj/Lake.View/site.bak", "old view");
        Write(home / "proj/Lake.Note/field.txt", "field note");
        Write(home / "proj/Lake.Note/2024/visit.txt", "visit note");
    }

    // A tree as a backup of the months given should be, made with cp.
    std::string ExpectedTree(const std::string& name, const std::vector<std::string>& months, bool bFiltered)
    {
        const std::string from = home / "proj/";
        const std::string to = home / name;
        std::string command = "mkdir -p " + Quote(to + "/Lake.Data") + " && cp " + Quote(from + "Lake.qpr") + " " +
                              Quote(to) + " && cp -r " + Quote(from + "Lake.Report") + " " +
                              Quote(from + "Lake.View") + " " + Quote(from + "Lake.Note") + " " + Quote(to) +
                              " && rm -r " + Quote(to + "/Lake.Report/~tmp");
        if (bFiltered) {
            command += " && rm " + Quote(to + "/Lake.Report/notes.txt") + " " +
                       Quote(to + "/Lake.Report/Auto/week.htm") + " " + Quote(to + "/Lake.View/site.bak");
        }
        for (const std::string& month : months) {
            command += " && mkdir -p " + Quote(to + "/Lake.Data/" + month) + " && cp " +
                       Quote(from + "Lake.Data/" + month) + "/* " + Quote(to + "/Lake.Data/" + month);
        }
        EXPECT_EQ(RunShell(command), 0) << command;
        return to;
    }

    std::vector<std::string> ProjectFiles() const { return FilesBelow(home / "proj"); }

    CCoreTempDir home;
    CCoreTestShell shell;
    CScopedTimeZone zone{"Europe/Berlin"};
    std::string project;
    const CTime march{2024, 3, 18, 9, 30, 0};
};

TEST_F(BackupRunTest, EachScopeCopiesItsMonthsAndTheProjectFoldersAsDiffSeesThem)
{
    const struct {
        const char* what;
        int nScope;
        bool bFiltered;
        bool bSkipData;
        std::vector<std::string> months;
    } cases[] = {
        {"current month", 0, false, false, {"2024/03"}},
        // March: only the months of the year that exist, April included
        // because it is there.
        {"current year", 1, false, false, {"2024/01", "2024/03", "2024/04"}},
        {"all", 2, false, false, {"2023/11", "2024/01", "2024/03", "2024/04"}},
        {"views and templates only, no data", 2, true, true, {}},
    };
    const std::vector<std::string> before = ProjectFiles();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string backupFolder = home / ("backup" + std::to_string(n));
        CFakeMessageWindow window;
        CBackupContext context;
        context.m_nDataScope = c.nScope;
        context.m_strBackupFolder = backupFolder.c_str(); // no trailing separator
        context.m_strProjectPath = project.c_str();
        context.m_BackupTime = march;
        context.m_bDataSkipped = c.bSkipData ? 1 : 0;
        context.m_pMsgWindow = &window;
        ASSERT_TRUE(context.Run(c.bFiltered ? TRUE : FALSE));
        const std::string expected = ExpectedTree("expected" + std::to_string(n), c.months, c.bFiltered);
        if (c.bSkipData)
            fs::remove(expected + "/Lake.Data");
        EXPECT_EQ(RunShell("diff -r " + Quote(expected) + " " + Quote(backupFolder)), 0);
        EXPECT_TRUE(window.Showed("Copying '" + project + "' . . ."));
        ++n;
    }
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_EQ(ProjectFiles(), before);
}

// A second run into the same folder replaces what the first left: a file
// dropped from the project since is gone from its backup folders too.
TEST_F(BackupRunTest, ARunAgainReplacesTheEarlierCopy)
{
    const std::string backupFolder = home / "again";
    ASSERT_TRUE(BackupRun(backupFolder.c_str(), project.c_str(), 2, march, nullptr, TRUE));
    fs::remove(home / "proj/Lake.View/site.bak");
    fs::remove(home / "proj/Lake.Data/2024/03/0002-00000001-00090000-00.qdt");
    Write(project, "project file, saved again");
    ASSERT_TRUE(BackupRun(backupFolder.c_str(), project.c_str(), 2, march, nullptr, TRUE));
    const std::string expected =
        ExpectedTree("expected-again", {"2023/11", "2024/01", "2024/03", "2024/04"}, false);
    EXPECT_EQ(RunShell("diff -r " + Quote(expected) + " " + Quote(backupFolder)), 0);
}

// However the project's own folder is written, a backup into it is refused
// before anything is deleted, and so is one into a folder the run copies.
TEST_F(BackupRunTest, TheProjectsOwnFolderIsRefusedHoweverItIsWritten)
{
    fs::create_directory_symlink(home / "proj", home / "link-to-proj");
    const std::string projectFolder = home / "proj/";
    const std::string sameText = [&] {
        CString text;
        text.Format(kSameFolderText, projectFolder.c_str());
        return std::string(text.GetString());
    }();
    const struct {
        const char* what;
        std::string folder;
        std::string message;
    } cases[] = {
        {"with its separator", home / "proj/", sameText},
        {"without its separator", home / "proj", sameText},
        {"through .", home / "proj/.", sameText},
        {"through ..", home / "proj/Lake.Note/..", sameText},
        {"through a link", home / "link-to-proj", sameText},
        {"inside the data folder", home / "proj/Lake.Data/2024",
         "Backup folder '" + (home / "proj/Lake.Data/2024") +
             "' lies inside a folder of the project that it would copy."},
        {"inside the report folder", home / "proj/Lake.Report/copies",
         "Backup folder '" + (home / "proj/Lake.Report/copies") +
             "' lies inside a folder of the project that it would copy."},
    };
    const std::vector<std::string> before = ProjectFiles();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        shell.boxes.clear();
        for (int nScope : {0, 2})
            EXPECT_FALSE(BackupRun(c.folder.c_str(), project.c_str(), nScope, march, nullptr, TRUE));
        EXPECT_EQ(shell.boxes, (std::vector<std::string>{c.message, c.message}));
        EXPECT_EQ(ProjectFiles(), before);
        EXPECT_EQ(Read(project), "project file");
    }
    EXPECT_FALSE(fs::exists(home / "proj/Lake.Report/copies"));
}

// A backup folder whose copy of the data folder is a link into the
// project: the month folder it would replace is the project's own.
TEST_F(BackupRunTest, ATargetThatLinksBackIntoTheProjectIsNotDeleted)
{
    const std::string backupFolder = home / "linked";
    fs::create_directories(backupFolder);
    fs::create_directory_symlink(home / "proj/Lake.Data", backupFolder + "/Lake.Data");
    const std::vector<std::string> before = ProjectFiles();
    EXPECT_FALSE(BackupRun(backupFolder.c_str(), project.c_str(), 0, march, nullptr, FALSE));
    EXPECT_EQ(ProjectFiles(), before);
    EXPECT_TRUE(shell.boxes.empty()); // a scheduled run does not ask anyone
}

// An empty folder text would otherwise end in a separator alone: the
// root folder.
TEST_F(BackupRunTest, AnEmptyBackupFolderIsRefused)
{
    EXPECT_FALSE(BackupRun("", project.c_str(), 0, march, nullptr, TRUE));
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{"Fail to create folder ''."}));
    EXPECT_FALSE(fs::exists("/Lake.qpr"));
}

// A drive does not exist here; taken as a relative path it would make a
// folder named after it where the program runs, or beside the project.
TEST_F(BackupRunTest, ADriveFolderIsRefusedAndNoFolderNamedAfterTheDriveIsMade)
{
    const fs::path before = fs::current_path();
    const std::string runFolder = home / "run";
    fs::create_directories(runFolder);
    fs::current_path(runFolder);
    for (const char* folder : {"A:/", "A:\\", "a:", "C:\\Backup\\Lake", "z:/quorix"}) {
        SCOPED_TRACE(folder);
        shell.boxes.clear();
        EXPECT_FALSE(BackupRun(folder, project.c_str(), 2, march, nullptr, TRUE));
        EXPECT_EQ(shell.boxes, (std::vector<std::string>{std::string("Fail to create folder '") + folder + "'."}));
    }
    fs::current_path(before);
    EXPECT_TRUE(FilesBelow(runFolder).empty());
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(home.Path()))
        EXPECT_EQ(entry.path().filename().string().find(':'), std::string::npos) << entry.path();
}

TEST_F(BackupRunTest, AMissingProjectFileEndsTheRunAfterItsData)
{
    const std::string missing = home / "proj/Gone.qpr";
    Write(home / "proj/Gone.Data/2024/03/x.qdt", "data of a project whose file is gone");
    const std::string backupFolder = home / "gone";
    EXPECT_FALSE(BackupRun(backupFolder.c_str(), missing.c_str(), 0, march, nullptr, TRUE));
    EXPECT_EQ(shell.boxes,
              (std::vector<std::string>{"Unable to backup.   Source QPR file '" + missing + "' does not exist."}));
    // Data copied before the failure stays.
    EXPECT_EQ(Read(backupFolder + "/Gone.Data/2024/03/x.qdt"), "data of a project whose file is gone");
    EXPECT_FALSE(fs::exists(backupFolder + "/Gone.View"));
}

} // namespace
