// A logger channel's code byte, names, input banks and scaling, and the
// channel table the set-up lists are filled from.

#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/C420maConfigPtrArray.h"
#include "drivers/korvane/loggers/CZNodeInfo.h"
#include "drivers/korvane/loggers/LoggerChannelTable.h"

#include "settings/CAppProfile.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

C420maConfig& ChannelEntryChannel(C420maConfig& c, int type, int channel, DWORD logged = 0)
{
    c.m_nType = type;
    c.m_nChannel = channel;
    c.m_dwLoggedValue = logged;
    return c;
}

TEST(ChannelCode, FollowsTheTableTheTypeAndTheLoggedValue)
{
    struct Case {
        int type;
        int channel;
        DWORD logged;
        DWORD nid;
        int code;
    } const cases[] = {
        {0, 0, 0, 0x7F0000, 0x00},
        {0, 15, 3, 0x7F0000, 0x6F},
        {0, 17, 2, 0x7F0000, 0xC1},  // AD2-AD3, minimum
        {0, 23, 0, 0x7F0000, 0x8B},  // AD14-AD15
        {19, 26, 1, 0x7F0000, 0x22}, // T2 is input 2 of the thermistors, average
        {19, 27, 0, 0x7F0000, 0x03},
        {15, 0x1A5, 1, 0x7F0000, 0xA5 | 0x20}, // calculated: the channel's low byte
        {8, 0x1C3, 3, 0xC80000, 0xC3},         // the raw-code NID: the low byte alone
        {8, 30, 0, 0x7F0000, 30},              // an address beyond the table keeps its input bits
        {8, 40, 1, 0x7F0000, (40 & 0x1F) | 0x20},
        {0, -1, 0, 0x7F0000, 0x1F},
    };
    for (const Case& c : cases) {
        C420maConfig entry;
        ChannelEntryChannel(entry, c.type, c.channel, c.logged);
        entry.SetParmNID(c.nid);
        EXPECT_EQ(c.code, entry.GetChannelCode()) << "type " << c.type << " channel " << c.channel;
    }
}

TEST(ChannelCode, SettingACodeFindsTheInputAndTheLoggedValue)
{
    C420maConfig entry;
    entry.SetChannelCode(0xC1);
    EXPECT_EQ(17, entry.GetChannel());
    EXPECT_EQ(2u, entry.GetLogValueType());
    EXPECT_EQ(0xC1, entry.GetChannelCode());

    // No input has code 0x1C: the channel stays, the logged value follows.
    entry.SetChannelCode(0x3C);
    EXPECT_EQ(17, entry.GetChannel());
    EXPECT_EQ(1u, entry.GetLogValueType());

    // The thermistor inputs come back as the single-ended input of the
    // same number, as the logger reports them.
    ChannelEntryChannel(entry, 19, 26, 0);
    entry.SetChannelCode(entry.GetChannelCode());
    EXPECT_EQ(2, entry.GetChannel());

    C420maConfig raw;
    raw.SetParmNID(C420maConfig::RawChannelCodeNID);
    raw.SetChannelCode(0xE7);
    EXPECT_EQ(0xE7, raw.GetChannel());
    EXPECT_EQ(0u, raw.GetLogValueType());
}

TEST(ChannelCode, BanksOfTheInputs)
{
    struct Case {
        int channel;
        bool lowBank, lowDiff, highBank;
    } const cases[] = {
        {0, true, false, false},  {7, true, false, false},  {8, false, false, true},
        {15, false, false, true}, {16, true, true, false},  {19, true, true, false},
        {20, false, false, true}, {23, false, false, true}, {24, true, false, false},
    };
    for (const Case& c : cases) {
        C420maConfig entry;
        ChannelEntryChannel(entry, 0, c.channel);
        EXPECT_EQ(c.lowBank, entry.IsLowBankChannel() != FALSE) << c.channel;
        EXPECT_EQ(c.lowDiff, entry.IsLowDiffChannel() != FALSE) << c.channel;
        EXPECT_EQ(c.highBank, entry.IsHighBankChannel() != FALSE) << c.channel;
        EXPECT_EQ(c.channel >= 24, entry.IsThermistorChannel() != FALSE) << c.channel;
    }

    C420maConfigPtrArray list;
    auto* pHigh = new C420maConfig;
    ChannelEntryChannel(*pHigh, 1, 9);
    list.Add(pHigh);
    list.Add(nullptr); // an empty slot of a program read back
    EXPECT_TRUE(list.AnyHighBank());
    EXPECT_FALSE(list.AnyLowBank());
    EXPECT_TRUE(list.AnyHighBankOfType(1));
    EXPECT_FALSE(list.AnyHighBankOfType(0));
    EXPECT_FALSE(list.AnyLowDiff());
}

