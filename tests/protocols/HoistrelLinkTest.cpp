// The Hoistrel winch's record upload through the real path: the link on the
// simulated logger of tests/sim/prog_sim.py, whose RS-485 port 7 leads to
// the libmodbus slave (tests/sim/modbus_slave.c) playing the winch with a
// file of blocks. The raw file's bytes, the end of the data, bad block
// sizes, repeated and misordered blocks, failing steps, and the winch's
// source interrogated through the link the program registers.

#include "tests/drivers/instruments/PolledStationTestSupport.h"
#include "tests/sim/HoistrelBlocks.h"
#include "tests/sim/ModbusSlaveProcess.h"

#include "drivers/base/CAcqStatusServices.h"
#include "drivers/korvane/smartsensors/CHoistrelParmSrc.h"
#include "protocols/CCommHoistrel.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommTimingTable.h"
#include "comm/CommChain.h"
#include "model/CKVParm.h"
#include "model/CParmNID.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using polledsourcetest::PolledSourceTest;

constexpr int kHoistrelLogger = 5;
constexpr int kHoistrelSlave = 1;
constexpr int kHoistrelValues = 2;

// 1 May 2024 10:00 on the winch's clock (its wall clock read as UTC).
constexpr long kHoistrelT0 = 1714557600;

// The block as the raw file holds it: head little-endian, every word
// little-endian.
std::string RawBlock(int nCount, const std::vector<uint32_t>& words)
{
    const int nSize = static_cast<int>(4 * words.size());
    std::string raw{static_cast<char>(nCount & 0xFF), static_cast<char>(nCount >> 8),
                    static_cast<char>(nSize & 0xFF), static_cast<char>(nSize >> 8)};
    for (uint32_t word : words) {
        for (int b = 0; b < 4; ++b)
            raw += static_cast<char>(word >> (8 * b));
    }
    return raw;
}

CTime HoistrelLocal(long nStamp)
{
    return CTime(static_cast<__time64_t>(HoistrelStampAsLocal(nStamp)));
}

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class HoistrelLinkTest : public PolledSourceTest {
protected:
    HoistrelLinkTest() { rawPath = home.Path() + "winch.raw"; }

    // The slave behind the logger's port 7, and the logger on the port.
    void StartWinch()
    {
        std::string error;
        ASSERT_TRUE(pair.Start(error)) << error;
        ASSERT_TRUE(slave.Start({pair.EndB(), std::to_string(kHoistrelSlave), "19200", "--blocks", blocks.Path()},
                                error))
            << error;
        sim = std::make_unique<CSimProcess>();
        ASSERT_TRUE(sim->Start(QUORIX_SOURCE_DIR "/tests/sim/prog_sim.py",
                               {"--latency", "1", "--device", "addr=" + std::to_string(kHoistrelLogger), "--rs485",
                                pair.EndA()},
                               error))
            << error;
        port = std::make_unique<CScopedComPort>(kComNumber, sim->PtyPath());
        info.SetPortIndex(kComNumber - 1);
        info.SetBaudRate(19200);
    }

    // The link open on the logger, its port 7 routed.
    void OpenLink()
    {
        chain.AddConnection(new CCommConnection(CONN_DIRECT));
        ASSERT_TRUE(OpenCommLink(&link, &chain, info, nullptr));
        ASSERT_TRUE(link.OpenPortRoute(kHoistrelLogger, 7, FALSE, 0, 0, 0));
    }

    int Upload(long nFrom, int nMode = kHoistrelSlave)
    {
        CHoistrelUploadArgs args;
        args.fileName = rawPath.c_str();
        args.startTime = HoistrelLocal(nFrom);
        args.nAddress = kHoistrelLogger;
        args.nMode = nMode;
        args.nValuesPerRecord = kHoistrelValues;
        return link.UploadRecords(args);
    }

    // What the slave reported on lines starting with the tag, since the
    // last look.
    std::vector<std::string> SlaveLines(const std::string& tag)
    {
        slaveOutput += slave.ReadOutput(300);
        std::vector<std::string> lines;
        size_t at = 0;
        while (at < slaveOutput.size()) {
            size_t end = slaveOutput.find('\n', at);
            if (end == std::string::npos)
                end = slaveOutput.size();
            const std::string line = slaveOutput.substr(at, end - at);
            if (line.rfind(tag, 0) == 0)
                lines.push_back(line);
            at = end + 1;
        }
        return lines;
    }

    static std::string UploadLine(long nTime) { return "UPLOAD " + std::to_string(nTime); }

    CPtyPair pair;
    CModbusSlaveProcess slave;
    std::string slaveOutput;
    CHoistrelBlockFile blocks;
    CCommPortInfo info;
    CCommOption chain;
    CCommHoistrel link;
    std::string rawPath;
};

