// Web-post delivery against a real FTP server (pyftpdlib on loopback, a
// throw-away folder and user).

#include "shell/CWebPostQueue.h"

#include "core/CWebpostFile.h"
#include "core/ProgramPaths.h"
#include "tests/core/CoreTempDir.h"
#include "tests/core/CoreTestShell.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/EventWait.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

const char* const kWebPostQueueUser = "poster";
// Characters that would break a log-in written into a URL.
const char* const kWebPostQueuePassword = "p@ss:w/rd";

class TestWebPostQueue : public CWebPostQueue {
public:
    ULONGLONG now = 1000;
    BOOL passive = TRUE;

protected:
    ULONGLONG Now() const override { return now; }
    BOOL IsPassiveFtp() const override { return passive; }
};

class WebPostQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        shell.logFile.SetFileName((dir / "quorix.log").c_str());
        shell.logFile.SetEnabled(TRUE);
        root = dir / "ftproot";
        std::filesystem::create_directories(root + "/pub/2026/12");
        std::string error;
        ASSERT_TRUE(server.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/ftp_server.py",
                                 {"--root", root, "--user", kWebPostQueueUser, "--password", kWebPostQueuePassword}, error))
            << error;
    }

    std::string ServerUrl() const { return "ftp://127.0.0.1:" + std::to_string(server.TcpPort()) + "/pub"; }

    // A local file of every byte value, so a text-mode transfer would show.
    std::string MakeLocalFile(const std::string& name)
    {
        std::string content;
        for (int i = 0; i < 3000; ++i)
            content += static_cast<char>((i * 7) & 0xFF);
        content += "\r\n\n\r";
        CCoreTempDir::WriteFile(dir / name, content);
        return dir / name;
    }

    CWebpostEntry Entry(const std::string& srcFile, const std::string& dstDir = "2026/12") const
    {
        CWebpostEntry entry;
        entry.m_strCmd = "ftp";
        entry.m_strDstURL = ServerUrl().c_str();
        entry.m_strDstDir = dstDir.c_str();
        entry.m_strDstUser = kWebPostQueueUser;
        entry.m_strDstPwd = kWebPostQueuePassword;
        entry.m_strSrcFile = srcFile.c_str();
        return entry;
    }

    void Queue(const std::vector<CWebpostEntry>& entries)
    {
        CWebpostFile queue;
        ASSERT_TRUE(queue.Open(TRUE));
        for (const CWebpostEntry& entry : entries)
            ASSERT_TRUE(queue.WriteEntry(entry));
        queue.Close();
    }

    std::vector<std::string> QueuedFiles()
    {
        std::vector<std::string> files;
        CWebpostFile queue;
        if (!queue.Open(FALSE))
            return files;
        while (CWebpostEntry* entry = queue.ReadEntry())
            files.push_back(entry->m_strSrcFile.GetString());
        queue.Close();
        return files;
    }

    bool SameFile(const std::string& local, const std::string& remote) const
    {
        return std::filesystem::exists(remote) && CCoreTempDir::ReadFile(local) == CCoreTempDir::ReadFile(remote);
    }

    std::string Log() const { return CCoreTempDir::ReadFile(dir / "quorix.log"); }

    void ExpectNoPasswordShown() const
    {
        EXPECT_EQ(Log().find(kWebPostQueuePassword), std::string::npos) << "password in the log file";
        EXPECT_EQ(shell.diag.find(kWebPostQueuePassword), std::string::npos) << "password in the diagnostic output";
    }

    CCoreTempDir dir;
    CCoreTestShell shell;
    CSimProcess server;
    std::string root;
    TestWebPostQueue poster;
};

TEST_F(WebPostQueueTest, UploadIsByteForByteInPassiveAndActiveMode)
{
    for (BOOL passive : {TRUE, FALSE}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        poster.passive = passive;
        std::string name = passive ? "passive.bin" : "active.bin";
        std::string local = MakeLocalFile(name);
        EXPECT_EQ(poster.PostFileByFtp(Entry(local)), 1);
        EXPECT_TRUE(SameFile(local, root + "/pub/2026/12/" + name));
    }
    EXPECT_TRUE(shell.DiagHas("FTP SUCCESSFUL"));
    EXPECT_TRUE(shell.DiagHas("/pub/2026/12"));
    ExpectNoPasswordShown();
}

