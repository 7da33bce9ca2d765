// The profile files of serial profile channels: record layouts, appending,
// and the messages when the folder or file cannot be had.

#include "drivers/korvane/loggers/ProfileBlockFile.h"

#include "tests/core/ScopedTimeZone.h"
#include "tests/model/ParmTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class ProfileBlockFileTest : public ::testing::Test {
protected:
    ProfileBlockFileTest() { shell.logDiagnosticData = TRUE; }

    std::string Project() const { return home.Path() + "Bay.qpr"; }
    static std::string Bytes(std::initializer_list<int> values)
    {
        std::string bytes;
        for (int v : values)
            bytes.push_back(static_cast<char>(v));
        return bytes;
    }

    CScopedTimeZone utc{"UTC"};
    CParmTestShell shell;
    CParmTempHome home;
    // 0x65F41A80 = 2024-03-15 09:30:40 UTC.
    const CTime time{static_cast<__time64_t>(0x65F41A80)};
};

TEST_F(ProfileBlockFileTest, CurrentProfilerRecordsAreTimeAndBlock)
{
    const BYTE first[] = {0xA5, 0x21, 0x03};
    const BYTE second[] = {0x01, 0x02};
    ASSERT_TRUE(SaveProfileBlock(12, Project().c_str(), 7, time, first, 3));
    ASSERT_TRUE(SaveProfileBlock(12, Project().c_str(), 7, time + CTimeSpan(0, 0, 0, 1), second, 2));
    const std::string path = home.Path() + "Bay.Nortek/07_aquadopp_profiler_velocity.apv";
    EXPECT_EQ(MakeProfileFilePath(12, Project().c_str(), 7).GetString(), path);
    EXPECT_EQ(CParmTempHome::ReadFile(path),
              Bytes({0x80, 0x1A, 0xF4, 0x65, 0xA5, 0x21, 0x03, 0x81, 0x1A, 0xF4, 0x65, 0x01, 0x02}));
}

TEST_F(ProfileBlockFileTest, WinchRecordsCarryMarkAndLength)
{
    const BYTE block[] = {9, 8, 7, 6, 5};
    ASSERT_TRUE(SaveProfileBlock(21, Project().c_str(), 123, time, block, 5));
    EXPECT_EQ(CParmTempHome::ReadFile(home.Path() + "Bay.Hoistrel/123_hoistrel_rec.swr"),
              Bytes({0x01, 0x00, 0x05, 0x00, 0x80, 0x1A, 0xF4, 0x65, 9, 8, 7, 6, 5}));
}

TEST_F(ProfileBlockFileTest, FolderOrFileThatCannotBeMadeIsReported)
{
    // A file where the folder should be.
    CParmTempHome::WriteFile(home.Path() + "Bay.Nortek", "x");
    const BYTE block[] = {1};
    EXPECT_FALSE(SaveProfileBlock(12, Project().c_str(), 7, time, block, 1));
    EXPECT_TRUE(shell.DiagHas("Unable to create data directory '" + home.Path() + "Bay.Nortek'")) << shell.diag;

    // A folder where the file should be.
    std::filesystem::create_directories(home.Path() + "Bay.Hoistrel/07_hoistrel_rec.swr");
    EXPECT_FALSE(SaveProfileBlock(21, Project().c_str(), 7, time, block, 1));
    EXPECT_TRUE(shell.DiagHas("Fail to open file '" + home.Path() +
                              "Bay.Hoistrel/07_hoistrel_rec.swr'.  Skip saving Hoistrel Profiling record."))
        << shell.diag;
}

TEST_F(ProfileBlockFileTest, OnlyProfilerAndWinchKindsLogBlocks)
{
    EXPECT_TRUE(IsProfileBlockKind(12));
    EXPECT_TRUE(IsProfileBlockKind(21));
    EXPECT_FALSE(IsProfileBlockKind(26));
    EXPECT_FALSE(IsProfileBlockKind(0));
    ReportNoProfileBlock(12);
    ReportNoProfileBlock(21);
    EXPECT_TRUE(shell.DiagHas("Skip saving Nortek profile record."));
    EXPECT_TRUE(shell.DiagHas("Skip saving Hoistrel profiling record."));
}

} // namespace
