// Processing an uploaded raw file of the Pelk logger, record by record,
// on raw files written here in the logger's record layout (firmware 800:
// a 32-bit time and a float per parameter): time checks, duplicates, the
// user's Stop, cut-off records, unknown channel types, and the logger's
// wall clock against the system's time-zone database.

#include "PelkUploadTestSupport.h"

#include "drivers/base/sampledb/CLogDataQ.h"
#include "tests/core/ArchiveBytes.h"

#include "comm/LoggerWallClock.h"
#include "drivers/base/ParmSrcErrors.h"

#include <cstdint>
#include <ctime>
#include <fstream>

namespace {

using namespace pelkuploadtest;

struct PelkUploadProcessRawRecord {
    long stamp;
    std::vector<float> values;
};

class PelkUploadProcess : public PelkUploadTest {
protected:
    std::string WriteRaw(const std::vector<PelkUploadProcessRawRecord>& records, int nTrailingBytes = 0)
    {
        const std::string path = home.Path() + "~tmp/upload.raw";
        std::ofstream file(path, std::ios::binary);
        for (const PelkUploadProcessRawRecord& record : records) {
            const int32_t stamp = static_cast<int32_t>(record.stamp);
            file.write(reinterpret_cast<const char*>(&stamp), 4);
            for (float value : record.values)
                file.write(reinterpret_cast<const char*>(&value), 4);
        }
        for (int i = 0; i < nTrailingBytes; ++i)
            file.put('\x7f');
        return path;
    }

    // n records from the stamp, every step seconds, three values each.
    static std::vector<PelkUploadProcessRawRecord> Records(int n, long stamp, int step = 900)
    {
        std::vector<PelkUploadProcessRawRecord> records;
        for (int i = 0; i < n; ++i)
            records.push_back({stamp + step * i, {1.0F + i, 2.0F + i, 12.5F}});
        return records;
    }

    std::vector<long> StoredTimes(int nParm) const
    {
        std::vector<long> times;
        for (const parmsrctest::StoredSample& sample : storage.stored) {
            if (sample.parmIndex == nParm)
                times.push_back(sample.time);
        }
        return times;
    }

