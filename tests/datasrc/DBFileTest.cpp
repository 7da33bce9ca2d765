// Rewriting a data file in place: compaction of duplicate, out-of-order and
// future records, saving an edited record list, the numbered backups, and
// the repair of a file whose last record was cut short.

#include "datasrc/CDBFile.h"

#include "datasrc/CDataFile.h"
#include "datasrc/CDataStorage.h"

#include "StorageTestSupport.h"
#include "tests/core/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include "platform/win/WinUser.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class DBFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = project.Folder() + "0a1b-00000001-00030000-00.qdt";
        ASSERT_TRUE(CDataFile(path.c_str()).Create(src, src.Parm(0)));
    }

    void Append(const std::vector<time_t>& times)
    {
        CDataFile file(path.c_str());
        ASSERT_TRUE(file.OpenFile(CDataFile::OpenWrite, TRUE));
        for (time_t t : times)
            ASSERT_TRUE(file.WriteRec(Sample(t, static_cast<double>(t % 1000))));
        file.Close();
    }

    // Bytes written through the layer at the end of the stream, outside any
    // record: what a write cut short leaves.
    void AppendTornTail(int bytes)
    {
        CCryptoBaseFile file(path.c_str());
        ASSERT_TRUE(file.OpenFile(CCryptoBaseFile::OpenWrite, TRUE));
        const std::string partial(static_cast<std::size_t>(bytes), '\x5a');
        file.Write(partial.data(), static_cast<UINT>(partial.size()));
        file.Close();
    }

    int Occurrences(const std::string& text) const
    {
        int count = 0;
        for (std::size_t at = shell.diag.find(text); at != std::string::npos; at = shell.diag.find(text, at + 1))
            ++count;
        return count;
    }

    void MakeBackups(int count)
    {
        for (int i = 0; i < count; ++i) {
            char suffix[8];
            std::snprintf(suffix, sizeof suffix, ".%03d", i);
            std::ofstream(path + suffix) << "old";
        }
    }

    CCoreTestShell shell;
    CTestProject project;
    CStorageTestDataSrc src{1};
    std::string path;
    const time_t base = 1700000000; // 2023-11-14, long past
};

TEST_F(DBFileTest, CompactionKeepsOnlyRecordsLaterThanTheOneBefore)
{
    Append({base, base + 300, base + 300, base + 180, base + 600});
    const std::string before = ReadPlainStream(path);

    CDBFile db;
    ASSERT_TRUE(db.RewriteFile(path.c_str(), CTime(static_cast<__time64_t>(0))));

    EXPECT_EQ(StoredTimes(path), (std::vector<LONG>{static_cast<LONG>(base), static_cast<LONG>(base + 300),
                                                    static_cast<LONG>(base + 600)}));
    EXPECT_TRUE(shell.DiagHas("TotalRec=5; TotalGoodRec=3; TotalDupRec=2; Total ftime Rec=0"));
    EXPECT_EQ(ReadPlainStream(path).substr(0, 256), before.substr(0, 256)) << "headers copied byte for byte";
    EXPECT_EQ(ReadPlainStream(path + ".000"), before) << "the old file is the backup";
    EXPECT_FALSE(fs::exists(path + ".new"));
}

TEST_F(DBFileTest, CompactFileAsksForTheFile)
{
    Append({base, base, base + 60});
    std::string filter;
    CDBFile db;
    EXPECT_FALSE(db.CompactFile([&](LPCTSTR f, LPCTSTR, LPCTSTR) {
        filter = f;
        return CString();
    }));
    EXPECT_EQ(filter, "Quorix Data Files (.qdt)|*.qdt|All Files (*.*)|*.*||");
    EXPECT_EQ(StoredTimes(path).size(), 3u) << "a cancel changes nothing";

    EXPECT_TRUE(db.CompactFile([&](LPCTSTR, LPCTSTR initial, LPCTSTR ext) {
        EXPECT_STREQ(initial, "*.qdt");
        EXPECT_STREQ(ext, "qdt");
        return CString(path.c_str());
    }));
    EXPECT_EQ(StoredTimes(path), (std::vector<LONG>{static_cast<LONG>(base), static_cast<LONG>(base + 60)}));
}

TEST_F(DBFileTest, FutureAndTooOldRecordsAreDropped)
{
    const time_t now = CTime::GetCurrentTime().GetTime();
    std::vector<time_t> times = {base, base + 60, base + 120};
    for (int i = 0; i < 12; ++i)
        times.push_back(now + 3600 + i);
    Append(times);

    CDBFile db;
    ASSERT_TRUE(db.RewriteFile(path.c_str(), CTime(static_cast<__time64_t>(base + 60))));
    EXPECT_EQ(StoredTimes(path), (std::vector<LONG>{static_cast<LONG>(base + 60), static_cast<LONG>(base + 120)}));
    EXPECT_EQ(db.GetCounts().future, 12);
    EXPECT_EQ(db.GetCounts().read, 15);
    EXPECT_EQ(Occurrences("frec at "), 2); // the 1st and the 11th
}