TEST(ChannelNames, TypeNamesAndTableNames)
{
    struct Case {
        int type;
        int channel;
        const char* name;
    } const cases[] = {
        {5, 3, "Temp3"},   {0, 17, "AD2-AD3"}, {0, 24, "T0"},          {3, 2, "KS230"},       {6, 0, "Rain"},
        {7, 0, "Bat"},     {8, 4, "SDI-12"},   {9, 1, "Sonar"},        {10, 2, "RS-232"},     {18, 0, "PulseCount"},
        {19, 25, "Thermistor"}, {20, 3, "ZNode"}, {12, 6, "AD6"}, {12, 28, ""}, {1, -4, ""},
    };
    for (const Case& c : cases) {
        C420maConfig entry;
        ChannelEntryChannel(entry, c.type, c.channel);
        EXPECT_EQ(std::string(c.name), entry.GetTypeName().GetString()) << c.type << "/" << c.channel;
    }
}

TEST(ChannelTable, RangesStopAtTheTableEndAndAtARefusal)
{
    std::vector<int> codes;
    auto collect = [&](const char*, BYTE code) {
        codes.push_back(code);
        return TRUE;
    };
    EXPECT_TRUE(AddChannelRange(ThermistorChannels, collect));
    EXPECT_EQ((std::vector<int>{152, 153, 154, 155}), codes);

    codes.clear();
    EXPECT_TRUE(AddChannelRange({22, 40}, collect));
    EXPECT_EQ(6u, codes.size()); // 22 to 27

    codes.clear();
    EXPECT_FALSE(AddChannelRange(DifferentialChannels, [&](const char*, BYTE code) {
        codes.push_back(code);
        return codes.size() < 3 ? TRUE : FALSE;
    }));
    EXPECT_EQ((std::vector<int>{0x80, 0x81, 0x82}), codes);

    EXPECT_EQ(-1, ChannelCodeFromIndex(28));
    EXPECT_EQ(-1, ChannelCodeFromIndex(-1));
    EXPECT_EQ(17, ChannelIndexFromCode(0xE1));
    EXPECT_EQ(-1, ChannelIndexFromCode(0x1C));
    EXPECT_STREQ("", ChannelNameFromIndex(28));
}

TEST(ChannelScaling, SlopeOffsetAndTheStoredCopy)
{
    C420maConfig entry;
    entry.m_Scaling = {250.0, 0.0, 10.0, 4.0, 20.0};
    double slope = 0.0;
    double offset = 0.0;
    entry.GetScaleSlopeOffset(slope, offset);
    EXPECT_DOUBLE_EQ(0.625, slope);
    EXPECT_DOUBLE_EQ(-2.5, offset);

    entry.m_Scaling2 = {56.0, 3.0, 9.0, 5.0, 5.0}; // a flat input range
    entry.GetScaleSlopeOffset2(slope, offset);
    EXPECT_DOUBLE_EQ(1.0, slope);
    EXPECT_DOUBLE_EQ(0.0, offset);

    entry.SyncScaling();
    entry.m_Scaling.dOutHigh = 99.0;
    entry.RestoreScaling();
    EXPECT_DOUBLE_EQ(10.0, entry.m_Scaling.dOutHigh);
    EXPECT_DOUBLE_EQ(250.0, entry.m_StoredScaling.dWorking);
}

class ChannelSettingsTest : public ::testing::Test {
protected:
    ChannelSettingsTest() { SetSettingsServices(&settings); }
    ~ChannelSettingsTest() override { SetSettingsServices(nullptr); }
    CSettingsSet settings;
};

