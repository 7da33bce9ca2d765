// The Kermit receiver on a COM port that is one end of a pseudo-terminal
// pair, against the two real Kermit senders as separate processes: G-Kermit
// on the far terminal and C-Kermit driving it as its line. Also transfers
// cut half-way by a line that hangs up. (A sender that dies on a line that
// stays up is waited for as long as its Send-Init asks, seven seconds a
// packet for G-Kermit, ten times over: too slow for this check.)

#include "comm/CCommBase.h"
#include "comm/XferCodes.h"
#include "tests/comm/CommTestShell.h"
#include "tests/comm/XferTestSupport.h"
#include "tests/sim/PtyPair.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace xfertest;

namespace {

constexpr int kKermitSerialComNumber = 78;
constexpr int kKermitSerialPeerEndMs = 20000;

enum class ESender { GKermit, CKermit };

class KermitSerialTest : public ::testing::Test {
protected:
    // A fresh pair and port for each transfer: a cut one leaves its pair
    // hung up.
    void Connect()
    {
        m_comm.Close();
        m_com.reset();
        m_pair = std::make_unique<CPtyPair>();
        std::string error;
        ASSERT_TRUE(m_pair->Start(error)) << error;
        m_com = std::make_unique<CScopedComPort>(kKermitSerialComNumber, m_pair->EndA());
        CCommPortInfo info;
        info.SetPortIndex(kKermitSerialComNumber - 1);
        info.SetBaudRate(115200);
        m_comm.CopyPortInfo(info);
        ASSERT_EQ(m_comm.Open(), 1);
    }

    // G-Kermit talks on its standard input and output; C-Kermit opens the
    // terminal as its line.
    void StartSender(ESender sender, const std::string& file, const std::vector<std::string>& extra = {})
    {
        std::string error;
        if (sender == ESender::GKermit) {
            std::vector<std::string> argv = {"gkermit", "-q", "-i"};
            argv.insert(argv.end(), extra.begin(), extra.end());
            argv.insert(argv.end(), {"-s", file});
            ASSERT_TRUE(m_peer.StartOnTty(argv, m_pair->EndB(), m_theirs, error)) << error;
            return;
        }
        std::vector<std::string> argv = {"kermit", "-Y", "-B", "-q", "-i", "-l", m_pair->EndB(), "-b", "115200"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        argv.insert(argv.end(), {"-s", file});
        const int null = open("/dev/null", O_RDWR);
        ASSERT_GE(null, 0);
        const bool started = m_peer.StartOnFd(argv, null, m_theirs, error);
        close(null);
        ASSERT_TRUE(started) << error;
    }

    CCommTestShell m_shell;
    CScratchFolder m_folder;
    std::string m_ours = m_folder.Sub("ours");
    std::string m_theirs = m_folder.Sub("theirs");
    std::unique_ptr<CPtyPair> m_pair;
    std::unique_ptr<CScopedComPort> m_com;
    CCommBase m_comm;
    CPeerProcess m_peer;
    SDisplayRecord m_record;
    CScopedRecordingDisplay m_display{m_record};
};

time_t SerialLocalTime(int year, int month, int day, int hour, int minute)
{
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_isdst = -1;
    return std::mktime(&fields);
}

time_t SerialModTime(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_mtime : 0;
}

} // namespace

TEST_F(KermitSerialTest, ReceivesFromGKermitAndCKermit)
{
    CScopedCurrentFolder current(m_ours);
    const std::string content = RandomBytes(120 * 1024 + 7, 91);
    WriteFile(m_theirs + "/site.dat", content);
    // C-Kermit tells the file's date in its attribute packet.
    const time_t stamp = SerialLocalTime(2024, 3, 5, 16, 30);
    const utimbuf times{stamp, stamp};
    ASSERT_EQ(utime((m_theirs + "/site.dat").c_str(), &times), 0);
    const struct {
        const char* name;
        ESender sender;
        std::string stored;
        bool datesTheFile;
    } cases[] = {
        {"G-Kermit", ESender::GKermit, "SITE.DAT", false},
        {"C-Kermit", ESender::CKermit, "SITE.DAT", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Connect());
        ASSERT_NO_FATAL_FAILURE(StartSender(c.sender, "site.dat"));
        const int result = m_comm.KermitRecvFile(0, nullptr);
        EXPECT_EQ(result, 1) << GetXferErrorText(result).GetString() << "\n" << m_peer.Log() << m_shell.diag;
        EXPECT_EQ(m_peer.Wait(kKermitSerialPeerEndMs), 0) << m_peer.Log();
        EXPECT_TRUE(SameBytes(ReadFile(m_ours + "/" + c.stored), content));
        if (c.datesTheFile) {
            EXPECT_EQ(SerialModTime(m_ours + "/" + c.stored), stamp);
        }
        EXPECT_EQ(FolderNames(m_ours), std::set<std::string>{c.stored});
        std::remove((m_ours + "/" + c.stored).c_str());
    }
    EXPECT_TRUE(m_shell.DiagHas("Received break command"));
}

TEST_F(KermitSerialTest, TransferCutHalfWayFailsAndKeepsTheOldFile)
{
    CScopedCurrentFolder current(m_ours);
    const std::string content = RandomBytes(400 * 1024, 93);
    WriteFile(m_theirs + "/big.bin", content);
    const std::string saveAs = m_ours + "/big.kmt";
    const struct {
        const char* name;
        ESender sender;
        std::vector<std::string> extra;
        int result;
        const char* text;
    } cases[] = {
        {"G-Kermit's line hangs up", ESender::GKermit, {}, XFER_LOST_CARRIER, "Lost carrier during Xfer"},
        {"C-Kermit's line hangs up", ESender::CKermit, {}, XFER_LOST_CARRIER, "Lost carrier during Xfer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(saveAs, "the old copy");
        ASSERT_NO_FATAL_FAILURE(Connect());
        m_record.acted = false;
        m_record.maxBytes = 0;
        m_record.actAtBytes = 100 * 1024;
        m_record.action = [this] { m_pair->Stop(); };
        ASSERT_NO_FATAL_FAILURE(StartSender(c.sender, "big.bin", c.extra));
        const int result = m_comm.KermitRecvFile(0, saveAs.c_str());
        EXPECT_TRUE(m_record.acted);
        EXPECT_EQ(result, c.result) << m_shell.diag;
        EXPECT_STREQ(GetXferErrorText(result), c.text);
        EXPECT_LT(m_record.maxBytes, static_cast<long>(content.size()));
        // Nothing of the cut transfer is kept: the old file stays as it was.
        EXPECT_EQ(ReadFile(saveAs), "the old copy");
        EXPECT_EQ(FolderNames(m_ours), std::set<std::string>{"big.kmt"});
        EXPECT_EQ(m_record.openWindows, 0);
        // A sender whose line hung up may keep trying: its outcome is not
        // what this checks.
        m_peer.Kill();
        EXPECT_EQ(m_comm.Close(), 1);
        EXPECT_EQ(CCommBase::GetPortOwner(kKermitSerialComNumber - 1), nullptr);
    }
}