    static constexpr long kStart = 1700000100; // 2023-11-14 22:15:00
};

TEST_F(PelkUploadProcess, BadTimeStampsSkipOnlyTheirRecord)
{
    const long tomorrowAndMore = static_cast<long>(std::time(nullptr)) + 2 * 86400;
    std::vector<PelkUploadProcessRawRecord> records = Records(3, kStart);
    records.insert(records.begin() + 1, {0, {9, 9, 9}});
    records.insert(records.begin() + 2, {-5, {9, 9, 9}});
    records.push_back({tomorrowAndMore, {9, 9, 9}});
    ASSERT_TRUE(src.processUploadFile(&context, WriteRaw(records).c_str()));
    EXPECT_EQ(src.GetLastError(), PARMSRC_OK);
    EXPECT_EQ(StoredTimes(0), (std::vector<long>{kStart, kStart + 900, kStart + 1800}));
    EXPECT_TRUE(shell.DiagHas("Rejecting bad timestamp data: time_t=0")) << shell.diag;
    EXPECT_TRUE(shell.DiagHas("Rejecting bad timestamp data: time_t=-5"));
    EXPECT_TRUE(shell.DiagHas("Rejecting bad timestamp data: time_t=" + std::to_string(tomorrowAndMore)));
}

TEST_F(PelkUploadProcess, TrailingCutOffRecordIsIgnored)
{
    ASSERT_TRUE(src.processUploadFile(&context, WriteRaw(Records(4, kStart), 9).c_str()));
    EXPECT_EQ(storage.stored.size(), 12u);
    EXPECT_EQ(src.GetLastError(), PARMSRC_OK);
}

// Of 250 duplicate channels in a row the 1st, 101st and 201st are
// reported; nothing new is stored, no statement is run, and the reading
// ends with "no new data" and success.
TEST_F(PelkUploadProcess, DuplicatesAreReportedEveryHundredth)
{
    samplelogtest::CTestSampleDatabase database;
    context.m_pDatabase = &database;
    for (int i = 0; i < 3; ++i)
        storage.lastTimes[i] = kStart + 900 * 200;
    // Two channels a record: 125 records are 250 duplicate channels.
    EXPECT_TRUE(src.processUploadFile(&context, WriteRaw(Records(125, kStart)).c_str()));
    EXPECT_EQ(src.GetLastError(), PARMSRC_NO_NEW_DATA);
    EXPECT_TRUE(storage.stored.empty());
    EXPECT_TRUE(database.executed.empty());
    EXPECT_EQ(CountDiag("Skip duplicate rec"), 3) << shell.diag;
    EXPECT_TRUE(shell.DiagHas("[1]\r\n"));
    EXPECT_TRUE(shell.DiagHas("[101]\r\n"));
    EXPECT_TRUE(shell.DiagHas("[201]\r\n"));
}

// Stop is noticed on a whole-hour record while a status window shows
// progress: that record and the rest are left, what came before stays.
TEST_F(PelkUploadProcess, StopEndsTheReadingAtAWholeHour)
{
    CTestProgress progress;
    progress.stopped = true;
    src.SetStatusWnd(&progress);
    const long firstHour = (kStart / 3600 + 1) * 3600;
    EXPECT_TRUE(src.processUploadFile(&context, WriteRaw(Records(8, kStart)).c_str()));
    src.SetStatusWnd(nullptr);
    EXPECT_EQ(src.GetLastError(), PARMSRC_USER_STOP);
    const std::vector<long> times = StoredTimes(0);
    ASSERT_FALSE(times.empty());
    EXPECT_LT(times.back(), firstHour);
    EXPECT_EQ(times.size(), static_cast<size_t>((firstHour - kStart) / 900));
    EXPECT_GE(storage.closes, 1);
}

// A channel type no decoder reads ends the reading with the append error,
// and the processing reports the failure.
TEST_F(PelkUploadProcess, UnknownChannelTypeFailsTheReading)
{
    src.GetKorvaneConfig()->Get420maConfigs().GetAt(1)->m_nType = 30;
    EXPECT_FALSE(src.processUploadFile(&context, WriteRaw(Records(3, kStart)).c_str()));
    EXPECT_EQ(src.GetLastError(), PARMSRC_STORAGE_APPEND);
    EXPECT_TRUE(shell.DiagHas("Unknown channel type 30.")) << shell.diag;
    // The first record's first channel was stored before the type was met.
    EXPECT_EQ(storage.stored.size(), 2u);
}

// Each record is one sample set on every output: one INSERT statement and
// one Modbus frame per record, the statement holding every value of it;
// a record read again holds only stored values and runs no statement.
TEST_F(PelkUploadProcess, EachRecordGoesToTheDatabaseAndTheModbusOutput)
{
    samplelogtest::CTestSampleDatabase database;
    context.m_pDatabase = &database;
    auto* pModbus = dynamic_cast<parmsrctest::CTestModbusOutput*>(src.GetModbusOutput());
    ASSERT_NE(pModbus, nullptr);
    pModbus->enabled = 1;
    const std::string raw = WriteRaw(Records(4, kStart));
    ASSERT_TRUE(src.processUploadFile(&context, raw.c_str()));
    ASSERT_EQ(database.executed.size(), 4u);
    EXPECT_NE(database.executed[0].sql.find("1.00"), std::string::npos) << database.executed[0].sql;
    EXPECT_NE(database.executed[0].sql.find("12.5"), std::string::npos) << database.executed[0].sql;
    EXPECT_EQ(pModbus->frames.size(), 4u);

    ASSERT_TRUE(src.processUploadFile(&context, raw.c_str()));
    EXPECT_EQ(src.GetLastError(), PARMSRC_NO_NEW_DATA);
    EXPECT_EQ(database.executed.size(), 4u);
    EXPECT_EQ(storage.stored.size(), 12u);
}

TEST_F(PelkUploadProcess, MissingRawFileStoresNothing)
{
    EXPECT_FALSE(src.processUploadFile(&context, (home.Path() + "~tmp/none.raw").c_str()));
    EXPECT_EQ(storage.opens, 0);
}

// ---- The logger's wall clock

// The logger stamp whose UTC fields are these.
long Stamp(int year, int month, int day, int hour, int minute)
{
    struct tm fields {};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    return static_cast<long>(timegm(&fields));
}

struct WallClockCase {
    const char* zone;
    long stamp;    // the logger's fields, as UTC seconds
    long expected; // the stored instant, seconds since 1970 UTC
    const char* why;
};

TEST(PelkWallClock, FieldsBecomeLocalTimeAcrossClockChanges)
{
    const std::vector<WallClockCase> cases = {
        {"America/New_York", Stamp(2024, 3, 10, 1, 30), Stamp(2024, 3, 10, 6, 30), "before the spring change"},
        {"America/New_York", Stamp(2024, 3, 10, 2, 30), Stamp(2024, 3, 10, 7, 30), "skipped hour: EST offset"},
        {"America/New_York", Stamp(2024, 3, 10, 3, 30), Stamp(2024, 3, 10, 7, 30), "after the spring change"},
        {"America/New_York", Stamp(2024, 11, 3, 0, 45), Stamp(2024, 11, 3, 4, 45), "before the repeated hour"},
        {"America/New_York", Stamp(2024, 11, 3, 1, 30), Stamp(2024, 11, 3, 5, 30), "repeated hour: the first"},
        {"America/New_York", Stamp(2024, 11, 3, 2, 30), Stamp(2024, 11, 3, 7, 30), "after the repeated hour"},
        {"Europe/Berlin", Stamp(2024, 3, 31, 2, 30), Stamp(2024, 3, 31, 1, 30), "skipped hour: CET offset"},
        {"Europe/Berlin", Stamp(2024, 10, 27, 2, 30), Stamp(2024, 10, 27, 0, 30), "repeated hour: the first"},
        {"Australia/Sydney", Stamp(2024, 4, 7, 2, 30), Stamp(2024, 4, 6, 15, 30), "repeated hour: the first"},
        {"Australia/Sydney", Stamp(2024, 10, 6, 2, 30), Stamp(2024, 10, 5, 16, 30), "skipped hour: AEST offset"},
        {"UTC", Stamp(2024, 6, 1, 12, 0), Stamp(2024, 6, 1, 12, 0), "no changes"},
    };
    for (const WallClockCase& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + ": " + c.why);
        CScopedTimeZone zone(c.zone);
        CTime local;
        ASSERT_TRUE(LoggerStampToLocalTime(c.stamp, local));
        EXPECT_EQ(static_cast<long>(local.GetTime()), c.expected);
    }
    CTime unused;
    EXPECT_FALSE(LoggerStampToLocalTime(-1, unused));
}

