// The software update check against a loopback web server serving a
// version file and an update.

#include "shell/CUpdateQuorix.h"

#include "core/ProgramPaths.h"
#include "platform/ui/ScriptedResponder.h"
#include "platform/win/WinUser.h"
#include "tests/core/CoreTempDir.h"
#include "tests/core/CoreTestShell.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/SystemPython.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class TestUpdate : public CUpdateQuorix {
public:
    Version own{7, 5, 0};
    CString url;

protected:
    Version GetProgramVersion() const override { return own; }
    CString GetUpdateURL() const override { return url; }
    BOOL ShowProgress() const override { return FALSE; }
};

// The CRC-32 Python's zlib gives for a file: a second reading of the sum.
unsigned PythonCrc32(const std::string& path)
{
    std::string command = testpython::Command() + " -c \"import sys, zlib; print(zlib.crc32(open(sys.argv[1], 'rb').read()))\" '" + path + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    unsigned long value = 0;
    if (pipe) {
        if (std::fscanf(pipe, "%lu", &value) != 1)
            value = 0;
        ::pclose(pipe);
    }
    return static_cast<unsigned>(value);
}

std::string Hex(unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", value);
    return text;
}

class UpdateQuorixTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        web = dir / "web";
        std::filesystem::create_directories(web);
    }

    void StartServer(std::vector<std::string> extra = {})
    {
        std::vector<std::string> args{"--root", web};
        args.insert(args.end(), extra.begin(), extra.end());
        std::string error;
        ASSERT_TRUE(server.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/web_server.py", args, error)) << error;
        update.url = BaseUrl().c_str();
    }

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(server.TcpPort()) + "/"; }

    // Publishes an update file and returns its length.
    size_t Publish(const std::string& name, const std::string& content)
    {
        CCoreTempDir::WriteFile(web + "/" + name, content);
        return content.size();
    }

    // A version file offering 8.1.2 whose one entry, for 7.0.0 on, names the file.
    void PublishVersionFile(const std::string& file, size_t length, unsigned crc)
    {
        PublishText("quorix version file\n%file=full.exe\n%version=8.1.2\n%date=2026/12/01\n%length=999\n"
                    "%crc32=0x00000001\n%Upversion=7.0.0\n%file=" +
                    file + "\n%date=2026/12/01\n%length=" + std::to_string(length) + "\n%crc32=" + Hex(crc) + "\n");
    }
    void PublishText(const std::string& text) { CCoreTempDir::WriteFile(web + "/_quorix6ver.txt", text); }

    std::string UpdateFolder() const { return std::string(GetSoftwareUpdateFolder()); }
    bool UpdateExists(const std::string& name = "quorixupdate.tar.gz") const
    {
        return std::filesystem::exists(UpdateFolder() + name);
    }
    void PlaceMarker()
    {
        std::filesystem::create_directories(UpdateFolder());
        CCoreTempDir::WriteFile(UpdateFolder() + "quorixupdate.txt", "asked");
    }
    bool Showed(const std::string& text) const
    {
        for (const CString& shown : responder.MessageTexts())
            if (std::string(shown) == text)
                return true;
        return false;
    }
    std::string Boxes() const
    {
        std::string all;
        for (const CString& shown : responder.MessageTexts())
            all += std::string(shown) + "\n";
        return all;
    }

    CCoreTempDir dir;
    CCoreTestShell shell;
    CScriptedResponder responder;
    CSimProcess server;
    std::string web;
    TestUpdate update;
};

TEST_F(UpdateQuorixTest, CrcOfTheReferenceStringMatchesPython)
{
    StartServer();
    size_t length = Publish("u.exe", "123456789");
    ASSERT_EQ(PythonCrc32(web + "/u.exe"), 0xCBF43926u);
    PublishVersionFile("u.exe", length, 0xCBF43926u);
    responder.AnswerMessageBox(IDYES);
    EXPECT_EQ(update.CheckForUpdate(), 1) << Boxes();
    EXPECT_EQ(CCoreTempDir::ReadFile(UpdateFolder() + "quorixupdate.tar.gz"), "123456789");
}

TEST_F(UpdateQuorixTest, BinaryUpdateIsDownloadedWholeAndTheMarkerRemoved)
{
    StartServer();
    std::string content;
    for (int i = 0; i < 200000; ++i)
        content += static_cast<char>((i * 31 + i / 7) & 0xFF);
    size_t length = Publish("quorix-8.1.2.exe", content);
    PublishVersionFile("quorix-8.1.2.exe", length, PythonCrc32(web + "/quorix-8.1.2.exe"));
    PlaceMarker();
    responder.AnswerMessageBox(IDYES);

    EXPECT_EQ(update.CheckForUpdate(), 1) << Boxes();
    EXPECT_TRUE(CCoreTempDir::ReadFile(UpdateFolder() + "quorixupdate.tar.gz") == content) << "the update differs";
    EXPECT_FALSE(UpdateExists("quorixupdate.txt"));
    EXPECT_FALSE(UpdateExists("quorixupdate.tar.gz.part"));
    EXPECT_TRUE(Showed("Current Quorix version is '7.05.000'.  Quorix has found a newer version '8.01.002'.  "
                       "Would you like to download the update?"));
    EXPECT_TRUE(Showed("Quorix has successfully downloaded the update.  Please exit and restart Quorix to install the update."));
}

