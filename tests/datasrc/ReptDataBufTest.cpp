// The month's data files of a parameter and the record buffer they load
// into: which files count, records in file order across files, indexes
// out of range, and a damaged file that leaves the buffer as it was.

#include "tests/datasrc/StorageTestSupport.h"

#include "datasrc/CDataFile.h"
#include "datasrc/CDataStorage.h"
#include "datasrc/CReptDataBuf.h"
#include "datasrc/MonthDataFiles.h"

#include <filesystem>

namespace {

constexpr time_t kMay = 1777593600 + 86400;

class ReptDataBufTest : public ::testing::Test {
protected:
    void TearDown() override { CDataStorage::SetFixMaws(FALSE); }

    std::string MonthFolder() const
    {
        const CTime time(static_cast<__time64_t>(kMay));
        return project.MonthFolder(time.GetYear(), time.GetMonth());
    }

    std::string Write(const char* name, const std::vector<CTimeStampData>& records)
    {
        std::filesystem::create_directories(MonthFolder());
        const std::string path = MonthFolder() + name;
        std::filesystem::remove(path);
        EXPECT_TRUE(CDataFile(path.c_str()).Create(source, source.Parm(0)));
        CDataFile file(path.c_str());
        EXPECT_TRUE(file.OpenFile(CCryptoBaseFile::OpenWrite, TRUE));
        if (!records.empty()) {
            EXPECT_TRUE(file.WriteRecs(records.data(), static_cast<int>(records.size())));
        }
        file.Close();
        return path;
    }

    CCoreTestShell shell;
    CTestProject project;
    CTestDataSrc source;
};

} // namespace

TEST_F(ReptDataBufTest, OnlyTheParametersFilesWithRecordsAreListed)
{
    const CTime may(static_cast<__time64_t>(kMay));
    // The name the storage gives parameter 0 of the source: "0a1b-00000001-00030000-00".
    const char* const own = "0a1b-00000001-00030000-00.qdt";
    const char* const variant = "0a1b-00000000-00030000-00.qdt2";

    EXPECT_TRUE(ListMonthDataFiles(project.Path().c_str(), source, source.Parm(0), may).empty());
    Write(own, {});
    EXPECT_TRUE(ListMonthDataFiles(project.Path().c_str(), source, source.Parm(0), may).empty());

    const std::string ownPath = Write(own, {Sample(kMay, 1.0)});
    const std::string variantPath = Write(variant, {Sample(kMay + 60, 2.0)});
    Write("0a1b-00000002-00030001-00.qdt", {Sample(kMay, 3.0)});
    std::vector<CString> files = ListMonthDataFiles(project.Path().c_str(), source, source.Parm(0), may);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(std::string(files[0].GetString()), ownPath);

    CDataStorage::SetFixMaws(TRUE);
    files = ListMonthDataFiles(project.Path().c_str(), source, source.Parm(0), may);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(std::string(files[1].GetString()), variantPath);
}

TEST_F(ReptDataBufTest, RecordsLoadInFileOrderAndIndexesOutOfRangeReadAsNotValid)
{
    const std::string first = Write("first.qdt", {Sample(kMay + 900, 2.0, 0x40), Sample(kMay, 1.0)});
    const std::string second = Write("second.qdt", {Sample(kMay + 1800, 3.0, 0x88)});
    CReptDataBuf buffer;
    ASSERT_TRUE(buffer.LoadDataFiles({first.c_str(), second.c_str()}));
    ASSERT_EQ(buffer.GetCount(), 3);
    EXPECT_EQ(buffer.GetAt(0).GetValue(), 2.0);
    EXPECT_EQ(buffer.GetAt(0).GetStatus(), 0x40u);
    EXPECT_EQ(buffer.GetAt(1).GetValue(), 1.0);
    EXPECT_EQ(buffer.GetAt(2).GetStatus(), 0x88u);

    for (int i : {-1, 3, 1000}) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(buffer.GetAt(i).IsInvalid());
        EXPECT_FALSE(buffer.SetAt(i, Sample(kMay, 9.0)));
    }
    EXPECT_TRUE(buffer.SetAt(2, Sample(kMay, 9.0, 0x80)));
    EXPECT_EQ(buffer.GetAt(2).GetValue(), 9.0);
}

TEST_F(ReptDataBufTest, AFileThatCannotBeReadLeavesTheBufferAsItWasAndIsNamed)
{
    const std::string good = Write("good.qdt", {Sample(kMay, 1.0)});
    const std::string plain = MonthFolder() + "plain.qdt";
    std::ofstream(plain) << "not a data file\n";
    CReptDataBuf buffer;
    buffer.Add(Sample(kMay, 5.0));
    EXPECT_FALSE(buffer.LoadDataFiles({good.c_str(), plain.c_str()}));
    EXPECT_EQ(buffer.GetCount(), 1);
    EXPECT_EQ(std::string(buffer.GetLastError().GetString()), "Unable to open data file '" + plain + "'.");
}
