// The storage of a data source: file names and folders, month and year
// roll-over in local time, the last-time recovery that keeps a sample from
// being stored twice, failures that say why, and the log schedule with its
// record in the project file.

#include "datasrc/CDataStorage.h"

#include "core/CCipherFile.h"
#include "core/CFileHeadBatch.h"
#include "datasrc/CDataFile.h"

#include "DataSrcTestDoubles.h"
#include "DataSrcTestSupport.h"
#include "StorageTestSupport.h"
#include "tests/core/ArchiveBytes.h"
#include "tests/core/ScopedTimeZone.h"
#include "tests/support/OpenDescriptors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using archivebytes::Stored;
using datasrctest::ExpectBadRecordsRefused;
using datasrctest::ExpectVersionIgnored;
using datasrctest::Ints;
using datasrctest::LoadCause;

class DataStorageTest : public ::testing::Test {
protected:
    void TearDown() override { CDataStorage::SetFixMaws(FALSE); }

    std::string FileIn(const std::string& monthFolder, int parm = 0) const
    {
        return std::string(CDataStorage::MakeStorageFileName(monthFolder.c_str(), src, src.Parm(parm)));
    }

    static CTime LocalTime(int year, int month, int day, int hour, int minute, int second)
    {
        return CTime(year, month, day, hour, minute, second);
    }

    // Day 15 at noon of the month `back` months before the current one.
    static CTime MonthsAgo(int back)
    {
        const CTime now = CTime::GetCurrentTime();
        int month = now.GetMonth() - back;
        int year = now.GetYear();
        while (month < 1) {
            month += 12;
            --year;
        }
        return CTime(year, month, 15, 12, 0, 0);
    }

    std::string MonthFolderOf(CTime time) const { return project.MonthFolder(time.GetYear(), time.GetMonth()); }

    // Stores samples of parameter 0 in a storage of their own, as one
    // logging run.
    void LogRun(const std::vector<CTimeStampData>& samples)
    {
        CDataStorage storage;
        ASSERT_TRUE(storage.OpenForLogging(project.Path().c_str(), src, samples.front().GetTime(), 1))
            << storage.GetLastError().GetString();
        for (const CTimeStampData& s : samples)
            ASSERT_TRUE(storage.AppendRec(project.Path().c_str(), src, s, 0));
        storage.CloseAll();
    }

    CCoreTestShell shell;
    CTestProject project;
    CStorageTestDataSrc src{2};
};

TEST_F(DataStorageTest, FileNamesOfBothVariants)
{
    EXPECT_EQ(std::string(CDataStorage::MakeDataFileName("F/", 0x0a1b, 3, 0x30000)), "F/0a1b-00000003-00030000-00.qdt");
    EXPECT_EQ(std::string(CDataStorage::MakeDataFileName("", 0x0a1b, 3, 0x30000)).size(), 29u);
    EXPECT_EQ(FileIn("F/"), "F/0a1b-00000001-00030000-00.qdt");
    CDataStorage::SetFixMaws(TRUE);
    EXPECT_EQ(FileIn("F/", 1), "F/0a1b-00000000-00030001-00.qdt2");
}

// The names are the format "%s%04x-%08x-%08x-%02hx.%s" with the fourth
// number 0, whatever the numbers: the extremes of each field and the
// other extension.
TEST_F(DataStorageTest, FileNamesFollowTheFormatAtEveryFieldsExtremes)
{
    const struct {
        const char* folder;
        WORD devID;
        DWORD parmID;
        DWORD nid;
        const char* ext;
    } cases[] = {
        {"", 0, 0, 0, "qdt"},
        {"/data/Site.Data/2026-12/", 0xffff, 0xffffffffu, 0xffffffffu, "qdt"},
        {"F/", 0x00f0, 0x0000000au, 0x7f0000u, "qdt2"},
        {"dir with space/", 0x1234, 0xabcdef01u, 0x10u, "raw"},
    };
    for (const auto& c : cases) {
        char expected[512];
        std::snprintf(expected, sizeof expected, "%s%04x-%08x-%08x-%02hx.%s", c.folder, static_cast<unsigned>(c.devID),
                      c.parmID, c.nid, static_cast<unsigned short>(0), c.ext);
        EXPECT_EQ(std::string(CDataStorage::MakeDataFileName(c.folder, c.devID, c.parmID, c.nid, c.ext)), expected);
    }
}