TEST_F(UpdateQuorixTest, DamagedOrCutDownloadLeavesNothingTheLauncherWouldRun)
{
    struct Case {
        const char* what;
        bool cut;
        bool wrongCrc;
        long lengthDelta;
        const char* message;
    };
    const Case cases[] = {
        {"crc mismatch", false, true, 0, "The downloaded update CRC check fail ("},
        {"server stops mid-file", true, false, 0, "Quorix fail to download the update.  Please try again."},
        {"shorter than announced", false, false, 10, "Quorix fail to download the update.  Please try again."},
        {"longer than announced", false, false, -10, "Quorix fail to download the update.  Please try again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.Stop();
        StartServer(c.cut ? std::vector<std::string>{"--cut", "u.exe"} : std::vector<std::string>{});
        std::string content(100000, 'x');
        size_t length = Publish("u.exe", content);
        unsigned crc = PythonCrc32(web + "/u.exe");
        PublishVersionFile("u.exe", length + c.lengthDelta, c.wrongCrc ? crc ^ 1 : crc);
        PlaceMarker();
        responder.ClearMessageBoxes();
        responder.AnswerMessageBox(IDYES);

        EXPECT_EQ(update.CheckForUpdate(), 0);
        EXPECT_FALSE(UpdateExists());
        EXPECT_FALSE(UpdateExists("quorixupdate.tar.gz.part"));
        EXPECT_FALSE(UpdateExists("quorixupdate.txt")) << "the marker goes after any attempt";
        EXPECT_NE(Boxes().find(c.message), std::string::npos) << Boxes();
    }
}

TEST_F(UpdateQuorixTest, CrcMismatchNamesBothValues)
{
    StartServer();
    size_t length = Publish("u.exe", "123456789");
    PublishVersionFile("u.exe", length, 0x12345678u);
    responder.AnswerMessageBox(IDYES);
    EXPECT_EQ(update.CheckForUpdate(), 0);
    EXPECT_TRUE(Showed("The downloaded update CRC check fail (0xcbf43926 vs 0x12345678).The file might be corrupted.  "
                       "Please retry."))
        << Boxes();
}

TEST_F(UpdateQuorixTest, BadVersionFilesStopWithTheirMessageAndDownloadNothing)
{
    const std::string head = "quorix 6\n%file=full.exe\n%version=8.0.0\n%date=2026/12/01\n";
    const std::string longName(600, 'a');
    struct Case {
        const char* what;
        std::string text;
        std::string message;  // empty: no message after the question
    };
    const Case cases[] = {
        {"no title", "Version file\n%file=u.exe\n", "Bad version file title 'Version file'."},
        {"bad version number", "quorix\n%file=u.exe\n%version=8.x.0\n", "Bad version file version '%version=8.x.0'."},
        {"version overflows", "quorix\n%file=u.exe\n%version=99999999999.0.0\n",
         "Bad version file version '%version=99999999999.0.0'."},
        {"negative version", "quorix\n%file=u.exe\n%version=-8.0.0\n", "Bad version file version '%version=-8.0.0'."},
        {"bad date", "quorix\n%file=u.exe\n%version=8.0.0\n%date=2026/13/01\n", "Bad version file date '%date=2026/13/01'."},
        {"file name too long", "quorix\n%file=" + longName + "\n", "Bad file name '%file=" + longName + "'."},
        {"file name with folders", "quorix\n%file=../../bin/quorix\n", "Bad file name '%file=../../bin/quorix'."},
        {"empty file name", "quorix\n%file=\n", "Bad file name '%file='."},
        {"zero length", head + "%length=0\n", "Bad file size '%length=0'."},
        {"bad crc", head + "%length=9\n%crc32=cbf43926\n", "Bad file crc32 '%crc32=cbf43926'."},
        {"entry length zero", head + "%length=9\n%crc32=0x1\n%Upversion=7.0.0\n%file=u.exe\n%date=2026/12/01\n%length=0\n",
         "Bad file size '%length=0'."},
        {"entry file with a query", head + "%length=9\n%crc32=0x1\n%Upversion=7.0.0\n%file=u.exe?x=1\n",
         "Bad file name '%file=u.exe?x=1'."},
        {"no entry", head + "%length=9\n%crc32=0xcbf43926\n", ""},
        {"only entry is newer", head + "%length=9\n%crc32=0x1\n%Upversion=7.6.0\n%file=u.exe\n", ""},
        {"second entry indented", head + "%length=9\n%crc32=0x1\n%Upversion=7.6.0\n%file=x.exe\n   %Upversion=7.0.0\n%file=u.exe\n", ""},
    };
    StartServer();
    Publish("u.exe", "123456789");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PublishText(c.text);
        responder.ClearMessageBoxes();
        responder.AnswerMessageBox(IDYES);
        EXPECT_EQ(update.CheckForUpdate(), 0);
        std::vector<CString> texts = responder.MessageTexts();
        if (c.message.empty()) {
            ASSERT_EQ(texts.size(), 1u) << Boxes();
            EXPECT_NE(std::string(texts[0]).find("Would you like to download"), std::string::npos);
        } else {
            ASSERT_FALSE(texts.empty());
            EXPECT_EQ(std::string(texts.back()), c.message);
        }
    }
    EXPECT_FALSE(server.HasEvent("GET /u.exe"));
    EXPECT_FALSE(UpdateExists());
}

