// Files the communication code saves: the connection chain ("DefCommOpt.tmp")
// and a received transfer file. A killed or overflowing save leaves a file
// that loads as the old or the new one, and keeps the old file's mode.

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "comm/CXferFile.h"
#include "tests/comm/CommTempHome.h"
#include "tests/comm/CommTestShell.h"
#include "tests/platform/afx/SaveInterruption.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

using namespace save_interruption;

namespace {

// A chain of count hops, each numbered after tag.
void CommSavesBuildChain(CCommOption& option, int count, const std::string& tag)
{
    option.SetSingleConnection(new CCommConnection(CONN_PELK_ROUTE));
    option.GetConnection(0)->SetNumber((tag + "-0").c_str());
    for (int i = 1; i < count; ++i) {
        auto* hop = new CCommConnection(CONN_PELK_ROUTE);
        hop->SetNumber((tag + "-" + std::to_string(i)).c_str());
        option.AddConnection(hop);
    }
}

class CommSavesTest : public ::testing::Test {
protected:
    std::string Path() const { return home.Path() + "/Users/DefCommOpt.tmp"; }

    CCommTestShell shell;
    CCommTempHome home;
    CCommPortInfo port;
};

TEST_F(CommSavesTest, AKilledChainSaveLeavesTheOldOrTheNewChain)
{
    CCommOption shortChain;
    CommSavesBuildChain(shortChain, 1, "short");
    CCommOption longChain;
    CommSavesBuildChain(longChain, 40, "long");
    ASSERT_TRUE(SaveCommOptFile(Path().c_str(), port, &shortChain));
    const bool ran = KillDuringSaves(
        30, [&](unsigned round) { SaveCommOptFile(Path().c_str(), port, round % 2 == 0 ? &longChain : &shortChain); },
        [&](int kill) {
            CCommPortInfo loadedPort;
            CCommOption loaded;
            ASSERT_TRUE(LoadCommOptFile(Path().c_str(), loadedPort, loaded)) << "kill " << kill;
            const int hops = loaded.GetConnectionCount();
            EXPECT_TRUE(hops == 1 || hops == 40) << hops;
        });
    ASSERT_TRUE(ran);
    ASSERT_TRUE(SaveCommOptFile(Path().c_str(), port, &shortChain));
    EXPECT_TRUE(StrayTemporaries(home.Path() + "/Users", "DefCommOpt.tmp").empty());
}

TEST_F(CommSavesTest, AChainSaveThatRunsOutOfRoomFailsAndKeepsTheOldChain)
{
    CCommOption shortChain;
    CommSavesBuildChain(shortChain, 1, "short");
    ASSERT_TRUE(SaveCommOptFile(Path().c_str(), port, &shortChain));
    const std::string before = ReadWhole(Path());
    CCommOption longChain;
    CommSavesBuildChain(longChain, 40, "long");
    EXPECT_FALSE(SaveUnderFileSizeLimit(static_cast<rlim_t>(before.size()),
                                        [&] { return SaveCommOptFile(Path().c_str(), port, &longChain) != FALSE; }));
    EXPECT_TRUE(ReadWhole(Path()) == before);
    CCommPortInfo loadedPort;
    CCommOption loaded;
    ASSERT_TRUE(LoadCommOptFile(Path().c_str(), loadedPort, loaded));
    EXPECT_EQ(loaded.GetConnectionCount(), 1);
}

TEST_F(CommSavesTest, AReceivedFileReplacesTheOldOneWithItsModeAndLeavesNoScratchFile)
{
    const std::string target = home.Path() + "/Users/received.dat";
    {
        std::ofstream(target) << "old";
    }
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    // What a receive that was killed left beside it.
    {
        std::ofstream(home.Path() + "/Users/.received.dat.part-Ab12Cd") << "ol";
    }
    CString reason;
    std::unique_ptr<CXferFile> file = CXferFile::CreateToReceive(target.c_str(), reason);
    ASSERT_TRUE(file) << reason.GetString();
    ASSERT_TRUE(file->Write(reinterpret_cast<const BYTE*>("new content"), 11));
    EXPECT_EQ(ReadWhole(target), "old");
    ASSERT_TRUE(file->Commit());
    EXPECT_EQ(ReadWhole(target), "new content");
    EXPECT_EQ(ModeOf(target), 0640u);
    EXPECT_TRUE(StrayTemporaries(home.Path() + "/Users", "received.dat").empty());
}

TEST_F(CommSavesTest, AReceiveThatRunsOutOfRoomKeepsTheOldFile)
{
    const std::string target = home.Path() + "/Users/received.dat";
    {
        std::ofstream(target) << "old";
    }
    EXPECT_FALSE(SaveUnderFileSizeLimit(4096, [&] {
        CString reason;
        std::unique_ptr<CXferFile> file = CXferFile::CreateToReceive(target.c_str(), reason);
        const std::string block(8192, 'n');
        return file && file->Write(reinterpret_cast<const BYTE*>(block.data()), static_cast<int>(block.size())) &&
               file->Commit();
    }));
    EXPECT_EQ(ReadWhole(target), "old");
    EXPECT_TRUE(StrayTemporaries(home.Path() + "/Users", "received.dat").empty());
}

} // namespace