TEST_F(DataStorageTest, SamplesFollowTheirLocalMonthAcrossYearAndDstChanges)
{
    const struct {
        const char* zone;
        time_t last;  // UTC: the last second of a local month
    } cases[] = {
        {"Europe/Berlin", 1704063599},    // 2023-12-31 23:59:59 CET
        {"Europe/Berlin", 1711922399},    // 2024-03-31 23:59:59 CEST, the day summer time began
        {"America/New_York", 1730433599}, // 2024-10-31 23:59:59 EDT
        {"Australia/Sydney", 1711889999}, // 2024-03-31 23:59:59 AEDT, a week before summer time ends
        {"UTC", 1709251199},              // 2024-02-29 23:59:59, a leap day
    };
    for (const auto& c : cases) {
        CScopedTimeZone zone(c.zone);
        CTestProject here;
        const CTime before(static_cast<__time64_t>(c.last));
        const CTime after(static_cast<__time64_t>(c.last + 1));
        ASSERT_NE(before.GetMonth(), after.GetMonth()) << c.zone;
        CDataStorage storage;
        ASSERT_TRUE(storage.OpenForLogging(here.Path().c_str(), src, before, 1));
        ASSERT_TRUE(storage.AppendRec(here.Path().c_str(), src, Sample(c.last - 60, 1.0), 0));
        ASSERT_TRUE(storage.AppendRec(here.Path().c_str(), src, Sample(c.last, 2.0), 0));
        ASSERT_TRUE(storage.AppendRec(here.Path().c_str(), src, Sample(c.last + 1, 3.0), 0));
        storage.CloseAll();

        const std::string first = FileIn(here.MonthFolder(before.GetYear(), before.GetMonth()));
        const std::string second = FileIn(here.MonthFolder(after.GetYear(), after.GetMonth()));
        EXPECT_EQ(StoredTimes(first), (std::vector<LONG>{static_cast<LONG>(c.last - 60), static_cast<LONG>(c.last)}))
            << c.zone;
        EXPECT_EQ(StoredTimes(second), std::vector<LONG>{static_cast<LONG>(c.last + 1)}) << c.zone;
        EXPECT_EQ(ReadPlainStream(second).size(), 256u + 16u) << "both headers before the record, " << c.zone;
    }
}

// When the clocks go back the same local hour comes twice; both hours'
// samples are kept, since the files keep UTC seconds.
TEST_F(DataStorageTest, RepeatedLocalHourKeepsBothSamples)
{
    CScopedTimeZone zone("America/New_York");
    const time_t firstOneThirty = 1730611800;  // 2024-11-03 01:30 EDT
    const time_t secondOneThirty = 1730615400; // 2024-11-03 01:30 EST
    LogRun({Sample(firstOneThirty, 1.0), Sample(secondOneThirty, 2.0)});
    EXPECT_EQ(StoredTimes(FileIn(project.MonthFolder(2024, 11))),
              (std::vector<LONG>{static_cast<LONG>(firstOneThirty), static_cast<LONG>(secondOneThirty)}));
}

TEST_F(DataStorageTest, ASampleIsStoredOnce)
{
    CScopedTimeZone zone("UTC");
    const time_t t = 1710000000; // 2024-03-09
    CDataStorage storage;
    ASSERT_TRUE(storage.OpenForLogging(project.Path().c_str(), src, CTime(static_cast<__time64_t>(t)), 1));
    const struct {
        time_t time;
        bool stored;
    } appends[] = {{t, true}, {t, false}, {t - 60, false}, {t + 60, true}, {t + 30, false}, {t + 120, true}};
    std::vector<LONG> expected;
    for (const auto& a : appends) {
        EXPECT_TRUE(storage.AppendRec(project.Path().c_str(), src, Sample(a.time, 1.0), 0));
        if (a.stored)
            expected.push_back(static_cast<LONG>(a.time));
    }
    storage.CloseAll();
    EXPECT_EQ(StoredTimes(FileIn(project.MonthFolder(2024, 3))), expected);

    // A later run that hands over the same samples again stores nothing.
    LogRun({Sample(t, 1.0), Sample(t + 60, 1.0), Sample(t + 120, 1.0), Sample(t + 180, 1.0)});
    expected.push_back(static_cast<LONG>(t + 180));
    EXPECT_EQ(StoredTimes(FileIn(project.MonthFolder(2024, 3))), expected);
}

// The newest value of a parameter is stored when it is new; a due time that
// finds the same value stores nothing.
TEST_F(DataStorageTest, AppendLatestAllStoresEachLatestValueOnce)
{
    const CTime when = MonthsAgo(0);
    src.Parm(0).SetLatest(Sample(when.GetTime(), 7.0));
    src.Parm(1).SetLatest(Sample(when.GetTime(), 8.0));
    CDataStorage storage;
    ASSERT_TRUE(storage.Open(project.Path().c_str(), src, when, FALSE));
    EXPECT_TRUE(storage.AppendLatestAll(src));
    EXPECT_TRUE(storage.AppendLatestAll(src));
    ASSERT_TRUE(storage.Open(project.Path().c_str(), src, when, FALSE)); // as the next due time does
    EXPECT_TRUE(storage.AppendLatestAll(src));
    src.Parm(1).SetLatest(Sample(when.GetTime() + 60, 9.0));
    EXPECT_TRUE(storage.AppendLatestAll(src));

    EXPECT_EQ(StoredTimes(FileIn(MonthFolderOf(when), 0)), std::vector<LONG>{static_cast<LONG>(when.GetTime())});
    EXPECT_EQ(StoredTimes(FileIn(MonthFolderOf(when), 1)),
              (std::vector<LONG>{static_cast<LONG>(when.GetTime()), static_cast<LONG>(when.GetTime() + 60)}));
    EXPECT_EQ(storage.GetNewestTime(1), static_cast<DWORD>(when.GetTime() + 60));
}