TEST_F(HoistrelLinkTest, UploadWritesTheNewBlocksAsReadUntilTheWinchHasNoMore)
{
    const std::vector<uint32_t> first = HoistrelRecords(kHoistrelT0, 2);
    const std::vector<uint32_t> second = HoistrelRecords(kHoistrelT0 + 120, 1);
    const std::vector<uint32_t> third = HoistrelRecords(kHoistrelT0 + 180, 2);
    // An older block the upload's start time leaves out.
    blocks.Add(1, 12, HoistrelRecords(kHoistrelT0 - 600, 1));
    blocks.Add(2, 24, first);
    blocks.Add(1, 12, second);
    blocks.Add(2, 24, third);
    StartWinch();
    OpenLink();
    CTestProgress progress;
    link.SetStatusWnd(&progress);

    EXPECT_EQ(5, Upload(kHoistrelT0 - 100)) << shell.diag;
    link.SetStatusWnd(nullptr);
    EXPECT_EQ(RawBlock(2, first) + RawBlock(1, second) + RawBlock(2, third), ReadFileBytes(rawPath));
    EXPECT_EQ(acqStatus.code, CAcqStatusServices::kNoMoreData);
    EXPECT_EQ(1, CountDiag("No more data."));
    // Each request starts a second after the first record of the block
    // before.
    EXPECT_EQ((std::vector<std::string>{UploadLine(kHoistrelT0 - 100), UploadLine(kHoistrelT0 + 1),
                                        UploadLine(kHoistrelT0 + 121), UploadLine(kHoistrelT0 + 181)}),
              SlaveLines("UPLOAD "));
    EXPECT_EQ(1u, SlaveLines("NOMORE").size());
    // The frames went through the logger's pass-through.
    EXPECT_GE(sim->CountEvents("RS485 OUT"), 12);
}

TEST_F(HoistrelLinkTest, WinchWithNothingNewLeavesAnEmptyFileAndTheNoMoreDataStatus)
{
    blocks.Add(2, 24, HoistrelRecords(kHoistrelT0, 2));
    StartWinch();
    OpenLink();
    EXPECT_EQ(0, Upload(kHoistrelT0 + 60));
    EXPECT_TRUE(std::filesystem::exists(rawPath));
    EXPECT_EQ("", ReadFileBytes(rawPath));
    EXPECT_EQ(acqStatus.code, CAcqStatusServices::kNoMoreData);
    // Through the source's interface this is a clean upload of nothing.
    EXPECT_TRUE(link.UploadLogData(rawPath.c_str(), HoistrelLocal(kHoistrelT0 + 60), kHoistrelLogger,
                                   kHoistrelSlave, kHoistrelValues));
    EXPECT_TRUE(std::filesystem::exists(rawPath));
}

TEST_F(HoistrelLinkTest, BlockSizeThatIsNoWholeNumberOfRecordsEndsTheUpload)
{
    const std::vector<uint32_t> good = HoistrelRecords(kHoistrelT0, 2);
    // Two values make records of 12 bytes: 20 is no whole number of them.
    blocks.Add(2, 24, good);
    blocks.Add(2, 20, HoistrelRecords(kHoistrelT0 + 120, 2));
    blocks.Add(1, 12, HoistrelRecords(kHoistrelT0 + 240, 1));
    StartWinch();
    OpenLink();

    // Nothing written yet: -1, and the file stays empty.
    EXPECT_EQ(-1, Upload(kHoistrelT0 + 60));
    EXPECT_EQ("", ReadFileBytes(rawPath));
    // After a good block: the total so far.
    EXPECT_EQ(2, Upload(kHoistrelT0 - 60));
    EXPECT_EQ(RawBlock(2, good), ReadFileBytes(rawPath));
    EXPECT_EQ(2, CountDiag("Buffer size does not match."));
    // The source's interface leaves no empty file to be read as "nothing
    // new" after the failure.
    EXPECT_FALSE(link.UploadLogData(rawPath.c_str(), HoistrelLocal(kHoistrelT0 + 60), kHoistrelLogger,
                                    kHoistrelSlave, kHoistrelValues));
    EXPECT_FALSE(std::filesystem::exists(rawPath));
}

