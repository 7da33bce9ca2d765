// Program and extension records of every AD type against golden values
// worked out by hand from the record layouts, the logger-wide sensor
// numbers and their limits, and the power-conflict preparation.

#include "comm/PelkProgRecords.h"
#include "tests/comm/KorvaneTestRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// 32-bit floats of the values used below.
constexpr DWORD kF0_125 = 0x3E000000;
constexpr DWORD kF0_5 = 0x3F000000;
constexpr DWORD kF1 = 0x3F800000;
constexpr DWORD kF1_5 = 0x3FC00000;
constexpr DWORD kF2 = 0x40000000;
constexpr DWORD kF3 = 0x40400000;
constexpr DWORD kF4 = 0x40800000;
constexpr DWORD kF25 = 0x41C80000;
constexpr DWORD kF35 = 0x420C0000;
constexpr DWORD kF700 = 0x442F0000;
constexpr DWORD kF2000 = 0x44FA0000;
constexpr DWORD kF9_80665 = 0x411CE80A;

// The channel every case starts from: one parameter, channel code 5,
// resolution 0.5, constants 1.5 and 2.0, input range 0..4 (so the scaling
// has slope 0.125 and offset 1.5).
CPelkChannelCfg BaseChannel(int adType)
{
    CPelkChannelCfg cfg;
    cfg.nids = {0x00120003};
    cfg.channelCode = 0x05;
    cfg.channelIndex = 5;
    cfg.adType = adType;
    cfg.resolution = 0.5;
    cfg.const1 = 1.5;
    cfg.const2 = 2.0;
    cfg.inputLow = 0.0;
    cfg.inputHigh = 4.0;
    return cfg;
}

struct RecordCase {
    const char* name;
    int adType;
    std::function<void(CPelkChannelCfg&)> setup;
    int firmware;
    PelkProgRec rec;
    PelkProgRecEx ext;
};

std::string Describe(const PelkProgRec& r, const PelkProgRecEx& e)
{
    char text[200];
    std::snprintf(text, sizeof text,
                  "NID=%08x ADCh=%02x ADType=%02x wParam=%04x l1=%08x l2=%08x | sw=%u opt=%02x bp=%02x l3=%08x "
                  "l4=%08x l5=%08x",
                  r.NID, r.ADCh, r.ADType, r.wParam, r.lParam1, r.lParam2, e.wSwitchTime, e.bOptions, e.bParam,
                  e.lParam3, e.lParam4, e.lParam5);
    return text;
}

class PelkProgRecordsTest : public ::testing::Test {
protected:
    CKorvaneTestShell m_shell;
    CPelkProgBuilder m_builder;
};

