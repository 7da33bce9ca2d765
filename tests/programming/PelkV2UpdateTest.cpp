// The Pelk-V2 update: which files it takes and how, the transfer of a file
// to the simulated logger of tests/sim/orra_sim.py (which keeps what it
// receives and checks it against zlib's CRC-32), and the update dialog
// driven as a user would, each failure with its message.

#include "comm/CCommOption.h"
#include "comm/CCommOrra.h"
#include "core/CDebugObj.h"
#include "platform/ui/ResourceStore.h"
#include "platform/ui/ScriptedResponder.h"
#include "programming/firmware/CCodeUpdateV2Dlg.h"
#include "programming/firmware/CPelkV2FileSender.h"
#include "programming/firmware/PelkV2Files.h"
#include "settings/CAppProfile.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "tests/comm/CommTempHome.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/comm/OrraTestRig.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/Screenshot.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kV2ComNumber = 63;

std::vector<unsigned char> V2Bytes(size_t nCount, unsigned nSeed)
{
    std::vector<unsigned char> bytes(nCount);
    unsigned value = nSeed;
    for (unsigned char& byte : bytes) {
        value = value * 1103515245U + 12345U;
        byte = static_cast<unsigned char>(value >> 16);
    }
    return bytes;
}

void V2WriteFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void V2WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<unsigned char> V2ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// ---------------------------------------------------------------- files

