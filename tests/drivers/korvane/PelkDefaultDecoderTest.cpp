// The default, direct and dissolved-oxygen decoders of uploaded Pelk
// records, on records written byte by byte from the record layouts of old
// (scaled) and new (float) firmware.

#include "PelkDecoderTestSupport.h"

#include "drivers/base/ParmSrcErrors.h"

namespace pelkdecodertest {
namespace {

const DWORD kPelkDefaultDecoderTemperature = MakeParmNID(kTemperatureGroup, 0); // 0x30000: 2 bytes, (raw - 1000) / 100
const DWORD kPelkDefaultDecoderBattery = 0x230000;                               // 1 byte, raw / 10
const DWORD kRainLogged = MakeParmNID(kRainGroup, 2);          // 0x2E0002: 2 bytes, raw / 1000
const DWORD kRainMm = MakeParmNID(kRainGroup, 1);
const DWORD kPelkDefaultDecoderPlain = MakeParmNID(5, 0); // not in the scaling table: 4 bytes

constexpr float kLoggerError = 100000.0F;
constexpr float kLoggerNotTaken = -200000.0F;

using PelkDefaultDecoderTest = PelkDecoderTest;

TEST_F(PelkDefaultDecoderTest, ScaledValuesOfOldFirmwareTakeTheirLoggedSizes)
{
    Config().m_wFirmware = 750;
    AddChannel(0, {kPelkDefaultDecoderTemperature});   // parm 0
    AddChannel(7, {kPelkDefaultDecoderBattery});       // parm 1
    AddChannel(6, {kRainLogged});    // parm 2
    AddChannel(6, {kRainMm});        // parm 3: logged as item 2, stored in mm
    AddChannel(19, {kPelkDefaultDecoderPlain});        // parm 4: a thermistor logs a temperature
    AddChannel(10, {kPelkDefaultDecoderPlain, kPelkDefaultDecoderPlain}); // parms 5, 6: four bytes each
    FinishChannels();

    CRawRecords records;
    records.Record(kRecordTime).U16(3500).U8(125).U16(1500).U32(1500).U16(500).Float(1.5F).Float(-2.25F);
    ASSERT_EQ(records.BodyLength(), LayoutBodyLength());
    ASSERT_TRUE(Process(records));

    const double expected[] = {25.0, 12.5, 1.5, 38.1, -5.0, 1.5, -2.25};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const Stored stored = OnlyOf(i);
        EXPECT_NEAR(stored.value, expected[i], 1e-9);
        EXPECT_EQ(stored.status, 0u);
        EXPECT_EQ(stored.time, kRecordTime);
    }
}

// Old firmware logs only the first parameter of these channel types: a
// second parameter has no value in the record, and the channel after it
// must read its own bytes.
TEST_F(PelkDefaultDecoderTest, ChannelsThatLogOnlyTheirFirstParameterKeepTheRecordAligned)
{
    Config().m_wFirmware = 750;
    struct FirstValue {
        int type;
        DWORD nid;
        std::vector<BYTE> bytes;
        double value;
    };
    const FirstValue cases[] = {
        {0, kPelkDefaultDecoderBattery, {64}, 6.4},       {1, kPelkDefaultDecoderBattery, {64}, 6.4},  {2, kPelkDefaultDecoderBattery, {64}, 6.4},
        {5, kPelkDefaultDecoderBattery, {0xE2, 0x04}, 2.5}, // a temperature whatever the NID
        {6, kRainLogged, {0xDC, 0x05}, 1.5},
        {7, kPelkDefaultDecoderBattery, {64}, 6.4},       {9, kPelkDefaultDecoderBattery, {64}, 6.4},  {13, kPelkDefaultDecoderBattery, {64}, 6.4},
        {15, kPelkDefaultDecoderBattery, {64}, 6.4},      {16, kPelkDefaultDecoderBattery, {64}, 6.4}, {18, kPelkDefaultDecoderBattery, {64}, 6.4},
        {19, kPelkDefaultDecoderBattery, {0xE2, 0x04}, 2.5},
    };
    for (const FirstValue& c : cases) {
        SCOPED_TRACE(c.type);
        storage.stored.clear();
        storage.lastTimes.clear();
        Config().Get420maConfigs().RemoveAll();
        src.GetDevNIDList().RemoveAll();
        AddChannel(c.type, {c.nid, kPelkDefaultDecoderTemperature, kPelkDefaultDecoderPlain}); // parms 0-2; the first logged
        AddChannel(7, {kPelkDefaultDecoderBattery});                         // parm 3
        AddChannel(0, {kPelkDefaultDecoderTemperature});                     // parm 4
        FinishChannels();

        CRawRecords records;
        records.Record(kRecordTime).Bytes(c.bytes).U8(118).U16(3000);
        ASSERT_EQ(records.BodyLength(), LayoutBodyLength());
        ASSERT_TRUE(Process(records));

        EXPECT_NEAR(OnlyOf(0).value, c.value, 1e-9);
        EXPECT_TRUE(StoredOf(1).empty());
        EXPECT_TRUE(StoredOf(2).empty());
        EXPECT_NEAR(OnlyOf(3).value, 11.8, 1e-9);
        EXPECT_NEAR(OnlyOf(4).value, 20.0, 1e-9);
    }
}

// The logger logs a parameter the project does not use all the same: the
// parameters after it read their own values.
TEST_F(PelkDefaultDecoderTest, ParameterNotInUseIsPassedOverWithItsBytes)
{
    AddChannel(10, {kPelkDefaultDecoderPlain, kPelkDefaultDecoderPlain, kPelkDefaultDecoderPlain});
    AddChannel(0, {kPelkDefaultDecoderPlain});
    FinishChannels();
    NotInUse(1);

    CRawRecords records;
    records.Record(kRecordTime).Float(1.0F).Float(2.0F).Float(3.0F).Float(4.0F);
    ASSERT_TRUE(Process(records));

    EXPECT_DOUBLE_EQ(OnlyOf(0).value, 1.0);
    EXPECT_TRUE(StoredOf(1).empty());
    EXPECT_DOUBLE_EQ(OnlyOf(2).value, 3.0);
    EXPECT_DOUBLE_EQ(OnlyOf(3).value, 4.0);
}

struct MarkCase {
    const char* name;
    WORD firmware;
    float logged;
    DWORD status;
    double stored;
};

TEST_F(PelkDefaultDecoderTest, SpecialValuesAreMarkedAndLeftUnconverted)
{
    // Stored in F, translated 1 + 2x, offset 0.5: a good 20 C is 2 * 68 + 1.5.
    const MarkCase cases[] = {
        {"good", 800, 20.0F, 0, 137.5},
        {"logger error", 800, kLoggerError, CTimeStampData::kNoData, 100000.0},
        {"negative logger error", 800, -99999.5F, CTimeStampData::kNoData, -99999.5},
        {"not taken", 800, kLoggerNotTaken, CTimeStampData::kNotValid, -200000.0},
        {"not taken, old firmware", 799, kLoggerNotTaken, 0, 2 * (-200000.0 * 1.8 + 32) + 1.5},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        storage.stored.clear();
        storage.lastTimes.clear();
        Config().Get420maConfigs().RemoveAll();
        src.GetDevNIDList().RemoveAll();
        Config().m_wFirmware = c.firmware;
        C420maConfig& channel = AddChannel(10, {kPelkDefaultDecoderPlain});
        channel.GetParmIDs().SetAt(0, MakeParmNID(kTemperatureGroup, 5)); // logged as a plain float
        src.GetDevNIDList().SetAt(0, MakeParmNID(kTemperatureGroup, 0));
        channel.m_dExtraValue = 0.5;
        FinishChannels();
        StoreInUnit(0, 1);
        view.translations[0] = {1.0, 2.0};

        CRawRecords records;
        records.Record(kRecordTime).Float(c.logged);
        ASSERT_TRUE(Process(records));
        const Stored stored = OnlyOf(0);
        EXPECT_EQ(stored.status, c.status);
        EXPECT_NEAR(stored.value, c.stored, 1e-3);
    }
}

TEST_F(PelkDefaultDecoderTest, ConversionsRunInOrderClampFlowUnitTranslationOffset)
{
    GetAppProfile().m_bClipHi420maReading = TRUE;
    // A 4-20 mA temperature clipped at 30 C, then F, then 1 + 2x, then +0.5.
    C420maConfig& clipped = AddChannel(0, {kPelkDefaultDecoderTemperature});
    clipped.m_Scaling.dOutHigh = 30.0;
    clipped.m_dExtraValue = 0.5;
    // A level channel (group 16) through a suppressed weir: K * L * H^1.5.
    C420maConfig& level = AddChannel(0, {MakeParmNID(16, 0)});
    level.m_Level2Flow.m_nKind = 2;
    level.m_Level2Flow.m_dK = 2.0;
    level.m_Level2Flow.m_dL = 3.0;
    FinishChannels();
    StoreInUnit(0, 1);
    view.translations[0] = {1.0, 2.0};

    CRawRecords records;
    records.Record(kRecordTime).Float(40.0F).Float(4.0F);
    ASSERT_TRUE(Process(records));
    EXPECT_DOUBLE_EQ(OnlyOf(0).value, 1.0 + 2.0 * (30.0 * 1.8 + 32.0) + 0.5);
    EXPECT_DOUBLE_EQ(OnlyOf(1).value, 2.0 * 3.0 * 8.0);
}

// The default decoder applies the data flags to the converted value, the
// direct decoder to the raw one; a record outside the logging window is
// deleted and, in the default decoder, left unconverted; a disabled
// parameter is marked after its conversion.
TEST_F(PelkDefaultDecoderTest, DataFlagsWindowAndDisabledMarks)
{
    AddChannel(10, {kPelkDefaultDecoderTemperature}); // parm 0, default
    AddChannel(12, {kPelkDefaultDecoderTemperature}); // parm 1, direct
    AddChannel(0, {kPelkDefaultDecoderTemperature});  // parm 2, disabled
    FinishChannels();
    for (int i = 0; i < 3; ++i) {
        StoreInUnit(i, 1);
        view.suspectAbove[i] = 50.0;
    }
    view.parms[2].enabled = FALSE;

    CRawRecords records;
    records.Record(kRecordTime).Float(40.0F).Float(40.0F).Float(10.0F);
    view.outsideWindow = FALSE;
    ASSERT_TRUE(Process(records));
    EXPECT_EQ(OnlyOf(0).status, static_cast<DWORD>(CTimeStampData::kSuspect));
    EXPECT_DOUBLE_EQ(OnlyOf(0).value, 104.0);
    EXPECT_EQ(OnlyOf(1).status, 0u);
    EXPECT_DOUBLE_EQ(OnlyOf(1).value, 104.0);
    EXPECT_EQ(OnlyOf(2).status, static_cast<DWORD>(CTimeStampData::kDisabled));
    EXPECT_DOUBLE_EQ(OnlyOf(2).value, 50.0);

    storage.stored.clear();
    CRawRecords later;
    later.Record(kRecordTime + 600).Float(40.0F).Float(40.0F).Float(10.0F);
    view.outsideWindow = TRUE;
    ASSERT_TRUE(Process(later));
    EXPECT_EQ(OnlyOf(0).status, static_cast<DWORD>(CTimeStampData::kDeleted));
    EXPECT_DOUBLE_EQ(OnlyOf(0).value, 40.0);
    EXPECT_EQ(OnlyOf(1).status, static_cast<DWORD>(CTimeStampData::kDeleted));
    EXPECT_DOUBLE_EQ(OnlyOf(1).value, 104.0);
}

struct DirectCase {
    const char* name;
    WORD firmware;
    int type;
    DWORD nid;
    DWORD raw;      // written with the layout's size for the NID
    double decoded;
};

TEST_F(PelkDefaultDecoderTest, DirectValuesAreFloatsExceptInTheScaledFirmware)
{
    DWORD floatBits = 0;
    const float fHalf = 12.5F;
    std::memcpy(&floatBits, &fHalf, sizeof floatBits);
    const DirectCase cases[] = {
        {"float before 7.18", 716, 12, kPelkDefaultDecoderPlain, floatBits, 12.5},
        {"float from 8.00", 800, 17, kPelkDefaultDecoderTemperature, floatBits, 12.5},
        {"scaled two-input", 750, 25, kPelkDefaultDecoderTemperature, 3500, 25.0},
        {"scaled, wide NID", 750, 22, kPelkDefaultDecoderTemperature, 0x00010DAC, 25.0},
        {"scaled, unknown NID", 718, 21, kPelkDefaultDecoderPlain, floatBits, 12.5},
        {"scaled two-input, scaled", 799, 26, kPelkDefaultDecoderBattery, 77, 7.7},
    };
    for (const DirectCase& c : cases) {
        SCOPED_TRACE(c.name);
        storage.stored.clear();
        storage.lastTimes.clear();
        Config().Get420maConfigs().RemoveAll();
        src.GetDevNIDList().RemoveAll();
        Config().m_wFirmware = c.firmware;
        AddChannel(c.type, {c.nid});
        AddChannel(7, {kPelkDefaultDecoderBattery});
        FinishChannels();

        CRawRecords records;
        records.Record(kRecordTime);
        const int nSize = LayoutBodyLength() - (c.firmware >= 800 ? 4 : 1);
        for (int i = 0; i < nSize; ++i)
            records.U8(static_cast<BYTE>(c.raw >> (8 * i)));
        if (c.firmware >= 800)
            records.Float(11.5F);
        else
            records.U8(115);
        ASSERT_EQ(records.BodyLength(), LayoutBodyLength());
        ASSERT_TRUE(Process(records));
        EXPECT_NEAR(OnlyOf(0).value, c.decoded, 1e-9);
        EXPECT_NEAR(OnlyOf(1).value, 11.5, 1e-9);
    }
}

TEST_F(PelkDefaultDecoderTest, DissolvedOxygenIsScaledByItsReferenceAndChannelType)
{
    Config().m_wFirmware = 750;
    AddChannel(14, {0x90000, 0xA0000}); // two bytes each, / 100
    AddChannel(14, {kPelkDefaultDecoderTemperature});     // two bytes
    FinishChannels();
    StoreInUnit(2, 1);

    CRawRecords records;
    records.Record(kRecordTime).U16(850).U16(1234).U16(3000);
    ASSERT_EQ(records.BodyLength(), LayoutBodyLength());
    ASSERT_TRUE(Process(records));
    EXPECT_DOUBLE_EQ(OnlyOf(0).value, 8.5);
    EXPECT_DOUBLE_EQ(OnlyOf(1).value, 12.34);
    EXPECT_DOUBLE_EQ(OnlyOf(2).value, 68.0);
}

TEST_F(PelkDefaultDecoderTest, FailedAppendEndsTheReadingWithItsError)
{
    AddChannel(10, {kPelkDefaultDecoderPlain, kPelkDefaultDecoderPlain});
    FinishChannels();
    storage.refuseAppendAt = 1;

    CRawRecords records;
    records.Record(kRecordTime).Float(1.0F).Float(2.0F).Record(kRecordTime + 600).Float(3.0F).Float(4.0F);
    EXPECT_FALSE(Process(records));
    EXPECT_EQ(src.GetLastError(), PARMSRC_STORAGE_APPEND);
    ASSERT_EQ(storage.stored.size(), 1u);
    EXPECT_DOUBLE_EQ(storage.stored[0].value, 1.0);
}

} // namespace
} // namespace pelkdecodertest
