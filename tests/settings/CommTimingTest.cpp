#include "settings/CAppProfile.h"
#include "comm/CCommTimingTable.h"
#include "settings/FirmwareHistory.h"

#include "SettingsTestHome.h"

#include "core/ProgramPaths.h"
#include "platform/win/PrivateProfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<int> Values(const CCommTiming& timing)
{
    std::vector<int> values;
    for (int i = 0; i < CCommTiming::NumValues; ++i)
        values.push_back(timing.GetValue(i));
    return values;
}

class CommTimingTest : public ::testing::Test {
protected:
    std::string TimingIni() const { return ProgramFilePath("timing.ini"); }
    std::string Ini() const { return MakeExeNamedPath("INI").GetString(); }

    CSettingsTestHome home;
};

class RecordingProgress : public CSaveProgress {
public:
    void SetPos(int nPercent) override { positions.push_back(nPercent); }
    std::vector<int> positions;
};

TEST_F(CommTimingTest, BuiltInRecords)
{
    struct Case {
        int device;
        int type;
        std::vector<int> values;
    };
    const Case cases[] = {
        {0, 0, {1, 1100, 751, 0, 251, 2510, 100, 0}},
        {0, 3, {2, 2510, 751, 0, 251, 4510, 100, 0}},
        {0, 7, {0, 0, 0, 0, 0, 0, 0, 0}},
        {0, 8, {1, 1100, 751, 0, 251, 1510, 100, 0}},
        {0, 41, {2, 1100, 751, 0, 251, 2510, 100, 0}},
        {0, 28, {2, 2510, 1550, 2, 250, 4510, 100, 0}},
        {1, 7, {0, 0, 0, 0, 0, 0, 0, 7050}},
        {1, 24, {1, 1100, 751, 0, 251, 1510, 9150, 7050}},
        {1, 33, {2, 2510, 2751, 2, 2251, 4510, 9150, 7050}},
        {1, 30, {2, 2510, 1550, 2, 2250, 4510, 9150, 7050}},
        {3, 0, {2, 310, 20, 2, 150, 1510, 2048, 0}},
        {4, 0, {1, 1100, 100, 2, 50, 1510, 100, 0}},
        // Families without records of their own run on the logger's.
        {3, 14, {2, 2510, 751, 0, 251, 4510, 100, 0}},
        {16, 9, {2, 1100, 751, 0, 251, 2510, 100, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Values(CCommTimingTable::GetBuiltInRecord(c.device, c.type)), c.values) << c.device << "/" << c.type;
}

TEST_F(CommTimingTest, FileValuesCompletedFromTheDefaults)
{
    struct Case {
        const char* stored;
        std::vector<int> values;
    };
    // DevOTT / Direct: defaults 2, 310, 20, 2, 150, 1510, 2048, 0.
    const Case cases[] = {
        {"3 x 500", {3, 310, 500, 2, 150, 1510, 2048, 0}},
        {"1 2 3 4 5 6 7 8 9 10", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"-5 1.9", {2, 1, 20, 2, 150, 1510, 2048, 0}},
        {"", {2, 310, 20, 2, 150, 1510, 2048, 0}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WritePrivateProfileString("DevOTT", "Direct", c.stored, TimingIni().c_str()));
        CAppProfile profile;
        profile.LoadCommTiming();
        EXPECT_EQ(Values(profile.GetCommTiming(3, 0)), c.values) << c.stored;
    }
}

TEST_F(CommTimingTest, WithoutTimingIniTheSettingsFileServesAndTheSaveCreatesIt)
{
    ASSERT_TRUE(WritePrivateProfileString("DevDefault", "CellModem", "4 4000 800", Ini().c_str()));
    CAppProfile profile;
    profile.LoadProfile();
    EXPECT_EQ(Values(profile.GetCommTiming(0, 3)), (std::vector<int>{4, 4000, 800, 0, 251, 4510, 100, 0}));

    RecordingProgress progress;
    ASSERT_TRUE(profile.SaveCommTiming(&progress));
    EXPECT_EQ(progress.positions.size(), 17u);
    EXPECT_EQ(progress.positions.front(), 5);
    EXPECT_EQ(progress.positions.back(), 100);
    std::string text = CCoreTempDir::ReadFile(TimingIni());
    EXPECT_NE(text.find("[DevDefault]\r\nDirect=1 1100 751 0 251 2510 100 0 \r\n"), std::string::npos);
    EXPECT_NE(text.find("CellModem=4 4000 800 0 251 4510 100 0 \r\n"), std::string::npos);
    EXPECT_NE(text.find("[DevWXT510]"), std::string::npos);

    // timing.ini now wins over the settings file.
    ASSERT_TRUE(WritePrivateProfileString("DevDefault", "CellModem", "9", Ini().c_str()));
    CAppProfile back;
    back.LoadProfile();
    EXPECT_EQ(back.GetCommTiming(0, 3).GetValue(0), 4);
}

TEST_F(CommTimingTest, SaveWithoutTimingLeavesTimingIniAlone)
{
    ASSERT_TRUE(WritePrivateProfileString("DevOrra", "Direct", "7", TimingIni().c_str()));
    std::string before = CCoreTempDir::ReadFile(TimingIni());
    CAppProfile profile;
    profile.LoadProfile();
    profile.GetCommTiming(1, 0).SetValue(0, 9);
    ASSERT_TRUE(profile.SaveProfile(FALSE));
    EXPECT_EQ(CCoreTempDir::ReadFile(TimingIni()), before);
    ASSERT_TRUE(profile.SaveProfile(TRUE));
    EXPECT_NE(CCoreTempDir::ReadFile(TimingIni()).find("[DevOrra]\r\nDirect=9 1100"), std::string::npos);
}

TEST_F(CommTimingTest, ApplyTimingDefaultsReplacesOnlyNegativeValues)
{
    CAppProfile profile;
    profile.LoadCommTiming();
    CCommTiming& timing = profile.GetCommTiming(2, 20);
    for (int i = 0; i < CCommTiming::NumValues; ++i)
        timing.SetValue(i, -1);
    timing.SetValue(3, 17);
    profile.ApplyTimingDefaults();
    EXPECT_EQ(Values(timing), (std::vector<int>{2, 2510, 1550, 17, 250, 4510, 100, 0}));
}

TEST_F(CommTimingTest, FirmwareHistory)
{
    CDWordRecord record;
    EXPECT_FALSE(ReadLastFirmwareUpdate(record));
    EXPECT_FALSE(ReadCurrentFirmwareUpdate(record));
    for (DWORD n : {1u, 2u}) {
        CDWordRecord entry;
        for (int i = 0; i < CDWordRecord::NumFields; ++i)
            entry.m_dwField[i] = n * 10 + static_cast<DWORD>(i);
        ASSERT_TRUE(AppendFirmwareUpdate(entry));
    }
    EXPECT_EQ(GetPrivateProfileInt("History", "NumUpdate", 0, GetFirmwareIniPath()), 2u);
    ASSERT_TRUE(ReadLastFirmwareUpdate(record));
    EXPECT_EQ(record.m_dwField[0], 20u);
    EXPECT_EQ(record.m_dwField[8], 28u);
    CString first = CBaseProfile::GetString(GetFirmwareIniPath(), "History", "Update1", "");
    EXPECT_EQ(first, "10 11 12 13 14 15 16 17 18");

    record.m_dwField[0] = 0;
    ASSERT_TRUE(WriteCurrentFirmwareUpdate(record));
    CDWordRecord current;
    ASSERT_TRUE(ReadCurrentFirmwareUpdate(current));
    EXPECT_EQ(current, record);
}

} // namespace
