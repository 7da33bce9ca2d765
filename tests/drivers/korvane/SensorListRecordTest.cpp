// The archive record of a logger's sensor list: every version, the rain
// mode older records imply, and the counts a damaged file holds.

#include "drivers/korvane/loggers/C420maConfigPtrArray.h"

#include "ConfigRecordBytes.h"

#include <gtest/gtest.h>

namespace {

using namespace cfgbytes;

SensorList FullList()
{
    SensorList s;
    Channel first;
    first.channel = 2;
    first.nids = {0x100001};
    Channel second;
    second.type = 8;
    second.channel = 4;
    second.nids = {0x80010000, 0x80010001};
    s.channels = {first, second};
    s.logInterval = 600;
    s.loggerAttached = 1;
    s.tempRecord = 1;
    s.batteryRecord = 1;
    s.rainRecord = 1;
    s.secondRain = 1;
    s.sampleInterval = 60;
    s.rainMode = 3;
    s.maint = 1;
    s.maintInput = 1;
    s.spare1 = 11;
    s.spare2 = 12;
    s.text = "north bank";
    s.goesEnable = 1;
    s.goesOmit = 1;
    s.goesPort = 5;
    s.goesFormat = 1;
    s.goesDecimals = 3;
    s.goesInterval = 1440;
    s.goesOffset = 86400;
    return s;
}

TEST(SensorListRecord, EveryVersionLoadsWithTheDefaultsOfWhatItLacks)
{
    const SensorList want = FullList();
    for (int version = 1; version <= C420maConfigPtrArray::RecordVersion; ++version) {
        SCOPED_TRACE(version);
        C420maConfigPtrArray list;
        ASSERT_EQ(-1, LoadFailure(list, SensorListRecord(want, version)));
        ASSERT_EQ(2, list.GetSize());
        EXPECT_EQ(4, list.GetAt(1)->m_nChannel);
        EXPECT_EQ(2, list.GetAt(1)->GetNumParm());
        EXPECT_EQ(version >= 2 ? 600u : 1800u, list.m_dwLogInterval);
        EXPECT_EQ(version >= 2 ? 1u : 0u, list.m_dwBatteryRecord);
        EXPECT_EQ(version >= 3 ? 1u : 0u, list.m_dwRainRecord);
        EXPECT_EQ(version >= 4 ? 1u : 0u, list.m_dwSecondRainSwitch);
        EXPECT_EQ(version >= 5 ? 60u : 1800u, list.m_dwSampleInterval);
        EXPECT_EQ(version >= 7 ? 1u : 0u, list.m_dwMaintSwitchInput);
        EXPECT_EQ(version >= 8 ? 11u : 0u, list.m_dwSpare1);
        EXPECT_EQ(version >= 9 ? 12u : 0u, list.m_dwSpare2);
        EXPECT_EQ(std::string(version >= 10 ? "north bank" : ""), list.m_strText.GetString());
        EXPECT_EQ(version >= 11 ? 5u : 1u, list.m_dwGOESPort);
        EXPECT_EQ(version >= 12 ? 3u : 2u, list.m_dwGOESDecimals);
        EXPECT_EQ(version >= 13 ? 1440u : 60u, list.m_dwGOESInterval);
        EXPECT_EQ(version >= 13 ? 86400u : 0u, list.m_dwGOESOffset);
    }
}

TEST(SensorListRecord, OlderRecordsImplyTheRainModeFromTheSwitches)
{
    struct Case {
        int version;
        std::uint32_t rain, secondSwitch;
        int mode;
    } const cases[] = {
        {5, 1, 0, C420maConfigPtrArray::RainOnly},
        {5, 1, 1, C420maConfigPtrArray::RainWithSecondSwitch},
        {5, 0, 1, C420maConfigPtrArray::RainNone},
        {3, 1, 1, C420maConfigPtrArray::RainOnly}, // no second switch stored yet
        {2, 1, 1, C420maConfigPtrArray::RainNone},
        {6, 1, 0, 3},                              // stored as it is
    };
    for (const Case& c : cases) {
        SensorList s = FullList();
        s.rainRecord = c.rain;
        s.secondRain = c.secondSwitch;
        C420maConfigPtrArray list;
        ASSERT_EQ(-1, LoadFailure(list, SensorListRecord(s, c.version)));
        EXPECT_EQ(c.mode, list.m_nRainMode) << c.version << " " << c.rain << c.secondSwitch;
    }
}

TEST(SensorListRecord, RoundTripsByteForByteWithEmptySlotsKept)
{
    const Bytes expected = SensorListRecord(FullList(), 13);
    C420maConfigPtrArray list;
    ASSERT_EQ(-1, LoadFailure(list, expected));
    EXPECT_EQ(expected, Stored(list));

    C420maConfigPtrArray copy;
    copy.CopyFrom(list);
    EXPECT_EQ(expected, Stored(copy));

    // A slot a read-back left empty is stored as a default channel.
    list.Add(nullptr);
    SensorList withBlank = FullList();
    withBlank.channels.push_back(Channel{});
    EXPECT_EQ(SensorListRecord(withBlank, 13), Stored(list));
}

class RefusedSensorList : public ::testing::Test {
protected:
    RefusedSensorList()
    {
        EXPECT_EQ(-1, LoadFailure(list, SensorListRecord(FullList(), 13)));
        before = Stored(list);
    }
    void ExpectUnchanged() { EXPECT_EQ(before, Stored(list)); }

    C420maConfigPtrArray list;
    Bytes before;
};

TEST_F(RefusedSensorList, ChannelCountsBeyondALoggersProgram)
{
    for (std::uint32_t count : {256u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        Bytes bytes = SensorListRecord(FullList(), 13);
        EXPECT_EQ(CArchiveException::badIndex, LoadFailure(list, Patched(bytes, 4, count))) << count;
        ExpectUnchanged();
    }
}

TEST_F(RefusedSensorList, UnknownVersionBadChannelAndEveryTruncation)
{
    EXPECT_EQ(CArchiveException::badSchema, LoadFailure(list, Patched(SensorListRecord(FullList(), 13), 0, 14)));
    ExpectUnchanged();

    SensorList bad = FullList();
    bad.channels[1].type = 0;
    bad.channels[1].channel = 99;
    EXPECT_EQ(CArchiveException::badIndex, LoadFailure(list, SensorListRecord(bad, 13)));
    ExpectUnchanged();

    const Bytes whole = SensorListRecord(FullList(), 13);
    for (size_t length = 0; length < whole.size(); ++length) {
        EXPECT_NE(-1, LoadFailure(list, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length))))
            << length;
        ExpectUnchanged();
    }
}

} // namespace
