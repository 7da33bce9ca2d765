// The logger configuration: its archive record at every version, what a
// damaged record leaves behind, the copy the pages edit, the flag word and
// the identity texts.

#include "drivers/korvane/loggers/CKorvaneConfig.h"

#include "ConfigRecordBytes.h"

#include "settings/CAppProfile.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace cfgbytes;

Config FullConfig()
{
    Config c;
    Channel level;
    level.channel = 16;
    level.nids = {0x100001};
    Channel sdi;
    sdi.type = 8;
    sdi.channel = 3;
    sdi.nids = {0x80010000, 0x80010001, 0x80010002};
    c.sensors.channels = {level, sdi};
    c.sensors.logInterval = 900;
    c.sensors.tempRecord = 1;
    c.alarms1 = {Alarm{}};
    Alarm second;
    second.name = "Low";
    second.op = 3;
    c.alarms3 = {Alarm{}, second};
    return c;
}

class LoggerConfigTest : public ::testing::Test {
protected:
    LoggerConfigTest()
    {
        settings.GetAppProfile().m_nKS230Port = 3;
        SetSettingsServices(&settings);
    }
    ~LoggerConfigTest() override { SetSettingsServices(nullptr); }

    CSettingsSet settings;
};

TEST_F(LoggerConfigTest, DefaultsTakeTheStringPortFromTheSettings)
{
    CKorvaneConfig config;
    EXPECT_EQ(3u, config.m_dwKS230Port);
    EXPECT_EQ(1800, config.GetLogInterval());
    EXPECT_FALSE(config.IsNotLoggerAttached());
    EXPECT_DOUBLE_EQ(-1.0, config.m_dRainPerTip);
    EXPECT_EQ(-1, config.m_nRainUnit);
    EXPECT_EQ(1u, config.m_dwSonarCutOff);
    EXPECT_FALSE(config.IsConfigValid());
}

TEST_F(LoggerConfigTest, EveryVersionLoadsWithTheDefaultsOfWhatItLacks)
{
    const Config want = FullConfig();
    for (int version = 1; version <= CKorvaneConfig::RecordVersion; ++version) {
        SCOPED_TRACE(version);
        CKorvaneConfig config;
        ASSERT_EQ(-1, LoadFailure(config, ConfigRecord(want, version)));
        EXPECT_EQ(700, config.m_wModel);
        EXPECT_EQ(716, config.m_wFirmware);
        EXPECT_EQ(900, config.GetLogInterval());
        EXPECT_TRUE(config.IsConfigValid());
        EXPECT_EQ(version >= 2 ? 1263565800 : 0, config.m_DeviceTime.GetTime());
        EXPECT_EQ(version >= 3 ? 1 : -1, config.m_nRainUnit);
        EXPECT_EQ(version >= 4, config.IsNotLoggerAttached() != FALSE);
        EXPECT_EQ(version >= 5 ? 300u : 1800u, config.m_dwSampleInterval);
        const int channels = version < 6 ? 0 : version == 6 ? 1 : 2;
        ASSERT_EQ(channels, config.m_Channels.GetSize());
        if (channels > 0) {
            EXPECT_EQ(16, config.m_Channels.GetAt(0)->m_nChannel);
        }
        EXPECT_EQ(version >= 7 ? 1u : 0u, config.m_Channels.m_dwTemperatureRecord);
        EXPECT_EQ(version >= 10 ? 2u : 0u, config.m_dwProbeCount);
        EXPECT_EQ(version >= 11 ? 4u : 0u, config.m_dwSonarPort);
        EXPECT_EQ(version >= 11 ? 0u : 1u, config.m_dwSonarCutOff);
        EXPECT_EQ(version >= 12 ? 1234 : 0, config.m_nElevation);
        EXPECT_FLOAT_EQ(version >= 12 ? 12.25f : 0.0f, config.m_fElevation);
        EXPECT_EQ(version >= 14 ? 1u : 0u, config.m_dwLogMemoryMode);
        EXPECT_EQ(version >= 15 ? 56 : 0, config.m_wBuild);
        EXPECT_EQ(version >= 16 ? 1 : 0, config.m_Alarms1.GetSize());
        EXPECT_EQ(version >= 17 ? 2 : 0, config.m_Alarms3.GetSize());
        EXPECT_EQ(version >= 18 ? 1u : 0u, config.m_dwKS230TableWritten);
        EXPECT_EQ(version >= 19 ? 2u : 0u, config.m_dwLogMode);
        EXPECT_EQ(std::string(version >= 20 ? "trigger" : ""), config.m_strLogModeText.GetString());
        EXPECT_EQ(version >= 21 ? 2 : 0, config.m_DWordList.GetSize());
        EXPECT_EQ(3u, config.m_dwKS230Port); // never stored
    }
}

TEST_F(LoggerConfigTest, RoundTripsByteForByte)
{
    const Bytes expected = ConfigRecord(FullConfig(), CKorvaneConfig::RecordVersion);
    CKorvaneConfig config;
    ASSERT_EQ(-1, LoadFailure(config, expected));
    EXPECT_EQ(expected, Stored(config));
    ASSERT_EQ(2, config.m_Alarms3.GetSize());
    EXPECT_EQ(std::string("Low"), config.m_Alarms3.GetAt(1)->m_strName.GetString());
    EXPECT_EQ(3, config.m_Alarms3.GetAt(1)->GetCond(0)->m_nOperator);
}

