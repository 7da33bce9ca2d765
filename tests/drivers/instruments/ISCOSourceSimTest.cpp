// The ISCO source against the simulated sampler of tests/sim/isco_sim.py
// through its real link on a pseudo-terminal: detection of the memory
// partitions and of the data line's fields, an interrogation that uploads
// every partition into storage and a second one that reads again only the
// last block, the poll of current values with its bottle field, and a grab
// sample.

#include "ISCOTestSupport.h"
#include "PolledSourceTestSupport.h"

#include "drivers/base/CAcqStatusServices.h"
#include "drivers/base/sampledb/CLogDataQ.h"

#include "comm/CCommTimingTable.h"
#include "core/ProgramPaths.h"
#include "model/CISCOParmDB.h"
#include "model/CPCLogSetting.h"
#include "model/ParmLibServices.h"
#include "tests/core/ScopedTimeZone.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace iscotest;

constexpr int kISCOSourceCom = 66;

std::string LevelSamples(int nCount)
{
    std::string samples;
    for (int i = 0; i < nCount; ++i)
        samples += (i > 0 ? "," : "") + std::to_string(1000 + i);
    return samples;
}

// A level partition of nSamples 15-minute samples from 2024-06-15 00:00
// (62 to a block) and an event partition of two sample events.
std::string ISCOFixture(int nSamples)
{
    const std::string created = std::to_string(kJune15Minutes);
    return R"({"status": {"model": "6712", "site": "CREEK"},
  "partitions": [
    {"type": 0, "interval": 15, "name": "Level", "created": )" +
           created + R"(, "samples": [)" + LevelSamples(nSamples) + R"(]},
    {"type": 1, "width": 4, "name": "Sample Ev", "created": )" +
           created + R"(, "events": [[5, 1], [65, 2]]}
  ],
  "device": {"conv_type": 5, "diameter": 0.3048},
  "banner": {"model": "6712", "hw": "1.2", "sw": "3.40", "id": "4711"},
  "data": [["B1", "3"], ["LE", "0.52"], ["FL", "ERROR"], ["TE", "21.5"]],
  "grab_reply": "SAMPLE TAKEN"
})";
}

class ISCOSourceSimTest : public ISCOTest {
protected:
    ISCOSourceSimTest() : fixture(home.Path() + "isco.json")
    {
        std::filesystem::create_directories(home.Path() + "~tmp");
        for (int d = 0; d < CCommTimingTable::NumDevices; ++d) {
            for (int t = 0; t < CCommTimingTable::NumConnTypes; ++t) {
                CCommTiming* pRecord = timingSettings.timing.GetRecord(d, t);
                pRecord->SetValue(CCommTiming::RETRY_COUNT, 2);
                pRecord->SetValue(CCommTiming::RETRY_PAUSE, 20);
                pRecord->SetValue(CCommTiming::RESPONSE_START_TIMEOUT, 10);
                pRecord->SetValue(CCommTiming::TX_CHAR_SPACING, 0);
                pRecord->SetValue(CCommTiming::RX_CHAR_TIMEOUT, 1500);
                pRecord->SetValue(CCommTiming::LONG_TIMEOUT_1, 1500);
                pRecord->SetValue(CCommTiming::LONG_TIMEOUT_2, 3000);
            }
        }
        // The data line's names through the shipped ISCO table.
        std::filesystem::copy_file(std::string(QUORIX_SOURCE_DIR) + "/resources/System/_parm.isc",
                                   home.SystemPath("_parm.isc"), std::filesystem::copy_options::overwrite_existing);
        EXPECT_TRUE(GetISCOParmDB().Load());
        source.SetDeviceID(9);
        context.m_nFlags = CInterogateDevContext::kLogRequested;
        context.m_bManual = 1;
        context.m_pDataStorage = &storage;
        context.m_pszProject = "/tmp/isco.qpr";
    }

    void WriteFixture(const std::string& json) const { std::ofstream(fixture, std::ios::trunc) << json; }

    void Start(const std::string& json)
    {
        WriteFixture(json);
        com.reset();
        sim = std::make_unique<CSimProcess>();
        std::string error;
        ASSERT_TRUE(sim->Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/isco_sim.py", {"--fixture", fixture},
                               error))
            << error;
        com = std::make_unique<CScopedComPort>(kISCOSourceCom, sim->PtyPath());
        CCommPortInfo info;
        info.SetPortIndex(kISCOSourceCom - 1);
        info.SetBaudRate(9600);
        source.CopyPortInfo(info);
        ASSERT_TRUE(source.initializeIODevice());
    }

    // Detects in the mode the options choose and builds every parameter.
    void Detect(BOOL bLogToPC, std::vector<DWORD>& got)
    {
        CPCLogSetting options;
        options.m_bLogToPC = bLogToPC;
        options.m_nLogInterval = 60;
        options.m_dLevelOffset = 0.25;
        CCreateDevContext create;
        create.m_pDevConfig = &options;
        CDWordArray nids;
        ASSERT_TRUE(source.detectDeviceParmList(nids, &create)) << shell.diag;
        EXPECT_EQ(create.m_ParmProps.GetSize(), nids.GetSize());
        for (int i = 0; i < nids.GetSize(); ++i)
            got.push_back(nids.GetAt(i));
        ASSERT_TRUE(source.buildDeviceParmList(nids, 4));
        source.createLogQueues(nids.GetSize(), 64);
    }

    int Events(const std::string& prefix) const { return static_cast<int>(sim->EventsAfter(prefix).size()); }

    CScopedTimeZone utc{"UTC"};
    polledtest::CPolledTimingSettings timingSettings;
    std::string fixture;
    std::unique_ptr<CSimProcess> sim;
    std::unique_ptr<CScopedComPort> com;
    CISCO6700ParmSrc source;
    CInterogateDevContext context;
};