TEST_F(DataStorageTest, StoreRecordsSkipsWhatIsStored)
{
    const CTime when = MonthsAgo(0);
    src.Parm(0).SetLatest(Sample(when.GetTime(), 1.0));
    src.Parm(1).SetLatest(Sample(when.GetTime(), 1.0));
    CDataStorage storage;
    ASSERT_TRUE(storage.Open(project.Path().c_str(), src, when, FALSE));
    const std::vector<CTimeStampData> set = {Sample(when.GetTime(), 1.0), Sample(when.GetTime(), 2.0)};
    EXPECT_TRUE(storage.StoreRecords(project.Path().c_str(), src, set));
    EXPECT_TRUE(storage.StoreRecords(project.Path().c_str(), src, set));
    EXPECT_EQ(StoredTimes(FileIn(MonthFolderOf(when), 0)).size(), 1u);
    EXPECT_EQ(StoredTimes(FileIn(MonthFolderOf(when), 1)).size(), 1u);
}

// Under fixmaws the storage writes ".qdt2" files; the last-time search
// looks at the same files, so a new run starts after what they hold.
TEST_F(DataStorageTest, FixMawsFindsTheLastTimeInItsOwnFiles)
{
    CDataStorage::SetFixMaws(TRUE);
    const CTime earlier = MonthsAgo(1);
    const time_t t = earlier.GetTime();
    LogRun({Sample(t, 1.0), Sample(t + 60, 2.0), Sample(t + 120, 3.0)});
    const std::string file = FileIn(MonthFolderOf(earlier));
    ASSERT_EQ(file.substr(file.size() - 30), "0a1b-00000000-00030000-00.qdt2");
    ASSERT_EQ(StoredTimes(file).size(), 3u);

    CDataStorage storage;
    ASSERT_TRUE(storage.OpenForLogging(project.Path().c_str(), src, CTime::GetCurrentTime(), 1));
    EXPECT_EQ(storage.GetLastTime(0), static_cast<LONG>(t + 120));
    for (time_t again : {t, t + 60, t + 120})
        EXPECT_TRUE(storage.AppendRec(project.Path().c_str(), src, Sample(again, 1.0), 0));
    storage.CloseAll();
    EXPECT_EQ(StoredTimes(file).size(), 3u);
}

// Data older than the months the last-time search looks at: the run starts
// from time 0, yet a month's file that holds a sample still refuses it.
TEST_F(DataStorageTest, AnOldMonthBeyondTheSearchIsNotFilledTwice)
{
    const CTime old = MonthsAgo(30);
    const time_t t = old.GetTime();
    LogRun({Sample(t, 1.0), Sample(t + 60, 2.0)});

    CDataStorage storage;
    ASSERT_TRUE(storage.OpenForLogging(project.Path().c_str(), src, CTime::GetCurrentTime(), 1));
    EXPECT_EQ(storage.GetLastTime(0), 0);
    EXPECT_TRUE(shell.DiagHas("No data from FindParmLastLogData().  Set to default."));
    for (time_t again : {t, t + 60, t + 120})
        EXPECT_TRUE(storage.AppendRec(project.Path().c_str(), src, Sample(again, 1.0), 0));
    storage.CloseAll();
    EXPECT_EQ(StoredTimes(FileIn(MonthFolderOf(old))),
              (std::vector<LONG>{static_cast<LONG>(t), static_cast<LONG>(t + 60), static_cast<LONG>(t + 120)}));
}

// A stored record without a reading (a missing value, the not-valid bit
// set) holds its time like any other: a later run that hands it over again,
// in the same month, after the month ended, or rolling over into its month,
// does not store it twice.
TEST_F(DataStorageTest, ARecordWithoutAReadingIsStoredOnceToo)
{
    const CTime last = MonthsAgo(1);
    const time_t t = last.GetTime();
    const CTimeStampData missing = Sample(t, -9999999.0, CTimeStampData::kNotValid);
    LogRun({Sample(t - 60, 1.0), missing});
    const std::string file = FileIn(MonthFolderOf(last));
    const std::vector<LONG> expected{static_cast<LONG>(t - 60), static_cast<LONG>(t)};
    ASSERT_EQ(StoredTimes(file), expected);

    // The same month again.
    LogRun({missing});
    EXPECT_EQ(StoredTimes(file), expected);
    // From this month, whose file is still empty: the search goes back.
    {
        CDataStorage storage;
        ASSERT_TRUE(storage.OpenForLogging(project.Path().c_str(), src, CTime::GetCurrentTime(), 1));
        EXPECT_EQ(storage.GetLastTime(0), static_cast<LONG>(t));
        storage.CloseAll();
    }
    // From the month before, rolling over into the record's month.
    {
        CDataStorage storage;
        ASSERT_TRUE(storage.OpenForLogging(project.Path().c_str(), src, MonthsAgo(2), 1));
        EXPECT_TRUE(storage.AppendRec(project.Path().c_str(), src, missing, 0));
        storage.CloseAll();
    }
    EXPECT_EQ(StoredTimes(file), expected);
}

