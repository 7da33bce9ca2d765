// The Pluvio's raw log file decoded into the data storage and into the
// sample queue: the entry layouts the format digits choose, error codes,
// entries carried from one K60 block to the next, the calculation header
// the records before a block set, entries already stored, and files that
// are cut short, garbled or hold a block too large for the block buffer.

#include "OTTRawLogTestSupport.h"

#include "drivers/instruments/ott/CPluvioParmSrc.h"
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
constexpr long kBase = 1718409600L;
const std::string kK30 = "K30 15 06 24";
const std::string kK18TenMinutes = "K18 00 10 00";
const std::string kK20OneDecimal = "K20        1";

struct StoredEntry {
    long offset;
    double value;
};

struct PluvioRawCase {
    const char* name;
    std::string file;
    // The newest stored time before the walk, as an offset from kBase; no
    // stored data when below -kBase.
    long storedUpTo;
    bool bResult;
    std::vector<StoredEntry> stored;
    std::string diag;
};

void PrintTo(const PluvioRawCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string Head(const std::string& digits)
{
    return K10(digits) + kK20OneDecimal + kK18TenMinutes + kK30;
}

std::string Blocks(const std::string& head, const std::vector<std::vector<int>>& blocks)
{
    CRawLogBuilder file;
    file.Text(head);
    for (const auto& block : blocks)
        file.Block(block);
    return file.bytes;
}

std::vector<int> Entries(int nCount)
{
    std::vector<int> data;
    for (int i = 0; i < nCount; ++i) {
        data.push_back(0);
        data.push_back(i + 1);
    }
    return data;
}

std::vector<StoredEntry> EveryTenMinutes(int nCount)
{
    std::vector<StoredEntry> out;
    for (int i = 0; i < nCount; ++i)
        out.push_back({600L * i, (i + 1) / 10.0});
    return out;
}

constexpr long kNothingStored = -2 * kBase;

const PluvioRawCase kPluvioRawCases[] = {
    {"EntriesEveryInterval", Blocks(Head("0010000"), {{0x03, 0xE8, 0x00, 0x05}}), kNothingStored, true,
     {{0, 100.0}, {600, 0.5}}, ""},
    {"EntryCarriedToNextBlock", Blocks(Head("0010000"), {{0x03, 0xE8, 0x00}, {0x05}}), kNothingStored, true,
     {{0, 100.0}, {600, 0.5}}, ""},
    {"TailAtEndOfFileDropped", Blocks(Head("0010000"), {{0x03, 0xE8, 0x00}}), kNothingStored, true,
     {{0, 100.0}}, ""},
    {"SignedErrorCodeSkippedButCounted", Blocks(Head("0110000"), {{0x80, 0x05, 0x00, 0x0A}}), kNothingStored,
     true, {{600, 1.0}}, ""},
    {"ErrorCodesOffStoredSigned", Blocks(Head("0010000"), {{0x80, 0x05}}), kNothingStored, true, {{0, -3276.3}},
     ""},
    {"UnsignedErrorCode", Blocks(Head("0110001"), {{0xFF, 0xF3, 0xFF, 0xEF}}), kNothingStored, true,
     {{600, 6551.9}}, ""},
    {"HourAndMinute", Blocks(Head("0010010"), {{0x00, 0x0A, 0x01, 0x1E}, {0x00, 0x0B, 0x17, 0x3B}}),
     kNothingStored, true, {{5400, 1.0}, {86340, 1.1}}, ""},
    {"HourMinuteSecond", Blocks(Head("1010010"), {{0x00, 0x0A, 0x02, 0x03, 0x04}}), kNothingStored, true,
     {{7384, 1.0}}, ""},
    {"LeadingByte", Blocks(Head("0010100"), {{0x99, 0x00, 0x0A, 0x77, 0x00, 0x14}}), kNothingStored, true,
     {{0, 1.0}, {600, 2.0}}, ""},
    {"MultiplierAndOffset", Blocks(Head("0010000") + "K34 -1    25" + "K35      -10", {{0x00, 0x0A}}),
     kNothingStored, true, {{0, -7.5}}, ""},
    {"K30ResetsTheCounter",
     Blocks(Head("0010000"), {{0x00, 0x01, 0x00, 0x02}}) + Blocks("K30 16 06 24", {{0x00, 0x03}}),
     kNothingStored, true, {{0, 0.1}, {600, 0.2}, {86400, 0.3}}, ""},
    {"SkipsEntriesStoredAlready", Blocks(Head("0010000"), {Entries(3)}), 600, true, {{1200, 0.3}}, ""},
    {"UnknownDataFormatSkipped", Blocks(Head("0020000"), {{0x00, 0x0A}}), kNothingStored, true, {},
     "Unknow pluvio data format."},
    {"UnknownRecordsSkipped", Blocks(Head("0010000") + "K23 12345 6x" + "K99abcdefghi", {{0x00, 0x0A}}),
     kNothingStored, true, {{0, 1.0}}, ""},
    {"FullBlockBufferFits", Blocks(Head("0010000"), {Entries(128)}), kNothingStored, true, EveryTenMinutes(128),
     ""},
    // A byte count that with the carried byte overflows the block buffer
    // ends the walk as a failure; the earlier block stays stored.
    {"BlockOverflowingBuffer", Blocks(Head("0010000"), {{0x03, 0xE8, 0x00}, Entries(128)}), kNothingStored, false,
     {{0, 100.0}}, "does not fit the block buffer"},
    {"ByteCountPastBuffer", Blocks(Head("0010000"), {Entries(129)}), kNothingStored, false, {}, ""},
    {"BlockCutShort", Head("0010000") + "K6010     10" + std::string(4, '\x01'), kNothingStored, false, {}, ""},
    {"RecordCutShort", Blocks(Head("0010000"), {{0x00, 0x0A}}) + "K18 00", kNothingStored, false, {{0, 1.0}}, ""},
    // A first record that is not one fails, even when it is the whole file.
    {"FirstRecordNotK", "X18 00 10 00", kNothingStored, false, {}, ""},
    {"MalformedKnownRecord", Blocks(Head("0010000"), {{0x00, 0x0A}}) + "K18 0x 10 00" + "K6010      2" + "\x00\x01",
     kNothingStored, false, {{0, 1.0}}, ""},
    {"BlockRecordMalformed", Head("0010000") + "K60xx     02" + "\x00\x01", kNothingStored, false, {}, ""},
};

class PluvioRawLogTest : public ottrawtest::OTTRawLogTest, public ::testing::WithParamInterface<PluvioRawCase> {
protected:
    PluvioRawLogTest() { BuildParms(source, {CPluvioConfig::kPrecipitationNID}); }

    CScopedTimeZone utc{"UTC"};
    CPluvioParmSrc source;
};

TEST_P(PluvioRawLogTest, StoresTheNewEntries)
{
    const PluvioRawCase& c = GetParam();
    ASSERT_EQ(source.GetParmDataCount(), 1);
    CRawLogBuilder().Text(c.file).Write(rawPath);
    if (c.storedUpTo > -kBase)
        storage.lastTimes[0] = kBase + c.storedUpTo;
    EXPECT_EQ(source.storeRawFile(&storage, "/tmp/pluvio.qpr", nullptr, rawPath.c_str(), 0) != FALSE, c.bResult)
        << shell.diag;
    ASSERT_EQ(storage.stored.size(), c.stored.size()) << shell.diag;
    for (size_t i = 0; i < c.stored.size(); ++i) {
        EXPECT_EQ(storage.stored[i].parmIndex, 0);
        EXPECT_EQ(storage.stored[i].time, kBase + c.stored[i].offset) << "entry " << i;
        EXPECT_NEAR(storage.stored[i].value, c.stored[i].value, 1e-9) << "entry " << i;
    }
    if (!c.diag.empty()) {
        EXPECT_TRUE(shell.DiagHas(c.diag)) << shell.diag;
    }
}

TEST_P(PluvioRawLogTest, QueuesTheSameEntries)
{
    const PluvioRawCase& c = GetParam();
    ASSERT_EQ(source.createLogQueues(1, 200), 1);
    CRawLogBuilder().Text(c.file).Write(rawPath);
    const CTime last(c.storedUpTo > -kBase ? kBase + c.storedUpTo : 0);
    EXPECT_EQ(source.queueRawFile(rawPath.c_str(), last, 0) != FALSE, c.bResult) << shell.diag;
    CLogDataQ* pQueue = source.GetLogDataQ(0);
    ASSERT_NE(pQueue, nullptr);
    std::vector<StoredEntry> queued;
    CTimeStampData sample;
    while (pQueue->Pop(sample))
        queued.push_back({static_cast<long>(sample.GetTime().GetTime()) - kBase, sample.GetValue()});
    ASSERT_EQ(queued.size(), c.stored.size());
    for (size_t i = 0; i < c.stored.size(); ++i) {
        EXPECT_EQ(queued[i].offset, c.stored[i].offset) << "entry " << i;
        EXPECT_NEAR(queued[i].value, c.stored[i].value, 1e-9) << "entry " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, PluvioRawLogTest, ::testing::ValuesIn(kPluvioRawCases),
                         [](const ::testing::TestParamInfo<PluvioRawCase>& info) {
                             return std::string(info.param.name);
                         });

class PluvioRawLogFailureTest : public ottrawtest::OTTRawLogTest {
protected:
    PluvioRawLogFailureTest() { BuildParms(source, {CPluvioConfig::kPrecipitationNID}); }

    CScopedTimeZone utc{"UTC"};
    CPluvioParmSrc source;
};

// A full queue stops the walk with error 11 after the entries it took.
TEST_F(PluvioRawLogFailureTest, FullQueueStopsTheWalk)
{
    ASSERT_EQ(source.createLogQueues(1, 4), 1);
    CRawLogBuilder().Text(Blocks(Head("0010000"), {Entries(10)})).Write(rawPath);
    EXPECT_FALSE(source.queueRawFile(rawPath.c_str(), CTime(), 0));
    EXPECT_EQ(source.GetLastError(), PARMSRC_QUEUE_FULL);
    CTimeStampData sample;
    int nQueued = 0;
    while (source.GetLogDataQ(0)->Pop(sample))
        ++nQueued;
    EXPECT_GT(nQueued, 0);
    EXPECT_LT(nQueued, 10);
}

// Storage that will not open or take a sample fails the walk with the
// storage's error code.
TEST_F(PluvioRawLogFailureTest, StorageFailuresEndTheWalk)
{
    CRawLogBuilder().Text(Blocks(Head("0010000"), {Entries(3)})).Write(rawPath);
    storage.refuseOpen = TRUE;
    EXPECT_FALSE(source.storeRawFile(&storage, "/tmp/pluvio.qpr", nullptr, rawPath.c_str(), 0));
    EXPECT_EQ(source.GetLastError(), PARMSRC_STORAGE_OPEN);

    CPluvioParmSrc second;
    BuildParms(second, {CPluvioConfig::kPrecipitationNID});
    storage.refuseOpen = FALSE;
    storage.refuseAppendAt = 1;
    EXPECT_FALSE(second.storeRawFile(&storage, "/tmp/pluvio.qpr", nullptr, rawPath.c_str(), 0));
    EXPECT_EQ(second.GetLastError(), PARMSRC_STORAGE_APPEND);
    EXPECT_EQ(storage.stored.size(), 1U);
}

// A missing file reads as a failure with nothing stored.
TEST_F(PluvioRawLogFailureTest, MissingFile)
{
    EXPECT_FALSE(source.storeRawFile(&storage, "/tmp/pluvio.qpr", nullptr, (rawPath + ".none").c_str(), 0));
    EXPECT_TRUE(storage.stored.empty());
}

// The K30 date is local midnight: on the days the clocks change, and the
// entries after it step whole intervals of elapsed time, as Python's
// zoneinfo counts them.
TEST_F(PluvioRawLogFailureTest, BaseTimesAcrossDaylightSavingAgreeWithZoneinfo)
{
    const std::string zoneName = "Europe/Berlin";
    CScopedTimeZone zone(zoneName);
    const std::vector<std::array<int, 3>> days = {{2026, 3, 29}, {2026, 10, 25}, {2026, 7, 1}};
    const std::vector<long> midnights = ottrawtest::ZoneinfoMidnights(zoneName, days);
    ASSERT_EQ(midnights.size(), days.size());
    for (size_t d = 0; d < days.size(); ++d) {
        char k30[16];
        std::snprintf(k30, sizeof(k30), "K30 %02d %02d %02d", days[d][2], days[d][1], days[d][0] % 100);
        CPluvioParmSrc pluvio;
        BuildParms(pluvio, {CPluvioConfig::kPrecipitationNID});
        ottrawtest::CRawLogBuilder()
            .Text(K10("0010000") + kK20OneDecimal + "K18 01 00 00" + k30)
            .Block(Entries(5))
            .Write(rawPath);
        storage.stored.clear();
        storage.lastTimes.clear();
        ASSERT_TRUE(pluvio.storeRawFile(&storage, "/tmp/pluvio.qpr", nullptr, rawPath.c_str(), 0)) << shell.diag;
        ASSERT_EQ(storage.stored.size(), 5U);
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ(storage.stored[i].time, midnights[d] + 3600L * static_cast<long>(i)) << k30 << " entry " << i;
    }
}

} // namespace
