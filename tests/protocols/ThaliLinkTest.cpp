// The Thalimedes link against the Thalimedes of tests/sim/ott_sim.py on a
// pseudo-terminal: its wake-up, its initialisation (a star line, anywhere
// in the line behind the Twinport adapter) and its block transfer of a log
// read into a file, good and faulty.

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommTimingTable.h"
#include "comm/CommChain.h"
#include "protocols/CCommThali.h"
#include "tests/comm/KorvaneTestRig.h"
// One retry; a reply byte waits 600 ms, block bytes 10 x 600 ms, the first
// byte of a transfer step 2.5 s: long enough for a simulator on a loaded
// machine to answer before the link tries again.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kThaliLinkCom = 47;
constexpr int kBlockSize = 16;
constexpr int kBlocks = 5;


std::string ThaliTodayIso()
{
    const CTime now = CTime::GetCurrentTime();
    return std::string(now.Format("%Y-%m-%d").GetString());
}

// kBlocks blocks of distinct bytes, so a block kept twice or lost shows.
std::vector<BYTE> ThaliLogBytes()
{
    std::vector<BYTE> bytes;
    for (int i = 0; i < kBlockSize * kBlocks; ++i)
        bytes.push_back(static_cast<BYTE>(0x10 + i));
    return bytes;
}

std::string ThaliHex(const std::vector<BYTE>& bytes)
{
    static const char* const kDigits = "0123456789abcdef";
    std::string hex;
    for (BYTE b : bytes) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 0x0F];
    }
    return hex;
}

