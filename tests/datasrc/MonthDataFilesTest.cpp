// The month's data files of a parameter: which files count. The record
// buffer they load into is tested with the report model.

#include "tests/datasrc/StorageTestSupport.h"

#include "datasrc/CDataFile.h"
#include "datasrc/CDataStorage.h"
#include "datasrc/MonthDataFiles.h"

#include <filesystem>

namespace {

constexpr time_t kMay = 1777593600 + 86400;

class MonthDataFilesTest : public ::testing::Test {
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
    CStorageTestDataSrc source;
};

} // namespace

TEST_F(MonthDataFilesTest, OnlyTheParametersFilesWithRecordsAreListed)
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