TEST_F(DataStorageTest, SearchSkipsAMonthWithHeadersOnly)
{
    const CTime earlier = MonthsAgo(2);
    LogRun({Sample(earlier.GetTime(), 1.0)});
    // Last month's file exists but holds no record.
    CDataStorage opener;
    ASSERT_TRUE(opener.Open(project.Path().c_str(), src, MonthsAgo(1), TRUE));
    ASSERT_TRUE(fs::exists(FileIn(MonthFolderOf(MonthsAgo(1)))));

    CDataStorage storage;
    const CTimeStampData found = storage.FindParmLastLogData(project.Path().c_str(), src, 0);
    EXPECT_FALSE(found.IsInvalid());
    EXPECT_EQ(found.GetTime().GetTime(), earlier.GetTime());
    EXPECT_TRUE(storage.Open(project.Path().c_str(), src, CTime::GetCurrentTime(), TRUE));
    EXPECT_TRUE(storage.LoadLastTimes(project.Path().c_str(), src));
    EXPECT_EQ(storage.GetLastTime(0), static_cast<LONG>(earlier.GetTime()));
    EXPECT_EQ(storage.GetLastTime(1), 0);
    EXPECT_EQ(storage.GetLastTime(2), 1);
    EXPECT_EQ(storage.GetLastTime(-1), 1);
    EXPECT_EQ(storage.GetMaxLastTime(), static_cast<LONG>(earlier.GetTime()));
}

// A project's open reads each file of the month once: what it read at the
// file's end stands for the search of the last times that follows. Each
// parameter is a case; the storage opened with its own reading must find
// what a storage that searches the files afresh finds.
TEST_F(DataStorageTest, LastTimesFromTheOpensOwnReadingEqualAFreshSearch)
{
    CStorageTestDataSrc five(5);
    const time_t now = CTime::GetCurrentTime().GetTime() - 3600;
    const time_t lastMonth = MonthsAgo(1).GetTime();
    const time_t twoMonthsAgo = MonthsAgo(2).GetTime();
    const CTimeStampData noReading = Sample(now, -9999999.0, CTimeStampData::kNotValid);
    struct Case {
        const char* what;
        std::vector<CTimeStampData> samples;
        LONG expected;
    };
    const std::vector<Case> cases = {
        {"a reading this month", {Sample(now - 60, 1.0), Sample(now, 2.0)}, static_cast<LONG>(now)},
        {"this month's last record without a reading", {Sample(lastMonth, 1.0), noReading},
         static_cast<LONG>(lastMonth)},
        {"nothing this month, a reading two months ago", {Sample(twoMonthsAgo, 1.0)},
         static_cast<LONG>(twoMonthsAgo)},
        {"a reading this month and a torn tail", {Sample(now - 120, 3.0)}, static_cast<LONG>(now - 120)},
        {"nothing at all", {}, 0},
    };
    const std::string path = project.Path();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        for (const CTimeStampData& sample : cases[i].samples) {
            CDataStorage logging;
            ASSERT_TRUE(logging.OpenForLogging(path.c_str(), five, sample.GetTime(), 1));
            ASSERT_TRUE(logging.AppendRec(path.c_str(), five, sample, static_cast<int>(i)));
            logging.CloseAll();
        }
    }
    const std::string tornFile = std::string(CDataStorage::MakeStorageFileName(
        MonthFolderOf(CTime(now)).c_str(), five, five.Parm(3)));
    const auto tearTail = [&] {
        std::ofstream(tornFile, std::ios::binary | std::ios::app) << "torn!";
        ASSERT_TRUE(CDataFile::HasTornTail(tornFile.c_str()));
    };

    tearTail();
    const std::size_t descriptorsBefore = OpenDescriptorCount();
    CDataStorage opened;
    CDataStorage::OpenedTails tails;
    ASSERT_TRUE(opened.Open(path.c_str(), five, CTime(now), TRUE, &tails));
    EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore) << "the open leaves none of its files open";
    ASSERT_EQ(tails.size(), cases.size());
    ASSERT_TRUE(opened.LoadLastTimes(CDataStorage::ExistingMonthFolders(path.c_str()), five, &tails));

    tearTail();
    CDataStorage searched;
    ASSERT_TRUE(searched.Open(path.c_str(), five, CTime(now), TRUE));
    ASSERT_TRUE(searched.LoadLastTimes(path.c_str(), five));

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const int parm = static_cast<int>(i);
        EXPECT_EQ(opened.GetLastTime(parm), cases[i].expected) << cases[i].what;
        EXPECT_EQ(searched.GetLastTime(parm), cases[i].expected) << cases[i].what;
        EXPECT_EQ(opened.GetNewestTime(parm), searched.GetNewestTime(parm)) << cases[i].what;
        const CTimeStampData& a = opened.GetFile(parm)->GetLastRec();
        const CTimeStampData& b = searched.GetFile(parm)->GetLastRec();
        EXPECT_EQ(a.GetTime().GetTime(), b.GetTime().GetTime()) << cases[i].what;
        EXPECT_EQ(a.IsInvalid(), b.IsInvalid()) << cases[i].what;
    }
    EXPECT_FALSE(CDataFile::HasTornTail(tornFile.c_str()));
}