TEST_F(PelkProgRecordsTest, RecordsOfEveryAdTypeMatchTheirGoldenFields)
{
    const auto none = [](CPelkChannelCfg&) {};
    const RecordCase cases[] = {
        {"analog on output 2", 0, [](CPelkChannelCfg& c) { c.switchOutput = 2, c.switchTime = 15; }, 500,
         {0x00120003, 0x05, 0xA1, 50, kF1_5, kF2}, {15}},
        {"scaled analog", 1, none, 500, {0x00120003, 0x05, 0x04, 0, kF1_5, kF0_125}, {}},
        {"scaled analog, empty input range", 1, [](CPelkChannelCfg& c) { c.inputLow = c.inputHigh = 3; }, 500,
         {0x00120003, 0x05, 0x04, 0, 0, kF1}, {}},
        {"type 2", 2, none, 500, {0x00120003, 0x05, 0x07, 0, kF0_5, kF1_5}, {}},
        {"type 3", 3, [](CPelkChannelCfg& c) { c.resolution = 7.9; }, 500, {0x00120003, 0x05, 0x08, 7, 0, 0}, {}},
        {"type 20 on output 4", 20, [](CPelkChannelCfg& c) { c.switchOutput = 4, c.resolution = 2; }, 500,
         {0x00120003, 0x05, 0xE8, 2, 0, 0}, {10}},
        {"type 4, output from resolution 3", 4, [](CPelkChannelCfg& c) { c.resolution = 3; }, 500,
         {0x00120003, 0x05, 0xE3, 0, 0, 0}, {30}},
        {"type 4, negative resolution", 4, [](CPelkChannelCfg& c) { c.resolution = -1; }, 500,
         {0x00120003, 0x05, 0x03, 0, 0, 0}, {}},
        {"temperature", 5, [](CPelkChannelCfg& c) { c.resolution = 25; }, 500,
         {0x00030000, 0x05, 0x02, 3, kF2000, 0}, {}},
        {"internal temperature", 5, [](CPelkChannelCfg& c) { c.channelIndex = 25, c.resolution = 25; }, 500,
         {0x00030000, 0x05, 0x02, 0, 0, 0}, {}},
        {"rain", 6, none, 500, {0x00120003, 0x00, 0x06, 0, 0, 0}, {}},
        {"battery", 7, none, 500, {0x00230000, 0x00, 0x05, 0, 0, 0}, {}},
        {"SDI-12 subtype 2", 8,
         [](CPelkChannelCfg& c) {
             c.nids = {1, 2, 3}, c.channelCode = 0x0C, c.subType = 2, c.resolution = 7, c.inputLow = 20;
         },
         500, {0x80020002, 0x0C, 0x89, 0x0203, 0x000F0007, 0x00140002}, {20}},
        {"SDI-12 subtype 28", 8, [](CPelkChannelCfg& c) { c.channelCode = 0x03, c.subType = 28, c.resolution = 1; },
         500, {0x80010003, 0x03, 0x09, 0x1C01, 0x000F0001, 0x00000002}, {0, 0x01, 0, 0, kF1_5, 0}},
        {"SDI-12 subtype 14 on output 1", 8,
         [](CPelkChannelCfg& c) { c.channelCode = 0x16, c.subType = 14, c.switchOutput = 1, c.resolution = 0; },
         500, {0x80030002, 0x16, 0x89, 0x0E01, 0x000F0000, 0x00000002}, {10, 0x10}},
        {"RS-232 on new firmware", 10,
         [](CPelkChannelCfg& c) { c.channelCode = 0x17, CPelkChannelCfg::SetRaw32(c.resolution, 0x11223344); },
         600, {0x80050001, 0x17, 0x0C, 0x0001, 0x11223344, 0}, {0, 0x01, 0, kF2, 0, 0}},
        {"RS-232 subtype 29 on old firmware", 11,
         [](CPelkChannelCfg& c) {
             c.channelCode = 0x1F, c.subType = 29, c.const1 = 1, c.const2 = 2, c.inputLow = 3;
             CPelkChannelCfg::SetRaw32(c.resolution, 0x0A);
         },
         568, {0x80050009, 0x1F, 0x0B, 0x1D01, 0x0A, 0x00030201}, {0, 0x01, 0, kF2, kF3, 0}},
        {"RS-232 subtype 12, neutral scaling", 10,
         [](CPelkChannelCfg& c) {
             c.channelCode = 0x02, c.subType = 12, c.const1 = 0x1F3, c.const2 = 0, c.inputLow = 1, c.inputHigh = 9;
             CPelkChannelCfg::SetRaw32(c.resolution, 0);
         },
         500, {0x80020002, 0x02, 0x0B, 0x0C01, 0, 0x000900F3}, {}},
        {"RS-232 subtype 15", 10,
         [](CPelkChannelCfg& c) { c.subType = 15, c.inputLow = 4, CPelkChannelCfg::SetRaw32(c.resolution, 0); }, 500,
         {0x80020005, 0x05, 0x0B, 0x0F01, 0, 0}, {0, 0, 0, kF2, kF4, kF1_5}},
        {"Modbus subtype 10", 12,
         [](CPelkChannelCfg& c) {
             c.nids = {0x30000, 0xE0000}, c.subType = 10, c.const1 = 5, c.const2 = 30, c.inputLow = 2;
             CPelkChannelCfg::SetRaw32(c.resolution, 0x00000102);
         },
         500, {0x80030000, 0x05, 0x0D, 0x0A02, 0x00000102, 0x00030005}, {0, 0, 2, 0x00120000, kF9_80665, 0}},
        {"Modbus subtype 11", 12,
         [](CPelkChannelCfg& c) {
             c.subType = 11, c.const1 = 5, c.const2 = 30, CPelkChannelCfg::SetRaw32(c.resolution, 7);
             CPelkChannelCfg::SetRaw32(c.inputHigh, 0xCAFE);
         },
         500, {0x80030000, 0x05, 0x0D, 0x0B01, 7, 0x00030005}, {0, 0, 0, 0xCAFE, 0, 0}},
        {"type 13", 13, [](CPelkChannelCfg& c) { c.inputLow = 3; }, 500, {0x00120003, 0x05, 0x0E, 0, kF3, kF1_5},
         {0, 0x02, 0, 0, 0, kF4}},
        {"group header", 14, [](CPelkChannelCfg& c) { c.resolution = 1; }, 500,
         {0x80040000, 0x05, 0xB0, 0xFFFF, 0, 0}, {30}},
        {"calculated, kind 1", 15, [](CPelkChannelCfg& c) { c.nids = {0x00110000}, c.resolution = 3; }, 500,
         {0x00110000, 0x05, 0x11, 0x0103, kF1_5, 0}, {}},
        {"calculated, kind 2", 15, [](CPelkChannelCfg& c) { c.nids = {0x02DB0000}, c.resolution = 3; }, 500,
         {0x02DB0000, 0x05, 0x11, 0x0203, kF1_5, 0}, {}},
        {"calculated, kind 3", 15,
         [](CPelkChannelCfg& c) { c.nids = {0x00300000}, CPelkChannelCfg::SetRaw32(c.resolution, 0x0201); }, 500,
         {0x00300000, 0x05, 0x11, 0x0301, 0, 2}, {}},
        {"calculated, kind 4", 15,
         [](CPelkChannelCfg& c) {
             c.nids = {0x01E00000}, c.const1 = 0, CPelkChannelCfg::SetRaw32(c.resolution, 0x0201);
         },
         500, {0x01E00000, 0x05, 0x11, 0x0401, 0, 2}, {}},
        {"calculated, kind 5", 15,
         [](CPelkChannelCfg& c) { c.nids = {0x02DF0000}, CPelkChannelCfg::SetRaw32(c.resolution, 0x0201); }, 500,
         {0x02DF0000, 0x05, 0x11, 0x0501, 0, 2}, {}},
        {"calculated on code 6", 15,
         [](CPelkChannelCfg& c) {
             c.nids = {0x03E70000}, c.channelCode = 0x26, c.inputLow = 3;
             CPelkChannelCfg::SetRaw32(c.resolution, 0x0705);
         },
         500, {0x03E70000, 0x26, 0x11, 0x0005, kF1_5, 7}, {0, 0, 0, kF3, kF2, kF4}},
        {"calculated on code 1", 15,
         [](CPelkChannelCfg& c) {
             c.nids = {0x03E70000}, c.channelCode = 0x01, CPelkChannelCfg::SetRaw32(c.resolution, 0x0705);
         },
         500, {0x03E70000, 0x01, 0x11, 0x0005, kF1_5, 7}, {}},
        {"calculated with lookup table", 15,
         [](CPelkChannelCfg& c) { c.nids = {0x03E70000}, c.channelCode = 0x07, c.resolution = 2; }, 500,
         {0x03E70000, 0x07, 0x11, 0x0002, 0, 0}, {}},
        {"type 16, large resolution", 16, [](CPelkChannelCfg& c) { c.resolution = 700; }, 500,
         {0x00120003, 0x05, 0x12, 0x1170, kF1_5, kF0_125}, {0, 0x08, 0, 0, 0, kF700}},
        {"NMEA on output 1 in conflict", 17,
         [](CPelkChannelCfg& c) {
             c.switchOutput = 1, c.powerConflict = TRUE, CPelkChannelCfg::SetRaw32(c.resolution, 0x44);
             CPelkChannelCfg::SetRaw32(c.const1, 0x11), CPelkChannelCfg::SetRaw32(c.inputLow, 0x22);
             CPelkChannelCfg::SetRaw32(c.inputHigh, 0x33);
         },
         500, {0x80050000, 0x05, 0x93, 0x0001, 0x44, kF2}, {10, 0x24, 0, 0x11, 0x22, 0x33}},
        {"type 18", 18, [](CPelkChannelCfg& c) { c.inputLow = 3; }, 500, {0x00120003, 0x00, 0x14, 0, 0, kF3}, {}},
        {"type 19", 19, [](CPelkChannelCfg& c) { c.resolution = 25, c.inputLow = 3; }, 500,
         {0x00120003, 0x05, 0x15, 3, kF2000, kF2}, {0, 0, 0, kF3, kF1_5, kF4}},
        {"slave logger", 21, [](CPelkChannelCfg& c) { c.nids = {1, 2}, c.subType = 1, c.resolution = 7; }, 500,
         {0x80060000, 0x05, 0x17, 0x0102, 0, 0x07}, {}},
        {"Modbus type 22", 22,
         [](CPelkChannelCfg& c) { c.const1 = 5, c.const2 = 30, CPelkChannelCfg::SetRaw32(c.resolution, 9); }, 500,
         {0x80030000, 0x05, 0x18, 0x0001, 9, 0x00030005}, {}},
        {"type 23", 23,
         [](CPelkChannelCfg& c) { c.const1 = 5, c.const2 = 30, CPelkChannelCfg::SetRaw32(c.resolution, 9); }, 500,
         {0x80070000, 0x05, 0x19, 0x0001, 9, 0x00030005}, {0, 0, 20, kF25, kF35, 0}},
        {"type 24", 24, [](CPelkChannelCfg& c) { c.nids = {1, 2, 3}; }, 500,
         {0x80080000, 0x05, 0x1A, 50, kF1_5, kF2}, {0, 0, 20, 0, 0, 3}},
        {"type 25", 25,
         [](CPelkChannelCfg& c) {
             c.secondaryChannelCode = 0x09, c.out2Low = 1, c.out2High = 3, c.in2Low = 0, c.in2High = 4;
         },
         500, {0x80090003, 0x05, 0x1B, 0, kF1_5, kF0_125}, {0, 0, 0x09, kF1, kF0_5, 0}},
        {"type 26", 26, [](CPelkChannelCfg& c) { c.secondaryChannelCode = 0x0A, c.out2Low = 3, c.out2High = 4; },
         500, {0x80090003, 0x05, 0x1C, 50, kF1_5, kF2}, {0, 0, 0x0A, kF3, kF4, 0}},
        {"type 27", 27, [](CPelkChannelCfg& c) { c.subType = 1, c.resolution = 300, c.const1 = 7, c.const2 = 125; },
         500, {0x800A0000, 0x05, 0x1D, 0x012C, 0x32070004, 0x000C0025}, {0, 0, 8, 0, 0, 0}},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_builder.Reset();
        m_builder.m_nSlavePelkMeasMode = 0;
        CPelkChannelCfg cfg = BaseChannel(c.adType);
        c.setup(cfg);
        PelkProgRec rec;
        PelkProgRecEx ext;
        ASSERT_TRUE(m_builder.BuildProgRecord(rec, ext, cfg, c.firmware));
        EXPECT_EQ(Describe(c.rec, c.ext), Describe(rec, ext));
    }
    EXPECT_TRUE(m_shell.boxes.empty());
}

