// The Hoistrel winch's source: the raw upload file of blocks of records
// parsed into the data files (bad blocks, bad times, duplicates and storage
// failures), and the interrogation's upload attempts against a scripted
// winch link.

#include "tests/drivers/base/SampleLogTestSupport.h"
#include "StandaloneTestSupport.h"

#include "drivers/base/ParmSrcErrors.h"
#include "drivers/korvane/smartsensors/CHoistrelParmSrc.h"

#include "core/ProgramPaths.h"
#include "tests/comm/KorvaneTestRig.h"
#include "platform/afx/CTime.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace {

using namespace standalonetest;

// Local midday of 14 November 2023 as the winch's clock stamps it: the
// local calendar fields read as UTC.
long WinchStamp(int nHour, int nMinute)
{
    std::tm fields{};
    fields.tm_year = 2023 - 1900;
    fields.tm_mon = 10;
    fields.tm_mday = 14;
    fields.tm_hour = nHour;
    fields.tm_min = nMinute;
    return static_cast<long>(timegm(&fields));
}

long LocalTime(int nHour, int nMinute)
{
    return static_cast<long>(CTime(2023, 11, 14, nHour, nMinute, 0, -1).GetTime());
}

void HoistrelSourcePutLE(std::vector<BYTE>& out, DWORD value, int nBytes)
{
    for (int i = 0; i < nBytes; ++i)
        out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

struct Record {
    long stamp;
    std::vector<float> values;
};

void PutRecord(std::vector<BYTE>& out, const Record& record)
{
    HoistrelSourcePutLE(out, static_cast<DWORD>(record.stamp), 4);
    for (float value : record.values) {
        DWORD bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        HoistrelSourcePutLE(out, bits, 4);
    }
}

// A block whose head says nCount records in nSize bytes; -1 takes the
// records' own count and size.
std::vector<BYTE> Block(const std::vector<Record>& records, int nCount = -1, int nSize = -1)
{
    std::vector<BYTE> body;
    for (const Record& record : records)
        PutRecord(body, record);
    std::vector<BYTE> out;
    HoistrelSourcePutLE(out, static_cast<DWORD>(nCount >= 0 ? nCount : static_cast<int>(records.size())), 2);
    HoistrelSourcePutLE(out, static_cast<DWORD>(nSize >= 0 ? nSize : static_cast<int>(body.size())), 2);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<BYTE> Join(std::initializer_list<std::vector<BYTE>> blocks)
{
    std::vector<BYTE> out;
    for (const auto& block : blocks)
        out.insert(out.end(), block.begin(), block.end());
    return out;
}

class HoistrelSourceTest : public StandaloneTest {
protected:
    HoistrelSourceTest()
    {
        // Depth-like and temperature values, both in use.
        CCreateDevContext created;
        CDWordArray nids;
        nids.Add(MakeParmNID(15, 0));
        nids.Add(kStandaloneTempC);
        EXPECT_TRUE(src.useContextParmList(nids, &created));
        EXPECT_TRUE(src.buildDeviceParmList(nids, 8));
        rawPath = (std::filesystem::path(home.Path()) / "winch.raw").string();
    }

    BOOL Parse(const std::vector<BYTE>& raw, CSampleDatabase* pDatabase = nullptr)
    {
        std::ofstream(rawPath, std::ios::binary)
            .write(reinterpret_cast<const char*>(raw.data()), static_cast<std::streamsize>(raw.size()));
        CInterogateDevContext context;
        LogInto(context, 0);
        context.m_pDatabase = pDatabase;
        return src.processUploadFile(&context, rawPath.c_str());
    }

    std::vector<long> StoredTimes() const
    {
        std::vector<long> times;
        for (const auto& sample : storage.stored)
            times.push_back(sample.time);
        return times;
    }

    CRegisteredLink<CScriptedHoistrelLink, CHoistrelLink> registered{&SetHoistrelLinkMaker};
    CHoistrelParmSrc src;
    CScriptedHoistrelLink& link = *registered.link;
    std::string rawPath;
};

TEST_F(HoistrelSourceTest, RecordsBecomeSamplesOfEveryValueAtTheWinchsLocalTime)
{
    ASSERT_EQ(src.GetRecordSize(), 12);
    ASSERT_TRUE(Parse(Block({{WinchStamp(12, 0), {2.5f, 10.25f}}, {WinchStamp(12, 10), {3.5f, 11.0f}}})));
    EXPECT_EQ(src.GetLastError(), PARMSRC_OK);
    ASSERT_EQ(storage.stored.size(), 4u);
    EXPECT_EQ(storage.stored[0].parmIndex, 0);
    EXPECT_DOUBLE_EQ(storage.stored[0].value, 2.5);
    EXPECT_EQ(storage.stored[0].time, LocalTime(12, 0));
    EXPECT_EQ(storage.stored[1].parmIndex, 1);
    EXPECT_DOUBLE_EQ(storage.stored[1].value, 10.25);
    EXPECT_EQ(storage.stored[3].time, LocalTime(12, 10));
    EXPECT_NE(storage.stored[3].status & CTimeStampData::kNew, 0u);
    EXPECT_EQ(storage.closes, 1);
}

TEST_F(HoistrelSourceTest, BadBlocksEndTheReadingAndKeepWhatCameBefore)
{
    const Record first{WinchStamp(12, 0), {1.0f, 2.0f}};
    const Record second{WinchStamp(12, 10), {3.0f, 4.0f}};
    std::vector<BYTE> cutShort = Block({second});
    cutShort.resize(cutShort.size() - 3);
    struct Case {
        const char* what;
        std::vector<BYTE> second;
        int lastError;
    };
    const Case cases[] = {
        {"count 0", Block({second}, 0, 12), PARMSRC_BAD_BLOCK_SIZE},
        {"size below the record", Block({second}, 1, 8), PARMSRC_BAD_BLOCK_SIZE},
        // 25 / 2 is 12, but the size is not twice the record.
        {"size not count times record", Join({Block({second, second}, 2, 25), std::vector<BYTE>(1, 0)}),
         PARMSRC_BAD_BLOCK_SIZE},
        {"records for another value count", Block({{second.stamp, {1.0f, 2.0f, 3.0f}}}), PARMSRC_BAD_BLOCK_SIZE},
        {"short block", cutShort, PARMSRC_NO_RECORD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        storage = parmsrctest::CTestSampleStorage();
        EXPECT_TRUE(Parse(Join({Block({first}), c.second})));
        EXPECT_EQ(src.GetLastError(), c.lastError);
        EXPECT_EQ(StoredTimes(), (std::vector<long>{LocalTime(12, 0), LocalTime(12, 0)}));
    }
}

TEST_F(HoistrelSourceTest, RecordsWithBadTimesAreRejectedAndTheRestStored)
{
    const long now = static_cast<long>(std::time(nullptr));
    const long tomorrowAndAnHour = now + 86400 + 3600;
    ASSERT_TRUE(Parse(Block({{0, {1.0f, 1.0f}},
                             {-5, {1.0f, 1.0f}},
                             {tomorrowAndAnHour, {1.0f, 1.0f}},
                             {WinchStamp(12, 0), {7.0f, 8.0f}}})));
    EXPECT_EQ(StoredTimes(), (std::vector<long>{LocalTime(12, 0), LocalTime(12, 0)}));
    EXPECT_EQ(CountDiag("Rejecting bad timestamp data: time_t="), 3);
    EXPECT_TRUE(shell.DiagHas("Rejecting bad timestamp data: time_t=" + std::to_string(tomorrowAndAnHour)));
}

TEST_F(HoistrelSourceTest, RecordsStoredBeforeAreSkippedAsDuplicates)
{
    storage.lastTimes[0] = LocalTime(12, 10);
    storage.lastTimes[1] = LocalTime(12, 10);
    ASSERT_TRUE(Parse(Block({{WinchStamp(12, 0), {1.0f, 1.0f}}, {WinchStamp(12, 10), {1.0f, 1.0f}}})));
    EXPECT_TRUE(storage.stored.empty());
    EXPECT_EQ(src.GetLastError(), PARMSRC_NO_NEW_DATA);
    EXPECT_EQ(CountDiag("Skip duplicate rec "), 1); // the first, then every 100th
}

TEST_F(HoistrelSourceTest, RecordHoldingAStoredValueGivesNoInsertStatement)
{
    samplelogtest::CTestLogView view;
    view.parms = {{"Depth", "m"}, {"Temp", "C"}};
    samplelogtest::CTestSampleDatabase database;
    storage.lastTimes[1] = LocalTime(12, 0);
    ASSERT_TRUE(Parse(Block({{WinchStamp(12, 0), {1.0f, 2.0f}}, {WinchStamp(12, 10), {3.0f, 4.0f}}}), &database));
    // The first record's depth is new and stored; its temperature is not.
    EXPECT_EQ(storage.stored.size(), 3u);
    ASSERT_EQ(database.executed.size(), 1u);
    EXPECT_EQ(database.executed[0].sql, "INSERT INTO standalone_Data(_DevUniqueID,_Time,P0,P1) VALUES(7,?,3.00,4.00);");
}

TEST_F(HoistrelSourceTest, StorageFailuresFailTheParseWithTheirCode)
{
    struct Case {
        BOOL refuseOpen;
        int refuseAppendAt;
        int lastError;
        size_t stored;
    };
    for (const Case& c : {Case{TRUE, -1, PARMSRC_STORAGE_OPEN, 0}, Case{FALSE, 0, PARMSRC_STORAGE_APPEND, 0},
                          Case{FALSE, 3, PARMSRC_STORAGE_APPEND, 3}}) {
        SCOPED_TRACE(c.lastError);
        storage = parmsrctest::CTestSampleStorage();
        storage.refuseOpen = c.refuseOpen;
        storage.refuseAppendAt = c.refuseAppendAt;
        EXPECT_FALSE(Parse(Block({{WinchStamp(12, 0), {1.0f, 2.0f}}, {WinchStamp(12, 10), {3.0f, 4.0f}},
                                  {WinchStamp(12, 20), {5.0f, 6.0f}}})));
        EXPECT_EQ(src.GetLastError(), c.lastError);
        EXPECT_EQ(storage.stored.size(), c.stored);
    }
}

TEST_F(HoistrelSourceTest, StopInTheStatusWindowEndsTheReadingAtAWholeHour)
{
    CTestProgress progress;
    progress.stopped = true;
    src.SetStatusWnd(&progress);
    ASSERT_TRUE(Parse(Block({{WinchStamp(11, 30), {1.0f, 2.0f}}, {WinchStamp(12, 0), {3.0f, 4.0f}},
                             {WinchStamp(12, 10), {5.0f, 6.0f}}})));
    src.SetStatusWnd(nullptr);
    EXPECT_EQ(src.GetLastError(), PARMSRC_USER_STOP);
    EXPECT_EQ(StoredTimes(), (std::vector<long>{LocalTime(11, 30), LocalTime(11, 30)}));
}

// ---- Interrogation

class HoistrelInterrogateTest : public HoistrelSourceTest {
protected:
    HoistrelInterrogateTest()
    {
        settings.GetAppProfile().m_nCellNumRedial = 2;
        std::filesystem::create_directories(home.Path() + "~tmp");
    }

    BOOL Interrogate()
    {
        CInterogateDevContext context;
        LogInto(context, 0);
        return src.interrogateDevData(&context);
    }
};

TEST_F(HoistrelInterrogateTest, UploadsFromTheNewestStoredTimeAndStoresTheRecords)
{
    storage.lastTimes[0] = LocalTime(11, 0);
    link.raw = Block({{WinchStamp(12, 0), {1.0f, 2.0f}}});
    ASSERT_TRUE(Interrogate());
    EXPECT_EQ(link.uploads, 1);
    EXPECT_EQ(link.fromTimes, (std::vector<long>{LocalTime(11, 0) + 1}));
    EXPECT_EQ(link.parmCounts, (std::vector<int>{2}));
    EXPECT_EQ(storage.stored.size(), 2u);
    EXPECT_FALSE(link.open);
    EXPECT_TRUE(std::filesystem::exists(src.GetRawFilePath().GetString()));
}

TEST_F(HoistrelInterrogateTest, LinkThatNeverOpensUsesUpTheAttempts)
{
    link.failOpens = 10;
    EXPECT_FALSE(Interrogate());
    EXPECT_EQ(link.opens, 2);
    EXPECT_EQ(link.uploads, 0);
    EXPECT_EQ(CountDiag("Fail to open communication channel."), 2);
}

TEST_F(HoistrelInterrogateTest, UploadWithNothingToGiveIsNotRetried)
{
    link.failUploads = 2;
    link.failCode = CAcqStatusServices::kNoMoreData5;
    EXPECT_FALSE(Interrogate());
    EXPECT_EQ(link.uploads, 1);
    EXPECT_TRUE(storage.stored.empty());
}

TEST_F(HoistrelInterrogateTest, StoredDataFarAheadOfTheClockStopsUnlessIgnored)
{
    settings.GetAppProfile().m_bIgnoreClockSyncError = FALSE;
    storage.lastTimes[0] = static_cast<LONG>(std::time(nullptr) + 2 * 4500);
    EXPECT_FALSE(Interrogate());
    EXPECT_EQ(acqStatus.code, CAcqStatusServices::kUnsyncClocks);
    EXPECT_EQ(link.opens, 0);
    EXPECT_TRUE(shell.DiagHas("is larger than timestamp of the last data in the device logged memory"));
}

TEST_F(HoistrelInterrogateTest, UploadThatCannotBeStoredFailsTheInterrogation)
{
    storage.refuseOpen = TRUE;
    link.raw = Block({{WinchStamp(12, 0), {1.0f, 2.0f}}});
    EXPECT_FALSE(Interrogate());
    EXPECT_EQ(src.GetLastError(), PARMSRC_STORAGE_OPEN);
}

} // namespace
