// The OTT log block stream: the block header's decoding and alignment, and
// the walk of a stream from a file into the data files and from memory
// into the sample queue, with broken streams, stored samples, unit
// conversion and local times across daylight saving.

#include "tests/drivers/instruments/OTTSourceTestSupport.h"

#include "drivers/instruments/ott/OTTLogHeader.h"
#include "drivers/base/ParmSrcErrors.h"
#include "drivers/base/sampledb/CLogDataQ.h"
#include "drivers/base/sampledb/CParmData.h"

#include "tests/drivers/base/SampleLogTestSupport.h"
#include "tests/core/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <utility>

namespace {

using namespace otttest;

using OTTSamples = std::vector<std::pair<long, double>>;

TEST(OTTLogHeaderTest, DecodesTheHeaderAndRefusesFieldsOutOfRange)
{
    struct Case {
        const char* what;
        OTTBytes bytes;
        int nCount;
        bool decodes;
    };
    const OTTBytes good = OTTHeader(24, 5, 14, 10, 7, 5, 0, 0x21, 0x1234);
    auto with = [&](int nAt, BYTE value) {
        OTTBytes bytes = good;
        bytes[static_cast<size_t>(nAt)] = value;
        return bytes;
    };
    const Case cases[] = {
        {"good", good, 11, true},
        {"cut short", good, 10, false},
        {"no mark", with(0, 0xFE), 11, false},
        {"year 100", with(1, 100), 11, false},
        {"month 0", with(2, 0), 11, false},
        {"month 13", with(2, 13), 11, false},
        {"day 0", with(3, 0), 11, false},
        {"day 32", with(3, 32), 11, false},
        {"hour 24", with(4, 24), 11, false},
        {"minute 60", with(5, 60), 11, false},
        {"interval code 19", with(8, 19), 11, true},
        {"interval code 20", with(8, 20), 11, false},
        // An interval of no length would divide the block's time by zero.
        {"interval code 0", with(8, 0), 11, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OTTLogHeader header;
        const BYTE* pEnd = header.Decode(c.bytes.data(), c.nCount);
        EXPECT_EQ(pEnd != nullptr, c.decodes);
        if (pEnd != nullptr) {
            EXPECT_EQ(pEnd, c.bytes.data() + 11);
        }
    }
    OTTLogHeader header;
    ASSERT_NE(header.Decode(good.data(), 11), nullptr);
    EXPECT_EQ(header.m_Time.GetTime(), OTTLocal(2024, 5, 14, 10, 7));
    EXPECT_EQ(header.m_wWord, 0x1234);
    EXPECT_EQ(header.m_nIntervalIndex, 5);
    EXPECT_EQ(header.m_nInterval, 300);
    EXPECT_EQ(header.m_nScaleCode, 0x21);
    EXPECT_DOUBLE_EQ(header.m_dScale, 0.1); // only the low four bits count
}

TEST(OTTLogHeaderTest, AlignsToTheIntervalOnlyWithoutTheTimeFlag)
{
    struct Case {
        int nHour, nMinute, nIndex, nTimeFlag;
        long expected;
    };
    const Case cases[] = {
        {10, 7, 5, 0, OTTLocal(2024, 5, 14, 10, 5)},  // 300 s
        {10, 7, 12, 0, OTTLocal(2024, 5, 14, 10, 0)}, // an hour
        {10, 7, 19, 0, OTTLocal(2024, 5, 14, 0, 0)},  // a day
        {10, 7, 5, 1, OTTLocal(2024, 5, 14, 10, 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nIndex * 10 + c.nTimeFlag);
        OTTLogHeader header;
        const OTTBytes bytes = OTTHeader(24, 5, 14, c.nHour, c.nMinute, c.nIndex, c.nTimeFlag);
        ASSERT_NE(header.Decode(bytes.data(), 11), nullptr);
        header.AlignTime();
        EXPECT_EQ(header.m_Time.GetTime(), c.expected);
    }
    OTTLogHeader unset;
    unset.m_nInterval = 300;
    unset.AlignTime();
    EXPECT_EQ(unset.m_Time.GetTime(), 0);
}

class OTTLogStreamTest : public polledsourcetest::PolledSourceTest {
protected:
    OTTLogStreamTest()
    {
        src.UseParms({kOTTLevel}, {kOTTLevel});
        path = home.Path() + "ott-log.raw";
    }

    BOOL ParseFile(const OTTBytes& stream)
    {
        OTTWriteFile(path, stream);
        return src.parseLogFile(&storage, "/tmp/ott.qpr", nullptr, path.c_str());
    }

    OTTSamples Stored() const
    {
        OTTSamples out;
        for (const auto& sample : storage.stored)
            out.emplace_back(sample.time, sample.value);
        return out;
    }

    // Parses the stream from memory into a fresh queue of the capacity;
    // what the queue then holds.
    BOOL ParseBuffer(const OTTBytes& stream, OTTSamples& queued, CTime& lastTime, int nCapacity = 64)
    {
        src.createLogQueues(1, nCapacity);
        const OTTBytes buffer = OTTCountedBuffer(stream);
        const BOOL bResult = src.parseLogBuffer(buffer.data(), lastTime);
        CTimeStampData sample;
        while (src.GetLogDataQ(0)->Pop(sample))
            queued.emplace_back(static_cast<long>(sample.GetTime().GetTime()), sample.GetValue());
        return bResult;
    }

    CScriptedOTTSource src;
    std::string path;
};

TEST_F(OTTLogStreamTest, StreamsDecodeTheSameFromAFileAndFromMemory)
{
    struct Case {
        const char* what;
        OTTBytes stream;
        BOOL result;
        int error;
        OTTSamples samples;
    };
    const OTTBytes block = OTTHeader(24, 5, 14, 10, 7, 5, 0, 1);
    const Case cases[] = {
        {"not a header first", OTTJoin({OTTAbsolute(5), block}), FALSE, COTTParmSrc::kErrParseUnderWay, {}},
        {"empty", {}, FALSE, COTTParmSrc::kErrParseUnderWay, {}},
        {"scale 0.1, an absolute value and two differences",
         OTTJoin({block, OTTAbsolute(1000), {0x05, 0x85}}),
         TRUE,
         PARMSRC_OK,
         {{OTTLocal(2024, 5, 14, 10, 10), 100.0},
          {OTTLocal(2024, 5, 14, 10, 15), 100.5},
          {OTTLocal(2024, 5, 14, 10, 20), 100.0}}},
        {"negative values",
         OTTJoin({OTTHeader(24, 5, 14, 10, 0, 12), OTTAbsolute(-5), {0x83}}),
         TRUE,
         PARMSRC_OK,
         {{OTTLocal(2024, 5, 14, 11, 0), -5.0}, {OTTLocal(2024, 5, 14, 12, 0), -8.0}}},
        {"time word 1800",
         OTTJoin({OTTHeader(24, 5, 14, 13, 21, 12, 1), OTTAbsolute(7), OTTTimeWord(1800)}),
         TRUE,
         PARMSRC_OK,
         {{OTTLocal(2024, 5, 14, 1, 0), 7.0}}},
        {"time word 1801 drops the seconds",
         OTTJoin({OTTHeader(24, 5, 14, 13, 21, 12, 1), OTTAbsolute(7), OTTTimeWord(1801)}),
         TRUE,
         PARMSRC_OK,
         {{OTTLocal(2024, 5, 14, 1, 0), 7.0}}},
        {"a header right after the first",
         OTTJoin({block, OTTHeader(24, 5, 15, 0, 0, 12), OTTAbsolute(3)}),
         TRUE,
         PARMSRC_OK,
         {{OTTLocal(2024, 5, 15, 1, 0), 3.0}}},
        {"a header alone", block, TRUE, PARMSRC_NO_NEW_DATA, {}},
        {"interval code 0", OTTJoin({OTTHeader(24, 5, 14, 10, 7, 0), OTTAbsolute(3)}), FALSE,
         COTTParmSrc::kErrParseUnderWay, {}},
        {"absolute value cut short",
         OTTJoin({block, OTTAbsolute(10), {0xFE, 0x00}}),
         FALSE,
         COTTParmSrc::kErrParseUnderWay,
         {{OTTLocal(2024, 5, 14, 10, 10), 1.0}}},
        {"time word missing",
         OTTJoin({OTTHeader(24, 5, 14, 0, 0, 12, 1), OTTAbsolute(10), OTTTimeWord(1800), {0x01}}),
         FALSE,
         COTTParmSrc::kErrParseUnderWay,
         {{OTTLocal(2024, 5, 14, 1, 0), 10.0}}},
        {"time word past the day",
         OTTJoin({OTTHeader(24, 5, 14, 0, 0, 12, 1), OTTAbsolute(10), OTTTimeWord(43200)}),
         FALSE,
         COTTParmSrc::kErrParseUnderWay,
         {}},
        {"a later header out of range",
         OTTJoin({block, OTTAbsolute(10), OTTHeader(24, 13, 14, 0, 0, 12), OTTAbsolute(10)}),
         FALSE,
         COTTParmSrc::kErrParseUnderWay,
         {{OTTLocal(2024, 5, 14, 10, 10), 1.0}}},
        {"a header cut short", OTTJoin({block, OTTAbsolute(10), {0xFF, 24, 5}}), FALSE,
         COTTParmSrc::kErrParseUnderWay, {{OTTLocal(2024, 5, 14, 10, 10), 1.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        storage = parmsrctest::CTestSampleStorage();
        EXPECT_EQ(ParseFile(c.stream), c.result);
        EXPECT_EQ(src.GetLastError(), c.error);
        const OTTSamples stored = Stored();
        ASSERT_EQ(stored.size(), c.samples.size());
        for (size_t i = 0; i < stored.size(); ++i) {
            EXPECT_EQ(stored[i].first, c.samples[i].first) << i;
            EXPECT_DOUBLE_EQ(stored[i].second, c.samples[i].second) << i;
            EXPECT_NE(storage.stored[i].status & CTimeStampData::kNew, 0u);
        }
        EXPECT_EQ(storage.closes, storage.opens);

        OTTSamples queued;
        CTime lastTime;
        EXPECT_EQ(ParseBuffer(c.stream, queued, lastTime), c.result);
        EXPECT_EQ(src.GetLastError(), c.error);
        ASSERT_EQ(queued.size(), c.samples.size());
        for (size_t i = 0; i < queued.size(); ++i) {
            EXPECT_EQ(queued[i].first, c.samples[i].first) << i;
            EXPECT_DOUBLE_EQ(queued[i].second, c.samples[i].second) << i;
        }
        if (!queued.empty()) {
            EXPECT_EQ(lastTime.GetTime(), queued.back().first);
        }
    }
}

// A read cut at any byte gives the samples before the cut, never one
// made of the bytes after it.
TEST_F(OTTLogStreamTest, StreamCutAtEveryByteGivesTheSamplesBeforeTheCut)
{
    const OTTBytes stream = OTTJoin({OTTHeader(24, 5, 14, 10, 0, 5, 0, 1), OTTAbsolute(1000), {0x05, 0x85},
                                     OTTHeader(24, 5, 15, 0, 0, 12, 1), OTTAbsolute(-20), OTTTimeWord(9000),
                                     {0x81}, OTTTimeWord(9900)});
    OTTSamples whole;
    CTime lastTime;
    ASSERT_TRUE(ParseBuffer(stream, whole, lastTime));
    ASSERT_EQ(whole.size(), 5u);
    for (size_t nCut = 0; nCut < stream.size(); ++nCut) {
        SCOPED_TRACE(nCut);
        OTTSamples queued;
        CTime cutLast;
        ParseBuffer(OTTBytes(stream.begin(), stream.begin() + static_cast<long>(nCut)), queued, cutLast);
        ASSERT_LE(queued.size(), whole.size());
        EXPECT_TRUE(std::equal(queued.begin(), queued.end(), whole.begin()));
    }
}

TEST_F(OTTLogStreamTest, SamplesNotAfterTheStoredOnesAreSkipped)
{
    const OTTBytes stream = OTTJoin({OTTHeader(24, 5, 14, 10, 0, 5), OTTAbsolute(1), {0x01, 0x01}});
    storage.lastTimes[0] = OTTLocal(2024, 5, 14, 10, 10);
    EXPECT_TRUE(ParseFile(stream));
    EXPECT_EQ(Stored(), (OTTSamples{{OTTLocal(2024, 5, 14, 10, 15), 3.0}}));
    EXPECT_EQ(src.GetLastError(), PARMSRC_OK);
    EXPECT_EQ(src.GetParmData(0)->GetLastRec().GetTime().GetTime(), OTTLocal(2024, 5, 14, 10, 15));

    storage.stored.clear();
    EXPECT_TRUE(ParseFile(stream));
    EXPECT_TRUE(storage.stored.empty());
    EXPECT_EQ(src.GetLastError(), PARMSRC_NO_NEW_DATA);

    OTTSamples queued;
    CTime lastTime(OTTLocal(2024, 5, 14, 10, 5));
    EXPECT_TRUE(ParseBuffer(stream, queued, lastTime));
    EXPECT_EQ(queued, (OTTSamples{{OTTLocal(2024, 5, 14, 10, 10), 2.0}, {OTTLocal(2024, 5, 14, 10, 15), 3.0}}));
}

TEST_F(OTTLogStreamTest, ValuesTakeTheChosenUnitAndAnUnusedEntryStoresNothing)
{
    const OTTBytes stream = OTTJoin({OTTHeader(24, 5, 14, 10, 0, 5), OTTAbsolute(100), {0x01}});
    CScriptedOTTSource fahrenheit;
    fahrenheit.UseParms({kOTTTempC}, {kOTTTempF});
    OTTWriteFile(path, stream);
    EXPECT_TRUE(fahrenheit.parseLogFile(&storage, "/tmp/ott.qpr", nullptr, path.c_str()));
    const OTTSamples stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_NEAR(stored[0].second, 212.0, 1e-9);
    EXPECT_NEAR(stored[1].second, 213.8, 1e-9);

    storage = parmsrctest::CTestSampleStorage();
    CScriptedOTTSource second;
    second.UseParms({kOTTLevel, kOTTTempC}, {kOTTTempC});
    EXPECT_TRUE(second.parseLogFile(&storage, "/tmp/ott.qpr", nullptr, path.c_str()));
    EXPECT_TRUE(storage.stored.empty());
    EXPECT_EQ(second.GetLastError(), PARMSRC_NO_NEW_DATA);
}

TEST_F(OTTLogStreamTest, StorageAndQueueRefusalsEndTheWalk)
{
    const OTTBytes stream = OTTJoin({OTTHeader(24, 5, 14, 10, 0, 5), OTTAbsolute(1), {0x01, 0x01}});
    storage.refuseOpen = TRUE;
    EXPECT_FALSE(ParseFile(stream));
    EXPECT_EQ(src.GetLastError(), PARMSRC_STORAGE_OPEN);

    storage = parmsrctest::CTestSampleStorage();
    storage.refuseAppendAt = 1;
    EXPECT_FALSE(ParseFile(stream));
    EXPECT_EQ(src.GetLastError(), PARMSRC_STORAGE_APPEND);
    EXPECT_EQ(Stored(), (OTTSamples{{OTTLocal(2024, 5, 14, 10, 5), 1.0}}));
    EXPECT_EQ(storage.closes, 1);

    EXPECT_FALSE(src.parseLogFile(&storage, "/tmp/ott.qpr", nullptr, (home.Path() + "missing.raw").c_str()));
    EXPECT_EQ(src.GetLastError(), COTTParmSrc::kErrParseUnderWay);

    // A queue of three holds two.
    OTTSamples queued;
    CTime lastTime;
    EXPECT_FALSE(ParseBuffer(stream, queued, lastTime, 3));
    EXPECT_EQ(src.GetLastError(), PARMSRC_QUEUE_FULL);
    EXPECT_EQ(queued.size(), 2u);

    // A count past the buffer's capacity is not read.
    OTTBytes buffer = OTTCountedBuffer(stream, 4);
    src.createLogQueues(1, 8);
    EXPECT_FALSE(src.parseLogBuffer(buffer.data(), lastTime));
    EXPECT_TRUE(src.GetLogDataQ(0)->IsEmpty());
    src.freeLogQueues();
    EXPECT_FALSE(src.parseLogBuffer(OTTCountedBuffer(stream).data(), lastTime));
}

// Python's zoneinfo reading of local wall-clock fields, given as the epoch
// seconds of the same fields in UTC.
std::vector<long> OTTZoneinfoTimes(const std::string& zone, const std::vector<long>& fieldsAsUtc)
{
    std::string command = testpython::Command() + " '" + std::string(QUORIX_SOURCE_DIR) +
                          "/tests/drivers/korvane/wall_clock_reference.py' '" + zone + "'";
    for (long stamp : fieldsAsUtc)
        command += " " + std::to_string(stamp);
    int status = 0;
    std::istringstream output(samplelogtest::RunCommand(command, status));
    EXPECT_EQ(status, 0) << command;
    std::vector<long> times;
    for (long t = 0; output >> t;)
        times.push_back(t);
    return times;
}

long OTTFieldsAsUtc(int nYear, int nMonth, int nDay, int nHour, int nMinute)
{
    std::tm fields{};
    fields.tm_year = nYear - 1900;
    fields.tm_mon = nMonth - 1;
    fields.tm_mday = nDay;
    fields.tm_hour = nHour;
    fields.tm_min = nMinute;
    return static_cast<long>(timegm(&fields));
}

class OTTLogStreamZoneTest : public OTTLogStreamTest {
protected:
    static constexpr const char* kZone = "Europe/Berlin";
    CScopedTimeZone zone{kZone};
};

// Interval blocks step in elapsed time from their header; time words name
// wall-clock times of the header's date, also in the hour that is skipped
// in spring and the one that repeats in autumn.
TEST_F(OTTLogStreamZoneTest, TimesAcrossDaylightSavingMatchZoneinfo)
{
    const OTTBytes stream = OTTJoin({
        OTTHeader(24, 3, 31, 0, 0, 12), OTTAbsolute(1), {0x01, 0x01, 0x01},
        OTTHeader(24, 10, 27, 0, 0, 12, 1),
        OTTAbsolute(10), OTTTimeWord(1 * 1800),           // 01:00
        OTTAbsolute(11), OTTTimeWord(2 * 1800 + 900),     // 02:30, repeated
        OTTAbsolute(12), OTTTimeWord(3 * 1800 + 900),     // 03:30
        OTTHeader(25, 3, 30, 0, 0, 12, 1),
        OTTAbsolute(20), OTTTimeWord(2 * 1800 + 900),     // 02:30, skipped
        OTTAbsolute(21), OTTTimeWord(3 * 1800 + 900),     // 03:30
    });
    const std::vector<long> reference = OTTZoneinfoTimes(
        kZone, {OTTFieldsAsUtc(2024, 3, 31, 0, 0), OTTFieldsAsUtc(2024, 10, 27, 1, 0),
                OTTFieldsAsUtc(2024, 10, 27, 2, 30), OTTFieldsAsUtc(2024, 10, 27, 3, 30),
                OTTFieldsAsUtc(2025, 3, 30, 2, 30), OTTFieldsAsUtc(2025, 3, 30, 3, 30)});
    ASSERT_EQ(reference.size(), 6u);
    std::vector<long> expected;
    for (int n = 1; n <= 4; ++n)
        expected.push_back(reference[0] + n * 3600L);
    expected.insert(expected.end(), reference.begin() + 1, reference.end());
    // The skipped hour's time lands on the one after it, which is then not
    // newer than it: the walk keeps the first.
    expected.pop_back();

    ASSERT_TRUE(ParseFile(stream));
    std::vector<long> times;
    for (const auto& sample : storage.stored)
        times.push_back(sample.time);
    EXPECT_EQ(times, expected);
}

} // namespace
