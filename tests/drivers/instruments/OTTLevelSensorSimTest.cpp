// The Nimbus and the Orphimedes against the simulated instrument of
// tests/sim/ott_sim.py on a pseudo-terminal: detection (configuration text,
// raw block, the station ID written), interrogation into the data files,
// and a second interrogation after the device logged more, which stores
// only the new samples.

#include "tests/drivers/instruments/OTTSourceTestSupport.h"

#include "drivers/instruments/ott/COTTNimbusParmSrc.h"
#include "drivers/instruments/ott/COTTOrphiParmSrc.h"
#include "drivers/base/CAcqStatusServices.h"
#include "drivers/base/sampledb/CParmData.h"

#include "platform/win/WinUser.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace otttest;

std::string OTTHex(const OTTBytes& bytes)
{
    std::string out;
    char digits[3];
    for (BYTE b : bytes) {
        std::snprintf(digits, sizeof digits, "%02X", b);
        out += digits;
    }
    return out;
}

std::string OTTIsoDate(const CTime& day)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.GetYear(), day.GetMonth(), day.GetDay());
    return text;
}

std::string OTTRecordDate(const char* name, const CTime& day)
{
    char text[16];
    std::snprintf(text, sizeof text, "%s %02d %02d %02d", name, day.GetDay(), day.GetMonth(), day.GetYear() % 100);
    return text;
}

// The hourly log of one day from the first to the last hour, values from
// the hour.
OTTBytes OTTHourlyDay(const CTime& day, int nFirstHour, int nLastHour)
{
    OTTBytes out = OTTHeader(day.GetYear(), day.GetMonth(), day.GetDay(), nFirstHour - 1, 0, 12);
    for (int nHour = nFirstHour; nHour <= nLastHour; ++nHour) {
        const OTTBytes value = OTTAbsolute(nHour * 10);
        out.insert(out.end(), value.begin(), value.end());
    }
    return out;
}

class OTTLevelSensorSimTest : public polledsourcetest::PolledSourceTest {
protected:
    static constexpr int kOTTComNumber = 62;

    OTTLevelSensorSimTest()
    {
        // The simulator answers at once: the shipped pauses and time-outs
        // would only slow the test.
        CKorvaneTestShell::ShortenTimeouts(shell.timing);
        std::filesystem::create_directories(home.Path() + "~tmp");
        fixturePath = home.Path() + "ott-fixture.json";
        const CTime now = CTime::GetCurrentTime();
        yesterday = CTime(now.GetYear(), now.GetMonth(), now.GetDay() - 1, 0, 0, 0);
        LogInto(context, 0);
    }

    void WriteFixture(const std::string& json)
    {
        // Written beside and renamed: the simulator reads the file whenever
        // it changes and must never see half of it.
        const std::string temporary = fixturePath + ".new";
        std::ofstream(temporary, std::ios::trunc) << json;
        std::filesystem::rename(temporary, fixturePath);
    }

    void StartSim(CBaseParmSrc& source)
    {
        sim = std::make_unique<CSimProcess>();
        std::string error;
        ASSERT_TRUE(sim->Start(QUORIX_SOURCE_DIR "/tests/sim/ott_sim.py", {"--fixture", fixturePath}, error)) << error;
        port = std::make_unique<CScopedComPort>(kOTTComNumber, sim->PtyPath());
        CCommPortInfo info;
        info.SetPortIndex(kOTTComNumber - 1);
        info.SetBaudRate(9600);
        source.CopyPortInfo(info);
    }

    std::string fixturePath;
    CTime yesterday;
    CInterogateDevContext context;
};

// The Nimbus's configuration text: its station ID in K012 and K011, the
// log channel, the clock and the dates of its memory.
std::string NimbusConfigText(const CTime& firstDay)
{
    return std::string("K012RIVER1  ") + "K011        " + "K85 00000000" + "K80010203004" + "K05 00000001" +
           "K061 00 0001" + "K28 05 12 09" + "K24 13 45 30" + OTTRecordDate("K25", firstDay) +
           OTTRecordDate("K26", firstDay);
}

// Its raw block without the sum and CR: station ID, channel 0000, hourly
// interval, unit 0 (feet), firmware 204.
OTTBytes NimbusRawBlock()
{
    OTTBytes block(58, 0);
    const std::string id = "RIVER1    0000";
    std::copy(id.begin(), id.end(), block.begin());
    block[14] = 12;
    block[21] = 0x00;
    block[57] = 204;
    return block;
}

