// The Pluvio against the simulated gauge: its station and channel records,
// the dated upload of channel 1 into its raw log file and into storage,
// a second interrogation that adds only the new entries, the scheduled
// read whose queue fills up and reads the same file again without asking
// the gauge, and a storage whose newest sample lies in the future.

#include "OTTSimSourceTestSupport.h"

#include "drivers/instruments/ott/CPluvioParmSrc.h"
#include "drivers/base/CAcqStatusServices.h"
#include "drivers/base/sampledb/CLogDataQ.h"

#include "core/ProgramPaths.h"
#include "tests/core/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Ten-minute entries with one decimal, no time stamps.
const std::string kPluvioStation = "K011GAUGE   K012NORTH   K10001000 0 K18 00 10 00K20        1";

std::string PluvioFixture(const std::string& days)
{
    return R"({"config_parts": [")" + kPluvioStation + R"("], "channel_text": {"1": "K25 01 06 24K27 00 00 00"},
               "cr_after_k23": true, "records": {"1": [)" + days + "]}}";
}

std::string PluvioDay(const std::string& date, const std::string& k30, const std::string& hex)
{
    return R"({"date": ")" + date + R"(", "items": [")" + k30 + R"(", {"k60": ")" + hex + R"("}]})";
}

// The plain upload takes its first block as a line of text: the entries
// hold no NUL, line end or byte above 0x7F.
const std::string kDay15 = PluvioDay("2024-06-15", "K30 15 06 24", "0301010501060107");
const std::string kDay16 = PluvioDay("2024-06-16", "K30 16 06 24", "0110");

class PluvioSimTest : public ottsimtest::OTTSimSourceTest {
protected:
    PluvioSimTest()
    {
        source.SetDeviceID(7);
        BuildParms(source, {CPluvioConfig::kPrecipitationNID});
        StoreInto(context);
    }

    CScopedTimeZone utc{"UTC"};
    CPluvioParmSrc source;
    CInterogateDevContext context;
};

TEST_F(PluvioSimTest, ReadsItsStationAndChannelRecords)
{
    ASSERT_NO_FATAL_FAILURE(StartOtt(source, PluvioFixture(kDay15)));
    ASSERT_TRUE(source.wrDevConfig(nullptr)) << shell.diag;
    const CPluvioConfig& config = source.GetConfig();
    EXPECT_TRUE(config.IsConfigValid());
    EXPECT_STREQ(config.GetStationName(), "NORTH   GAUGE   ");
    EXPECT_EQ(config.GetLogInterval(), 600);
    EXPECT_EQ(config.m_K25Date, CTime(2024, 6, 1, 0, 0, 0));
    EXPECT_EQ(Commands("F0000"), 1);
    EXPECT_EQ(Commands("F0001G0001"), 1);
}

TEST_F(PluvioSimTest, InterrogationStoresTheLogAndThenOnlyWhatIsNew)
{
    ASSERT_NO_FATAL_FAILURE(StartOtt(source, PluvioFixture(kDay15)));
    ASSERT_TRUE(source.wrDevConfig(nullptr)) << shell.diag;
    ASSERT_TRUE(source.interrogateDevData(&context)) << shell.diag << testing::PrintToString(sim->Events());
    const long day15 = static_cast<long>(CTime(2024, 6, 15, 0, 0, 0).GetTime());
    ASSERT_EQ(storage.stored.size(), 4U) << shell.diag;
    EXPECT_EQ(storage.stored[0].time, day15);
    EXPECT_DOUBLE_EQ(storage.stored[0].value, 76.9);
    EXPECT_EQ(storage.stored[3].time, day15 + 1800);
    EXPECT_DOUBLE_EQ(storage.stored[3].value, 26.3);
    EXPECT_TRUE(FileExists(MakeTempFilePath("~OPluvio7-1.raw")));
    // With nothing stored the upload starts at the K25 date.
    EXPECT_FALSE(sim->EventsAfter("CMD F0010D010624").empty()) << testing::PrintToString(sim->Events());

    WriteFixture(PluvioFixture(kDay15 + "," + kDay16));
    ASSERT_TRUE(source.interrogateDevData(&context)) << shell.diag;
    ASSERT_EQ(storage.stored.size(), 5U);
    EXPECT_EQ(storage.stored[4].time, day15 + 86400);
    EXPECT_DOUBLE_EQ(storage.stored[4].value, 27.2);
    EXPECT_FALSE(sim->EventsAfter("CMD F0010D150624").empty());
}

TEST_F(PluvioSimTest, StorageAheadOfTheGaugeReadsNothing)
{
    ASSERT_NO_FATAL_FAILURE(StartOtt(source, PluvioFixture(kDay15)));
    storage.lastTimes[0] = static_cast<LONG>(CTime::GetCurrentTime().GetTime() + 86400);
    EXPECT_FALSE(source.interrogateDevData(&context));
    EXPECT_EQ(acqStatus.code, CAcqStatusServices::kUnsyncClocks);
    EXPECT_TRUE(shell.DiagHas("CPluvioParmSrc::rdDeviceParmLogData() -  The last sample timestamp '")) << shell.diag;
    EXPECT_TRUE(storage.stored.empty());
    EXPECT_EQ(Commands("F0001"), 0);
}

// A queue too small for the upload leaves the file pending: the next read
// takes the rest from it without a word to the gauge.
TEST_F(PluvioSimTest, FullQueueKeepsTheFilePending)
{
    ASSERT_NO_FATAL_FAILURE(StartOtt(source, PluvioFixture(kDay15)));
    ASSERT_TRUE(source.wrDevConfig(nullptr)) << shell.diag;
    ASSERT_EQ(source.createLogQueues(1, 3), 1);
    CTime from[1] = {CTime(2024, 6, 14, 0, 0, 0)};
    ASSERT_TRUE(source.rdDeviceParmLogData(from, 600, 0, nullptr)) << shell.diag;
    EXPECT_TRUE(source.IsPending());
    EXPECT_EQ(Commands("F0001G0001"), 2);
    // The data source stores what the queue held; the next read starts
    // after the newest of it.
    CTimeStampData sample;
    CTime newest;
    while (source.GetLogDataQ(0)->Pop(sample))
        newest = sample.GetTime();
    ASSERT_NE(newest, CTime());
    from[0] = newest;
    ASSERT_TRUE(source.rdDeviceParmLogData(from, 600, 1, nullptr)) << shell.diag;
    EXPECT_FALSE(source.IsPending());
    EXPECT_EQ(Commands("F0001G0001"), 2);

    // Nothing pending: a read that only continues has nothing to do.
    EXPECT_FALSE(source.rdDeviceParmLogData(from, 600, 1, nullptr));
    EXPECT_EQ(acqStatus.code, CAcqStatusServices::kNoMoreData);
}

} // namespace
