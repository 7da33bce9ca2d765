// Settings saves that are killed or run out of room: each file afterwards
// loads as the old save or the new one, never a cut file or a mix of two
// saves, and the next save leaves no temporary behind.

#include "settings/CAppCfg.h"
#include "settings/CMyPalette.h"
#include "settings/CPersistProfile.h"

#include "SettingsTestHome.h"
#include "tests/platform/afx/SaveInterruption.h"

#include "platform/win/ProgramFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace save_interruption;

namespace {

class SettingsSavesTest : public ::testing::Test {
protected:
    std::string Folder() const { return std::filesystem::path(home.Path("x")).parent_path().string(); }

    CSettingsTestHome home;
};

// Every remembered number of the profile set to value.
void SetAllNumbers(CPersistProfile& persist, int value)
{
    persist.m_nMfg = value;
    persist.m_nDev = value;
    persist.m_nConnType = value;
    persist.m_nDialMode = value;
    persist.m_nTimeoutSec = value;
    persist.m_nLastModTimingDev = value;
    persist.m_nLastModTimingCommOpt = value;
    persist.m_nCurParmIdx = value;
}

std::vector<int> AllNumbers(const CPersistProfile& persist)
{
    return {persist.m_nMfg,       persist.m_nDev,
            persist.m_nConnType,  persist.m_nDialMode,
            persist.m_nTimeoutSec, persist.m_nLastModTimingDev,
            persist.m_nLastModTimingCommOpt, persist.m_nCurParmIdx};
}

TEST_F(SettingsSavesTest, AKilledPersistentSaveLeavesOneSavesValuesOnly)
{
    CPersistProfile persist;
    persist.Load();
    SetAllNumbers(persist, 3);
    ASSERT_TRUE(persist.Save());
    const bool ran = KillDuringSaves(
        30,
        [&](unsigned round) {
            SetAllNumbers(persist, round % 2 == 0 ? 7 : 3);
            persist.Save();
        },
        [&](int kill) {
            CPersistProfile loaded;
            loaded.Load();
            const std::vector<int> numbers = AllNumbers(loaded);
            const std::vector<int> allSeven(numbers.size(), 7);
            const std::vector<int> allThree(numbers.size(), 3);
            EXPECT_TRUE(numbers == allSeven || numbers == allThree) << "kill " << kill;
        });
    ASSERT_TRUE(ran);
    // A save that leaves the file's text as it is writes nothing; the next
    // save that writes clears what the killed ones left.
    SetAllNumbers(persist, 5);
    ASSERT_TRUE(persist.Save());
    EXPECT_TRUE(StrayTemporaries(Folder(), "persist.ini").empty());
}

TEST_F(SettingsSavesTest, APersistentSaveThatRunsOutOfRoomFailsAndKeepsTheOldFile)
{
    CPersistProfile persist;
    persist.Load();
    ASSERT_TRUE(persist.Save());
    const std::string before = ReadWhole(persist.GetPath().GetStdString());
    // Changes written before the lists that overflow, and after.
    persist.m_nLastPort = 3;
    persist.m_strConnArg = std::string(200, 'c').c_str();
    for (int i = 0; i < 40; ++i)
        persist.m_PhoneNoList.Add(CString(std::string(60, static_cast<char>('0' + i % 10)).c_str()));
    EXPECT_FALSE(SaveUnderFileSizeLimit(static_cast<rlim_t>(before.size()), [&] { return persist.Save() != FALSE; }));
    EXPECT_EQ(ReadWhole(persist.GetPath().GetStdString()), before);
}

void MakeGrey(CMyPalette& palette, BYTE shade)
{
    palette.CreatePalette(std::vector<PALETTEENTRY>(256, PALETTEENTRY{shade, shade, shade, 0}));
}

TEST_F(SettingsSavesTest, AKilledPaletteSaveLeavesALoadablePalette)
{
    const std::string path = home.Path("saved.pal");
    CMyPalette dark;
    MakeGrey(dark, 0x10);
    CMyPalette light;
    MakeGrey(light, 0xE0);
    ASSERT_TRUE(dark.SaveFile(path.c_str()));
    const bool ran = KillDuringSaves(
        30, [&](unsigned round) { (round % 2 == 0 ? light : dark).SaveFile(path.c_str()); },
        [&](int kill) {
            CMyPalette loaded;
            ASSERT_TRUE(loaded.LoadFile(path.c_str())) << "kill " << kill;
            EXPECT_TRUE(loaded.GetEntries() == dark.GetEntries() || loaded.GetEntries() == light.GetEntries());
        });
    ASSERT_TRUE(ran);
    ASSERT_TRUE(dark.SaveFile(path.c_str()));
    EXPECT_TRUE(StrayTemporaries(Folder(), "saved.pal").empty());
}

TEST_F(SettingsSavesTest, APaletteSaveThatRunsOutOfRoomFailsAndKeepsTheOldPalette)
{
    const std::string path = home.Path("saved.pal");
    CMyPalette small;
    ASSERT_TRUE(small.CreatePalette({{1, 2, 3, 0}}));
    ASSERT_TRUE(small.SaveFile(path.c_str()));
    const std::string before = ReadWhole(path);
    CMyPalette large;
    MakeGrey(large, 0x80);
    EXPECT_FALSE(SaveUnderFileSizeLimit(static_cast<rlim_t>(before.size() + 16),
                                        [&] { return large.SaveFile(path.c_str()) != FALSE; }));
    EXPECT_EQ(ReadWhole(path), before);
    CMyPalette loaded;
    EXPECT_TRUE(loaded.LoadFile(path.c_str()));
}

TEST_F(SettingsSavesTest, AConfigurationSaveKeepsTheFilesModeAndSurvivesRunningOutOfRoom)
{
    std::filesystem::create_directories(home.Path("System"));
    CAppCfg cfg;
    cfg.Load();
    ASSERT_TRUE(cfg.Save());
    const std::string path = CAppCfg::GetConfigPath().GetStdString();
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(cfg.Save());
    EXPECT_EQ(ModeOf(path), 0640u);

    const std::string before = ReadWhole(path);
    EXPECT_FALSE(SaveUnderFileSizeLimit(static_cast<rlim_t>(before.size() / 2), [&] { return cfg.Save() != FALSE; }));
    EXPECT_TRUE(ReadWhole(path) == before);
    CAppCfg back;
    EXPECT_TRUE(back.Load());
    EXPECT_TRUE(StrayTemporaries(home.Path("System"), std::filesystem::path(path).filename().string()).empty());
}

} // namespace
