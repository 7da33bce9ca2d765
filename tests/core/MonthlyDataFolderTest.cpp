// The month folder of a project's data: made with its parents on demand,
// and, when it cannot be made, tried once more, said each time (in a box
// when asked) and answered with an empty path.
#include "core/MonthlyDataFolder.h"

#include "platform/afx/CTime.h"

#include "CoreTempDir.h"
#include "CoreTestShell.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class MonthlyDataFolderTest : public ::testing::Test {
protected:
    CCoreTempDir dir;
    CCoreTestShell shell;
};

TEST_F(MonthlyDataFolderTest, TheMonthsFolderIsMadeWithItsParents)
{
    const std::string project = dir / "Lake.qpr";
    const CString folder = MakeMonthlyDataFolder(project.c_str(), CTime(2013, 1, 15, 0, 0, 0), FALSE);
    EXPECT_EQ(std::string(folder.GetString()), dir / "Lake.Data/2013/01/");
    EXPECT_TRUE(std::filesystem::is_directory(folder.GetString()));
    // Asked again, the folder that is there is the answer.
    EXPECT_EQ(MakeMonthlyDataFolder(project.c_str(), CTime(2013, 1, 31, 23, 0, 0), TRUE), folder);
    EXPECT_TRUE(shell.boxes.empty());
}

// A file where the project's data folder belongs: both attempts fail.
TEST_F(MonthlyDataFolderTest, AFolderThatCannotBeMadeIsSaidTwiceAndGivesNoPath)
{
    CCoreTempDir::WriteFile(dir / "Lake.Data", "not a folder");
    const std::string project = dir / "Lake.qpr";
    const std::string expected = "Unable to create data directory '" + dir / "Lake.Data/2013/01/" + "'";
    for (BOOL bPrompt : {FALSE, TRUE}) {
        SCOPED_TRACE(bPrompt);
        shell.diag.clear();
        shell.boxes.clear();
        EXPECT_TRUE(MakeMonthlyDataFolder(project.c_str(), CTime(2013, 1, 15, 0, 0, 0), bPrompt).IsEmpty());
        if (bPrompt) {
            EXPECT_EQ(shell.boxes, (std::vector<std::string>{expected, expected}));
        } else {
            EXPECT_TRUE(shell.boxes.empty());
            size_t nCount = 0;
            for (size_t at = shell.diag.find(expected); at != std::string::npos; at = shell.diag.find(expected, at + 1))
                ++nCount;
            EXPECT_EQ(nCount, 2U) << shell.diag;
        }
    }
}

} // namespace