TEST(PelkV2Files, KindComesFromTheFileNamesExtensionInAnyCase)
{
    const struct {
        const char* path;
        PelkV2FileKind kind;
    } cases[] = {
        {"/fw/LB700.BIN", PelkV2FileKind::Firmware},
        {"/fw/lb700.bin", PelkV2FileKind::Firmware},
        {"/fw/Sensors.Lua", PelkV2FileKind::Script},
        {"/fw/SYSTEM.INI", PelkV2FileKind::Configuration},
        {"/fw/notes.txt", PelkV2FileKind::Unknown},
        // A kind's letters elsewhere in the path make no kind.
        {"/fw.bin/notes.txt", PelkV2FileKind::Unknown},
        {"/fw/release.bin.txt", PelkV2FileKind::Unknown},
        {"/fw/.bin", PelkV2FileKind::Unknown},
        {"/fw/binary", PelkV2FileKind::Unknown},
        {"", PelkV2FileKind::Unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyPelkV2File(c.path), c.kind) << c.path;
}

TEST(PelkV2Files, TheLoggerNamesAFileByItsNameUnderItsKindsFolder)
{
    EXPECT_EQ(PelkV2LoggerName("/a/b/LB700.BIN", PelkV2FolderPrefix(PelkV2FileKind::Firmware)), "LB700.BIN");
    EXPECT_EQ(PelkV2LoggerName("/a/b/Sensors.Lua", PelkV2FolderPrefix(PelkV2FileKind::Script)),
              "\\scripts\\Sensors.Lua");
    EXPECT_EQ(PelkV2LoggerName("/a/b/site.ini", PelkV2FolderPrefix(PelkV2FileKind::Configuration)),
              "\\SYSCONF\\site.ini");
}

TEST(PelkV2Files, VersionFileReadsItsFirstValueLine)
{
    CCommTempHome home;
    const std::string path = home.Path() + "/LB700.VER";
    // Kept alive for the whole table: the cases point into it.
    const std::string longLine = std::string(200, '7') + ".1.1\n";
    const struct {
        const char* text;
        PelkV2VersionRead result;
        int nWord;
        int nBuild;
    } cases[] = {
        {"2.10.5\n", PelkV2VersionRead::Ok, 210, 5},
        {"\n; release notes\n   \n  3.01.12\r\n9.9.9\n", PelkV2VersionRead::Ok, 301, 12},
        {"", PelkV2VersionRead::NoLine, 0, 0},
        {"; only a comment\n\n", PelkV2VersionRead::NoLine, 0, 0},
        {"2.10\n", PelkV2VersionRead::BadFormat, 0, 0},
        {"version two\n", PelkV2VersionRead::BadFormat, 0, 0},
        // A line longer than the reader's buffer is cut, not overrun.
        {longLine.c_str(), PelkV2VersionRead::BadFormat, 0, 0},
    };
    for (const auto& c : cases) {
        V2WriteText(path, c.text);
        PelkV2Version version;
        EXPECT_EQ(ReadPelkV2Version(path.c_str(), version), c.result) << c.text;
        if (c.result == PelkV2VersionRead::Ok) {
            EXPECT_EQ(version.Word(), c.nWord) << c.text;
            EXPECT_EQ(version.nBuild, c.nBuild) << c.text;
        }
    }
    PelkV2Version version;
    EXPECT_EQ(ReadPelkV2Version((home.Path() + "/absent.VER").c_str(), version), PelkV2VersionRead::CannotOpen);
}

TEST(PelkV2Files, OnlyANewerVersionOrBuildGoesAheadUnasked)
{
    const struct {
        int nInstalledWord;
        int nInstalledBuild;
        PelkV2Version version;
        BOOL bUpgrade;
    } cases[] = {
        {210, 5, {2, 11, 0}, TRUE}, {210, 5, {2, 10, 6}, TRUE}, {210, 5, {2, 10, 5}, FALSE},
        {210, 5, {2, 10, 4}, FALSE}, {210, 5, {2, 9, 99}, FALSE}, {299, 0, {3, 0, 0}, TRUE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPelkV2Upgrade(c.nInstalledWord, c.nInstalledBuild, c.version), c.bUpgrade)
            << c.version.nMajor << "." << c.version.nMinor << "." << c.version.nBuild;
}

// ---------------------------------------------------------------- transfer

class PelkV2SenderTest : public COrraTest {
protected:
    void OpenLogger(std::vector<std::string> more = {})
    {
        received = TempPath("received");
        std::vector<std::string> args = {"--latency", "1", "--device", "addr=5,id=1300,model=210,xferdir=" + received};
        args.insert(args.end(), more.begin(), more.end());
        ASSERT_NO_FATAL_FAILURE(Open(args));
    }

    CPelkV2FileSender::Result Send(const std::string& path, LPCTSTR prefix = nullptr)
    {
        CPelkV2FileSender::Hooks hooks;
        hooks.status = [this](const CString& text) { statuses.push_back(text.GetString()); };
        hooks.wait = [this](DWORD nMs) { waitedMs += nMs; };
        hooks.cancelled = [this] { return cancelAfterStatuses >= 0 && static_cast<int>(statuses.size()) > cancelAfterStatuses; };
        sender = std::make_unique<CPelkV2FileSender>(m_comm, 5, std::move(hooks));
        return sender->Send(path.c_str(), prefix);
    }

    std::string received;
    std::vector<std::string> statuses;
    DWORD waitedMs = 0;
    int cancelAfterStatuses = -1;
    std::unique_ptr<CPelkV2FileSender> sender;
};

TEST_F(PelkV2SenderTest, FilesArriveEqualInFullBlocksAtTheLoggersAddress)
{
    ASSERT_NO_FATAL_FAILURE(OpenLogger());
    const struct {
        size_t nBytes;
        int nBlocks;
    } cases[] = {{0, 0}, {1, 1}, {242, 1}, {484, 2}, {485, 3}, {2700, 12}};
    int nSentBlocks = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nBytes);
        const std::string name = "fw" + std::to_string(c.nBytes) + ".bin";
        const std::vector<unsigned char> bytes = V2Bytes(c.nBytes, static_cast<unsigned>(c.nBytes) + 7);
        V2WriteFile(TempPath(name), bytes);
        ASSERT_EQ(Send(TempPath(name)), CPelkV2FileSender::Result::Sent);
        ASSERT_TRUE(m_sim.HasEvent("ENDXFER 5 " + name + " OK")) << ::testing::PrintToString(m_sim.Events());
        EXPECT_EQ(V2ReadFile(received + "/" + name), bytes);
        nSentBlocks += c.nBlocks;
        EXPECT_EQ(m_sim.CountEvents("CONTXFER 5 "), nSentBlocks);
    }
    // Every request went to the dialog's address, none to address 1.
    EXPECT_EQ(m_sim.CountEvents("RX 5 cmd=208"), 6);
    EXPECT_EQ(m_sim.CountEvents(" dst=1"), 0);
    EXPECT_EQ(Ops(208).front().substr(0, 16), "0000000001000000") << "length 0, then 1 0 0 0";
    EXPECT_EQ(waitedMs, 0u);
    EXPECT_EQ(statuses.front(), "Sending block 0...");
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), "Sending block 10..."), statuses.end());
}

