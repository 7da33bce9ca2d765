// The upload of result files to the servers' FTP destination, against a
// real FTP server (pyftpdlib on loopback): the file arrives byte for byte
// (cmp), the folder of the URL is chosen, and each failure ends the upload
// with its message, never with the password in the log or the diagnostic
// output.

#include "modbusserver/CDorevorModbusServer.h"

#include "settings/CAppProfile.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "tests/core/CoreTempDir.h"
#include "tests/core/CoreTestShell.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr const char* kLabFtpUser = "lab";
constexpr const char* kLabFtpPassword = "Pa55-lab-secret";

class ModbusServerFtpTest : public ::testing::Test {
protected:
    ModbusServerFtpTest()
    {
        shell.logDiagnosticData = TRUE;
        shell.logFile.SetFileName((dir / "quorix.log").c_str());
        shell.logFile.SetEnabled(TRUE);
        SetSettingsServices(&settings);
        root = dir / "ftproot";
        std::filesystem::create_directories(root + "/upload");
        std::string binary;
        for (int i = 0; i < 5000; ++i)
            binary += static_cast<char>((i * 29 + 7) & 0xFF);
        CCoreTempDir::WriteFile(dir / "hap_run_0042.rql_sum", binary);
        localFile = dir / "hap_run_0042.rql_sum";
    }
    ~ModbusServerFtpTest() override { SetSettingsServices(nullptr); }

    void StartServer(const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> args{"--root", root, "--user", kLabFtpUser, "--password", kLabFtpPassword};
        args.insert(args.end(), extra.begin(), extra.end());
        std::string error;
        ASSERT_TRUE(server.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/ftp_server.py", args, error)) << error;
    }

    std::string HostPort() const { return "127.0.0.1:" + std::to_string(server.TcpPort()); }
    std::string Log() const { return ReadTextFile(dir / "quorix.log"); }

    CCoreTempDir dir;
    CCoreTestShell shell;
    CSettingsSet settings;
    CSimProcess server;
    std::string root;
    std::string localFile;
};

TEST_F(ModbusServerFtpTest, UploadsEqualTheFileInTheUrlsFolder)
{
    StartServer();
    struct Case {
        const char* what;
        std::string url;
        std::string remote;
        const char* diag;
        bool passive;
    };
    const Case cases[] = {
        {"no scheme, a folder", HostPort() + "/upload", root + "/upload/hap_run_0042.rql_sum",
         "Successfully select remote directory '/upload'.", true},
        {"the root", "ftp://" + HostPort() + "/", root + "/hap_run_0042.rql_sum", "Default root directory selected.",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings.GetAppProfile().m_bPassiveFTP = c.passive ? TRUE : FALSE;
        CDorevorModbusServer lab;
        lab.SetFTPURL(c.url.c_str());
        lab.SetFTPUser(kLabFtpUser);
        lab.SetFTPPassword(kLabFtpPassword);
        shell.diag.clear();
        EXPECT_EQ(lab.FtpUploadFile(localFile.c_str()), 1) << shell.diag;
        const CommandResult same = RunCommand({"cmp", localFile, c.remote}, 10000);
        EXPECT_TRUE(same.Succeeded()) << same.Describe();
        EXPECT_TRUE(shell.DiagHas(c.diag)) << shell.diag;
        EXPECT_TRUE(shell.DiagHas("FTP Connect successful.")) << shell.diag;
        EXPECT_TRUE(shell.DiagHas("FTP SUCCESSFUL")) << shell.diag;
        EXPECT_TRUE(shell.DiagHas("------End FTP session------")) << shell.diag;
        EXPECT_EQ(shell.waitHolds, 0);
    }
    EXPECT_EQ(shell.diag.find(kLabFtpPassword), std::string::npos);
    EXPECT_EQ(Log().find(kLabFtpPassword), std::string::npos);
}

TEST_F(ModbusServerFtpTest, EachFailureEndsTheUploadWithItsMessage)
{
    StartServer({"--perm", "elr"});
    struct Case {
        const char* what;
        std::string url;
        std::string local;
        const char* password;
        const char* logged;  // in the log, or nullptr
        const char* diag;    // in the diagnostic output, or nullptr
    };
    const std::string dead = "ftp://127.0.0.1:" + std::to_string(FreeLoopbackPort()) + "/upload";
    const Case cases[] = {
        {"another scheme", "http://" + HostPort() + "/upload", localFile, kLabFtpPassword,
         "Invalid URL. 'http://127.0.0.1:", nullptr},
        {"a password in a bad URL", "http://lab:" + std::string(kLabFtpPassword) + "@" + HostPort(), localFile,
         kLabFtpPassword, "Invalid URL. 'http://lab:****@", nullptr},
        {"no file name", HostPort() + "/upload", dir / "folder/", kLabFtpPassword,
         "Fail constructing remote file name from local file", nullptr},
        {"wrong password", HostPort() + "/upload", localFile, "wrong-one", nullptr, "FTP Connect FAIL!"},
        {"no such folder", HostPort() + "/missing", localFile, kLabFtpPassword,
         "Unable to select remote directory '/missing'.", "Unable to select remote directory '/missing'."},
        {"store refused", HostPort() + "/upload", localFile, kLabFtpPassword, "Fail ftped local file '", nullptr},
        {"nobody listening", dead, localFile, kLabFtpPassword, nullptr, "FTP Connect FAIL!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDorevorModbusServer lab;
        lab.SetFTPURL(c.url.c_str());
        lab.SetFTPUser(kLabFtpUser);
        lab.SetFTPPassword(c.password);
        shell.diag.clear();
        EXPECT_EQ(lab.FtpUploadFile(c.local.c_str()), 0);
        if (c.logged != nullptr) {
            EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
        }
        if (c.diag != nullptr) {
            EXPECT_TRUE(shell.DiagHas(c.diag)) << shell.diag;
        }
        EXPECT_EQ(shell.waitHolds, 0);
        EXPECT_EQ(shell.diag.find(kLabFtpPassword), std::string::npos) << shell.diag;
    }
    EXPECT_FALSE(server.HasEvent("STORED"));
    EXPECT_TRUE(std::filesystem::exists(localFile));
    EXPECT_EQ(Log().find(kLabFtpPassword), std::string::npos) << Log();
}

} // namespace