TEST_F(PelkProgRecordsTest, RecordsPackLittleEndian)
{
    const PelkProgRec rec{0x80030001, 0x17, 0xA1, 0x0A02, 0x11223344, 0x3FC00000};
    const PelkProgRecEx ext{0x001E, 0x05, 0x14, 0x41C80000, 0x00000003, 0xAABBCCDD};
    BYTE out[16];
    rec.Pack(out);
    EXPECT_EQ(std::string("\x01\x00\x03\x80\x17\xA1\x02\x0A\x44\x33\x22\x11\x00\x00\xC0\x3F", 16),
              std::string(reinterpret_cast<char*>(out), 16));
    EXPECT_EQ(rec, PelkProgRec::Unpack(out));
    ext.Pack(out);
    EXPECT_EQ(std::string("\x1E\x00\x05\x14\x00\x00\xC8\x41\x03\x00\x00\x00\xDD\xCC\xBB\xAA", 16),
              std::string(reinterpret_cast<char*>(out), 16));

    PelkStringSensor sensor;
    sensor.id = {0x28, 1, 2, 3, 4, 5, 6, 0x99};
    sensor.position = 7;
    sensor.values[0] = 1.5;
    sensor.values[1] = 2.0;
    sensor.values[2] = 25.0;
    BYTE entry[PelkStringSensor::EntrySize];
    sensor.Pack(entry);
    EXPECT_EQ(std::string("\x28\x01\x02\x03\x04\x05\x06\x99\x07\x00\x00\x00\xC0\x3F\x00\x00\x00\x40\x00\x00\xC8\x41",
                          22),
              std::string(reinterpret_cast<char*>(entry), 22));
}