TEST_F(ISCOSourceSimTest, DetectsItsPartitionsAndIdentifiesItself)
{
    ASSERT_NO_FATAL_FAILURE(Start(ISCOFixture(150)));
    std::vector<DWORD> nids;
    ASSERT_NO_FATAL_FAILURE(Detect(FALSE, nids));
    ASSERT_GE(nids.size(), 2U);
    EXPECT_EQ(nids[0], 0x003C0000U);
    EXPECT_EQ(nids[1], 0x007A0000U);
    const CISCOConfig& config = source.GetConfig();
    EXPECT_TRUE(config.IsNotLoggerAttached());
    EXPECT_DOUBLE_EQ(config.m_dLevelOffset, 0.25);
    EXPECT_TRUE(config.IsConfigValid());
    EXPECT_EQ(config.GetPartitionCount(), 2);
    EXPECT_EQ(std::string(config.GetFlowConversionText().GetString()), "Velocity,Round pipe,Diameter=0.305m");
    EXPECT_TRUE(shell.DiagHas("Parition no0: Name:'Level     ';LogType:0;")) << shell.diag;
    // The conversation was opened and ended.
    EXPECT_EQ(Events("CMD 0x118"), 1);
    EXPECT_EQ(Events("CMD 0x103"), 1);

    EXPECT_TRUE(source.detectDevicePresent()) << shell.diag;
    EXPECT_EQ(Events("MENU ?"), 1);
}

TEST_F(ISCOSourceSimTest, InterrogationUploadsThenReadsOnlyTheLastBlockAgain)
{
    ASSERT_NO_FATAL_FAILURE(Start(ISCOFixture(150)));
    std::vector<DWORD> nids;
    ASSERT_NO_FATAL_FAILURE(Detect(FALSE, nids));

    ASSERT_TRUE(source.interrogateDevData(&context)) << shell.diag;
    // 150 level samples in blocks 0 to 2, and the two events.
    ASSERT_EQ(storage.stored.size(), 152U) << shell.diag;
    EXPECT_EQ(storage.stored[0].parmIndex, 0);
    EXPECT_EQ(storage.stored[0].time, 1718409600L);
    EXPECT_NEAR(storage.stored[0].value, 0.1, 1e-9);
    EXPECT_EQ(storage.stored[149].time, 1718409600L + 149 * 900);
    EXPECT_NEAR(storage.stored[149].value, 0.1149, 1e-9);
    EXPECT_EQ(storage.stored[150].parmIndex, 1);
    EXPECT_EQ(storage.stored[150].time, 1718409600L + 5 * 60);
    EXPECT_EQ(storage.stored[151].value, 2.0);
    EXPECT_EQ(source.GetConfig().GetPartition(0)->GetLastInterrogatedBlock(), 2);
    EXPECT_EQ(source.GetConfig().GetPartition(1)->GetLastInterrogatedBlock(), 0);
    EXPECT_EQ(Events("CMD 0x10E part=0"), 3);
    EXPECT_TRUE(std::filesystem::exists(MakeTempFilePath("~ISCO6x9-0.raw").GetString()));

    // Ten more samples: only the last block is asked for again, and only
    // the new samples are stored.
    WriteFixture(ISCOFixture(160));
    const int nBefore = Events("CMD 0x10E part=0");
    ASSERT_TRUE(source.interrogateDevData(&context)) << shell.diag;
    EXPECT_EQ(Events("CMD 0x10E part=0") - nBefore, 1);
    EXPECT_EQ(Events("CMD 0x10E part=0 block=2"), 2);
    ASSERT_EQ(storage.stored.size(), 162U);
    EXPECT_EQ(storage.stored[152].time, 1718409600L + 150 * 900);
    EXPECT_EQ(storage.stored[161].time, 1718409600L + 159 * 900);
    EXPECT_NEAR(storage.stored[161].value, 0.1159, 1e-9);
    EXPECT_EQ(source.GetConfig().GetPartition(0)->GetLastInterrogatedBlock(), 2);
}

