// A parameter source logging its sample sets through the real data storage
// into the monthly data files of a temporary project, as an interrogation
// does.

#include "datasrc/CDataStorage.h"

#include "drivers/base/CBaseParmSrc.h"
#include "drivers/base/ParmSrcErrors.h"

#include "StorageTestSupport.h"
#include "tests/core/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class ParmSrcLogging : public ::testing::Test {
protected:
    // A set of one sample per parameter, all at the time.
    static void FillSet(CTimeStampDataArray& set, time_t time, std::vector<double> values)
    {
        set.DeleteAll();
        for (double value : values)
            set.Add(new CTimeStampData(Sample(time, value)));
    }

    std::string FileOf(int parm) const
    {
        return std::string(CDataStorage::MakeStorageFileName(project.MonthFolder(2024, 5).c_str(), src, src.Parm(parm)));
    }

    CScopedTimeZone utc{"UTC"};
    CCoreTestShell shell;
    CTestProject project;
    CStorageTestDataSrc src{2};
    CBaseParmSrc parmSrc;
    CDataStorage storage;
    CTimeStampDataArray set;
};

// Each set lands in its parameters' files in order; a set that repeats a
// stored time adds nothing, and the stored records keep their values.
TEST_F(ParmSrcLogging, SampleSetsAreStoredInTheParametersFiles)
{
    const time_t t0 = CTime(2024, 5, 2, 10, 0, 0).GetTime();
    const struct {
        time_t time;
        double first, second;
    } sets[] = {{t0, 4.5, 7.25}, {t0 + 600, 4.75, 7.5}, {t0, 9.0, 9.0}};
    for (const auto& s : sets) {
        FillSet(set, s.time, {s.first, s.second});
        EXPECT_TRUE(parmSrc.storeSampleSet(&storage, project.Path().c_str(), &src, set)) << s.time - t0;
        EXPECT_EQ(parmSrc.GetLastError(), PARMSRC_OK);
    }

    const std::vector<StoredRecord> first = ReadStoredRecords(FileOf(0));
    const std::vector<StoredRecord> second = ReadStoredRecords(FileOf(1));
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(first[0].time, static_cast<LONG>(t0));
    EXPECT_EQ(first[0].value, 4.5);
    EXPECT_EQ(first[1].time, static_cast<LONG>(t0 + 600));
    EXPECT_EQ(first[1].value, 4.75);
    EXPECT_EQ(second[0].value, 7.25);
    EXPECT_EQ(second[1].value, 7.5);

    // The storage's own reader finds the newest record too.
    CTimeStampData last;
    ASSERT_TRUE(CDataFile(FileOf(1).c_str()).ReadLastLogData(last));
    EXPECT_EQ(last.GetTime().GetTime(), t0 + 600);
    EXPECT_EQ(last.GetValue(), 7.5);
}

// A data file whose headers are not a data file's keeps the storage from
// opening: the set fails with the storage-open error, nothing is written and
// the file is left as it was.
TEST_F(ParmSrcLogging, StorageThatCannotOpenFailsTheSetWithError16)
{
    std::filesystem::create_directories(project.MonthFolder(2024, 5));
    const std::string garbage(300, 'x');
    {
        std::ofstream out(FileOf(0), std::ios::binary);
        out << garbage;
    }
    FillSet(set, CTime(2024, 5, 2, 10, 0, 0).GetTime(), {4.5, 7.25});

    EXPECT_FALSE(parmSrc.storeSampleSet(&storage, project.Path().c_str(), &src, set));
    EXPECT_EQ(parmSrc.GetLastError(), PARMSRC_STORAGE_OPEN);
    EXPECT_EQ(parmSrc.GetLastError(), 16);
    EXPECT_TRUE(shell.DiagHas("Fail opening data storage."));
    EXPECT_EQ(ReadWholeFile(FileOf(0)), garbage);
    EXPECT_FALSE(std::filesystem::exists(FileOf(1)));
}

// The storage refuses a missing data source instead of logging for nobody.
TEST_F(ParmSrcLogging, MissingDataSourceFailsTheSet)
{
    FillSet(set, CTime(2024, 5, 2, 10, 0, 0).GetTime(), {4.5, 7.25});
    EXPECT_FALSE(parmSrc.storeSampleSet(&storage, project.Path().c_str(), nullptr, set));
    EXPECT_EQ(parmSrc.GetLastError(), PARMSRC_STORAGE_OPEN);
    EXPECT_EQ(storage.GetLastError(), CString("CDataStorage::OpenForLogging() - no data source."));
}

} // namespace