// A sensor kind with a logger-wide number: numbers in order up to the
// limit, then the limit's message and a refused channel whose records are
// left as they were.
TEST_F(PelkProgRecordsTest, SensorLimitsRefuseTheChannelAndWriteNothing)
{
    struct LimitCase {
        int adType;
        int limit;
        DWORD base;
        const char* message;
    } const cases[] = {
        {12, 12, 0x80030000, "Only 12 modbus sensors are allowed."},
        {22, 12, 0x80030000, "Only 12 modbus sensors are allowed."},
        {17, 10, 0x80050000, "Only 10 NMEA183 sensors are allowed."},
        {21, 10, 0x80060000, "Only 10 slave Pelks are allowed."},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.adType);
        m_builder.Reset();
        m_shell.boxes.clear();
        CPelkChannelCfg cfg = BaseChannel(c.adType);
        PelkProgRec rec;
        PelkProgRecEx ext;
        for (int i = 0; i < c.limit; ++i) {
            ASSERT_TRUE(m_builder.BuildProgRecord(rec, ext, cfg, 500));
            EXPECT_EQ(c.base + static_cast<DWORD>(i), rec.NID);
        }
        const PelkProgRec before{0x12345678, 0x11, 0x22, 0x3333, 0x44444444, 0x55555555};
        rec = before;
        ext = PelkProgRecEx{7, 7, 7, 7, 7, 7};
        EXPECT_FALSE(m_builder.BuildProgRecord(rec, ext, cfg, 500));
        EXPECT_EQ(before, rec);
        EXPECT_EQ((PelkProgRecEx{7, 7, 7, 7, 7, 7}), ext);
        ASSERT_EQ(1u, m_shell.boxes.size());
        EXPECT_EQ(c.message, m_shell.boxes[0]);
    }
}