TEST_F(WebPostQueueTest, UrlWithoutSchemeIsTakenAsFtp)
{
    std::string local = MakeLocalFile("bare.txt");
    CWebpostEntry entry = Entry(local);
    entry.m_strDstURL = ("127.0.0.1:" + std::to_string(server.TcpPort()) + "/pub").c_str();
    EXPECT_EQ(poster.PostFileByFtp(entry), 1);
    EXPECT_TRUE(SameFile(local, root + "/pub/2026/12/bare.txt"));
}

TEST_F(WebPostQueueTest, EntriesThatCanNeverSucceedFailBeforeAnyConnection)
{
    std::string local = MakeLocalFile("kept.txt");
    struct Case {
        const char* what;
        std::string url;
        std::string srcFile;
        std::string message;
    };
    const std::string httpUrl = "http://127.0.0.1:" + std::to_string(server.TcpPort()) + "/pub";
    const Case cases[] = {
        {"http address", httpUrl, local, "Invalid URL. '" + httpUrl + "'."},
        {"no host", "ftp://", local, "Invalid URL. 'ftp://'."},
        {"log-in without host", "ftp://poster:" + std::string(kWebPostQueuePassword) + "@", local,
         "Invalid URL. 'ftp://poster:****@'."},
        {"http address with log-in", "http://poster:" + std::string(kWebPostQueuePassword) + "@127.0.0.1/pub", local,
         "Invalid URL. 'http://poster:****@127.0.0.1/pub'."},
        {"log-in without scheme or host", "poster:" + std::string(kWebPostQueuePassword) + "@", local,
         "Invalid URL. 'poster:****@'."},
        {"bad port after log-in", "ftp://poster:" + std::string(kWebPostQueuePassword) + "@127.0.0.1:port/pub", local,
         "Invalid URL. 'ftp://poster:****@127.0.0.1:port/pub'."},
        {"source ends in backslash", ServerUrl(), "C:\\Data\\",
         "Fail constructing remote file name from local file 'C:\\Data\\'."},
        {"empty source", ServerUrl(), "", "Fail constructing remote file name from local file ''."},
        {"source gone", ServerUrl(), dir / "gone.txt",
         "Web-post file '" + (dir / "gone.txt") + "' no longer exists; its upload is dropped."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CWebpostEntry entry = Entry(c.srcFile);
        entry.m_strDstURL = c.url.c_str();
        EXPECT_EQ(poster.PostEntry(entry), CWebPostQueue::PostResult::Dropped);
        EXPECT_NE(Log().find(c.message), std::string::npos) << Log();
        EXPECT_TRUE(shell.DiagHas(c.message));
    }
    EXPECT_EQ(server.CountEvents("LOGIN"), 0) << "no connection was made";
    ExpectNoPasswordShown();
}

TEST_F(WebPostQueueTest, BadLoginIsReportedWithoutThePassword)
{
    std::string local = MakeLocalFile("login.txt");
    CWebpostEntry entry = Entry(local);
    entry.m_strDstPwd = "wrong:@/word";
    EXPECT_EQ(poster.PostEntry(entry), CWebPostQueue::PostResult::RetryLater);
    EXPECT_NE(Log().find("Unable to establish FTP connection to server '127.0.0.1' for user 'poster'."), std::string::npos)
        << Log();
    EXPECT_TRUE(server.WaitEvent("FAILED_LOGIN poster", 5000));
    EXPECT_EQ(Log().find("wrong:@/word"), std::string::npos);
    EXPECT_EQ(shell.diag.find("wrong:@/word"), std::string::npos);
}

TEST_F(WebPostQueueTest, MissingRemoteFolderFailsAndIsNotCreated)
{
    std::string local = MakeLocalFile("nofolder.txt");
    EXPECT_EQ(poster.PostFileByFtp(Entry(local, "2027/01")), 0);
    EXPECT_NE(Log().find("Unable to select remote directory '/pub/2027/01'."), std::string::npos) << Log();
    EXPECT_TRUE(shell.DiagHas("Error Code = 0x"));
    EXPECT_FALSE(std::filesystem::exists(root + "/pub/2027"));
    EXPECT_EQ(server.CountEvents("MKD"), 0);
}

TEST_F(WebPostQueueTest, FailedUploadStaysQueuedForALaterPassAndTheOthersGo)
{
    std::string first = MakeLocalFile("first.txt");
    std::string second = MakeLocalFile("second.txt");
    std::string third = MakeLocalFile("third.txt");
    std::string gone = dir / "gone.txt";
    Queue({Entry(first), Entry(second, "2027/01"), Entry(gone), Entry(third)});

    poster.SendWebPostQueue();
    EXPECT_TRUE(SameFile(first, root + "/pub/2026/12/first.txt"));
    EXPECT_TRUE(SameFile(third, root + "/pub/2026/12/third.txt"));
    EXPECT_EQ(QueuedFiles(), std::vector<std::string>{second}) << "the gone file is dropped, the failed one kept";
    EXPECT_TRUE(FileExists(first.c_str())) << "local files stay";

    // The next main stages do not call the server again until the delay has passed.
    const int nLogins = server.CountEvents("LOGIN " + std::string(kWebPostQueueUser));
    poster.now += CWebPostQueue::kRetryDelayMs - 1;
    poster.SendWebPostQueue();
    EXPECT_EQ(server.CountEvents("LOGIN " + std::string(kWebPostQueueUser)), nLogins);

    std::filesystem::create_directories(root + "/pub/2027/01");
    poster.now += 1;
    poster.SendWebPostQueue();
    EXPECT_TRUE(SameFile(second, root + "/pub/2027/01/second.txt"));
    EXPECT_FALSE(FileExists(CWebpostFile::GetQueuePath())) << "an emptied queue is deleted";
    ExpectNoPasswordShown();
}

// A pass that left nothing to retry is not followed by a read of the same
// queue; whatever changes it makes the next pass read it again.
TEST_F(WebPostQueueTest, AQueueChangedAfterAnEmptyPassIsSentOnTheNextPass)
{
    const std::string queuePath = CWebpostFile::GetQueuePath().GetString();
    struct Case {
        const char* what;
        std::function<void(const std::string& file)> change;
    } const cases[] = {
        {"an entry queued by the program", [this](const std::string& file) { Queue({Entry(file)}); }},
        {"a queue file put in place from outside",
         [&](const std::string& file) {
             // Written elsewhere before the empty pass, moved in after it.
             const std::string outside = dir / "outside.qwp";
             std::filesystem::rename(outside, queuePath);
             (void)file;
         }},
    };
    int nCase = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = MakeLocalFile("case" + std::to_string(++nCase) + ".txt");
        {
            CWebpostFile outside;
            ASSERT_TRUE(outside.Open(TRUE, (dir / "outside.qwp").c_str()));
            ASSERT_TRUE(outside.WriteEntry(Entry(file)));
            outside.Close();
        }
        // Two passes over no queue: the second finds nothing changed.
        poster.SendWebPostQueue();
        poster.SendWebPostQueue();
        ASSERT_FALSE(FileExists(queuePath.c_str()));

        c.change(file);
        poster.SendWebPostQueue();
        EXPECT_TRUE(SameFile(file, root + "/pub/2026/12/" + std::filesystem::path(file).filename().string()));
        EXPECT_FALSE(FileExists(queuePath.c_str())) << "the emptied queue is deleted";
        std::filesystem::remove(dir / "outside.qwp");
    }
    ExpectNoPasswordShown();
}