// Between logging runs the storage holds its files closed, as a project
// leaves it after opening. Samples appended then are not stored, and the
// appends say so; the storage's last times stay where they were, so the
// next logging run stores those samples.
TEST_F(DataStorageTest, AppendsBetweenLoggingRunsFailAndStoreNothing)
{
    const CTime when = MonthsAgo(0);
    const time_t t = when.GetTime();
    CDataStorage storage;
    ASSERT_TRUE(storage.Open(project.Path().c_str(), src, when, TRUE));
    ASSERT_TRUE(storage.LoadLastTimes(project.Path().c_str(), src));
    const std::vector<CTimeStampData> samples = {Sample(t, 1.0), Sample(t + 60, 2.0)};
    EXPECT_FALSE(storage.AppendRec(project.Path().c_str(), src, samples[0], 0));
    EXPECT_FALSE(storage.AppendRecs(project.Path().c_str(), src, samples.data(), 2, 1));
    EXPECT_EQ(storage.GetLastTime(0), 0);
    EXPECT_EQ(storage.GetLastTime(1), 0);
    EXPECT_TRUE(StoredTimes(FileIn(MonthFolderOf(when), 0)).empty());
    EXPECT_TRUE(StoredTimes(FileIn(MonthFolderOf(when), 1)).empty());

    LogRun(samples);
    const std::vector<LONG> stored = {static_cast<LONG>(t), static_cast<LONG>(t + 60)};
    EXPECT_EQ(StoredTimes(FileIn(MonthFolderOf(when), 0)), stored);
}

TEST_F(DataStorageTest, FailuresSayWhy)
{
    const CTime when = MonthsAgo(0);
    CDataStorage storage;
    EXPECT_FALSE(storage.AppendRec(project.Path().c_str(), src, Sample(when.GetTime(), 1.0), 0));
    EXPECT_NE(std::string(storage.GetLastError()).find("not open"), std::string::npos);

    EXPECT_FALSE(storage.OpenForLogging(project.Path().c_str(), src, when, 0));
    EXPECT_FALSE(storage.GetLastError().IsEmpty());
    EXPECT_FALSE(fs::exists(project.Folder() + "Site.Data"));

    // A month's file that is not a data file: the open fails and says so,
    // and the file is left as it was.
    fs::create_directories(MonthFolderOf(when));
    const std::string bad = FileIn(MonthFolderOf(when));
    std::ofstream(bad) << "not a data file";
    EXPECT_FALSE(storage.OpenForLogging(project.Path().c_str(), src, when, 1));
    EXPECT_NE(std::string(storage.GetLastError()).find("Fail creating data file."), std::string::npos);
    EXPECT_NE(std::string(storage.GetLastError()).find(bad), std::string::npos);
    EXPECT_TRUE(shell.DiagHas("Fail checking exiting data file."));
    EXPECT_FALSE(storage.IsOpen());
    EXPECT_EQ(ReadWholeFile(bad), "not a data file");
}

// A month's new files are made whole at their names, nothing beside them;
// a file that another hand made after the storage found it missing is kept
// as it is, not replaced by a new one.
TEST_F(DataStorageTest, AMonthsNewFilesAreMadeWholeAndAFileMadeMeanwhileIsKept)
{
    const CTime when = MonthsAgo(0);
    CDataStorage storage;
    ASSERT_TRUE(storage.Open(project.Path().c_str(), src, when, TRUE)) << storage.GetLastError().GetString();
    const std::string folder = MonthFolderOf(when);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = {FileIn(folder, 0), FileIn(folder, 1)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        CDataFile file(FileIn(folder, p).c_str());
        EXPECT_TRUE(file.Verify(&src.Parm(p)));
        EXPECT_EQ(CDataFile::GetNumRec(FileIn(folder, p).c_str()), -1) << "headers and no record";
    }
    storage.CloseAll();

    const std::string path = FileIn(folder, 0);
    fs::remove(path);
    const CFileHeadBatch batch({path}, CCipherFile::kFirstReadSize);
    std::ofstream(path) << "made meanwhile";
    EXPECT_TRUE(storage.OpenOrCreateFileAt(path.c_str(), src, src.Parm(0)).IsEmpty());
    EXPECT_EQ(ReadWholeFile(path), "made meanwhile");
    EXPECT_TRUE(shell.Showed("Attempt to create an existing file '" + path + "'.")) << shell.diag;
}