TEST_F(PelkProgRecordsTest, ModbusTypesShareOneCounterAndUnknownTypesAreRefused)
{
    PelkProgRec rec;
    PelkProgRecEx ext;
    CPelkChannelCfg modbus12 = BaseChannel(12);
    CPelkChannelCfg modbus22 = BaseChannel(22);
    ASSERT_TRUE(m_builder.BuildProgRecord(rec, ext, modbus12, 500));
    ASSERT_TRUE(m_builder.BuildProgRecord(rec, ext, modbus22, 500));
    EXPECT_EQ(0x80030001u, rec.NID);

    CPelkChannelCfg unknown = BaseChannel(28);
    EXPECT_FALSE(m_builder.BuildProgRecord(rec, ext, unknown, 500));
    ASSERT_EQ(1u, m_shell.boxes.size());
    EXPECT_EQ("Unknown ADTYPE.", m_shell.boxes[0]);
}

TEST_F(PelkProgRecordsTest, UnitWordTakesNidsFromTheLast)
{
    EXPECT_EQ(0x12, PelkModbusUnitWord({0x30000, 0xE0000}));
    EXPECT_EQ(0x1234, PelkModbusUnitWord({0x3C0000, 0x3C0001, 0x30000, 0xE0000}));
    EXPECT_EQ(0x124, PelkModbusUnitWord({0x3C0005, 0x30007, 0x0E0009}));
    EXPECT_EQ(801, PelkModbusUnitWord({0x30000, 0x990000, 0xE0000}));
}