// The program's queue takes the kernel's reports as the event loop sees
// them come: a queue put in place from outside is sent by a pass after the
// loop ran (the clock stands still, so no look long after the last one
// finds it).
TEST_F(WebPostQueueTest, WithReportsTakenInTheEventLoopAQueuePutInPlaceIsSent)
{
    poster.TakeChangeReportsInEventLoop();
    const std::string queuePath = CWebpostFile::GetQueuePath().GetString();
    const std::string file = MakeLocalFile("outside.txt");
    {
        CWebpostFile outside;
        ASSERT_TRUE(outside.Open(TRUE, (dir / "outside.qwp").c_str()));
        ASSERT_TRUE(outside.WriteEntry(Entry(file)));
        outside.Close();
    }
    poster.SendWebPostQueue();
    poster.SendWebPostQueue();

    std::filesystem::rename(dir / "outside.qwp", queuePath);
    const std::string remote = root + "/pub/2026/12/outside.txt";
    EXPECT_TRUE(quorix_test::WaitUntil(
        [&] {
            poster.SendWebPostQueue();
            return SameFile(file, remote);
        },
        10000));
    EXPECT_FALSE(FileExists(queuePath.c_str())) << "the emptied queue is deleted";
    ExpectNoPasswordShown();
}

TEST_F(WebPostQueueTest, WithoutAQueueFileNothingIsLoggedOrMade)
{
    poster.SendWebPostQueue();
    EXPECT_FALSE(FileExists(CWebpostFile::GetQueuePath()));
    EXPECT_TRUE(Log().empty());
}

} // namespace
