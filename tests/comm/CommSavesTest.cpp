// Files the communication code saves: the connection chain ("DefCommOpt.tmp")
// and a received transfer file. A killed or overflowing save leaves a file
// that loads as the old or the new one, and keeps the old file's mode.

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommOrra.h"
#include "comm/CCommPortInfo.h"
#include "comm/CXferFile.h"
#include "tests/comm/CommTempHome.h"
#include "tests/comm/CommTestShell.h"
#include "tests/platform/afx/SaveInterruption.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>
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

// One burst block of the samples: a 20-byte header whose bytes 2 and 3 give
// the length that follows byte 4, then the samples as floats.
std::vector<BYTE> CommSavesBurstBlock(const std::vector<float>& samples)
{
    std::vector<BYTE> block(20, 0);
    const int length = 16 + 4 * static_cast<int>(samples.size());
    block[2] = static_cast<BYTE>(length & 0xFF);
    block[3] = static_cast<BYTE>(length >> 8);
    for (float value : samples) {
        BYTE bytes[4];
        std::memcpy(bytes, &value, 4);
        block.insert(block.end(), bytes, bytes + 4);
    }
    return block;
}

// The wave file of a burst replaces the one an earlier fetch of the record
// left only when it is whole; a bad block still ends the file where it is.
TEST_F(CommSavesTest, AWaveBurstFileThatRunsOutOfRoomKeepsTheOldFile)
{
    const std::string path = home.Path() + "/Users/wave_231114_221330.csv";
    const std::vector<BYTE> small = CommSavesBurstBlock({1.5F, 2.25F});
    ASSERT_EQ(CCommOrra::WriteWaveRawFile(path.c_str(), small.data(), static_cast<int>(small.size()), 1700000010), 0);
    const std::string old = ReadWhole(path);
    EXPECT_NE(old.find("SampleTime=231114_221330\r\n1.5000\r\n2.2500\r\n"), std::string::npos) << old;

    const std::vector<BYTE> large = CommSavesBurstBlock(std::vector<float>(1024, 12.5F));
    EXPECT_FALSE(SaveUnderFileSizeLimit(4096, [&] {
        return CCommOrra::WriteWaveRawFile(path.c_str(), large.data(), static_cast<int>(large.size()), 1700000010) == 0;
    }));
    EXPECT_TRUE(ReadWhole(path) == old) << ReadWhole(path).size() << " bytes";
    EXPECT_TRUE(StrayTemporaries(home.Path() + "/Users", "wave_231114_221330.csv").empty());

    std::vector<BYTE> cut = CommSavesBurstBlock({3.0F});
    cut.insert(cut.end(), {0, 0, 18, 0});
    cut.resize(cut.size() + 18, 0);
    EXPECT_EQ(CCommOrra::WriteWaveRawFile(path.c_str(), cut.data(), static_cast<int>(cut.size()), 1700000010), -10);
    const std::string kept = ReadWhole(path);
    EXPECT_TRUE(kept.ends_with("SampleTime=231114_221330\r\n3.0000\r\n")) << kept;
}

} // namespace
