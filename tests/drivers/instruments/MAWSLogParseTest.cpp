// The MAWS source's parsers of downloaded log files: into the data files
// (only records newer than each parameter's last stored sample; a header
// that does not fit and a storage that fails each fail with their cause)
// and into the queues (whole records only, the rain summed over each date).
#include "MAWSSourceTestSupport.h"

#include "drivers/base/ParmSrcErrors.h"
#include "drivers/base/sampledb/CParmData.h"

#include <fstream>
#include <functional>

namespace mawstest {
namespace {

// Temperature, rain (group 46), humidity.
const std::vector<DWORD> kParseNIDs = {NID(3), NID(46), NID(18)};

CTime At(int nMonth, int nDay, int nHour, int nMinute = 0)
{
    return CTime(2025, nMonth, nDay, nHour, nMinute, 0);
}

std::vector<LogRecord> HourlyRecords(int nFirst, int nCount)
{
    std::vector<LogRecord> records;
    for (int n = nFirst; n < nFirst + nCount; ++n)
        records.push_back({At(3, 10, n), {10.0 + n, 0.5 * n, 50.0 + n}});
    return records;
}

class MAWSLogParseTest : public MAWSSourceTest {
protected:
    BOOL Store(const std::string& path)
    {
        return source.parseLogFileToStorage(&storage, "/tmp/maws.qpr", nullptr, path.c_str());
    }