TEST_F(ChannelSettingsTest, ClippingFollowsEachEndsSettingForFourToTwentyOnly)
{
    C420maConfig entry;
    entry.m_Scaling.dOutLow = 0.0;
    entry.m_Scaling.dOutHigh = 50.0;
    CAppProfile& profile = settings.GetAppProfile();

    EXPECT_DOUBLE_EQ(-3.0, entry.ClampToRange(-3.0));
    profile.m_bClipLo420maReading = TRUE;
    EXPECT_DOUBLE_EQ(0.0, entry.ClampToRange(-3.0));
    EXPECT_DOUBLE_EQ(60.0, entry.ClampToRange(60.0));
    profile.m_bClipHi420maReading = TRUE;
    EXPECT_DOUBLE_EQ(50.0, entry.ClampToRange(60.0));
    EXPECT_DOUBLE_EQ(25.0, entry.ClampToRange(25.0));

    entry.m_nType = C420maConfig::TypeMillivolt;
    EXPECT_DOUBLE_EQ(60.0, entry.ClampToRange(60.0));
}

TEST(ChannelFlow, OnlyLevelGroupsAreConverted)
{
    C420maConfig entry;
    entry.m_Level2Flow.m_nKind = CLevel2FlowObj::KindSuppressedWeir;
    entry.m_Level2Flow.m_dK = 3.33;
    entry.m_Level2Flow.m_dL = 2.0;
    entry.SetParmNID(0x100001); // group 16
    EXPECT_NEAR(3.33 * 2.0, entry.ApplyLevelToFlow(1.0), 1e-12);
    entry.SetParmNID(0x9B0000); // group 155
    EXPECT_NEAR(3.33 * 2.0, entry.ApplyLevelToFlow(1.0), 1e-12);
    entry.SetParmNID(0x110000); // group 17
    EXPECT_DOUBLE_EQ(1.0, entry.ApplyLevelToFlow(1.0));
}

TEST(ChannelCopy, EveryFieldButTheTransientMarks)
{
    C420maConfig source;
    source.m_nChannel = 5;
    source.m_ParmNIDs.Add(0x123);
    source.m_LookupTable.Add(new CCalcParmLookupTableEntry(1.0f, 2.0f));
    source.m_NodeList.Add(77);
    source.m_dwSpare = 9;
    source.m_Words.Add(4);
    source.m_Level2Flow.m_nKind = 2;
    source.m_nExtraInt = 3;
    source.m_dwSetupDone = 1;
    source.m_dwConflictMark = 1;

    C420maConfig copy;
    copy.CopyFrom(source);
    EXPECT_EQ(5, copy.m_nChannel);
    EXPECT_EQ(2, copy.GetNumParm());
    EXPECT_TRUE(copy.m_LookupTable.IsSame(source.m_LookupTable));
    EXPECT_EQ(1, copy.m_NodeList.GetSize());
    EXPECT_EQ(9u, copy.m_dwSpare);
    EXPECT_EQ(1, copy.m_Words.GetSize());
    EXPECT_EQ(2, copy.m_Level2Flow.m_nKind);
    EXPECT_EQ(3, copy.m_nExtraInt);
    EXPECT_EQ(0u, copy.m_dwSetupDone);
    EXPECT_EQ(0u, copy.m_dwConflictMark);

    // Deep: the copy's table is its own.
    source.m_LookupTable.GetEntry(0)->m_fOutput = 5.0f;
    EXPECT_FLOAT_EQ(2.0f, copy.m_LookupTable.GetEntry(0)->m_fOutput);
}

TEST(SensorList, FlatParameterListWithTheInternalRecords)
{
    C420maConfigPtrArray list;
    auto* pFirst = new C420maConfig;
    pFirst->SetParmNID(0x10000);
    pFirst->m_ParmNIDs.Add(0x20000);
    auto* pSecond = new C420maConfig;
    pSecond->SetParmNID(0x50000);
    list.Add(pFirst);
    list.Add(nullptr);
    list.Add(pSecond);
    list.m_dwTemperatureRecord = 1;
    list.m_dwRainRecord = 1;
    list.m_dwBatteryRecord = 1;

    EXPECT_EQ(6, list.CountParms());
    CDWordArray nids;
    list.GetParmNIDList(nids);
    const std::vector<DWORD> expected{0x10000, 0x20000, 0x50000, 0x30000, 0x2E0002, 0x230000};
    ASSERT_EQ(static_cast<int>(expected.size()), nids.GetSize());
    for (int i = 0; i < nids.GetSize(); ++i)
        EXPECT_EQ(expected[static_cast<size_t>(i)], nids[i]) << i;

    EXPECT_EQ(0, list.FirstParmIndexOf(pFirst));
    EXPECT_EQ(2, list.FirstParmIndexOf(pSecond));
    C420maConfig stranger;
    EXPECT_EQ(-1, list.FirstParmIndexOf(&stranger));
    EXPECT_EQ(-1, list.FirstParmIndexOf(nullptr));
}

