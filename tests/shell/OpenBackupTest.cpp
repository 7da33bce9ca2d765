// Every open of a project through File > Open leaves a copy of it in a
// folder of its own under the project's backup folder, named by the local
// time to the minute, without the data folder; a copy that cannot be made
// leaves the open as it was and one line in the log file.

#include "QuorixAppFixture.h"

#include "datasrc/ProjectRestore.h"
#include "tests/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

namespace {

// The application's clock with a time the test sets; the rest of what the
// data sources ask of the application still goes to it.
class CSetClock : public CAcquisitionServices {
public:
    CSetClock(CAcquisitionServices& app, CTime at) : m_app(app), now(at) { SetAcquisitionServices(this); }
    ~CSetClock() override { SetAcquisitionServices(&m_app); }
    CSetClock(const CSetClock&) = delete;
    CSetClock& operator=(const CSetClock&) = delete;
    int GetAcqStatusCode() const override { return m_app.GetAcqStatusCode(); }
    void SetAcqStatusCode(int nCode) override { m_app.SetAcqStatusCode(nCode); }
    void SetAcquirePriority() override { m_app.SetAcquirePriority(); }
    void SetIdlePriority() override { m_app.SetIdlePriority(); }
    CTime GetCurrentTime() const override { return now; }

private:
    CAcquisitionServices& m_app;

public:
    CTime now;
};

void WriteFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::set<std::string> FolderNames(const fs::path& folder)
{
    std::set<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.insert(it->path().filename().string());
    return names;
}

int CountOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class OpenBackupTest : public QuorixAppTest {
protected:
    // A project with a custom view, a note and a month of data beside it.
    void SetUp() override
    {
        QuorixAppTest::SetUp();
        project = MakeProject("Harbour.qpr");
        WriteFile(UsersFolder() / "Harbour.View" / "Quay.cvw", "view");
        WriteFile(UsersFolder() / "Harbour.Note" / "Tide.txt", "high water 09:12");
        WriteFile(UsersFolder() / "Harbour.Data" / "2026" / "12" / "0001.qdt", "data");
        ASSERT_TRUE(Start({"/nodoc"}));
    }
    void TearDown() override
    {
        clock.reset();
        QuorixAppTest::TearDown();
    }

    std::string Log() const { return ReadText(home.Path() / "quorix.log"); }
    fs::path Backups() const { return UsersFolder() / "Harbour.Backup"; }

    fs::path project;
    std::unique_ptr<CSetClock> clock;
};

TEST_F(OpenBackupTest, EachOpenLeavesASnapshotNamedByTheMinuteThatRestoreTakes)
{
    clock = std::make_unique<CSetClock>(*app, CTime(2026, 12, 30, 9, 41, 20));
    ASSERT_EQ(OpenFromFileMenu(project), "");
    ASSERT_EQ(ProjectCount(), 1) << DiagText();
    // The same project a minute later.
    clock->now += CTimeSpan(0, 0, 1, 0);
    ASSERT_EQ(OpenFromFileMenu(project), "");
    ASSERT_EQ(ProjectCount(), 1) << DiagText();
    EXPECT_TRUE(responder.MessageTexts().empty()) << responder.MessageTexts().front().GetString();

    ASSERT_EQ(FolderNames(Backups()), (std::set<std::string>{"261230-0941", "261230-0942"}));
    for (const char* snapshot : {"261230-0941", "261230-0942"}) {
        SCOPED_TRACE(snapshot);
        const fs::path folder = Backups() / snapshot;
        // The project, its views and notes; its data stays behind.
        EXPECT_EQ(FolderNames(folder), (std::set<std::string>{"Harbour.qpr", "Harbour.Note", "Harbour.Report",
                                                               "Harbour.View"}));
        EXPECT_EQ(ReadText(folder / "Harbour.View" / "Quay.cvw"), "view");
        EXPECT_EQ(ReadText(folder / "Harbour.Note" / "Tide.txt"), "high water 09:12");
    }
    EXPECT_EQ(ReadText(Backups() / "261230-0942" / "Harbour.qpr"), ReadText(project));

    // Restore takes a snapshot's project file as any copied project.
    const fs::path restored = home.Path() / "Restored";
    fs::create_directories(restored);
    responder.ClearMessageBoxes();
    EXPECT_TRUE(RestoreProject(restored.c_str(), (Backups() / "261230-0941" / "Harbour.qpr").c_str(), nullptr));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Restore successful."});
    EXPECT_EQ(ReadText(restored / "Harbour.qpr"), ReadText(Backups() / "261230-0941" / "Harbour.qpr"));
}

// A backup folder that cannot be made and a disk that fills part way: the
// project opens all the same, its own files stay as they were, no box is
// shown and the log file says once why the copy failed.
TEST_F(OpenBackupTest, ACopyThatFailsLeavesTheOpenWorkingAndOneLogLine)
{
    // Far larger than the project file and the log: its copy runs into the
    // limit.
    const std::string bigNote(256 * 1024, 'n');
    const struct {
        const char* name;
        std::function<void()> arrange;
        rlim_t nFileLimit; // 0: none
        const char* reason;
    } cases[] = {
        {"the backup folder is a file", [&] { WriteFile(Backups(), "in the way"); }, 0, "Fail to create folder '"},
        {"the disk fills during the copy", [&] { WriteFile(UsersFolder() / "Harbour.Note" / "Big.txt", bigNote); },
         128 * 1024, "Unable to backup file '"},
    };
    clock = std::make_unique<CSetClock>(*app, CTime(2026, 12, 30, 9, 41, 20));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (ProjectCount() > 0) {
            ASSERT_EQ(menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, ID_FILE_CLOSE), "");
        }
        std::error_code error;
        fs::remove_all(Backups(), error);
        c.arrange();
        const std::string projectBefore = ReadText(project);
        const std::string logBefore = Log();
        responder.ClearMessageBoxes();
        {
            std::unique_ptr<CFileSizeLimit> limit;
            if (c.nFileLimit != 0) {
                limit = std::make_unique<CFileSizeLimit>(c.nFileLimit);
                ASSERT_TRUE(limit->IsSet());
            }
            ASSERT_EQ(OpenFromFileMenu(project), "");
        }
        EXPECT_EQ(ProjectCount(), 1) << DiagText();
        EXPECT_EQ(OpenProjectPath(), CString(project.c_str()));
        EXPECT_EQ(ReadText(project), projectBefore);
        EXPECT_TRUE(responder.MessageTexts().empty()) << responder.MessageTexts().front().GetString();
        const std::string logged = Log().substr(logBefore.size());
        EXPECT_EQ(CountOf(logged, c.reason), 1) << logged;
        clock->now += CTimeSpan(0, 0, 1, 0);
    }
}

} // namespace