class ThaliLinkTest : public ::testing::Test {
protected:
    ThaliLinkTest()
    {
        m_folder = std::filesystem::temp_directory_path() /
                   ("thali_link_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
    }
    ~ThaliLinkTest() override
    {
        m_link.reset();
        m_port.reset();
        m_sim.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }

    // A Thalimedes with the fixture's extra keys (JSON members) and faults.
    void Start(const std::string& extra, const std::vector<std::string>& faults = {})
    {
        m_link.reset();
        m_port.reset();
        const std::string fixture = (m_folder / "fixture.json").string();
        std::ofstream(fixture) << "{\"f1005_block_size\": " << kBlockSize << ", \"log\": {\"1\": [{\"date\": \""
                               << ThaliTodayIso() << "\", \"hex\": \"" << ThaliHex(ThaliLogBytes()) << "\"}]}"
                               << extra << "}";
        std::vector<std::string> args = {"--kind", "thalimedes", "--fixture", fixture};
        for (const std::string& fault : faults) {
            args.push_back("--fault");
            args.push_back(fault);
        }
        m_sim = std::make_unique<CSimProcess>();
        std::string error;
        ASSERT_TRUE(m_sim->Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/ott_sim.py", args, error)) << error;
        m_port = std::make_unique<CScopedComPort>(kThaliLinkCom, m_sim->PtyPath());
        m_link = std::make_unique<CCommThali>();
        CCommPortInfo info;
        info.SetDefaultsOTT(kThaliLinkCom - 1);
        ASSERT_TRUE(OpenCommLink(m_link.get(), nullptr, info, nullptr));
        // A direct port has no hop to take a record from: the link's own
        // record is set here.
        const int values[CCommTiming::NumValues] = {1, 20, 0, 0, 600, 2500, 96, 0};
        for (int i = 0; i < CCommTiming::NumValues; ++i)
            m_link->GetTiming().SetValue(i, values[i]);
        m_shell.diag.clear();
        m_shell.statuses.clear();
    }

    std::vector<BYTE> ReadLogFile(BOOL& bResult)
    {
        const std::string path = (m_folder / "log.raw").string();
        const CTime now = CTime::GetCurrentTime();
        bResult = m_link->RdLogDataToFile(path.c_str(), 1, now, now);
        std::ifstream in(path, std::ios::binary);
        return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    bool StatusHas(const std::string& text) const
    {
        for (const std::string& line : m_shell.statuses)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    CKorvaneTestShell m_shell;
    std::filesystem::path m_folder;
    std::unique_ptr<CSimProcess> m_sim;
    std::unique_ptr<CScopedComPort> m_port;
    std::unique_ptr<CCommThali> m_link;
};

TEST_F(ThaliLinkTest, WakeUpTakesAnyReplyButAQuestionMark)
{
    const struct {
        const char* name;
        std::string extra;
        std::vector<std::string> faults;
        bool awake;
        int wakes;
        const char* shown;
    } rows[] = {
        {"one byte", ", \"wake\": {\"A\": \"1\"}", {}, true, 1, "RECV: 1"},
        {"refused once", "", {"wakeqx1"}, true, 2, "RECV: *"},
        {"always refused", ", \"wake\": {\"A\": \"?\\r\"}", {}, false, 2, "Comm timeout."},
        {"silent", "", {"silent@A"}, false, 2, "RECV: <NUL>"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Start(row.extra, row.faults);
        EXPECT_EQ(row.awake, m_link->WakeUp() == TRUE) << m_shell.diag;
        // A wake-up the link gave up on may still be on its way to the
        // simulator when the link returns.
        EXPECT_TRUE(m_sim->WaitEventCount("CMD A", row.wakes, 10000));
        EXPECT_EQ(row.wakes, m_sim->CountEvents("CMD A"));
        EXPECT_TRUE(StatusHas(row.shown));
        EXPECT_EQ(row.awake, m_shell.DiagHas("A cmd: OTT device awake."));
    }
}

TEST_F(ThaliLinkTest, InitialisationWantsAStarLine)
{
    const struct {
        const char* name;
        const char* reply;
        bool twinport;
        bool ready;
        int tries;
    } rows[] = {
        {"star first", "*\\r", false, true, 1},
        {"star third, direct", "ab*\\r", false, false, 4},
        {"star third, Twinport", "ab*\\r", true, true, 1},
        {"no star, Twinport", "abc\\r", true, false, 4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Start(std::string(", \"wake\": {\"S\": \"") + row.reply + "\"}");
        CCommOption chain;
        if (row.twinport) {
            chain.GetConnection(0)->SetType(CONN_IRDA_TWINPORT);
            m_link->SetCommOption(&chain);
        }
        EXPECT_EQ(row.ready, m_link->InitSession() == TRUE) << m_shell.diag;
        EXPECT_EQ(row.tries, m_sim->CountEvents("CMD S"));
        EXPECT_EQ(row.ready, StatusHas("S cmd: OTT device initialized."));
        m_link->SetCommOption(nullptr);
    }
}

// The transfer keeps every good block once, in order; what a fault costs
// depends on whether a good block came before it.
TEST_F(ThaliLinkTest, LogTransferKeepsEachGoodBlockOnce)
{
    const std::vector<BYTE> all = ThaliLogBytes();
    const std::vector<BYTE> firstThree(all.begin(), all.begin() + 3 * kBlockSize);
    const struct {
        const char* name;
        std::vector<std::string> faults;
        bool result;
        std::vector<BYTE> file;
        int naks;
        int inits;
        const char* diag;
    } rows[] = {
        {"good", {}, true, all, 0, 1, "Recv local blk 4 remote blk 5 len 16"},
        {"bad sum, resent", {"badsum@F1005x1"}, true, all, 1, 1, "F1005: fail checksum."},
        // A byte of no meaning: a quiet line, the conversation once more
        // (no block yet), the command again.
        {"meaningless byte", {"garbage@F1005x1"}, true, all, 0, 2, "RECV:  85"},
        {"stalls after three", {"stall:3@F1005"}, true, firstThree, 0, 1, "Comm timeout."},
        {"CRC block", {"crc@F1005"}, false, {}, 0, 2, "F1005: Unsupported CRC (02)."},
        {"refused", {"refuse@F1005"}, false, {}, 0, 2, "F1005: Device returned '?'"},
        // A block cut short fails the first try; the second reads it all.
        {"cut block", {"cut:10@F1005x1"}, true, all, 0, 2, "F1005: fail recv blk 0."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Start("", row.faults);
        BOOL bResult = FALSE;
        const std::vector<BYTE> file = ReadLogFile(bResult);
        EXPECT_EQ(row.result, bResult == TRUE) << m_shell.diag;
        EXPECT_EQ(row.file, file);
        EXPECT_EQ(row.naks, m_sim->CountEvents("NAK"));
        EXPECT_EQ(row.inits, m_sim->CountEvents("CMD S")) << m_shell.diag;
        EXPECT_TRUE(m_shell.DiagHas(row.diag) || StatusHas(row.diag)) << m_shell.diag;
        EXPECT_FALSE(CCommOTT::IsTransferAbandoned());
    }
}

// A device that cannot be reached again before a transfer marks the
// transfer abandoned, and the read stops trying.
TEST_F(ThaliLinkTest, LostConversationAbandonsTheTransfer)
{
    Start("", {"silent@S"});
    BOOL bResult = TRUE;
    EXPECT_TRUE(ReadLogFile(bResult).empty());
    EXPECT_FALSE(bResult);
    EXPECT_TRUE(CCommOTT::IsTransferAbandoned());
    EXPECT_TRUE(m_shell.DiagHas("F1005: Can't establish conversation.")) << m_shell.diag;
    EXPECT_FALSE(m_sim->HasEvent("CMD F1005"));
}

} // namespace