TEST(ZNodeRecords, FoundByTheirSensorIdAndShownLastByteFirst)
{
    CZNodeInfoPtrArray nodes;
    auto* pFirst = new CZNodeInfoObj;
    pFirst->m_Id = {0x28, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0xAB};
    pFirst->m_dwSerial = 7;
    auto* pSecond = new CZNodeInfoObj;
    pSecond->m_Id = {0x28, 0xFF, 0, 0, 0, 0, 0, 0x01};
    nodes.Add(pFirst);
    nodes.Add(nullptr);
    nodes.Add(pSecond);

    EXPECT_STREQ("AB06050403020128", pFirst->FormatId().GetString());
    EXPECT_EQ(pSecond, nodes.FindById({0x28, 0xFF, 0, 0, 0, 0, 0, 0x01}));
    EXPECT_EQ(nullptr, nodes.FindById({}));
    EXPECT_EQ(8, pSecond->m_byParam[0]);
    EXPECT_EQ(1, pSecond->m_byParam[2]);
}

// The serial lookup compares all eight bytes: a node differing only in the
// last one is another node.
TEST(ZNodeRecords, FoundBySerialOnlyWhenAllEightBytesMatch)
{
    CZNodeInfoPtrArray nodes;
    auto* pNode = new CZNodeInfoObj;
    pNode->m_Id = {0x28, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
    nodes.Add(pNode);
    const BYTE same[8] = {0x28, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
    const BYTE lastDiffers[8] = {0x28, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x78};
    EXPECT_EQ(pNode, nodes.FindBySerial(same));
    EXPECT_EQ(nullptr, nodes.FindBySerial(lastDiffers));
    CString text;
    pNode->FormatSerial(text);
    EXPECT_STREQ("7766554433221128", text.GetString());
    EXPECT_EQ(pNode, nodes.NodeAt(0));
    EXPECT_EQ(nullptr, nodes.NodeAt(1));
    EXPECT_EQ(nullptr, nodes.NodeAt(-1));
    nodes.RemoveAllNodes(); // the sanitizer build reports a node left behind
    EXPECT_EQ(0, nodes.GetSize());
}

// Taking a list read aside gives what a copy gives: the same channels in
// their slots (an empty one stays empty) and every setting; the other list
// is left empty, its channels owned once.
TEST(SensorList, TakingAListMovesItsChannelsAndCopiesItsSettings)
{
    C420maConfigPtrArray read;
    auto* pFirst = new C420maConfig;
    pFirst->SetChannel(3);
    read.Add(pFirst);
    read.Add(nullptr);
    read.SetLogInterval(900);
    read.m_dwTemperatureRecord = 1;
    read.m_dwRainRecord = 1;

    C420maConfigPtrArray list;
    list.Add(new C420maConfig);
    list.TakeFrom(read);
    ASSERT_EQ(2, list.GetSize());
    EXPECT_EQ(pFirst, list.GetAt(0));
    EXPECT_EQ(3, list.GetAt(0)->GetChannel());
    EXPECT_EQ(nullptr, list.GetAt(1));
    EXPECT_EQ(900u, list.GetLogInterval());
    EXPECT_EQ(1u, list.m_dwTemperatureRecord);
    EXPECT_TRUE(list.HasRainChannel());
    EXPECT_EQ(0, read.GetSize());

    list.TakeFrom(list);
    EXPECT_EQ(2, list.GetSize()) << "taking itself changes nothing";
}

TEST(SensorList, EmptyingTheListDeletesItsChannels)
{
    C420maConfigPtrArray list;
    list.Add(new C420maConfig);
    list.Add(nullptr);
    list.RemoveAll(); // the sanitizer build reports a channel left behind
    EXPECT_EQ(0, list.GetSize());
}

} // namespace
