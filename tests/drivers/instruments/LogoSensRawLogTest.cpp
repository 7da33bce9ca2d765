// The LogoSens's raw log files: runs of hexadecimal digits beside the K
// records and K60 blocks, error entries reported with their raw code,
// runs that are odd or longer than a record may be, and channels after the
// first that must not store again what is stored already.

#include "OTTRawLogTestSupport.h"

#include "drivers/instruments/ott/CLogoSensParmSrc.h"
#include "drivers/base/ParmSrcErrors.h"
#include "drivers/base/sampledb/CLogDataQ.h"

#include "tests/core/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using ottrawtest::CRawLogBuilder;
using ottrawtest::K10;

// 2024-06-15 00:00 UTC, the K30 date of the cases.
constexpr long kLogoBase = 1718409600L;
const std::string kLogoHead0 = "K20        0K18 00 10 00K30 15 06 24";
const std::string kLogoHead1 = "K20        1K18 00 10 00K30 15 06 24";

struct LogoEntry {
    long offset;
    double value;
};

struct LogoSensRawCase {
    const char* name;
    std::string file;
    bool bResult;
    std::vector<LogoEntry> stored;
    std::string diag;
};

void PrintTo(const LogoSensRawCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string HexDigits(int nEntries)
{
    std::string digits;
    char pair[16];
    for (int i = 0; i < nEntries; ++i) {
        std::snprintf(pair, sizeof(pair), "%04X", i + 1);
        digits += pair;
    }
    return digits;
}

std::vector<LogoEntry> Counting(int nEntries)
{
    std::vector<LogoEntry> out;
    for (int i = 0; i < nEntries; ++i)
        out.push_back({600L * i, static_cast<double>(i + 1)});
    return out;
}

const LogoSensRawCase kLogoSensRawCases[] = {
    {"HexEntryNoTimeStamp", K10("0010000") + kLogoHead0 + "0102", true, {{0, 258.0}}, ""},
    {"HexLowerCaseEveryInterval", K10("0010000") + kLogoHead1 + "03e80005", true, {{0, 100.0}, {600, 0.5}}, ""},
    {"HexTimeStamps", K10("1010010") + kLogoHead0 + "000A011E05" + "000B173B00", true,
     {{5405, 10.0}, {86340, 11.0}}, ""},
    {"HexLeadingByte", K10("0010100") + kLogoHead0 + "FF000AFF000B", true, {{0, 10.0}, {600, 11.0}}, ""},
    // The raw code of a signed error entry is reported unsigned.
    {"HexSignedErrorCode", K10("0110000") + kLogoHead0 + "800A0001", true, {{600, 1.0}},
     "parm no. 1, error code '32778'."},
    {"BlockErrorCode", CRawLogBuilder().Text(K10("0110001") + kLogoHead0).Block({0xFF, 0xF5, 0x00, 0x02}).bytes,
     true, {{600, 2.0}}, "parm no. 1, error code '65525'."},
    {"HexThenBlockThenHex",
     CRawLogBuilder().Text(K10("0010000") + kLogoHead0 + "0001").Block({0x00, 0x02}).Text("0003").bytes, true,
     {{0, 1.0}, {600, 2.0}, {1200, 3.0}}, ""},
    {"OddRunFails", K10("0010000") + kLogoHead0 + "01020", false, {{0, 258.0}},
     "ParseHexASCII()-ERR: short buffer len"},
    {"RunLongerThanARecordSplits", K10("0010000") + kLogoHead0 + HexDigits(70), false, Counting(63),
     "ParseHexASCII()-ERR: short buffer len"},
    {"HexRunsBetweenRecords", K10("0010000") + kLogoHead0 + "0001" + "K18 00 10 00" + "0002", true,
     {{0, 1.0}, {600, 2.0}}, ""},
    {"LineEndEndsTheWalk", K10("0010000") + kLogoHead0 + "0001\r\n", false, {{0, 1.0}}, ""},
    {"BlockOverflowingBuffer",
     CRawLogBuilder().Text(K10("0010000") + kLogoHead0).Block({0x00, 0x01, 0x00}).Block(std::vector<int>(256, 0)).bytes,
     false, {{0, 1.0}}, "does not fit the block buffer"},
    {"RecordCutShort", K10("0010000") + kLogoHead0 + "0001K18 00", false, {{0, 1.0}}, ""},
    {"OtherCharacterFirst", "xK18 00 10 00", false, {}, ""},
};

class LogoSensRawLogTest : public ottrawtest::OTTRawLogTest,
                           public ::testing::WithParamInterface<LogoSensRawCase> {
protected:
    LogoSensRawLogTest() { BuildParms(source, {0x30000, 0x40000}); }

    CScopedTimeZone utc{"UTC"};
    CLogoSensParmSrc source;
};

TEST_P(LogoSensRawLogTest, StoresTheNewEntries)
{
    const LogoSensRawCase& c = GetParam();
    settings.GetAppProfile().m_strDateTimeFmtLong = "%Y-%m-%d %H:%M:%S";
    ASSERT_EQ(source.GetParmDataCount(), 2);
    CRawLogBuilder().Text(c.file).Write(rawPath);
    EXPECT_EQ(source.storeRawFile(&storage, "/tmp/logosens.qpr", nullptr, rawPath.c_str(), 1) != FALSE, c.bResult)
        << shell.diag;
    ASSERT_EQ(storage.stored.size(), c.stored.size()) << shell.diag;
    for (size_t i = 0; i < c.stored.size(); ++i) {
        EXPECT_EQ(storage.stored[i].parmIndex, 1);
        EXPECT_EQ(storage.stored[i].time, kLogoBase + c.stored[i].offset) << "entry " << i;
        EXPECT_NEAR(storage.stored[i].value, c.stored[i].value, 1e-9) << "entry " << i;
    }
    if (!c.diag.empty()) {
        EXPECT_TRUE(shell.DiagHas(c.diag)) << shell.diag;
    }
}

TEST_P(LogoSensRawLogTest, QueuesTheSameEntries)
{
    const LogoSensRawCase& c = GetParam();
    CRawLogBuilder().Text(c.file).Write(rawPath);
    EXPECT_EQ(source.queueRawFile(rawPath.c_str(), CTime(), 1) != FALSE, c.bResult) << shell.diag;
    std::vector<LogoEntry> queued;
    CTimeStampData sample;
    while (source.GetLogDataQ(1)->Pop(sample))
        queued.push_back({static_cast<long>(sample.GetTime().GetTime()) - kLogoBase, sample.GetValue()});
    EXPECT_EQ(source.GetLogDataQ(0)->IsEmpty(), TRUE);
    ASSERT_EQ(queued.size(), c.stored.size());
    for (size_t i = 0; i < c.stored.size(); ++i) {
        EXPECT_EQ(queued[i].offset, c.stored[i].offset) << "entry " << i;
        EXPECT_NEAR(queued[i].value, c.stored[i].value, 1e-9) << "entry " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, LogoSensRawLogTest, ::testing::ValuesIn(kLogoSensRawCases),
                         [](const ::testing::TestParamInfo<LogoSensRawCase>& info) {
                             return std::string(info.param.name);
                         });

class LogoSensChannelsTest : public ottrawtest::OTTRawLogTest {
protected:
    LogoSensChannelsTest() { BuildParms(source, {0x30000, 0x40000}); }

    CScopedTimeZone utc{"UTC"};
    CLogoSensParmSrc source;
};

// The second channel's file is read after the first opened the storage:
// its entries stored already are still skipped.
TEST_F(LogoSensChannelsTest, LaterChannelsSkipWhatIsStored)
{
    const std::string secondPath = rawPath + ".2";
    CRawLogBuilder().Text(K10("0010000") + kLogoHead0 + HexDigits(3)).Write(rawPath);
    CRawLogBuilder().Text(K10("0010000") + kLogoHead0 + HexDigits(3)).Write(secondPath);
    storage.lastTimes[1] = kLogoBase + 600;
    ASSERT_TRUE(source.storeRawFile(&storage, "/tmp/logosens.qpr", nullptr, rawPath.c_str(), 0)) << shell.diag;
    ASSERT_TRUE(source.storeRawFile(&storage, "/tmp/logosens.qpr", nullptr, secondPath.c_str(), 1)) << shell.diag;
    ASSERT_EQ(storage.stored.size(), 4U);
    EXPECT_EQ(storage.opens, 1);
    EXPECT_EQ(storage.stored[3].parmIndex, 1);
    EXPECT_EQ(storage.stored[3].time, kLogoBase + 1200);
}

// The station's records: the name pair, the channels and the rest, up to
// the K23; without it, or at a malformed record, the walk fails.
TEST_F(LogoSensChannelsTest, StationRecords)
{
    const std::string records = "K011ABCDEFGHK012IJKLMNOPK05        2K061   5   1K062  10   2K13123456789"
                                "K25 01 06 23K26 30 06 23K80 1223/456K81712 34567K85  12   1 K99skipped..";
    ASSERT_TRUE(source.parseStationRecords(CString((records + "K23 12345 6x").c_str())));
    const CLogoSensConfig& config = source.GetConfig();
    EXPECT_STREQ(config.GetStationName(), "IJKLMNOPABCDEFGH");
    EXPECT_EQ(config.GetChannelCount(), 2);
    EXPECT_EQ(config.m_ChannelValues[1], 10);
    EXPECT_EQ(config.m_K13[0], 123456);
    EXPECT_EQ(config.m_K26Date, CTime(2023, 6, 30, 0, 0, 0));
    EXPECT_EQ(config.m_K80[2], 456);
    EXPECT_EQ(config.m_K81[4], 567);
    EXPECT_EQ(config.m_nK85, 12);
    CDWordArray nids;
    ASSERT_TRUE(source.rdDevParmList(nids));
    ASSERT_EQ(nids.GetSize(), 2);
    EXPECT_EQ(nids[0], 0U);

    CLogoSensParmSrc other;
    EXPECT_FALSE(other.parseStationRecords(CString(records.c_str())));
    EXPECT_FALSE(other.parseStationRecords("K011ABCDEFGHK23 12345 6x"));
    EXPECT_FALSE(other.parseStationRecords("K13ABCDEFGHIK23 12345 6x"));
    EXPECT_FALSE(other.parseStationRecords("K05        3K061   5   1K23 12345 6x"));
    EXPECT_FALSE(other.parseStationRecords("xK23 12345 6x"));
}

// A full queue stops the walk with error 11.
TEST_F(LogoSensChannelsTest, FullQueueStopsTheWalk)
{
    ASSERT_EQ(source.createLogQueues(2, 4), 2);
    CRawLogBuilder().Text(K10("0010000") + kLogoHead0 + HexDigits(10)).Write(rawPath);
    EXPECT_FALSE(source.queueRawFile(rawPath.c_str(), CTime(), 0));
    EXPECT_EQ(source.GetLastError(), PARMSRC_QUEUE_FULL);
}

} // namespace