TEST_F(PelkProgRecordsTest, GroupHeadersAndTemperatureSaveTheRunningTotals)
{
    PelkProgRec rec;
    PelkProgRecEx ext;
    CPelkChannelCfg analog = BaseChannel(0);
    analog.nids = {1, 2, 3};
    CPelkChannelCfg temp = BaseChannel(5);
    CPelkChannelCfg group = BaseChannel(14);
    group.resolution = -1;

    ASSERT_TRUE(m_builder.BuildProgRecord(rec, ext, analog, 500));
    m_builder.CountRecord(analog.GetParmCount());
    ASSERT_TRUE(m_builder.BuildProgRecord(rec, ext, temp, 500));
    m_builder.CountRecord(1);
    ASSERT_TRUE(m_builder.BuildProgRecord(rec, ext, group, 500));
    EXPECT_EQ(0x0103, rec.wParam); // one record and three parameters before the temperature
    EXPECT_EQ(0x10, rec.ADType);
    EXPECT_EQ(0u, rec.lParam2);
    EXPECT_EQ(0, group.group);
    ASSERT_TRUE(m_builder.BuildProgRecord(rec, ext, group, 500));
    EXPECT_EQ(1u, rec.lParam2);
    EXPECT_EQ(1, group.group);
}

TEST_F(PelkProgRecordsTest, SecondLookupChannelKeepsTheFirst)
{
    PelkProgRec rec;
    PelkProgRecEx ext;
    CPelkChannelCfg first = BaseChannel(15);
    first.nids = {0x03E70000};
    first.channelCode = 0x03;
    CPelkChannelCfg second = first;
    ASSERT_TRUE(m_builder.BuildProgRecord(rec, ext, first, 500));
    ASSERT_TRUE(m_builder.BuildProgRecord(rec, ext, second, 500));
    EXPECT_EQ(&first, m_builder.GetLookupChannel());
    ASSERT_EQ(1u, m_shell.boxes.size());
    EXPECT_EQ("ERROR: Multiple lookup table.", m_shell.boxes[0]);
}

TEST_F(PelkProgRecordsTest, PowerConflictsMarkBothChannels)
{
    struct ConflictCase {
        std::vector<int> outputs;
        std::vector<int> flagged; // 1 where the conflict flag ends set
        bool conflict;
    } const cases[] = {
        {{1, 0, 1}, {0, 0, 0}, false},
        {{1, 2}, {1, 1}, true},
        {{0, 3, 3, 4}, {0, 1, 0, 1}, true},
        {{2, 2, 1}, {1, 0, 1}, true},
    };
    for (const ConflictCase& c : cases) {
        CPelkChannelList list;
        for (int output : c.outputs) {
            auto cfg = std::make_unique<CPelkChannelCfg>(BaseChannel(0));
            cfg->switchOutput = output;
            cfg->powerConflict = TRUE; // stale flags are cleared where no conflict is found
            list.channels.push_back(std::move(cfg));
        }
        // The first channel's stale flag is not the scan's to clear.
        list.GetAt(0)->powerConflict = FALSE;
        EXPECT_EQ(c.conflict, CPelkProgBuilder::MarkPowerConflicts(list) == TRUE);
        for (size_t i = 1; i < c.outputs.size(); ++i)
            EXPECT_EQ(c.flagged[i], list.GetAt(static_cast<int>(i))->powerConflict) << "channel " << i;
    }
}

TEST_F(PelkProgRecordsTest, SensorTypeTableMapsLoggerTypes)
{
    const int expected[30] = {-1, 0,  5,  4,  1,  7,  6,  2,  3,  8,  9,  10, 11, 12, 13,
                              5,  14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27};
    for (int type = 0; type < 30; ++type)
        EXPECT_EQ(expected[type], PelkSensorTypeToAdType(type)) << type;
    EXPECT_EQ(-1, PelkSensorTypeToAdType(30));
}

} // namespace