TEST_F(HoistrelLinkTest, RepeatedAndOlderBlocksAreNotWrittenAgain)
{
    const std::vector<uint32_t> first = HoistrelRecords(kHoistrelT0, 2);
    const std::vector<uint32_t> later = HoistrelRecords(kHoistrelT0 + 600, 1);
    blocks.Add(2, 24, first);
    // The winch gives the first block again, then an older one.
    blocks.Add(2, 24, first, true);
    blocks.Add(1, 12, HoistrelRecords(kHoistrelT0 - 600, 1), true);
    blocks.Add(1, 12, later);
    StartWinch();
    OpenLink();

    EXPECT_EQ(3, Upload(kHoistrelT0 - 100)) << shell.diag;
    EXPECT_EQ(RawBlock(2, first) + RawBlock(1, later), ReadFileBytes(rawPath));
    EXPECT_EQ(1, CountDiag("Duplicate sample."));
    EXPECT_EQ(1, CountDiag("Sample out of order."));
    // A repeat moves the next request on by a second, an older block by two.
    EXPECT_EQ((std::vector<std::string>{UploadLine(kHoistrelT0 - 100), UploadLine(kHoistrelT0 + 1),
                                        UploadLine(kHoistrelT0 + 2), UploadLine(kHoistrelT0 + 4),
                                        UploadLine(kHoistrelT0 + 601)}),
              SlaveLines("UPLOAD "));
}

TEST_F(HoistrelLinkTest, TwoFailuresInARowEndTheUpload)
{
    blocks.Add(2, 24, HoistrelRecords(kHoistrelT0, 2));
    StartWinch();
    OpenLink();
    // No winch answers at Modbus address 9.
    EXPECT_EQ(0, Upload(kHoistrelT0 - 100, 9));
    EXPECT_EQ(1, CountDiag("Fail setting upload time. iEcode = -7.  Retrying..."));
    EXPECT_EQ(2, sim->CountEvents("RS485 OUT 09"));
    EXPECT_EQ(acqStatus.code, 0);
    EXPECT_FALSE(link.UploadLogData(rawPath.c_str(), HoistrelLocal(kHoistrelT0 - 100), kHoistrelLogger, 9,
                                    kHoistrelValues));
    EXPECT_FALSE(std::filesystem::exists(rawPath));
}

TEST_F(HoistrelLinkTest, CancelEndsTheUploadAndKeepsWhatWasWritten)
{
    const std::vector<uint32_t> first = HoistrelRecords(kHoistrelT0, 2);
    blocks.Add(2, 24, first);
    blocks.Add(1, 12, HoistrelRecords(kHoistrelT0 + 120, 1));
    blocks.Add(1, 12, HoistrelRecords(kHoistrelT0 + 180, 1));
    StartWinch();
    OpenLink();
    CTestProgress progress;
    // Cancel is pressed once the first block is in the file.
    progress.pressWhen = [this] { return !ReadFileBytes(rawPath).empty(); };
    link.SetStatusWnd(&progress);
    EXPECT_EQ(2, Upload(kHoistrelT0 - 100));
    link.SetStatusWnd(nullptr);
    EXPECT_EQ(RawBlock(2, first), ReadFileBytes(rawPath));
    EXPECT_EQ(0, CountDiag("Retrying..."));
    EXPECT_EQ(0, CountDiag("No more data."));
}

TEST_F(HoistrelLinkTest, TimingIsTheLoggersRaisedToTheWinchsRecord)
{
    SetTiming(0, {1, 300, 80, 0, 40, 900, 10, 20});
    SetTiming(TIMING_DEV_SONDE, {2, 200, 90, 5, 30, 1000, 5, 30});
    // The smart sensors' own record does not count for the winch.
    SetTiming(TIMING_DEV_ORRA, {9, 9000, 9000, 9000, 9000, 9000, 9000, 9000});
    chain.AddConnection(new CCommConnection(CONN_DIRECT));
    link.SetCommOption(&chain);
    link.LoadCommTiming();
    const int expected[] = {2, 300, 90, 5, 40, 1000, 10, 30};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(expected[i], link.GetTimingValue(i)) << "value " << i;
}