std::string NimbusFixture(const CTime& day, int nLastHour)
{
    return "{\"config_parts\": [\"" + NimbusConfigText(day) + "\"], \"raw_block\": \"" + OTTHex(NimbusRawBlock()) +
           "\", \"f1003_length\": 47, \"log\": {\"0\": [{\"date\": \"" + OTTIsoDate(day) + "\", \"hex\": \"" +
           OTTHex(OTTHourlyDay(day, 1, nLastHour)) + "\"}]}}";
}

TEST_F(OTTLevelSensorSimTest, NimbusIsDetectedAndItsLogStoredOnceOnly)
{
    WriteFixture(NimbusFixture(yesterday, 12));
    COTTNimbusParmSrc src;
    StartSim(src);

    // Detection writes the station ID with unit 2, which erases the log
    // once the user agrees.
    shell.boxAnswer = IDYES;
    CCreateDevContext created;
    created.m_strName = "RIVER1";
    CDWordArray nids;
    ASSERT_TRUE(src.detectDeviceParmList(nids, &created)) << shell.diag;
    ASSERT_EQ(nids.GetSize(), 1);
    EXPECT_EQ(nids.GetAt(0), kOTTLevel);
    EXPECT_EQ(created.m_ParmProps.GetSize(), 1);
    EXPECT_TRUE(src.GetConfig().IsConfigValid());
    EXPECT_EQ(src.GetConfig().m_DeviceTime.GetTime(), OTTLocal(2009, 12, 5, 13, 45, 30));
    EXPECT_TRUE(shell.Showed(
        "The measured unit has changed.  The logged memory need to be erased.  Do you want to continue?"));
    ASSERT_TRUE(src.buildDeviceParmList(nids, 8));

    EXPECT_TRUE(src.interrogateDevData(&context)) << shell.diag;
    ASSERT_EQ(storage.stored.size(), 12u);
    EXPECT_EQ(storage.stored.front().time, static_cast<long>(yesterday.GetTime()) + 3600);
    EXPECT_DOUBLE_EQ(storage.stored.front().value, 10.0);
    EXPECT_EQ(storage.stored.back().time, static_cast<long>(yesterday.GetTime()) + 12 * 3600);

    // The device logs the rest of the day.
    WriteFixture(NimbusFixture(yesterday, 20));
    storage.stored.clear();
    EXPECT_TRUE(src.interrogateDevData(&context)) << shell.diag;
    ASSERT_EQ(storage.stored.size(), 8u);
    EXPECT_EQ(storage.stored.front().time, static_cast<long>(yesterday.GetTime()) + 13 * 3600);
    EXPECT_DOUBLE_EQ(storage.stored.back().value, 200.0);

    // Nothing more: no more data.
    storage.stored.clear();
    EXPECT_FALSE(src.interrogateDevData(&context));
    EXPECT_TRUE(storage.stored.empty());
    EXPECT_EQ(acqStatus.code, CAcqStatusServices::kNoMoreData);
}

TEST_F(OTTLevelSensorSimTest, NimbusOfAnotherStationIsNotRead)
{
    std::string fixture = NimbusFixture(yesterday, 12);
    WriteFixture(fixture);
    COTTNimbusParmSrc src;
    StartSim(src);
    shell.boxAnswer = IDYES;
    CCreateDevContext created;
    created.m_strName = "RIVER1";
    CDWordArray nids;
    ASSERT_TRUE(src.detectDeviceParmList(nids, &created)) << shell.diag;
    ASSERT_TRUE(src.buildDeviceParmList(nids, 8));

    fixture.replace(fixture.find("K012RIVER1  "), 12, "K012RIVER2  ");
    WriteFixture(fixture);
    EXPECT_FALSE(src.interrogateDevData(&context));
    EXPECT_TRUE(storage.stored.empty());
    EXPECT_TRUE(shell.DiagHas("Mismatched device station ID.\n\nExpect ID: 'RIVER1'\nFound  ID: 'RIVER2'"));
}