TEST_F(PelkV2SenderTest, AScriptGoesUnderTheScriptsFolderByTheNameAsTyped)
{
    ASSERT_NO_FATAL_FAILURE(OpenLogger());
    const std::vector<unsigned char> bytes = V2Bytes(300, 3);
    V2WriteFile(TempPath("Sensors.Lua"), bytes);
    ASSERT_EQ(Send(TempPath("Sensors.Lua"), PelkV2FolderPrefix(PelkV2FileKind::Script)),
              CPelkV2FileSender::Result::Sent);
    EXPECT_EQ(sender->GetLoggerName(), "\\scripts\\Sensors.Lua");
    EXPECT_EQ(V2ReadFile(received + "/scripts/Sensors.Lua"), bytes);
}

TEST_F(PelkV2SenderTest, ALostBlockAcknowledgementIsRetriedAndTheFileStillArrivesOnce)
{
    // The logger keeps block 1 but its answer is refused twice: the third
    // attempt sends the same block again, which the logger does not keep
    // twice.
    ASSERT_NO_FATAL_FAILURE(OpenLogger({"--fault", "nak:9@209/1x2"}));
    const std::vector<unsigned char> bytes = V2Bytes(600, 11);
    V2WriteFile(TempPath("retry.bin"), bytes);
    ASSERT_EQ(Send(TempPath("retry.bin")), CPelkV2FileSender::Result::Sent);
    EXPECT_EQ(V2ReadFile(received + "/retry.bin"), bytes);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), "Retry block 1..."), 2);
    EXPECT_EQ(waitedMs, 2 * CPelkV2FileSender::kRetryWaitMs);
}

TEST_F(PelkV2SenderTest, FailuresStopTheTransferAndTheEndIsStillSent)
{
    const struct {
        std::vector<std::string> refusal;
        CPelkV2FileSender::Result result;
        bool bEndFailed;
        int nEnds;
    } cases[] = {
        // Block 0 refused three times: the end follows and the logger,
        // short of data, refuses it too.
        {{"--nak", "209=0900"}, CPelkV2FileSender::Result::BlocksFailed, true, 3},
        {{"--nak", "210=0900"}, CPelkV2FileSender::Result::EndFailed, true, 3},
        {{"--nak", "208=0900"}, CPelkV2FileSender::Result::BeginFailed, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal[1]);
        ASSERT_NO_FATAL_FAILURE(OpenLogger(c.refusal));
        V2WriteFile(TempPath("fail.bin"), V2Bytes(500, 5));
        EXPECT_EQ(Send(TempPath("fail.bin")), c.result);
        EXPECT_EQ(sender->EndFailed() ? true : false, c.bEndFailed);
        EXPECT_EQ(static_cast<int>(Ops(210).size()), c.nEnds);
        EXPECT_FALSE(std::filesystem::exists(received + "/fail.bin"));
        Restart();
    }
}

TEST_F(PelkV2SenderTest, ACancelStopsTheBlocksButEndsTheTransfer)
{
    ASSERT_NO_FATAL_FAILURE(OpenLogger());
    V2WriteFile(TempPath("long.bin"), V2Bytes(242 * 25, 9));
    cancelAfterStatuses = 1; // after "Sending block 0..."
    EXPECT_EQ(Send(TempPath("long.bin")), CPelkV2FileSender::Result::Cancelled);
    EXPECT_LT(m_sim.CountEvents("CONTXFER 5 "), 25);
    EXPECT_EQ(Ops(210).size(), 3u) << "the end is sent, and refused: the file is short";
    EXPECT_FALSE(std::filesystem::exists(received + "/long.bin"));
}

TEST_F(PelkV2SenderTest, UnreadableAndOversizedFilesSendNothing)
{
    ASSERT_NO_FATAL_FAILURE(OpenLogger());
    EXPECT_EQ(Send(TempPath("absent.bin")), CPelkV2FileSender::Result::CrcFailed);
    // More blocks than two bytes can number.
    const std::string big = TempPath("big.bin");
    V2WriteFile(big, {});
    std::filesystem::resize_file(big, CPelkV2FileSender::kMaxBlocks * CPelkV2FileSender::kBlockBytes + 1);
    EXPECT_EQ(Send(big), CPelkV2FileSender::Result::TooLarge);
    if (geteuid() != 0) {
        const std::string locked = TempPath("locked.bin");
        V2WriteFile(locked, V2Bytes(10, 1));
        std::filesystem::permissions(locked, std::filesystem::perms::none);
        EXPECT_EQ(Send(locked), CPelkV2FileSender::Result::CrcFailed);
    }
    EXPECT_TRUE(Ops(208).empty());
}

} // namespace
