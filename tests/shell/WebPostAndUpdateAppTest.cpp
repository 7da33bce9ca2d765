// The running program: the main frame's timer empties the web-post queue
// into a loopback FTP server, and Help > Check for Updates downloads from a
// loopback web server named by the QuorixUpdateURL setting.

#include "QuorixAppFixture.h"
#include "MainFrameTestSupport.h"

#include "core/CWebpostFile.h"
#include "tests/sim/SimProcess.h"


namespace {

class WebPostAndUpdateAppTest : public QuorixAppTest {
protected:
    void WriteSettings(const std::string& extraGeneral)
    {
        std::ofstream(SettingsPath()) << "[General]\nShowOpeningDialog=0\n" << extraGeneral;
    }

    CSimProcess server;
};

TEST_F(WebPostAndUpdateAppTest, MainFrameTimerUploadsTheQueuedFile)
{
    const fs::path root = home.Path() / "ftproot";
    fs::create_directories(root / "pub" / "2026" / "12");
    std::string error;
    ASSERT_TRUE(server.Start(QUORIX_SOURCE_DIR "/tests/sim/ftp_server.py",
                             {"--root", root.string(), "--user", "poster", "--password", "s3cret:@/"}, error))
        << error;
    WriteSettings("PassiveFTP=1\n");
    ASSERT_TRUE(Start({"/nodoc"}));

    const fs::path local = home.Path() / "index.txt";
    std::ofstream(local, std::ios::binary) << "index of the run\r\n";
    CWebpostEntry entry;
    entry.m_strCmd = "ftp";
    entry.m_strDstURL = ("127.0.0.1:" + std::to_string(server.TcpPort()) + "/pub").c_str();
    entry.m_strDstDir = "2026/12";
    entry.m_strDstUser = "poster";
    entry.m_strDstPwd = "s3cret:@/";
    entry.m_strSrcFile = local.c_str();
    {
        CWebpostFile queue;
        ASSERT_TRUE(queue.Open(TRUE));
        ASSERT_TRUE(queue.WriteEntry(entry));
        queue.Close();
    }

    EXPECT_TRUE(mainframetest::PumpUntil([&] { return !FileExists(CWebpostFile::GetQueuePath()); }));
    EXPECT_TRUE(server.WaitEvent("STORED", 5000));
    EXPECT_EQ(ReadText(root / "pub" / "2026" / "12" / "index.txt"), "index of the run\r\n");
    EXPECT_EQ(ReadText(home.Path() / "quorix.log").find("s3cret"), std::string::npos);
}

TEST_F(WebPostAndUpdateAppTest, CheckForUpdatesDownloadsFromTheConfiguredAddress)
{
    const fs::path web = home.Path() / "web";
    fs::create_directories(web);
    const std::string update = "123456789";
    std::ofstream(web / "u.exe", std::ios::binary) << update;
    std::ofstream(web / "_quorix6ver.txt") << "quorix\n%file=full.exe\n%version=19999.0.0\n%date=2026/12/01\n"
                                              "%length=9\n%crc32=0xcbf43926\n%Upversion=0.0.0\n%file=u.exe\n"
                                              "%date=2026/12/01\n%length=9\n%crc32=0xcbf43926\n";
    std::string error;
    ASSERT_TRUE(server.Start(QUORIX_SOURCE_DIR "/tests/sim/web_server.py", {"--root", web.string()}, error)) << error;
    WriteSettings("QuorixUpdateURL=http://127.0.0.1:" + std::to_string(server.TcpPort()) + "/\n");
    ASSERT_TRUE(Start({"/nodoc"}));

    responder.AnswerMessageBox(IDYES);
    app->m_pMainWnd->SendMessage(WM_COMMAND, CMainFrame::kCmdCheckForUpdate, 0);

    EXPECT_EQ(ReadText(home.Path() / "SoftwareUpdate" / "quorixupdate.tar.gz"), update);
    const std::vector<std::string> messages = Messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(),
              "Quorix has successfully downloaded the update.  Please exit and restart Quorix to install the update.");
}

} // namespace