// The Orphimedes's memory image: two hourly blocks of yesterday.
std::string OrphiImageHex(const CTime& day, int nLastHour)
{
    OTTBytes image(16386, 0);
    BYTE* base = image.data() + 2;
    base[25] = 3; // values as they stand
    base[66] = 0;
    base[67] = 100;
    auto putBlock = [&](int nAt, int nHour, int nNext, const OTTBytes& samples) {
        const OTTBytes header = {0xFF,
                                 static_cast<BYTE>(day.GetYear() % 100),
                                 static_cast<BYTE>(day.GetMonth()),
                                 static_cast<BYTE>(day.GetDay()),
                                 static_cast<BYTE>(nHour),
                                 0,
                                 static_cast<BYTE>(nNext >> 8),
                                 static_cast<BYTE>(nNext & 0xFF),
                                 4 /* an hour */,
                                 0};
        std::copy(header.begin(), header.end(), base + nAt);
        std::copy(samples.begin(), samples.end(), base + nAt + 10);
    };
    OTTBytes first = OTTAbsolute(100);
    for (int nHour = 2; nHour <= 6; ++nHour)
        first.push_back(0x01);
    first.push_back(0xFF);
    putBlock(100, 1, nLastHour > 6 ? 300 : 0, first);
    if (nLastHour > 6) {
        OTTBytes second = OTTAbsolute(200);
        for (int nHour = 8; nHour <= nLastHour; ++nHour)
            second.push_back(0x81);
        second.push_back(0xFF);
        putBlock(300, 7, 0, second);
    }
    return OTTHex(image);
}

// The raw block without the sum and CR: unit 0, a reading of 304 and the
// device clock.
std::string OrphiFixture(const CTime& day, int nLastHour)
{
    OTTBytes block(33, 0);
    const std::string id = "LAKE      0000";
    std::copy(id.begin(), id.end(), block.begin());
    block[14] = 4;
    block[21] = 0x01;
    block[22] = 0x30;
    const OTTBytes clock = {static_cast<BYTE>(day.GetYear() % 100), static_cast<BYTE>(day.GetMonth()),
                            static_cast<BYTE>(day.GetDay()), 23, 30, 0};
    std::copy(clock.begin(), clock.end(), block.begin() + 25);
    block[32] = 12;
    return "{\"config_parts\": [\"K80010203004\"], \"raw_block\": \"" + OTTHex(block) + "\", \"image\": \"" +
           OrphiImageHex(day, nLastHour) + "\"}";
}

TEST_F(OTTLevelSensorSimTest, OrphimedesImageIsStoredOnceOnlyWithTheCurrentReading)
{
    WriteFixture(OrphiFixture(yesterday, 6));
    COTTOrphiParmSrc src;
    StartSim(src);
    CCreateDevContext created;
    created.m_strName = "LAKE";
    CDWordArray nids;
    ASSERT_TRUE(src.detectDeviceParmList(nids, &created)) << shell.diag;
    ASSERT_EQ(nids.GetSize(), 1);
    EXPECT_EQ(nids.GetAt(0), kOTTLevel);
    EXPECT_EQ(src.GetConfig().m_K80, (std::array<int, 3>{10, 20, 4}));
    ASSERT_TRUE(src.buildDeviceParmList(nids, 8));

    EXPECT_TRUE(src.interrogateDevData(&context)) << shell.diag;
    ASSERT_EQ(storage.stored.size(), 6u);
    EXPECT_EQ(storage.stored.front().time, static_cast<long>(yesterday.GetTime()) + 3600);
    EXPECT_DOUBLE_EQ(storage.stored.back().value, 105.0);
    const CTimeStampData reading = src.GetParmData(0)->GetLastRec();
    EXPECT_EQ(reading.GetTime().GetTime(), static_cast<long>(yesterday.GetTime()) + 23 * 3600 + 1800);
    EXPECT_NEAR(reading.GetValue(), 304 / 30.48, 1e-9);

    WriteFixture(OrphiFixture(yesterday, 9));
    storage.stored.clear();
    EXPECT_TRUE(src.interrogateDevData(&context)) << shell.diag;
    ASSERT_EQ(storage.stored.size(), 3u);
    EXPECT_EQ(storage.stored.front().time, static_cast<long>(yesterday.GetTime()) + 7 * 3600);
    EXPECT_DOUBLE_EQ(storage.stored.back().value, 198.0);
}

} // namespace