// ---- the source through the registered link

class HoistrelSourceLinkTest : public HoistrelLinkTest {
protected:
    HoistrelSourceLinkTest()
    {
        SetHoistrelLinkMaker(&MakeCommHoistrel);
        settings.GetAppProfile().m_nCellNumRedial = 1;
        std::filesystem::create_directories(home.Path() + "~tmp");
        src = std::make_unique<CHoistrelParmSrc>();
        src->SetDeviceAddress(kHoistrelLogger);
        src->GetCommOption().AddConnection(new CCommConnection(CONN_DIRECT));
        CCommConnection* pRoute = new CCommConnection(CONN_PELK_ROUTE);
        pRoute->SetNumber((std::to_string(kHoistrelLogger) + " 7").c_str());
        src->GetCommOption().AddConnection(pRoute);
        CCreateDevContext created;
        CDWordArray nids;
        nids.Add(MakeParmNID(15, 0));
        nids.Add(MakeParmNID(3, 0));
        EXPECT_TRUE(src->useContextParmList(nids, &created));
        EXPECT_TRUE(src->buildDeviceParmList(nids, 8));
    }
    ~HoistrelSourceLinkTest() override
    {
        src.reset();
        SetHoistrelLinkMaker(nullptr);
    }

    BOOL Interrogate()
    {
        src->CopyPortInfo(info);
        CInterogateDevContext context;
        LogInto(context, static_cast<long>(std::time(nullptr)));
        return src->interrogateDevData(&context);
    }

    std::vector<long> StoredTimes(int nParm) const
    {
        std::vector<long> times;
        for (const auto& sample : storage.stored) {
            if (sample.parmIndex == nParm)
                times.push_back(sample.time);
        }
        return times;
    }

    std::unique_ptr<CHoistrelParmSrc> src;
};

TEST_F(HoistrelSourceLinkTest, InterrogationsStoreTheRecordsAndResumeAfterTheLastStored)
{
    // Two days back on the winch's clock, on a whole minute.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const long nFirst = (static_cast<long>(timegm(&local)) - 2 * 86400) / 60 * 60;
    blocks.Add(2, 24, HoistrelRecords(nFirst, 2));
    blocks.Add(1, 12, HoistrelRecords(nFirst + 120, 1));
    StartWinch();

    ASSERT_TRUE(Interrogate()) << shell.diag;
    const long t0 = static_cast<long>(HoistrelLocal(nFirst).GetTime());
    const long t2 = static_cast<long>(HoistrelLocal(nFirst + 120).GetTime());
    EXPECT_EQ((std::vector<long>{t0, t0 + 60, t2}), StoredTimes(0));
    EXPECT_EQ((std::vector<long>{t0, t0 + 60, t2}), StoredTimes(1));
    ASSERT_EQ(6u, storage.stored.size());
    EXPECT_DOUBLE_EQ(2.5, storage.stored[2].value);
    EXPECT_DOUBLE_EQ(19.25, storage.stored[3].value);
    SlaveLines("UPLOAD ");
    slaveOutput.clear();

    // The winch logs on; the next interrogation asks from a second after
    // the last stored record and stores only the new ones.
    blocks.Add(2, 24, HoistrelRecords(nFirst + 180, 2));
    ASSERT_TRUE(Interrogate()) << shell.diag;
    const std::vector<std::string> uploads = SlaveLines("UPLOAD ");
    ASSERT_FALSE(uploads.empty());
    EXPECT_EQ(UploadLine(nFirst + 121), uploads.front());
    const long t3 = static_cast<long>(HoistrelLocal(nFirst + 180).GetTime());
    EXPECT_EQ((std::vector<long>{t0, t0 + 60, t2, t3, t3 + 60}), StoredTimes(0));
    EXPECT_EQ((std::vector<long>{t0, t0 + 60, t2, t3, t3 + 60}), StoredTimes(1));
    EXPECT_EQ(0, CountDiag("NULL PORT."));
}

} // namespace