TEST_F(DBFileTest, CompactingAFileWithoutRecordsKeepsItsHeaders)
{
    const std::string before = ReadPlainStream(path);
    CDBFile db;
    ASSERT_TRUE(db.RewriteFile(path.c_str(), CTime(static_cast<__time64_t>(0))));
    EXPECT_EQ(ReadPlainStream(path), before);
    EXPECT_TRUE(CDataFile(path.c_str()).Verify(&src.Parm(0)));
}

TEST_F(DBFileTest, ATornLastRecordIsDropped)
{
    Append({base, base + 60, base + 120});
    AppendTornTail(7);
    ASSERT_TRUE(CDataFile::HasTornTail(path.c_str()));

    CDBFile db;
    ASSERT_TRUE(db.RewriteFile(path.c_str(), CTime(static_cast<__time64_t>(0))));
    EXPECT_FALSE(CDataFile::HasTornTail(path.c_str()));
    EXPECT_EQ(CDataFile::GetNumRec(path.c_str()), 3);
}

TEST_F(DBFileTest, AFileThatCannotBeReadStaysWhereItWas)
{
    std::ofstream(path, std::ios::trunc) << "not a data file";
    CDBFile db;
    EXPECT_FALSE(db.RewriteFile(path.c_str(), CTime(static_cast<__time64_t>(0))));
    EXPECT_EQ(ReadWholeFile(path), "not a data file");
    EXPECT_FALSE(fs::exists(path + ".000"));
    EXPECT_FALSE(fs::exists(path + ".new"));
}

TEST_F(DBFileTest, NoFreeBackupName)
{
    Append({base});
    MakeBackups(100);
    const std::string before = ReadPlainStream(path);

    CDBFile db;
    EXPECT_FALSE(db.RewriteFile(path.c_str(), CTime(static_cast<__time64_t>(0))));
    EXPECT_TRUE(shell.Showed("Too many backup copies of the file '" + path +
                             "'.  Please remove them before continuing."));
    EXPECT_EQ(ReadPlainStream(path), before);

    shell.answers = {IDNO};
    EXPECT_FALSE(db.SaveDataset(path.c_str(), {Sample(base, 1.0)}));
    EXPECT_EQ(ReadPlainStream(path), before);

    shell.answers = {IDYES};
    ASSERT_TRUE(db.SaveDataset(path.c_str(), {Sample(base, 1.0), Sample(base + 60, 2.0)}));
    EXPECT_TRUE(fs::exists(db.GetBackupPath().GetString()));
    EXPECT_EQ(ReadPlainStream(db.GetBackupPath().GetString()), before);
    EXPECT_EQ(StoredTimes(path), (std::vector<LONG>{static_cast<LONG>(base), static_cast<LONG>(base + 60)}));
    EXPECT_TRUE(shell.DiagHas("TotalRecWritten=2; "));
}

TEST_F(DBFileTest, RestoreBackupPutsTheOldFileBack)
{
    Append({base});
    const std::string before = ReadPlainStream(path);
    fs::copy_file(path, path + ".003");
    Append({base + 60});
    CDBFile db;
    ASSERT_TRUE(db.RestoreBackup(path.c_str(), (path + ".003").c_str()));
    EXPECT_EQ(ReadPlainStream(path), before);
    EXPECT_FALSE(fs::exists(path + ".003"));
}

// The storage repairs a torn file when it opens it, says so, and appends
// after the last whole record.
TEST_F(DBFileTest, StorageRepairsATornTailWhenItOpens)
{
    CScopedTimeZone utc("UTC");
    CTestProject here;
    const CTime month(static_cast<__time64_t>(base));
    CDataStorage storage;
    ASSERT_TRUE(storage.OpenForLogging(here.Path().c_str(), src, month, 1));
    for (time_t t : {base, base + 60})
        ASSERT_TRUE(storage.AppendRec(here.Path().c_str(), src, Sample(t, 1.0), 0));
    storage.CloseAll();
    path = std::string(storage.MakeStorageFileName(
        (here.Folder() + "Site.Data/" + std::string(month.Format("%Y/%m/"))).c_str(), src, src.Parm(0)));
    AppendTornTail(9);

    ASSERT_TRUE(storage.OpenForLogging(here.Path().c_str(), src, month, 1)) << storage.GetLastError().GetString();
    EXPECT_TRUE(shell.DiagHas("Repaired torn data file '" + path + "'"));
    EXPECT_TRUE(fs::exists(path + ".000"));
    EXPECT_EQ(storage.GetLastTime(0), static_cast<LONG>(base + 60));
    ASSERT_TRUE(storage.AppendRec(here.Path().c_str(), src, Sample(base + 120, 1.0), 0));
    storage.CloseAll();
    EXPECT_EQ(StoredTimes(path), (std::vector<LONG>{static_cast<LONG>(base), static_cast<LONG>(base + 60),
                                                    static_cast<LONG>(base + 120)}));
}

} // namespace