    CMAWSParmSrc source;
};

TEST_F(MAWSLogParseTest, StoringTakesOnlyRecordsNewerThanWhatIsStored)
{
    ASSERT_NO_FATAL_FAILURE(UseAll(source, kParseNIDs));
    ASSERT_TRUE(Store(WriteLog("four.mwd", 3, HourlyRecords(0, 4)))) << shell.diag;
    EXPECT_EQ(StoredValues(0), (std::vector<double>{10, 11, 12, 13}));
    EXPECT_EQ(StoredValues(2), (std::vector<double>{50, 51, 52, 53}));
    EXPECT_EQ(storage.opens, 1);
    EXPECT_EQ(storage.closes, 1);
    EXPECT_NEAR(source.GetParmData(1)->GetLastRec().GetValue(), 1.5, 1e-6);

    // The station's file has grown by two records: only they are stored.
    ASSERT_TRUE(Store(WriteLog("six.mwd", 3, HourlyRecords(0, 6)))) << shell.diag;
    EXPECT_EQ(StoredValues(0), (std::vector<double>{10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(StoredValues(1).size(), 6U);

    // Nothing new: no new data, which the interrogation takes as success.
    EXPECT_FALSE(Store(WriteLog("six.mwd", 3, HourlyRecords(0, 6))));
    EXPECT_EQ(source.GetLastError(), PARMSRC_NO_NEW_DATA);
    EXPECT_EQ(storage.stored.size(), 18U);
}

// A no-data reading is stored as no data, a reading the station has is
// stored as it came.
TEST_F(MAWSLogParseTest, ReadingsTheStationDoesNotHaveAreStoredAsNoData)
{
    ASSERT_NO_FATAL_FAILURE(UseAll(source, kParseNIDs));
    std::vector<LogRecord> records = {{At(3, 10, 1), {1, 2, 3}}, {At(3, 10, 2), {4, 5, 6}, {true, false, true}},
                                      {At(3, 10, 3), {7, 8, 9}, {true, true, false}}};
    ASSERT_TRUE(Store(WriteLog("gaps.mwd", 3, records))) << shell.diag;
    ASSERT_EQ(storage.stored.size(), 9U);
    const auto& gap = storage.stored[4]; // record 2, parameter 1
    EXPECT_EQ(gap.parmIndex, 1);
    EXPECT_TRUE(gap.status & CTimeStampData::kNoData);
    const auto& missing = storage.stored[8]; // record 3, parameter 2, marked not valid
    EXPECT_EQ(missing.parmIndex, 2);
    EXPECT_TRUE(missing.status & CTimeStampData::kNoData);
    EXPECT_EQ(storage.stored[6].value, 7.0);
}

// Each way a parse can store nothing fails with its own cause; a file with
// nothing new is the only one that reports "no new data".
TEST_F(MAWSLogParseTest, AFileThatCannotBeStoredFailsWithItsCause)
{
    struct Case {
        const char* name;
        std::function<std::string()> write;
        bool refuseOpen;
        int refuseAppendAt;
        int error;
        size_t stored;
    } const cases[] = {
        {"header that does not read",
         [this] {
             const std::string path = home.Path() + "~tmp/garbage.mwd";
             std::ofstream(path) << "\x01\x02";
             return path;
         },
         false, -1, PARMSRC_BAD_LOG_HEADER, 0},
        {"another station's log (four parameters)",
         [this] {
             return WriteLog("foreign.mwd", 4, {{At(3, 10, 1), {1, 2, 3, 4}}});
         },
         false, -1, PARMSRC_BAD_LOG_HEADER, 0},
        {"more parameters than a record can hold",
         [this] { return WriteLog("wide.mwd", CMAWSFile::kMaxParms + 1, {}); }, false, -1,
         PARMSRC_BAD_LOG_HEADER, 0},
        {"storage that does not open", [this] { return WriteLog("ok.mwd", 3, HourlyRecords(0, 2)); },
         true, -1, PARMSRC_STORAGE_OPEN, 0},
        {"storage that refuses the first sample",
         [this] { return WriteLog("ok.mwd", 3, HourlyRecords(0, 2)); }, false, 0,
         PARMSRC_STORAGE_APPEND, 0},
        {"storage that refuses a later sample",
         [this] { return WriteLog("ok.mwd", 3, HourlyRecords(0, 2)); }, false, 4,
         PARMSRC_STORAGE_APPEND, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMAWSParmSrc fresh;
        ASSERT_NO_FATAL_FAILURE(UseAll(fresh, kParseNIDs));
        storage = parmsrctest::CTestSampleStorage();
        storage.refuseOpen = c.refuseOpen;
        storage.refuseAppendAt = c.refuseAppendAt;
        const std::string path = c.write();
        EXPECT_FALSE(fresh.parseLogFileToStorage(&storage, "/tmp/maws.qpr", nullptr, path.c_str()));
        EXPECT_EQ(fresh.GetLastError(), c.error);
        EXPECT_EQ(storage.stored.size(), c.stored);
    }
    EXPECT_TRUE(shell.DiagHas("ERROR reading file header")) << shell.diag;
    EXPECT_TRUE(shell.DiagHas("4 parameters; the station's list has 3.")) << shell.diag;
}

// Rain is summed over a date: two samples of one date add up, a sample of
// another date starts again, also when only its day of the month is the
// same. A sample without a reading joins no total.
TEST_F(MAWSLogParseTest, RainIsSummedOverEachDate)
{
    ASSERT_NO_FATAL_FAILURE(UseAll(source, kParseNIDs));
    const std::vector<LogRecord> records = {
        {At(3, 5, 10), {0, 1.0, 0}}, {At(3, 5, 11), {0, 2.0, 0}},
        {At(3, 5, 12), {0, 9.0, 0}, {true, false, true}},
        {At(4, 5, 9), {0, 3.0, 0}},  {At(4, 5, 10), {0, 0.5, 0}}, {At(4, 6, 1), {0, 4.0, 0}},
    };
    CTime last(0);
    ASSERT_TRUE(source.parseLogFileToQueues(WriteLog("rain.mwd", 3, records).c_str(), &last)) << shell.diag;
    EXPECT_EQ(last, At(4, 6, 1));
    std::vector<double> rain;
    for (const CTimeStampData& sample : Queued(source, 1)) {
        rain.push_back(sample.IsNoData() ? -1.0 : sample.GetValue());
        EXPECT_TRUE(sample.IsNew());
    }
    EXPECT_EQ(rain, (std::vector<double>{1.0, 3.0, -1.0, 3.0, 3.5, 4.0}));
    EXPECT_EQ(source.GetRainTotal().GetValue(), 4.0);
    EXPECT_EQ(Queued(source, 0).size(), 6U);

    // Records no newer than the last sample are not queued again.
    EXPECT_FALSE(source.parseLogFileToQueues(WriteLog("rain.mwd", 3, records).c_str(), &last));
    EXPECT_EQ(source.GetLastError(), PARMSRC_NO_NEW_DATA);
}

// A full queue takes no part of a record: the last-sample time stays at the
// last record every queue took, where the next read resumes.
TEST_F(MAWSLogParseTest, AFullQueueEndsAtARecordBoundary)
{
    ASSERT_NO_FATAL_FAILURE(UseAll(source, kParseNIDs, 4)); // room for three
    CTime last(0);
    const std::string path = WriteLog("five.mwd", 3, HourlyRecords(0, 5));
    EXPECT_FALSE(source.parseLogFileToQueues(path.c_str(), &last));
    EXPECT_EQ(source.GetLastError(), PARMSRC_QUEUE_FULL);
    EXPECT_EQ(last, At(3, 10, 2));
    for (int nParm = 0; nParm < 3; ++nParm)
        EXPECT_EQ(Queued(source, nParm).size(), 3U) << nParm;

    EXPECT_TRUE(source.parseLogFileToQueues(path.c_str(), &last));
    EXPECT_EQ(last, At(3, 10, 4));
    std::vector<double> temperatures;
    for (const CTimeStampData& sample : Queued(source, 0))
        temperatures.push_back(sample.GetValue());
    EXPECT_EQ(temperatures, (std::vector<double>{13, 14}));
}

} // namespace
} // namespace mawstest