TEST_F(LoggerConfigTest, ARefusedRecordLeavesTheConfigurationAsItWas)
{
    CKorvaneConfig config;
    ASSERT_EQ(-1, LoadFailure(config, ConfigRecord(FullConfig(), 21)));
    config.m_dwAlarmUpdatePending = 1;
    const Bytes before = Stored(config);

    struct Case {
        const char* what;
        Bytes bytes;
        int cause;
    };
    Config badChannel = FullConfig();
    badChannel.sensors.channels[0].channel = 30;
    Config tooManyRows = FullConfig();
    tooManyRows.sensors.channels[0].lookup.assign(300, LookupRow{0.0f, 0.0f});
    const Case cases[] = {
        {"version 22", Patched(ConfigRecord(FullConfig(), 21), 0, 22), CArchiveException::badSchema},
        {"version 0", Patched(ConfigRecord(FullConfig(), 21), 0, 0), CArchiveException::badSchema},
        {"analog input past the table", ConfigRecord(badChannel, 21), CArchiveException::badIndex},
        {"lookup table past a logger's", ConfigRecord(tooManyRows, 21), CArchiveException::badIndex},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.cause, LoadFailure(config, c.bytes)) << c.what;
        EXPECT_EQ(before, Stored(config)) << c.what;
    }
    const Bytes whole = ConfigRecord(FullConfig(), 21);
    for (size_t length = 0; length < whole.size(); length += 3) {
        EXPECT_NE(-1, LoadFailure(config, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length))))
            << length;
        EXPECT_EQ(before, Stored(config)) << length;
    }
    EXPECT_EQ(1u, config.m_dwAlarmUpdatePending);
}

TEST_F(LoggerConfigTest, CopyLeavesOutTheAttachFlagProbesSpareTextAlarmFlagAndChannels)
{
    CKorvaneConfig source;
    ASSERT_EQ(-1, LoadFailure(source, ConfigRecord(FullConfig(), 21)));
    source.m_strSpare = "spare";
    source.m_dwAlarmUpdatePending = 1;
    source.m_dwKS230Port = 5;

    CKorvaneConfig copy;
    copy.CopyFrom(source);
    EXPECT_EQ(716, copy.m_wFirmware);
    EXPECT_EQ(5u, copy.m_dwKS230Port);
    EXPECT_EQ(1, copy.m_Alarms1.GetSize());
    EXPECT_TRUE(copy.m_Alarms3.IsEqual(source.m_Alarms3));
    EXPECT_EQ(2, copy.m_DWordList.GetSize());
    EXPECT_FALSE(copy.IsNotLoggerAttached()); // the source's is 0
    EXPECT_EQ(0u, copy.m_dwProbeCount);
    EXPECT_TRUE(copy.m_strSpare.IsEmpty());
    EXPECT_EQ(0u, copy.m_dwAlarmUpdatePending);
    EXPECT_EQ(0, copy.m_Channels.GetSize());

    // The alarm lists are the copy's own.
    source.m_Alarms1.GetAt(0)->m_strName = "changed";
    EXPECT_EQ(std::string("High"), copy.m_Alarms1.GetAt(0)->m_strName.GetString());
}

TEST_F(LoggerConfigTest, FlagsAndRequests)
{
    CKorvaneConfig config;
    config.SetConfigValid(TRUE);
    config.SetSyncClock(TRUE);
    config.SetEraseMemory(TRUE);
    config.SetFlag(CKorvaneConfig::FlagWriteGOES, TRUE);
    EXPECT_EQ(0x1u | 0x4u | 0x10u | 0x200u, config.m_dwFlags);
    EXPECT_TRUE(config.IsSyncClock());
    EXPECT_FALSE(config.IsResetRain());
    config.SetSyncClock(FALSE);
    config.SetConfigValid(FALSE);
    EXPECT_EQ(0x10u | 0x200u, config.m_dwFlags);
    EXPECT_FALSE(config.IsConfigValid());
}

TEST_F(LoggerConfigTest, IdentityTextsAndFirmwareComparison)
{
    CKorvaneConfig config;
    config.m_wModel = 800;
    config.m_wFirmware = 716;
    config.m_wBuild = 56;
    config.m_wHardwareRev = 4;
    EXPECT_STREQ("800", config.GetModelText().GetString());
    EXPECT_STREQ("V7.16.56", config.GetFirmwareText().GetString());
    EXPECT_STREQ("Rev4", config.GetHardwareRevText().GetString());

    struct Case {
        int major, minor, build;
        bool later;
    } const cases[] = {
        {7, 16, 56, false}, {7, 16, 55, true}, {7, 15, 99, true}, {7, 17, 0, false}, {6, 99, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.later, config.IsFirmwareLaterThan(c.major, c.minor, c.build) != FALSE)
            << c.major << "." << c.minor << "." << c.build;
    config.m_wBuild = 57;
    EXPECT_TRUE(config.IsFirmwareLaterThan(7, 16, 56));
}

TEST_F(LoggerConfigTest, ChannelKindsTheDriversAskAbout)
{
    CKorvaneConfig config;
    EXPECT_FALSE(config.HasChannelType23Or24());
    EXPECT_FALSE(config.HasParmNID43F0000());

    auto* pSerial = new C420maConfig;
    pSerial->m_nType = 11;
    pSerial->SetParmNID(0x10000);
    pSerial->m_ParmNIDs.Add(0x43F0000);
    config.m_Channels.Add(pSerial);
    EXPECT_TRUE(config.HasParmNID43F0000());
    pSerial->m_nType = 12; // the NID counts only on a type-11 channel
    EXPECT_FALSE(config.HasParmNID43F0000());

    auto* pWave = new C420maConfig;
    pWave->m_nType = 24;
    config.m_Channels.Add(pWave);
    EXPECT_TRUE(config.HasChannelType23Or24());
}

} // namespace
