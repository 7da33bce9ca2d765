// The serial profile and SDI-12 decoders of uploaded Pelk records: profile
// blocks saved and passed over, weather-sensor plausibility marking, error
// readings, previous values and the rain counters.

#include "PelkDecoderTestSupport.h"

#include "drivers/korvane/loggers/ProfileBlockFile.h"

#include <limits>

namespace pelkdecodertest {
namespace {

const DWORD kPelkSerialDecoderPlain = MakeParmNID(5, 0);
const DWORD kPelkSerialDecoderBattery = 0x230000;
const DWORD kPelkSerialDecoderTemperature = MakeParmNID(kTemperatureGroup, 0);

std::vector<BYTE> PelkSerialDecoderBlock(int nLength, BYTE first)
{
    std::vector<BYTE> block;
    for (int i = 0; i < nLength; ++i)
        block.push_back(static_cast<BYTE>(first + i));
    return block;
}

std::string AsText(const std::vector<BYTE>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

std::string TimeBytes(long nTime)
{
    CRawRecords bytes;
    bytes.U32(static_cast<DWORD>(nTime));
    return bytes.Text();
}

using PelkSerialProfileTest = PelkDecoderTest;

// Old firmware logs a profiler's value and its profile block in the
// channel's bytes (36 + 9 m + (m & 1) for m cells); the channels after it
// read their own values.
TEST_F(PelkSerialProfileTest, ProfilerBlockIsSavedAndTheNextChannelsReadTheirOwnValues)
{
    Config().m_wFirmware = 750;
    C420maConfig& profiler = AddChannel(11, {kPelkSerialDecoderPlain}, PROFILE_KIND_CURRENT_PROFILER); // parm 0
    profiler.m_Scaling.dOutLow = 3.0; // cells: 36 + 27 + 1 = 64 bytes
    AddChannel(7, {kPelkSerialDecoderBattery});        // parm 1
    AddChannel(10, {kPelkSerialDecoderPlain});         // parm 2
    FinishChannels();

    CRawRecords records;
    records.Record(kRecordTime).Float(60.0F).Bytes(PelkSerialDecoderBlock(60, 1)).U8(125).Float(7.25F);
    records.Record(kRecordTime + 600).Float(20.0F).Bytes(PelkSerialDecoderBlock(60, 100)).U8(120).Float(-1.5F);
    ASSERT_EQ(records.BodyLength(), LayoutBodyLength());
    ASSERT_TRUE(Process(records));

    ASSERT_EQ(StoredOf(0).size(), 2u);
    EXPECT_DOUBLE_EQ(StoredOf(0)[0].value, 60.0);
    EXPECT_DOUBLE_EQ(StoredOf(1)[0].value, 12.5);
    EXPECT_DOUBLE_EQ(StoredOf(1)[1].value, 12.0);
    EXPECT_DOUBLE_EQ(StoredOf(2)[0].value, 7.25);
    EXPECT_DOUBLE_EQ(StoredOf(2)[1].value, -1.5);
    // The second record's block is the 20 bytes its value announced.
    EXPECT_EQ(CParmTempHome::ReadFile(home.Path() + "Lake.Nortek/01_aquadopp_profiler_velocity.apv"),
              TimeBytes(kRecordTime) + AsText(PelkSerialDecoderBlock(60, 1)) + TimeBytes(kRecordTime + 600) +
                  AsText(PelkSerialDecoderBlock(20, 100)));
}

TEST_F(PelkSerialProfileTest, WinchRecordsAndBlocksThatCannotBeSaved)
{
    Config().m_wFirmware = 750;
    src.SetDeviceID(12);
    AddChannel(11, {kPelkSerialDecoderPlain}, PROFILE_KIND_PROFILING_WINCH); // 42 bytes
    AddChannel(7, {kPelkSerialDecoderBattery});
    FinishChannels();

    CRawRecords records;
    records.Record(kRecordTime).Float(5.0F).Bytes(PelkSerialDecoderBlock(38, 1)).U8(100);
    records.Record(kRecordTime + 600).Float(0.0F).Bytes(PelkSerialDecoderBlock(38, 1)).U8(101);
    records.Record(kRecordTime + 1200).Float(39.0F).Bytes(PelkSerialDecoderBlock(38, 1)).U8(102);
    records.Record(kRecordTime + 1800).Float(std::numeric_limits<float>::quiet_NaN()).Bytes(PelkSerialDecoderBlock(38, 1)).U8(103);
    ASSERT_EQ(records.BodyLength(), LayoutBodyLength());
    ASSERT_TRUE(Process(records));

    const std::vector<Stored> battery = StoredOf(1);
    ASSERT_EQ(battery.size(), 4u);
    EXPECT_DOUBLE_EQ(battery[0].value, 10.0);
    EXPECT_DOUBLE_EQ(battery[1].value, 10.1);
    EXPECT_DOUBLE_EQ(battery[2].value, 10.2);
    EXPECT_DOUBLE_EQ(battery[3].value, 10.3);
    CRawRecords header;
    header.U16(1).U16(5).U32(static_cast<DWORD>(kRecordTime));
    EXPECT_EQ(CParmTempHome::ReadFile(home.Path() + "Lake.Hoistrel/12_hoistrel_rec.swr"),
              header.Text() + AsText(PelkSerialDecoderBlock(5, 1)));
    EXPECT_TRUE(shell.DiagHas("Skip saving Hoistrel profiling record."));
    EXPECT_TRUE(shell.DiagHas("Profile block of 39 bytes runs past the record (38 bytes left).  Not saved."))
        << shell.diag;
}

// From firmware 8.00 the record holds one float per parameter and no
// block: a length is not taken from the values after it.
TEST_F(PelkSerialProfileTest, FloatRecordsHoldNoBlock)
{
    AddChannel(11, {kPelkSerialDecoderPlain, kPelkSerialDecoderPlain}, PROFILE_KIND_CURRENT_PROFILER);
    AddChannel(10, {kPelkSerialDecoderPlain});
    FinishChannels();

    CRawRecords records;
    records.Record(kRecordTime).Float(8.0F).Float(2.5F).Float(3.5F);
    ASSERT_TRUE(Process(records));
    EXPECT_DOUBLE_EQ(OnlyOf(1).value, 2.5);
    EXPECT_DOUBLE_EQ(OnlyOf(2).value, 3.5);
    EXPECT_TRUE(shell.DiagHas("Profile block of 8 bytes runs past the record (0 bytes left).  Not saved."));
    EXPECT_FALSE(std::filesystem::exists(home.Path() + "Lake.Nortek/01_aquadopp_profiler_velocity.apv"));
}

TEST_F(PelkSerialProfileTest, KindTwentySixLogsScaledValues)
{
    Config().m_wFirmware = 750;
    AddChannel(11, {kPelkSerialDecoderTemperature, kPelkSerialDecoderBattery}, 26);
    FinishChannels();
    CRawRecords records;
    records.Record(kRecordTime).U16(2250).U8(131);
    ASSERT_EQ(records.BodyLength(), LayoutBodyLength());
    ASSERT_TRUE(Process(records));
    EXPECT_DOUBLE_EQ(OnlyOf(0).value, 12.5);
    EXPECT_DOUBLE_EQ(OnlyOf(1).value, 13.1);
}

// ---- SDI-12

const DWORD kAirTemperature = MakeParmNID(38, 0);
const DWORD kWindDirection = MakeParmNID(48, 0);
const DWORD kRainTotal = MakeParmNID(kRainGroup, 0);
const DWORD kRainIncrement = MakeParmNID(45, 0);

class PelkSDI12DecoderTest : public PelkDecoderTest {
protected:
    // A weather sensor (kind 9): air temperature, wind direction, then a
    // plain value.
    void AddWeatherSensor()
    {
        AddChannel(8, {kAirTemperature, kWindDirection, kPelkSerialDecoderPlain}, 9);
        FinishChannels();
    }
    std::vector<DWORD> StatusesOf(float fTemperature, float fDirection, float fPlain)
    {
        storage.stored.clear();
        storage.lastTimes.clear();
        CRawRecords records;
        records.Record(kRecordTime).Float(fTemperature).Float(fDirection).Float(fPlain);
        EXPECT_TRUE(Process(records));
        return {OnlyOf(0).status, OnlyOf(1).status, OnlyOf(2).status};
    }
};

TEST_F(PelkSDI12DecoderTest, ImplausibleWeatherValuesAreMarkedNoData)
{
    AddWeatherSensor();
    const DWORD none = 0;
    const DWORD noData = CTimeStampData::kNoData;

    EXPECT_EQ(StatusesOf(20.0F, 180.0F, 5.0F), (std::vector<DWORD>{none, none, none}));
    // One by one (the default): only the wind direction of 400 degrees.
    EXPECT_EQ(StatusesOf(20.0F, 400.0F, 5.0F), (std::vector<DWORD>{none, noData, none}));
    // The logger's error value is never plausible.
    EXPECT_EQ(StatusesOf(100000.0F, 180.0F, 5.0F), (std::vector<DWORD>{noData, none, none}));

    GetAppProfile().m_bMarkWXT520IndividualSensor = FALSE;
    EXPECT_EQ(StatusesOf(20.0F, 400.0F, 5.0F), (std::vector<DWORD>{noData, noData, noData}));

    GetAppProfile().m_bEnableAutoWXT520DataMarking = FALSE;
    EXPECT_EQ(StatusesOf(20.0F, 400.0F, 5.0F), (std::vector<DWORD>{none, none, none}));
}

TEST_F(PelkSDI12DecoderTest, WeatherCheckReadsAheadWithoutMovingAndCountsParametersNotInUse)
{
    AddWeatherSensor();
    AddChannel(10, {kPelkSerialDecoderPlain});
    FinishChannels();
    NotInUse(1);

    CRawRecords records;
    records.Record(kRecordTime).Float(20.0F).Float(400.0F).Float(5.0F).Float(6.5F);
    ASSERT_TRUE(Process(records));
    EXPECT_EQ(OnlyOf(0).status, 0u);
    EXPECT_TRUE(StoredOf(1).empty());
    EXPECT_DOUBLE_EQ(OnlyOf(2).value, 5.0);
    EXPECT_DOUBLE_EQ(OnlyOf(3).value, 6.5);
}

TEST_F(PelkSDI12DecoderTest, ErrorReadingIsDeletedAndKindFourKeepsThePreviousValue)
{
    AddChannel(8, {kPelkSerialDecoderPlain, kPelkSerialDecoderPlain}, 0);  // parms 0, 1
    AddChannel(8, {kPelkSerialDecoderTemperature}, 4);    // parm 2: one value
    FinishChannels();
    StoreInUnit(2, 1);

    CRawRecords records;
    records.Record(kRecordTime).Float(-100000.0F).Float(3.0F).Float(10.0F);
    records.Record(kRecordTime + 600).Float(1.0F).Float(-99999.9F).Float(-100000.0F);
    ASSERT_TRUE(Process(records));

    EXPECT_EQ(StoredOf(0)[0].status, static_cast<DWORD>(CTimeStampData::kDeleted));
    EXPECT_EQ(StoredOf(0)[1].status, 0u);
    EXPECT_EQ(StoredOf(1)[0].status, 0u);
    EXPECT_EQ(StoredOf(1)[1].status, static_cast<DWORD>(CTimeStampData::kDeleted));
    // The marker is no reading: the previous record's 50 F stands, not
    // deleted.
    const std::vector<Stored> kept = StoredOf(2);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_DOUBLE_EQ(kept[0].value, 50.0);
    EXPECT_DOUBLE_EQ(kept[1].value, 50.0);
    EXPECT_EQ(kept[1].status, 0u);
    EXPECT_TRUE(shell.DiagHas(": Set to prevval")) << shell.diag;
}

TEST_F(PelkSDI12DecoderTest, RainTotalIsStoredAsTheDaysAmount)
{
    C420maConfig& rain = AddChannel(8, {kRainTotal}, 10);
    // The increment counter keeps its last raw reading in the same record
    // of its channel: it needs a channel of its own.
    AddChannel(8, {kRainIncrement}, 10).m_Scaling.dInHigh = 1.0;
    FinishChannels();

    const long kDay = 86400;
    const long kMorning = kRecordTime - 13 * 3600 + 6 * 3600; // 06:00
    CRawRecords records;
    records.Record(kMorning).Float(4.0F).Float(4.0F);
    records.Record(kMorning + 3600).Float(4.5F).Float(4.5F);
    records.Record(kMorning + 17 * 3600).Float(6.0F).Float(6.0F);     // 23:00
    records.Record(kMorning + kDay - 5 * 3600).Float(6.5F).Float(6.5F); // 01:00 the next day
    records.Record(kMorning + kDay).Float(0.25F).Float(0.25F);        // the sensor restarted
    records.Record(kMorning + kDay + 3600).Float(1.0F).Float(1.0F);
    ASSERT_TRUE(Process(records));

    std::vector<double> totals;
    for (const Stored& s : StoredOf(0))
        totals.push_back(s.value);
    EXPECT_EQ(totals, (std::vector<double>{4.0, 4.5, 6.0, 0.5, 0.25, 0.75}));
    std::vector<double> increments;
    for (const Stored& s : StoredOf(1))
        increments.push_back(s.value);
    EXPECT_EQ(increments, (std::vector<double>{0.0, 0.5, 1.5, 0.5, 0.0, 0.75}));
    // The counters live on in the channel for the next upload.
    EXPECT_DOUBLE_EQ(rain.m_ValueB.GetValue(), 0.25);
    EXPECT_DOUBLE_EQ(rain.m_ValueA.GetValue(), 1.0);
}

} // namespace
} // namespace pelkdecodertest