// The instrument's memory started over: the block the last upload ended
// at is past its newest block, so the whole partition is read again and
// only what is newer than the stored data is kept.
TEST_F(ISCOSourceSimTest, AMemoryThatStartedOverIsReadFromItsFirstBlock)
{
    ASSERT_NO_FATAL_FAILURE(Start(ISCOFixture(150)));
    std::vector<DWORD> nids;
    ASSERT_NO_FATAL_FAILURE(Detect(FALSE, nids));
    source.GetConfig().GetPartition(0)->SetLastInterrogatedBlock(40);
    storage.lastTimes[0] = 1718409600L + 99 * 900;
    ASSERT_TRUE(source.interrogateDevData(&context)) << shell.diag;
    EXPECT_TRUE(shell.DiagHas("Partition 0 memory started over at block 2.")) << shell.diag;
    size_t nLevel = 0;
    for (const auto& stored : storage.stored)
        nLevel += stored.parmIndex == 0 ? 1 : 0;
    EXPECT_EQ(nLevel, 50U);
    EXPECT_EQ(source.GetConfig().GetPartition(0)->GetLastInterrogatedBlock(), 2);
}

// A queue too small for the upload keeps the partition's raw file pending:
// the next read parses it again without a word to the instrument.
TEST_F(ISCOSourceSimTest, QueueReadKeepsAFullPartitionPending)
{
    ASSERT_NO_FATAL_FAILURE(Start(ISCOFixture(150)));
    std::vector<DWORD> nids;
    ASSERT_NO_FATAL_FAILURE(Detect(FALSE, nids));
    CTime from[2] = {CTime(1718409600L - 86400), CTime(1718409600L - 86400)};
    ASSERT_TRUE(source.rdDeviceParmLogData(from, 900, 0, nullptr)) << shell.diag;
    EXPECT_EQ(source.m_RetryPending[0], 1);
    EXPECT_EQ(source.m_RetryPending[1], 0);
    const int nBlockReads = Events("CMD 0x10E");
    // The queue of 64 held 63; the first of each went on to the parameter.
    CTimeStampData sample;
    int nQueued = 0;
    CTime newest;
    while (source.GetLogDataQ(0)->Pop(sample)) {
        newest = sample.GetTime();
        ++nQueued;
    }
    EXPECT_EQ(nQueued, 62);
    EXPECT_EQ(newest.GetTime(), 1718409600L + 62 * 900);
    EXPECT_FALSE(source.GetLogDataQ(1)->Pop(sample) && source.GetLogDataQ(1)->Pop(sample));

    from[0] = newest;
    ASSERT_TRUE(source.rdDeviceParmLogData(from, 900, 1, nullptr)) << shell.diag;
    EXPECT_EQ(Events("CMD 0x10E"), nBlockReads);
    ASSERT_TRUE(source.GetLogDataQ(0)->Pop(sample));
    EXPECT_EQ(sample.GetTime().GetTime(), 1718409600L + 64 * 900); // one went on to the parameter

    // Nothing pending: a read that only continues has nothing to do.
    while (source.GetLogDataQ(0)->Pop(sample))
        from[0] = sample.GetTime();
    source.m_RetryPending.fill(0);
    EXPECT_FALSE(source.rdDeviceParmLogData(from, 900, 1, nullptr));
    EXPECT_EQ(acqStatus.code, CAcqStatusServices::kNoMoreData);
}

TEST_F(ISCOSourceSimTest, PollLogsCurrentValuesAndTheBottleChange)
{
    ASSERT_NO_FATAL_FAILURE(Start(ISCOFixture(10)));
    std::vector<DWORD> nids;
    ASSERT_NO_FATAL_FAILURE(Detect(TRUE, nids));
    ASSERT_EQ(nids.size(), 4U);
    EXPECT_EQ(nids[0], 0x00470000U);
    EXPECT_FALSE(source.GetConfig().IsNotLoggerAttached());
    EXPECT_EQ(source.GetConfig().GetLogInterval(), 60);

    context.m_SampleTime = CTime(1718409600L);
    ASSERT_TRUE(source.PollNLogDevData(&context)) << shell.diag;
    ASSERT_EQ(storage.stored.size(), 4U) << shell.diag;
    EXPECT_EQ(storage.stored[0].value, 1.0); // bottle 3 differs from none
    EXPECT_NEAR(storage.stored[1].value, 0.52, 1e-9);
    EXPECT_TRUE(storage.stored[2].status & CTimeStampData::kNoData); // "ERROR"
    EXPECT_NEAR(storage.stored[3].value, 21.5, 1e-9);

    context.m_SampleTime = CTime(1718409660L);
    ASSERT_TRUE(source.PollNLogDevData(&context)) << shell.diag;
    ASSERT_EQ(storage.stored.size(), 8U);
    EXPECT_EQ(storage.stored[4].value, 0.0); // still bottle 3
}

TEST_F(ISCOSourceSimTest, GrabSampleTakesOneSample)
{
    ASSERT_NO_FATAL_FAILURE(Start(ISCOFixture(10)));
    EXPECT_TRUE(source.grabSample(4, 350)) << shell.diag;
    EXPECT_EQ(Events("GRAB bottle=4 volume=350"), 1);
    // The channel was opened for it and closed again.
    EXPECT_FALSE(source.GetLink()->IsOpen());

    sim.reset();
    EXPECT_FALSE(source.grabSample(1, 100));
}

} // namespace