// Through the whole processing in New York: every record keeps its
// logger fields as local time across the autumn change, in order; in the
// spring the skipped hour's records land on the next hour, whose own
// records are then duplicates and are not stored twice.
TEST_F(PelkUploadProcess, StoredTimesFollowTheLoggerFieldsAcrossDaylightSaving)
{
    CScopedTimeZone newYork("America/New_York");
    {
        // 00:00 to 03:45 on the day the clocks go back.
        ASSERT_TRUE(src.processUploadFile(&context, WriteRaw(Records(16, Stamp(2024, 11, 3, 0, 0))).c_str()));
        const std::vector<long> times = StoredTimes(0);
        ASSERT_EQ(times.size(), 16u);
        for (size_t i = 0; i < times.size(); ++i) {
            struct tm fields {};
            const time_t t = times[i];
            localtime_r(&t, &fields);
            EXPECT_EQ(fields.tm_hour * 60 + fields.tm_min, static_cast<int>(i) * 15) << "record " << i;
            if (i > 0) {
                EXPECT_GT(times[i], times[i - 1]);
            }
        }
    }
    storage.stored.clear();
    storage.lastTimes.clear();
    {
        // 00:00 to 03:45 on the day the clocks go forward.
        ASSERT_TRUE(src.processUploadFile(&context, WriteRaw(Records(16, Stamp(2024, 3, 10, 0, 0))).c_str()));
        const std::vector<long> times = StoredTimes(0);
        ASSERT_EQ(times.size(), 12u);
        for (size_t i = 1; i < times.size(); ++i)
            EXPECT_GT(times[i], times[i - 1]);
        // 02:00 on the logger is 03:00 EDT, stored with the logger's 02:00 value.
        const long threeEDT = Stamp(2024, 3, 10, 7, 0);
        EXPECT_EQ(times[8], threeEDT);
        EXPECT_EQ(storage.stored[8 * 3].value, 1.0 + 8);
        EXPECT_EQ(CountDiag("Skip duplicate rec"), 1);
    }
}

} // namespace


namespace {

using namespace pelkuploadtest;

// The project record: the logger family's, a version word, the logger
// configuration; loading makes the sample queues anew at 1441 samples.
TEST_F(PelkUploadTest, RecordKeepsTheConfigurationAndRemakesTheQueues)
{
    src.GetKorvaneConfig()->m_dwLogInterval = 600;
    const std::vector<BYTE> bytes = archivebytes::Store([&](CArchive& ar) { src.Serialize(ar); });

    CPelkParmSrc loaded;
    archivebytes::Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    const CKorvaneConfig& config = *loaded.GetKorvaneConfig();
    EXPECT_EQ(config.m_wFirmware, 800);
    EXPECT_EQ(config.m_dwLogInterval, 600u);
    ASSERT_EQ(config.Get420maConfigs().GetSize(), 2);
    EXPECT_EQ(config.Get420maConfigs().GetAt(0)->m_nType, 12);
    EXPECT_EQ(config.Get420maConfigs().GetAt(1)->GetNumParm(), 1);
    ASSERT_EQ(loaded.GetParmDataCount(), 3);
    ASSERT_EQ(loaded.GetLogDataQCount(), 3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(loaded.GetLogDataQ(i), nullptr);
        EXPECT_EQ(loaded.GetLogDataQ(i)->GetCapacity(), CPelkParmSrc::kLogQueueCapacity);
    }
    // Written again, the record is the same.
    EXPECT_EQ(archivebytes::Store([&](CArchive& ar) { loaded.Serialize(ar); }), bytes);
}

} // namespace
