// The FTP session against a real server (pyftpdlib on loopback, on the port
// the URL names): log-in and greeting, folders, store and append in passive
// and active mode, the listing of plain files, servers that refuse or drop
// the link, and a listing without end.

#include "comm/FtpSession.h"

#include "tests/core/CoreTempDir.h"
#include "tests/sim/SimProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kFtpSessionUser = "reports";
constexpr const char* kFtpSessionPassword = "s3cret-pw";

std::string ReadFtpFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(FtpListingTest, OnlyPlainFilesAreListed)
{
    const std::string listing =
        "-rw-r--r--   1 owner    group        1200 Jan 15 10:00 Quorix_DDR_240115.csv\r\n"
        "drwxr-xr-x   2 owner    group        4096 Jan 15 10:00 archive\r\n"
        "lrwxrwxrwx   1 owner    group          12 Jan 15 10:00 latest -> x.csv\r\n"
        "-rw-r--r--   1 owner    group          10 Jan 15  2023 name with  spaces.txt\r\n"
        "01-15-24  10:00AM       <DIR>          Old Reports\r\n"
        "01-15-24  10:01AM                 1234 Quorix_DSR_240115.pdf\r\n"
        "total 12\r\n"
        "\r\n";
    const std::vector<std::string> expected{"Quorix_DDR_240115.csv", "name with  spaces.txt",
                                            "Quorix_DSR_240115.pdf"};
    EXPECT_EQ(inet::ParseFtpListing(listing), expected);
}

class FtpSessionTest : public ::testing::Test {
protected:
    void StartServer(const std::vector<std::string>& extra = {})
    {
        root = dir / "ftproot";
        std::filesystem::create_directories(root + "/pub/sub");
        std::vector<std::string> args{"--root", root, "--user", kFtpSessionUser, "--password", kFtpSessionPassword};
        args.insert(args.end(), extra.begin(), extra.end());
        std::string error;
        ASSERT_TRUE(server.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/ftp_server.py", args, error)) << error;
    }

    inet::FtpAddress Address(const std::string& path = "/pub") const
    {
        return inet::ParseFtpAddress("ftp://127.0.0.1:" + std::to_string(server.TcpPort()) + path);
    }

    std::string LocalFile(const std::string& name, const std::string& content)
    {
        CCoreTempDir::WriteFile(dir / name, content);
        return dir / name;
    }

    static inet::TransferLimits ShortLimits() { return inet::TransferLimits{5, 10, 5}; }

    CCoreTempDir dir;
    std::string root;
    CSimProcess server;
};

TEST_F(FtpSessionTest, StoresAppendsAndListsInBothModes)
{
    StartServer();
    std::string binary;
    for (int i = 0; i < 2000; ++i)
        binary += static_cast<char>((i * 13) & 0xFF);
    const std::string local = LocalFile("report.csv", binary);
    CCoreTempDir::WriteFile(root + "/pub/other.txt", "x");

    for (bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        inet::CFtpSession session(passive, ShortLimits());
        ASSERT_TRUE(session.Connect(Address(), kFtpSessionUser, kFtpSessionPassword)) << session.ErrorText();
        ASSERT_FALSE(session.Greeting().empty());
        EXPECT_EQ(session.Greeting().back().substr(0, 3), "220");
        ASSERT_TRUE(session.ChangeDirectory("/pub")) << session.ErrorText();

        ASSERT_TRUE(session.SendFile(local, "day.csv", false)) << session.ErrorText();
        EXPECT_EQ(ReadFtpFile(root + "/pub/day.csv"), binary);
        ASSERT_TRUE(session.SendFile(local, "day.csv", true)) << session.ErrorText();
        EXPECT_EQ(ReadFtpFile(root + "/pub/day.csv"), binary + binary);
        ASSERT_TRUE(session.SendFile(local, "day.csv", false)) << session.ErrorText();
        EXPECT_EQ(ReadFtpFile(root + "/pub/day.csv"), binary);

        std::vector<std::string> names;
        ASSERT_TRUE(session.ListFiles(names)) << session.ErrorText();
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"day.csv", "other.txt"}));
        EXPECT_TRUE(session.Close());
        std::filesystem::remove(root + "/pub/day.csv");
    }
}

TEST_F(FtpSessionTest, ARelativeFolderIsTakenFromTheLogInFolder)
{
    StartServer();
    const std::string local = LocalFile("a.txt", "abc");
    inet::CFtpSession session(true, ShortLimits());
    ASSERT_TRUE(session.Connect(Address("/"), kFtpSessionUser, kFtpSessionPassword)) << session.ErrorText();
    ASSERT_TRUE(session.ChangeDirectory("pub/sub")) << session.ErrorText();
    ASSERT_TRUE(session.SendFile(local, "a b&c.txt", false)) << session.ErrorText();
    EXPECT_EQ(ReadFtpFile(root + "/pub/sub/a b&c.txt"), "abc");
}

TEST_F(FtpSessionTest, RefusalsAndADroppedLinkFailTheStep)
{
    struct Case {
        const char* what;
        std::vector<std::string> serverArgs;
        const char* password = kFtpSessionPassword;
        const char* folder = "/pub";
        bool connects = true;
        bool changes = true;
    };
    const Case cases[] = {
        {"wrong password", {}, "wrong", "/pub", false, false},
        {"missing folder", {}, kFtpSessionPassword, "/no/such", true, false},
        {"uploads refused", {"--perm", "elr"}, kFtpSessionPassword, "/pub", true, true},
        {"link dropped on store", {"--drop-on-store"}, kFtpSessionPassword, "/pub", true, true},
    };
    const std::string local = LocalFile("r.csv", "1,2,3\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.Stop();
        StartServer(c.serverArgs);
        inet::CFtpSession session(true, ShortLimits());
        ASSERT_EQ(session.Connect(Address(), kFtpSessionUser, c.password), c.connects) << session.ErrorText();
        if (!c.connects) {
            EXPECT_FALSE(session.ErrorText().empty());
            EXPECT_EQ(session.ErrorText().find("wrong"), std::string::npos);
            continue;
        }
        ASSERT_EQ(session.ChangeDirectory(c.folder), c.changes);
        if (!c.changes)
            continue;
        EXPECT_FALSE(session.SendFile(local, "r.csv", false));
        EXPECT_NE(session.ErrorCode(), 0);
        EXPECT_FALSE(std::filesystem::exists(root + "/pub/r.csv") &&
                     ReadFtpFile(root + "/pub/r.csv") == "1,2,3\n");
    }
}

TEST_F(FtpSessionTest, AnEndlessListingStopsAtItsCapWithAClearError)
{
    const struct {
        const char* kind;
        const char* error;
    } cases[] = {
        {"lines", "the server's folder listing is longer than 4 MB"},
        {"line", "the server's folder listing has a line longer than 4096 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        server.Stop();
        StartServer({"--endless-list", c.kind});
        inet::CFtpSession session(true, ShortLimits());
        ASSERT_TRUE(session.Connect(Address(), kFtpSessionUser, kFtpSessionPassword)) << session.ErrorText();
        ASSERT_TRUE(session.ChangeDirectory("/pub")) << session.ErrorText();
        std::vector<std::string> names{"stale"};
        EXPECT_FALSE(session.ListFiles(names));
        EXPECT_TRUE(server.HasEvent("ENDLESS_LIST"));
        EXPECT_EQ(session.ErrorText(), c.error);
        EXPECT_TRUE(names.empty());
    }
}

} // namespace