// A new file cut between its creation and the write of its headers (a
// crash, a full disk) is written whole again by the next open of the month,
// and the month's other file is left as it was. A file that holds anything
// else, or is long enough to be a whole file, is kept as it is and the open
// fails as for any file it cannot read.
TEST_F(DataStorageTest, AFileCutWhenItWasMadeIsRemadeAndNoOtherFileIsTouched)
{
    const CTime when = MonthsAgo(0);
    {
        CDataStorage made;
        ASSERT_TRUE(made.Open(project.Path().c_str(), src, when, TRUE)) << made.GetLastError().GetString();
    }
    const std::string cutPath = FileIn(MonthFolderOf(when), 0);
    const std::string otherPath = FileIn(MonthFolderOf(when), 1);
    const std::string whole = ReadWholeFile(cutPath);
    ASSERT_EQ(whole.size(), static_cast<std::size_t>(CCipherFile::kHeaderSize + CDataFile::kFirstRecordPos));
    // Another kind of this program's enciphered files, shorter than a data file.
    const std::string config = (fs::path(MonthFolderOf(when)) / "config").string();
    {
        CCryptoBaseFile file(config.c_str());
        file.SetMagicWords(CCryptoBaseFile::MagicKorv, CCryptoBaseFile::MagicAppCfg);
        const std::string body(40, 'c');
        ASSERT_TRUE(file.CreateWholeFile(body.data(), static_cast<UINT>(body.size())));
    }
    std::string damaged = whole + std::string(CDataFile::kRecordSize, '\x5a');
    damaged[CCipherFile::kHeaderSize + 20] ^= 0x01;

    const struct {
        const char* what;
        std::string bytes;
        bool remade;
    } cases[] = {
        {"empty", "", true},
        {"zeros the file system left", std::string(100, '\0'), true},
        {"cut inside the cipher header", whole.substr(0, 20), true},
        {"cut inside the magic words", whole.substr(0, CCipherFile::kHeaderSize + 5), true},
        {"cut inside the headers", whole.substr(0, 200), true},
        {"one byte short", whole.substr(0, whole.size() - 1), true},
        {"a text of the user's", "not a data file", false},
        {"another kind of enciphered file", ReadWholeFile(config), false},
        {"zeros as long as a whole file", std::string(whole.size(), '\0'), false},
        {"damaged headers and a record", damaged, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(cutPath, std::ios::binary | std::ios::trunc) << c.bytes;
        const std::string otherBefore = ReadWholeFile(otherPath);
        CDataStorage storage;
        EXPECT_EQ(static_cast<bool>(storage.Open(project.Path().c_str(), src, when, TRUE)), c.remade)
            << storage.GetLastError().GetString();
        EXPECT_EQ(ReadWholeFile(otherPath), otherBefore);
        if (!c.remade) {
            EXPECT_EQ(ReadWholeFile(cutPath), c.bytes) << "kept as it was";
            continue;
        }
        CDataFile file(cutPath.c_str());
        EXPECT_TRUE(file.Verify(&src.Parm(0)));
        EXPECT_EQ(ReadWholeFile(cutPath).size(), whole.size());
        EXPECT_EQ(CDataFile::GetNumRec(cutPath.c_str()), -1) << "headers and no record";
    }
}

// After a storage found none of its files and made them all, the next one
// in that folder makes its own without looking first: a file that is there
// all the same is checked as ever, kept with its records when it is good
// and refused, as it stands, when it is not.
TEST_F(DataStorageTest, AfterAStorageMadeAllItsFilesTheNextStillChecksAFileThatIsThere)
{
    const CTime when = MonthsAgo(0);
    const std::string kept = FileIn(MonthFolderOf(when), 0);
    const std::string gone = FileIn(MonthFolderOf(when), 1);
    const struct {
        const char* what;
        bool good;
    } cases[] = {{"a data file with a record", true}, {"a text of the user's", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(MonthFolderOf(when));
        {
            CDataStorage first;
            ASSERT_TRUE(first.Open(project.Path().c_str(), src, when, TRUE)) << first.GetLastError().GetString();
        }
        if (c.good)
            ASSERT_TRUE(CDataFile(kept.c_str()).AppendRecord(Sample(when.GetTime(), 4.5)));
        else
            std::ofstream(kept, std::ios::trunc) << "not a data file";
        const std::string before = ReadWholeFile(kept);
        fs::remove(gone);

        CDataStorage next;
        CDataStorage::OpenedTails tails;
        EXPECT_EQ(static_cast<bool>(next.Open(project.Path().c_str(), src, when, TRUE, &tails)), c.good)
            << next.GetLastError().GetString();
        EXPECT_EQ(ReadWholeFile(kept), before);
        EXPECT_TRUE(CDataFile(gone.c_str()).Verify(&src.Parm(1))) << "made whole";
        if (!c.good) {
            EXPECT_NE(std::string(next.GetLastError()).find(kept), std::string::npos);
            continue;
        }
        EXPECT_EQ(CDataFile::GetNumRec(kept.c_str()), 1);
        ASSERT_EQ(tails.size(), 2u);
        EXPECT_TRUE(tails[0].tail.bHasLast) << "the file found was checked and its last record read";
        EXPECT_EQ(tails[0].tail.last.GetTime().GetTime(), when.GetTime());
    }
}

TEST_F(DataStorageTest, OpenLeavesParametersWithAFailedAcquisitionWithoutFile)
{
    const CTime when = MonthsAgo(0);
    src.Parm(0).SetLatest(Sample(when.GetTime(), 1.0));
    src.Parm(1).SetGood(FALSE);
    CDataStorage storage;
    ASSERT_TRUE(storage.Open(project.Path().c_str(), src, when, FALSE));
    EXPECT_NE(storage.GetFile(0), nullptr);
    EXPECT_EQ(storage.GetFile(1), nullptr);
    EXPECT_FALSE(fs::exists(FileIn(MonthFolderOf(when), 1)));
    EXPECT_FALSE(storage.AppendRec(project.Path().c_str(), src, Sample(when.GetTime(), 1.0), 1));
}

// The storage's record: its version, then the log schedule's own record
// (version 2: kind, period, start, next, reference, realign, default extra).
// A new storage holds the scheduler's defaults and logs nothing; an interval
// is kind 6, started at the grid time of its period before the schedule
// clock and next due at the one after it; 0 switches it off and keeps the
// rest. Each record loads back into the same record.
TEST_F(DataStorageTest, RecordIsItsVersionThenTheLogSchedule)
{
    CScopedTimeZone zone("UTC");
    datasrctest::CTestAcquisitionServices services;
    services.now = CTime(2024, 6, 12, 10, 7, 30);
    const int h10 = static_cast<int>(CTime(2024, 6, 12, 10, 0, 0).GetTime());
    const struct {
        const char* what;
        std::vector<LONG> intervals;
        std::vector<BYTE> record;
        LONG logInterval;
    } cases[] = {
        {"new", {}, Ints({1, 2, 6, -1, 0, 0, 0, 0, 0}), 0},
        {"15 min", {900}, Ints({1, 2, 6, 900, h10, h10 + 900, 0, 0, 0}), 900},
        {"1 h", {3600}, Ints({1, 2, 6, 3600, h10, h10 + 3600, 0, 0, 0}), 3600},
        {"15 min, then off", {900, 0}, Ints({1, 2, 0, 900, h10, h10 + 900, 0, 0, 0}), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CDataStorage stored;
        for (LONG seconds : c.intervals)
            stored.SetLogInterval(seconds);
        EXPECT_EQ(Stored(stored), c.record);
        EXPECT_EQ(stored.GetLogInterval(), c.logInterval);

        CDataStorage loaded;
        ASSERT_EQ(LoadCause(c.record, loaded), -1);
        EXPECT_EQ(Stored(loaded), c.record);
        EXPECT_EQ(loaded.GetLogInterval(), c.logInterval);
    }
}

// A log schedule of the scheduler's version 1 loads with default extra 0;
// cut records and unknown versions of the storage or of its schedule are
// refused and leave the storage as it was.
TEST_F(DataStorageTest, OlderScheduleLoadsAndBadRecordsAreRefused)
{
    CDataStorage storage;
    ASSERT_EQ(LoadCause(Ints({1, 1, 6, 600, 100, 200, 0, 1}), storage), -1);
    EXPECT_EQ(Stored(storage), Ints({1, 2, 6, 600, 100, 200, 0, 1, 0}));
    EXPECT_EQ(storage.GetLogInterval(), 600);

    const std::vector<BYTE> good = Ints({1, 2, 6, 900, 1000, 1900, 0, 0, 0});
    ExpectBadRecordsRefused(storage, good, {});
    ExpectVersionIgnored(storage, good, {0, 2, -1});
    ExpectBadRecordsRefused(storage, good, {0, 3}, 4);
}

// The log schedule is due by the schedule clock, as the data sources'
// schedules are: nothing is stored before its next time; at it the latest
// values are stored and the schedule moves on from the time it was due; a
// late store is not repeated for the due times it missed.
TEST_F(DataStorageTest, LogOnScheduleStoresWhenTheScheduleClockReachesTheNextTime)
{
    CScopedTimeZone zone("UTC");
    datasrctest::CTestAcquisitionServices services;
    auto at = [](int hour, int minute, int second) { return CTime(2024, 6, 12, hour, minute, second); };
    auto setLatest = [&](CTime time, double value) {
        for (int i = 0; i < 2; ++i)
            src.Parm(i).SetLatest(Sample(time.GetTime(), value));
    };
    const std::string file = FileIn(project.MonthFolder(2024, 6), 0);
    services.now = at(10, 7, 30);
    setLatest(at(10, 5, 0), 1.0);
    CDataStorage storage;
    ASSERT_TRUE(storage.Open(project.Path().c_str(), src, services.now, FALSE));
    storage.SetLogInterval(900);

    EXPECT_FALSE(storage.LogOnSchedule(project.Path().c_str(), src));
    EXPECT_TRUE(StoredTimes(file).empty());

    services.now = at(10, 15, 0);
    EXPECT_TRUE(storage.LogOnSchedule(project.Path().c_str(), src));
    EXPECT_EQ(StoredTimes(file), std::vector<LONG>{static_cast<LONG>(at(10, 5, 0).GetTime())});
    EXPECT_EQ(storage.GetLogSchedule().GetNextTime(), at(10, 30, 0));
    EXPECT_FALSE(storage.LogOnSchedule(project.Path().c_str(), src));

    services.now = at(10, 52, 10);
    setLatest(at(10, 50, 0), 2.0);
    EXPECT_TRUE(storage.LogOnSchedule(project.Path().c_str(), src));
    EXPECT_EQ(StoredTimes(file),
              (std::vector<LONG>{static_cast<LONG>(at(10, 5, 0).GetTime()), static_cast<LONG>(at(10, 50, 0).GetTime())}));
    EXPECT_EQ(storage.GetLogSchedule().GetNextTime(), at(11, 0, 0));
    EXPECT_FALSE(storage.LogOnSchedule(project.Path().c_str(), src));
}

TEST_F(DataStorageTest, LogOnScheduleStoresANewSampleOnce)
{
    const CTime when = MonthsAgo(0);
    CTimeStampData fresh = Sample(when.GetTime(), 5.0);
    fresh.SetNew();
    src.Parm(0).SetLatest(fresh);
    src.Parm(1).SetLatest(fresh);
    CDataStorage storage;
    ASSERT_TRUE(storage.Open(project.Path().c_str(), src, when, FALSE));
    EXPECT_FALSE(storage.LogOnSchedule(project.Path().c_str(), src)); // no interval yet
    storage.SetLogInterval(3600);
    EXPECT_TRUE(storage.LogOnSchedule(project.Path().c_str(), src));
    EXPECT_TRUE(storage.LogOnSchedule(project.Path().c_str(), src));
    EXPECT_EQ(StoredTimes(FileIn(MonthFolderOf(when), 0)).size(), 1u);
}

TEST_F(DataStorageTest, RawWaveFolderIsNamedLikeADataFile)
{
    CScopedTimeZone zone("UTC");
    CDataStorage storage;
    const CString folder =
        storage.MakeRawWaveFolder(project.Path().c_str(), CTime(2024, 5, 2, 0, 0, 0), src, src.Parm(0), FALSE);
    EXPECT_EQ(std::string(folder), project.Folder() + "Site.Wave/2024/05/0a1b-00000001-00030000-00.raw");
    EXPECT_TRUE(fs::is_directory(std::string(folder)));
}

// The logger drivers reach a parameter's raw wave folder by its index, and
// name the folder in their message when it cannot be made.
TEST_F(DataStorageTest, ParameterRawWaveFolderByIndex)
{
    CScopedTimeZone zone("UTC");
    CDataStorage storage;
    CString folder;
    ASSERT_TRUE(storage.MakeParmRawWaveFolder(project.Path().c_str(), &src, CTime(2024, 5, 2, 0, 0, 0), 0, folder));
    EXPECT_EQ(std::string(folder), project.Folder() + "Site.Wave/2024/05/0a1b-00000001-00030000-00.raw");
    EXPECT_TRUE(fs::is_directory(std::string(folder)));

    EXPECT_FALSE(storage.MakeParmRawWaveFolder(project.Path().c_str(), &src, CTime(2024, 5, 2, 0, 0, 0), 99, folder));
    EXPECT_TRUE(folder.IsEmpty());
    EXPECT_FALSE(storage.MakeParmRawWaveFolder(project.Path().c_str(), nullptr, CTime(2024, 5, 2, 0, 0, 0), 0, folder));

    // A file where the month's folder should be.
    fs::create_directories(project.Folder() + "Site.Wave/2024");
    std::ofstream(project.Folder() + "Site.Wave/2024/06") << "x";
    EXPECT_FALSE(storage.MakeParmRawWaveFolder(project.Path().c_str(), &src, CTime(2024, 6, 2, 0, 0, 0), 0, folder));
    EXPECT_EQ(std::string(folder), project.Folder() + "Site.Wave/2024/06/0a1b-00000001-00030000-00.raw");
}

} // namespace