TEST_F(UpdateQuorixTest, OfferedVersionIsComparedAsOneNumber)
{
    EXPECT_GT(CUpdateQuorix::VersionNumber(7, 12, 3), CUpdateQuorix::VersionNumber(7, 11, 999));
    EXPECT_LT(CUpdateQuorix::VersionNumber(3, 99, 999), CUpdateQuorix::VersionNumber(4, 0, 0));

    StartServer();
    const struct {
        const char* offered;
        int own[3];
        bool asked;
    } cases[] = {{"7.12.3", {7, 11, 999}, true}, {"7.5.0", {7, 5, 0}, false}, {"3.99.999", {4, 0, 0}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offered);
        PublishText(std::string("quorix\n%file=u.exe\n%version=") + c.offered + "\n%date=2026/12/01\n");
        update.own = {c.own[0], c.own[1], c.own[2]};
        responder.ClearMessageBoxes();
        responder.AnswerMessageBox(IDNO);
        EXPECT_EQ(update.CheckForUpdate(), 0);
        ASSERT_EQ(responder.MessageTexts().size(), 1u);
        if (c.asked)
            EXPECT_NE(Boxes().find("Quorix has found a newer version '7.12.003'"), std::string::npos) << Boxes();
        else
            EXPECT_TRUE(Showed("Your version of Quorix software is up to date."));
    }
    EXPECT_FALSE(server.HasEvent("GET /u.exe")) << "nothing is downloaded";
}

TEST_F(UpdateQuorixTest, FirstEntryNotNewerThanTheProgramIsDownloaded)
{
    StartServer();
    size_t length = Publish("from7.exe", "123456789");
    Publish("from8.exe", "wrong file");
    PublishText("quorix\n%file=full.exe\n%version=8.1.0\n%date=2026/12/01\n%length=1\n%crc32=0x1\n"
                "  %Upversion=8.0.0\n%file=from8.exe\n%date=2026/12/01\n%length=10\n%crc32=0x1\n"
                "%Upversion=7.0.0\n  %file=from7.exe\n%date=2026/12/01\n%length=" +
                std::to_string(length) + "\n%crc32=0xCBF43926\n");
    responder.AnswerMessageBox(IDYES);
    EXPECT_EQ(update.CheckForUpdate(), 1) << Boxes();
    EXPECT_TRUE(server.HasEvent("GET /from7.exe"));
    EXPECT_FALSE(server.HasEvent("GET /from8.exe"));
}

TEST_F(UpdateQuorixTest, OnlyAConfiguredWebAddressWithoutRedirectIsUsed)
{
    StartServer({"--redirect", "_quorix6ver.txt=http://localhost:1/_quorix6ver.txt"});
    const std::string port = std::to_string(server.TcpPort());
    const struct {
        std::string url;
        std::string message;
    } cases[] = {
        {"", "The software update address (QuorixUpdateURL) is not configured."},
        {"127.0.0.1:" + port + "/", "The software update address '127.0.0.1:" + port + "/' is not an http or https address."},
        {"ftp://127.0.0.1:" + port + "/",
         "The software update address 'ftp://127.0.0.1:" + port + "/' is not an http or https address."},
        {BaseUrl(), "Fail opening '" + BaseUrl() + "_quorix6ver.txt'\nthe server answered with status 302"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        update.url = c.url.c_str();
        responder.ClearMessageBoxes();
        EXPECT_EQ(update.CheckForUpdate(), 0);
        EXPECT_EQ(Boxes(), c.message + "\n");
    }
    EXPECT_FALSE(UpdateExists());
}

} // namespace
