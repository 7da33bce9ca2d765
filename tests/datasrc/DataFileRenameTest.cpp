// Renaming a parameter's data files for a new device id or NID, in every
// month folder, without ever replacing a file that holds readings.

#include "datasrc/DataFileRename.h"

#include "datasrc/CDataStorage.h"

#include "StorageTestSupport.h"
#include "tests/core/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class DataFileRenameTest : public ::testing::Test {
protected:
    // One record of parameter 0 in a month, under the given unique id.
    std::string StoreIn(int year, int month, DWORD parmID)
    {
        const std::string folder = project.MonthFolder(year, month);
        fs::create_directories(folder);
        const std::string path(CDataStorage::MakeDataFileName(folder.c_str(), 0x0a1b, parmID, 0x30000));
        CTestParm parm(parmID, 0x30000);
        CDataFile file(path.c_str());
        EXPECT_TRUE(file.Create(src, parm));
        EXPECT_TRUE(file.AppendRecord(Sample(CTime(year, month, 2, 0, 0, 0).GetTime(), 1.0)));
        return path;
    }

    CScopedTimeZone utc{"UTC"};
    CCoreTestShell shell;
    CTestProject project;
    CStorageTestDataSrc src{1};
};

TEST_F(DataFileRenameTest, NewDeviceIdInEveryMonth)
{
    const std::string march = StoreIn(2024, 3, 1);
    const std::string december = StoreIn(2023, 12, 1);
    const std::string unnamed = StoreIn(2024, 4, 0); // written under unique id 0
    // Headers only: nothing to carry over.
    const std::string empty = project.MonthFolder(2024, 5) + "0a1b-00000001-00030000-00.qdt";
    fs::create_directories(project.MonthFolder(2024, 5));
    ASSERT_TRUE(CDataFile(empty.c_str()).Create(src, src.Parm(0)));

    EXPECT_TRUE(RenameDataFilesForID(project.Path().c_str(), 0x0a1b, src.Parm(0), 0x0a1c, 0x30000));

    for (const auto& [year, month] : {std::pair{2024, 3}, {2023, 12}, {2024, 4}}) {
        const std::string renamed = project.MonthFolder(year, month) + "0a1c-00000001-00030000-00.qdt";
        EXPECT_TRUE(fs::exists(renamed)) << renamed;
        EXPECT_EQ(StoredTimes(renamed).size(), 1u) << renamed;
    }
    EXPECT_FALSE(fs::exists(march));
    EXPECT_FALSE(fs::exists(december));
    EXPECT_FALSE(fs::exists(unnamed));
    EXPECT_TRUE(fs::exists(empty));
    EXPECT_TRUE(shell.DiagHas("Renaming file '" + march + "' to '"));
    EXPECT_TRUE(shell.boxes.empty());
}

TEST_F(DataFileRenameTest, NeverReplacesAFileAtTheNewName)
{
    const std::string old = StoreIn(2024, 3, 1);
    const std::string taken = project.MonthFolder(2024, 3) + "0a1b-00000001-00030005-00.qdt";
    fs::copy_file(old, taken);
    const std::string takenBefore = ReadPlainStream(taken);

    EXPECT_TRUE(RenameDataFilesForID(project.Path().c_str(), 0x0a1b, src.Parm(0), 0x0a1b, 0x30005));
    EXPECT_TRUE(fs::exists(old));
    EXPECT_EQ(ReadPlainStream(taken), takenBefore);
    EXPECT_TRUE(shell.Showed("Fail renaming file '" + old + "' to '" + taken + "'"));
}

// A parameter renumbered from 3 to 1 (its unique id already the new one)
// takes the files of its old number and of number 0; another number's
// files are not its own.
TEST_F(DataFileRenameTest, RenumberedParameterTakesTheFilesOfItsOldNumber)
{
    const std::string old = StoreIn(2024, 3, 3);
    const std::string unnamed = StoreIn(2024, 4, 0);
    const std::string other = StoreIn(2024, 3, 7);

    EXPECT_TRUE(RenameDataFilesForID(project.Path().c_str(), 0x0a1b, 3, src.Parm(0), 0x0a1b, 0x30000));
    EXPECT_TRUE(fs::exists(project.MonthFolder(2024, 3) + "0a1b-00000001-00030000-00.qdt"));
    EXPECT_TRUE(fs::exists(project.MonthFolder(2024, 4) + "0a1b-00000001-00030000-00.qdt"));
    EXPECT_FALSE(fs::exists(old));
    EXPECT_FALSE(fs::exists(unnamed));
    EXPECT_TRUE(fs::exists(other));
}

} // namespace
