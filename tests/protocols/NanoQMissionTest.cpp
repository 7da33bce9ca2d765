// What a nano-Q logger's registers and log memory mean, without a device:
// device types, the BCD clock both ways (checked against Python's zoneinfo
// across daylight-saving changes), status decoding, the start delay of a
// new mission, the channel layouts, the calibration, the converters, the
// channel conversion with rollover, and the checks of PollLogData.

#include "tests/core/CoreTestShell.h"
#include "tests/support/SystemPython.h"

#include "drivers/korvane/smartsensors/CNanoQConfig.h"
#include "protocols/CCommNanoQ.h"
#include "protocols/CNanoQMission.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr double kNanoQTolerance = 1e-9;

// Runs the program's time zone as the test says, and puts it back after.
class ScopedNanoQZone {
public:
    explicit ScopedNanoQZone(const char* zone)
    {
        const char* old = std::getenv("TZ");
        m_bHad = old != nullptr;
        if (m_bHad)
            m_old = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedNanoQZone()
    {
        if (m_bHad)
            ::setenv("TZ", m_old.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    bool m_bHad = false;
    std::string m_old;
};

// The epoch of a local wall-clock time in the zone, as Python's zoneinfo
// computes it.
long NanoQPythonEpoch(const std::string& zone, int y, int mo, int d, int h, int mi, int s)
{
    char script[512];
    std::snprintf(script, sizeof script,
                  "from datetime import datetime; from zoneinfo import ZoneInfo; "
                  "print(int(datetime(%d,%d,%d,%d,%d,%d,tzinfo=ZoneInfo('%s')).timestamp()))",
                  y, mo, d, h, mi, s, zone.c_str());
    const std::string command = testpython::Command() + " -c \"" + script + "\"";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return -1;
    char line[64] = {};
    const bool bRead = std::fgets(line, sizeof line, pipe) != nullptr;
    ::pclose(pipe);
    return bRead ? std::atol(line) : -1;
}

BYTE NanoQBcd(int v)
{
    return static_cast<BYTE>(((v / 10) << 4) | (v % 10));
}

CNanoQStatus NanoQStatus41(BYTE deviceConfig, BYTE missionControl)
{
    CNanoQStatus s;
    s.romID = {0x41, 1, 2, 3, 4, 5, 6, 0};
    s.Reg(0x226) = deviceConfig;
    s.Reg(0x213) = missionControl;
    return s;
}

void NanoQPut24(CNanoQStatus& s, int address, long v)
{
    s.Reg(address) = static_cast<BYTE>(v & 0xFF);
    s.Reg(address + 1) = static_cast<BYTE>((v >> 8) & 0xFF);
    s.Reg(address + 2) = static_cast<BYTE>((v >> 16) & 0xFF);
}

} // namespace

TEST(NanoQMissionTest, ConvertersGiveThePartValuesPerDeviceType)
{
    struct Case {
        int nType;
        BYTE raw;
        double expected;
    };
    const Case cases[] = {{1, 100, 10.0}, {2, 100, 27.0}, {3, 100, 7.0}, {4, 100, 9.0},
                          {5, 100, 9.0},  {6, 100, 49.0}, {7, 100, 64.0}, {0, 100, kNanoQInvalid}};
    for (const Case& c : cases) {
        CNanoQStatus s;
        s.nDeviceType = c.nType;
        EXPECT_NEAR(tempFrom8Bit(s, c.raw), c.expected, kNanoQTolerance) << "type " << c.nType;
    }
    CNanoQStatus s;
    s.nDeviceType = 4;
    EXPECT_NEAR(rhFrom8Bit(s, 128), 50.55, 0.005);
    // 16-bit samples exist only on the types with a fine converter; humidity
    // only on type 4.
    for (int nType : {1, 2, 3}) {
        s.nDeviceType = nType;
        EXPECT_EQ(tempFrom16Bit(s, 100, 0), kNanoQInvalid);
        EXPECT_EQ(rhFrom8Bit(s, 128), kNanoQInvalid);
    }
    s.nDeviceType = 7;
    s.tempA = s.tempB = s.tempC = 0;
    EXPECT_NEAR(tempFrom16Bit(s, 100, 128), 64.25, kNanoQTolerance);
    EXPECT_EQ(rhFrom16Bit(s, 100, 0), kNanoQInvalid);
    // The 12-bit humidity reading: v = msb * 16 + lsb >> 4.
    s.nDeviceType = 4;
    EXPECT_NEAR(rhFrom16Bit(s, 0x80, 0x00), (2048 * 5.02 / 4096 - 0.958) / 0.0307, kNanoQTolerance);
}

TEST(NanoQMissionTest, HumidityCorrectionLeavesTwentyFiveDegreesAlone)
{
    for (double rh : {0.0, 12.5, 50.55, 99.0})
        EXPECT_NEAR(calcRHTempCorrection(rh, 25.0), rh, kNanoQTolerance);
    // Away from 25 degrees it does correct, with the cold branch below 15.
    EXPECT_GT(std::abs(calcRHTempCorrection(50, 40) - 50), 0.1);
    const double d = 10 - 25.0;
    EXPECT_NEAR(calcRHTempCorrection(50, 10),
                (0.0307 * 50 + 0.0035 * d - 0.000043 * d * d) / (0.0307 - 0.00005 * d - 0.000002 * d * d),
                kNanoQTolerance);
}

TEST(NanoQMissionTest, DeviceTypesComeFromTheIdAndTheConfigurationRegister)
{
    struct Case {
        std::array<BYTE, 8> rom;
        BYTE config;
        int expected;
    };
    // 0x21: (ROM byte 6 << 4) + (ROM byte 5 >> 4).
    const Case cases[] = {
        {{0x21, 0, 0, 0, 0, 0x20, 0x4F, 0}, 0, 2}, {{0x21, 0, 0, 0, 0, 0x20, 0x3B, 0}, 0, 3},
        {{0x21, 0, 0, 0, 0, 0x00, 0x00, 0}, 0, 1}, {{0x41, 0, 0, 0, 0, 0, 0, 0}, 0x20, 4},
        {{0x41, 0, 0, 0, 0, 0, 0, 0}, 0x40, 5},    {{0x41, 0, 0, 0, 0, 0, 0, 0}, 0x60, 6},
        {{0x41, 0, 0, 0, 0, 0, 0, 0}, 0x80, 7},    {{0x41, 0, 0, 0, 0, 0, 0, 0}, 0x00, 0},
        {{0x28, 0, 0, 0, 0, 0, 0, 0}, 0x20, 0},
    };
    for (const Case& c : cases) {
        CNanoQStatus s;
        s.romID = c.rom;
        s.Reg(0x226) = c.config;
        EXPECT_EQ(getDeviceType(s), c.expected);
    }
}

TEST(NanoQMissionTest, LayoutsAndCapacitiesFollowTheMissionControlBits)
{
    // Bits: 1 T, 2 H, 4 t16, 8 h16.
    struct Case {
        BYTE mc;
        int tempCap;
        int rhFirst;
        int rhCap;
        int capacity;
    };
    const Case cases[] = {
        {0x0F, 2048, 0x2000, 2048, 2048}, {0x0B, 2560, 0x1A00, 2560, 2560}, {0x07, 2560, 0x2400, 2560, 2560},
        {0x03, 4096, 0x2000, 4096, 4096}, {0x05, 4096, 0x1000, 0, 4096},    {0x01, 8192, 0x1000, 0, 8192},
        {0x0A, 0, 0x1000, 4096, 2560},    {0x02, 0, 0x1000, 8192, 4096},    {0x00, 0, 0x1000, 0, 0},
    };
    for (const Case& c : cases) {
        const CNanoQStatus s = NanoQStatus41(0x20, c.mc);
        const CNanoQLayout t = getLogLayout(s, ENanoQChannel::Temperature);
        const CNanoQLayout h = getLogLayout(s, ENanoQChannel::Humidity);
        EXPECT_EQ(t.nCapacity, c.tempCap) << std::hex << int(c.mc);
        EXPECT_EQ(t.nFirstAddress, 0x1000);
        EXPECT_EQ(h.nFirstAddress, c.rhFirst) << std::hex << int(c.mc);
        EXPECT_EQ(h.nCapacity, c.rhCap) << std::hex << int(c.mc);
        EXPECT_EQ(getSampleCapacity(s), c.capacity) << std::hex << int(c.mc);
    }
    CNanoQStatus s21;
    s21.romID[0] = 0x21;
    EXPECT_EQ(getLogLayout(s21, ENanoQChannel::Temperature).nCapacity, 2048);
    EXPECT_FALSE(getLogLayout(s21, ENanoQChannel::Temperature).b16Bit);
    EXPECT_EQ(getLogLayout(s21, ENanoQChannel::Humidity).nCapacity, 0);
    EXPECT_EQ(getSampleCapacity(s21), 2048);
}

TEST(NanoQMissionTest, RolledOverChannelRunsFromTheOldestSample)
{
    // Type 5, 16-bit temperature, rollover, 5000 samples into 4096.
    CNanoQStatus s = NanoQStatus41(0x40, 0x15);
    NanoQPut24(s, 0x220, 5000);
    s.Reg(0x206) = 15; // minutes
    const long nStart = 1700000000;
    ASSERT_TRUE(decodeThermoStatus(s));
    s.nMissionStartTime = nStart;
    EXPECT_TRUE(s.bRolledOver);
    EXPECT_EQ(s.nDeviceType, 5);
    EXPECT_EQ(s.nSampleRate, 15);
    std::vector<BYTE> raw(kNanoQLogBytes);
    // Raw sample j holds the last sample number written there.
    for (int k = 0; k < 5000; ++k) {
        const int j = k % 4096;
        raw[2 * j] = static_cast<BYTE>(60 + k % 100);
        raw[2 * j + 1] = static_cast<BYTE>(k % 256);
    }
    CNanoQSamples temp;
    CNanoQSamples rh;
    ASSERT_TRUE(convertMissionData(s, raw.data(), temp, rh));
    ASSERT_EQ(temp.nCount, 4096);
    EXPECT_EQ(rh.nCount, 0);
    EXPECT_EQ(temp.nFirstTime, nStart + 904L * 15 * 60);
    EXPECT_EQ(temp.nInterval, 15);
    for (int k : {0, 1, 3191, 3192, 4095}) {
        const int nSample = 904 + k;
        const double expected = tempFrom16Bit(s, static_cast<BYTE>(60 + nSample % 100), static_cast<BYTE>(nSample % 256));
        EXPECT_FLOAT_EQ(temp.samples[static_cast<size_t>(k)], static_cast<float>(expected)) << k;
    }
    // Without rollover 10 samples are 10 values from the mission start.
    s.bRolledOver = false;
    s.nMissionSamples = 10;
    ASSERT_TRUE(convertMissionData(s, raw.data(), temp, rh));
    EXPECT_EQ(temp.nCount, 10);
    EXPECT_EQ(temp.nFirstTime, nStart);
    EXPECT_FLOAT_EQ(temp.samples[0], static_cast<float>(tempFrom16Bit(s, raw[0], raw[1])));
}

TEST(NanoQMissionTest, HumidityChannelStartsAfterTheTemperatureSamples)
{
    // Type 4 with both channels 16-bit: 2048 each, humidity at 0x2000, and
    // the correction runs since the counts agree.
    CNanoQStatus s = NanoQStatus41(0x20, 0x0F);
    NanoQPut24(s, 0x220, 3);
    ASSERT_TRUE(decodeThermoStatus(s));
    EXPECT_TRUE(s.bHighResolution);
    std::vector<BYTE> raw(kNanoQLogBytes);
    const BYTE temps[3][2] = {{132, 0}, {112, 0}, {150, 0}}; // 25, 15, 34 degrees
    for (int i = 0; i < 3; ++i) {
        raw[2 * i] = temps[i][0];
        raw[2 * i + 1] = temps[i][1];
        raw[0x1000 + 2 * i] = 0x80;
        raw[0x1000 + 2 * i + 1] = 0x00;
    }
    CNanoQSamples temp;
    CNanoQSamples rh;
    ASSERT_TRUE(convertMissionData(s, raw.data(), temp, rh));
    ASSERT_EQ(temp.nCount, 3);
    ASSERT_EQ(rh.nCount, 3);
    for (int i = 0; i < 3; ++i) {
        const double t = tempFrom16Bit(s, temps[i][0], temps[i][1]);
        const double expected = calcRHTempCorrection(rhFrom16Bit(s, 0x80, 0x00), t);
        EXPECT_NEAR(rh.samples[static_cast<size_t>(i)], expected, 1e-3) << i;
    }
}

TEST(NanoQMissionTest, CalibrationCurvesPassThroughTheStoredPoints)
{
    CNanoQStatus s = NanoQStatus41(0x20, 0x0F);
    // Temperature pairs (h, l): Tref2, Tread2, Tref3, Tread3.
    const BYTE cal[] = {0x82, 0x00, 0x82, 0x80, 0xC8, 0x00, 0xC9, 0x40};
    for (int i = 0; i < 8; ++i)
        s.Reg(0x240 + i) = cal[i];
    // Humidity pairs: ref/read 1, 2, 3.
    const WORD hum[] = {0x3000, 0x3100, 0x6000, 0x6080, 0x9000, 0x8F00};
    for (int i = 0; i < 6; ++i) {
        s.Reg(0x248 + 2 * i) = static_cast<BYTE>(hum[i] >> 8);
        s.Reg(0x249 + 2 * i) = static_cast<BYTE>(hum[i] & 0xFF);
    }
    ASSERT_TRUE(decodeThermoStatus(s));
    auto tp = [](BYTE h, BYTE l) { return h / 2.0 + l / 512.0 - 41; };
    const double tref2 = tp(cal[0], cal[1]), tread2 = tp(cal[2], cal[3]);
    const double tref3 = tp(cal[4], cal[5]), tread3 = tp(cal[6], cal[7]);
    auto terr = [&](double t) { return s.tempA * t * t + s.tempB * t + s.tempC; };
    EXPECT_NEAR(terr(60), tread2 - tref2, 1e-9);
    EXPECT_NEAR(terr(tref2), tread2 - tref2, 1e-9);
    EXPECT_NEAR(terr(tref3), tread3 - tref3, 1e-9);
    auto hp = [](WORD v) { return (v * 5.02 / 65536 - 0.958) / 0.0307; };
    auto herr = [&](double h) { return s.rhA * h * h + s.rhB * h + s.rhC; };
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(herr(hp(hum[2 * i])), hp(hum[2 * i + 1]) - hp(hum[2 * i]), 1e-6) << i;
    // Types 5 and 6 have no humidity curve, 7 no temperature curve.
    s.Reg(0x226) = 0x40;
    ASSERT_TRUE(decodeThermoStatus(s));
    EXPECT_NE(s.tempB, 0.0);
    EXPECT_EQ(s.rhA, 0.0);
    s.Reg(0x226) = 0x80;
    ASSERT_TRUE(decodeThermoStatus(s));
    EXPECT_EQ(s.tempA, 0.0);
    EXPECT_EQ(s.tempB, 0.0);
    EXPECT_EQ(s.tempC, 0.0);
}

TEST(NanoQMissionTest, ClockBytesMatchZoneinfoAcrossDaylightSaving)
{
    ScopedNanoQZone zone("Europe/Berlin");
    struct Case {
        int y, mo, d, h, mi, s;
        int weekday; // 1 = Sunday
    };
    const Case cases[] = {{2026, 3, 28, 12, 0, 0, 7}, {2026, 3, 29, 1, 59, 30, 1}, {2026, 3, 29, 3, 0, 5, 1},
                          {2026, 10, 25, 4, 15, 0, 1}, {1999, 12, 31, 23, 59, 59, 6}};
    for (const Case& c : cases) {
        const long expected = NanoQPythonEpoch("Europe/Berlin", c.y, c.mo, c.d, c.h, c.mi, c.s);
        ASSERT_GT(expected, 0) << "python3 with zoneinfo is needed";
        BYTE bytes[7];
        ASSERT_TRUE(setClockBytes(expected, bytes));
        const BYTE month = static_cast<BYTE>(NanoQBcd(c.mo) | (c.y >= 2000 ? 0x80 : 0));
        const BYTE want[7] = {NanoQBcd(c.s), NanoQBcd(c.mi), NanoQBcd(c.h), NanoQBcd(c.weekday), NanoQBcd(c.d), month, NanoQBcd(c.y % 100)};
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(bytes[i], want[i]) << c.mo << "/" << c.d << " " << c.h << ":" << c.mi << " byte " << i;
        EXPECT_EQ(rtcBytesToTime(bytes), expected) << c.mo << "/" << c.d << " " << c.h << ":" << c.mi;
    }
    BYTE bytes[7];
    EXPECT_FALSE(setClockBytes(0, bytes));
    EXPECT_EQ(bytes[4], 0);
    // 12-hour mode (bit 6), afternoon (bit 5): 2 PM.
    const BYTE pm[7] = {0x00, 0x30, 0x40 | 0x20 | 0x02, 0, 0x15, 0x86, 0x26};
    EXPECT_EQ(rtcBytesToTime(pm), NanoQPythonEpoch("Europe/Berlin", 2026, 6, 15, 14, 30, 0));
    // A year without the century bit: 20xx up to 70, else 19xx.
    const BYTE y70[7] = {0, 0, 0, 0, 0x01, 0x01, 0x70};
    EXPECT_EQ(rtcBytesToTime(y70), NanoQPythonEpoch("Europe/Berlin", 2070, 1, 1, 0, 0, 0));
    const BYTE y99[7] = {0, 0, 0, 0, 0x01, 0x01, 0x99};
    EXPECT_EQ(rtcBytesToTime(y99), NanoQPythonEpoch("Europe/Berlin", 1999, 1, 1, 0, 0, 0));
    const BYTE noDate[7] = {0, 0, 0, 0, 0x00, 0x01, 0x26};
    EXPECT_EQ(rtcBytesToTime(noDate), 0);
}

TEST(NanoQMissionTest, DecodedStatusOfBothFamiliesAcrossDaylightSaving)
{
    ScopedNanoQZone zone("Europe/Berlin");
    CCoreTestShell shell;
    // Family 0x41: device clock in winter time, mission stamp in summer time.
    CNanoQStatus s = NanoQStatus41(0x20, 0x03 | 0x10);
    const BYTE clock41[6] = {0x05, 0x04, 0x03, 0x29, 0x83, 0x26}; // 2026-03-29 03:04:05
    const BYTE stamp41[6] = {0x30, 0x59, 0x01, 0x29, 0x83, 0x26}; // 2026-03-29 01:59:30
    for (int i = 0; i < 6; ++i) {
        s.Reg(0x200 + i) = clock41[i];
        s.Reg(0x219 + i) = stamp41[i];
    }
    s.Reg(0x206) = 0x2C; // 300 s with high-speed sampling
    s.Reg(0x207) = 0x01;
    s.Reg(0x212) = 0x03;
    s.Reg(0x215) = 0x02;
    NanoQPut24(s, 0x216, 7);
    NanoQPut24(s, 0x220, 5000);
    NanoQPut24(s, 0x223, 12345);
    s.Reg(0x208) = 82;
    s.Reg(0x209) = 182;
    ASSERT_TRUE(decodeThermoStatus(s));
    EXPECT_TRUE(s.bMissionRunning);
    EXPECT_EQ(s.nSampleRate, 5);
    EXPECT_TRUE(s.bRollover);
    EXPECT_EQ(s.nStartDelay, 7);
    EXPECT_EQ(s.nMissionSamples, 5000);
    EXPECT_EQ(s.nDeviceSamples, 12345);
    EXPECT_TRUE(s.bRolledOver); // capacity 4096
    EXPECT_FALSE(s.bHighResolution);
    EXPECT_EQ(s.highAlarm, 182);
    EXPECT_EQ(s.lowAlarm, 82);
    EXPECT_EQ(s.nDeviceTime, NanoQPythonEpoch("Europe/Berlin", 2026, 3, 29, 3, 4, 5));
    EXPECT_EQ(s.nMissionStartTime, NanoQPythonEpoch("Europe/Berlin", 2026, 3, 29, 1, 59, 30));
    // Without samples the mission starts after the delay and a minute.
    NanoQPut24(s, 0x220, 0);
    ASSERT_TRUE(decodeThermoStatus(s));
    EXPECT_EQ(s.nMissionStartTime, s.nDeviceTime + 7 * 60 + 60);
    // Running needs a logging channel.
    s.Reg(0x213) = 0x10;
    ASSERT_TRUE(decodeThermoStatus(s));
    EXPECT_FALSE(s.bMissionRunning);

    // Family 0x21: stamp without seconds, weekday in the clock.
    CNanoQStatus t;
    t.romID = {0x21, 1, 2, 3, 4, 5, 6, 0};
    const BYTE clock21[7] = {0x00, 0x30, 0x10, 0x01, 0x25, 0x90, 0x26}; // 2026-10-25 10:30:00
    const BYTE stamp21[5] = {0x15, 0x02, 0x25, 0x90, 0x26};             // 2026-10-25 02:15 (fold)
    for (int i = 0; i < 7; ++i)
        t.Reg(0x200 + i) = clock21[i];
    for (int i = 0; i < 5; ++i)
        t.Reg(0x215 + i) = stamp21[i];
    t.Reg(0x20D) = 10;
    t.Reg(0x20E) = 0x08;
    t.Reg(0x212) = 0x34;
    t.Reg(0x213) = 0x12;
    t.Reg(0x214) = 0x20;
    NanoQPut24(t, 0x21A, 2049);
    ASSERT_TRUE(decodeThermoStatus(t));
    EXPECT_TRUE(t.bMissionRunning);
    EXPECT_EQ(t.nSampleRate, 10);
    EXPECT_TRUE(t.bRollover);
    EXPECT_EQ(t.nStartDelay, 0x1234);
    EXPECT_TRUE(t.bRolledOver);
    EXPECT_EQ(t.nDeviceType, 1);
    EXPECT_EQ(t.nDeviceTime, NanoQPythonEpoch("Europe/Berlin", 2026, 10, 25, 10, 30, 0));
    // 02:15 happens twice that night; either reading is an hour apart at
    // most, and the date and minutes are right.
    const long nFold = NanoQPythonEpoch("Europe/Berlin", 2026, 10, 25, 2, 15, 0);
    EXPECT_LE(std::labs(t.nMissionStartTime - nFold), 3600);
    NanoQPut24(t, 0x21A, 2048);
    ASSERT_TRUE(decodeThermoStatus(t));
    EXPECT_FALSE(t.bRolledOver);

    // Another family is refused with the text.
    CNanoQStatus other;
    other.romID[0] = 0x28;
    EXPECT_FALSE(decodeThermoStatus(other));
    EXPECT_TRUE(shell.DiagHas("***ERROR: Unsupported device family ID: 0x28"));
}

TEST(NanoQMissionTest, StartDelayAlignsToTheIntervalOrTheRequestedStart)
{
    ScopedNanoQZone zone("Europe/Berlin");
    CCoreTestShell shell;
    const long nAt1007 = NanoQPythonEpoch("Europe/Berlin", 2026, 7, 1, 10, 7, 20);
    long nDelay = -1;
    ASSERT_TRUE(missionStartDelay(0x41, nAt1007, 0, 15, nDelay));
    EXPECT_EQ(nDelay, 7);
    // A requested start in the past falls back to the alignment.
    ASSERT_TRUE(missionStartDelay(0x41, nAt1007, nAt1007 - 3600, 15, nDelay));
    EXPECT_EQ(nDelay, 7);
    ASSERT_TRUE(missionStartDelay(0x41, nAt1007, nAt1007 + 90 * 60 + 30, 15, nDelay));
    EXPECT_EQ(nDelay, 90);
    // Past what the register holds: clamped, with the note.
    ASSERT_TRUE(missionStartDelay(0x21, nAt1007, nAt1007 + 70000L * 60, 15, nDelay));
    EXPECT_EQ(nDelay, 65535);
    EXPECT_TRUE(shell.DiagHas("Cannot have a delay time greater than 65535 minutes.  Adjusted to 65535 minutes"));
    ASSERT_TRUE(missionStartDelay(0x41, nAt1007, nAt1007 + 70000L * 60, 15, nDelay));
    EXPECT_EQ(nDelay, 70000);
    ASSERT_TRUE(missionStartDelay(0x41, nAt1007, nAt1007 + 20000000L * 60, 15, nDelay));
    EXPECT_EQ(nDelay, 16777215);
}

TEST(NanoQMissionTest, MissionRegistersOfBothFamilies)
{
    ScopedNanoQZone zone("Europe/Berlin");
    const long nClock = NanoQPythonEpoch("Europe/Berlin", 2026, 7, 1, 10, 7, 20);
    CNanoQStatus s = NanoQStatus41(0x20, 0);
    ASSERT_TRUE(decodeThermoStatus(s));
    s.nSampleRate = 15;
    s.nStartDelay = 0x012345;
    s.bRollover = true;
    s.bHighResolution = true;
    s.highAlarm = 182;
    s.lowAlarm = 82;
    s.rhHighAlarm = 189;
    s.rhLowAlarm = 64;
    ASSERT_TRUE(prepMissionRegisters(s, nClock));
    const BYTE clock[6] = {0x20, 0x07, 0x10, 0x01, 0x87, 0x26};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(s.Reg(0x200 + i), clock[i]) << i;
    EXPECT_EQ(s.Reg(0x206), 15);
    EXPECT_EQ(s.Reg(0x207), 0);
    EXPECT_EQ(s.Reg(0x208), 82);
    EXPECT_EQ(s.Reg(0x209), 182);
    EXPECT_EQ(s.Reg(0x20A), 64);
    EXPECT_EQ(s.Reg(0x20B), 189);
    EXPECT_EQ(s.Reg(0x212), 0x01);
    EXPECT_EQ(s.Reg(0x213), 0x1F); // type 4: T, H, both 16-bit, rollover
    EXPECT_EQ(s.Reg(0x216), 0x45);
    EXPECT_EQ(s.Reg(0x217), 0x23);
    EXPECT_EQ(s.Reg(0x218), 0x01);
    EXPECT_EQ(s.Reg(0x226), 0); // the rest cleared
    s.nDeviceType = 5;
    s.bHighResolution = false;
    s.bRollover = false;
    ASSERT_TRUE(prepMissionRegisters(s, nClock));
    EXPECT_EQ(s.Reg(0x213), 0x01);

    CNanoQStatus t;
    t.romID[0] = 0x21;
    t.nSampleRate = 10;
    t.nStartDelay = 0x0102;
    t.bRollover = true;
    t.highAlarm = 150;
    t.lowAlarm = 80;
    ASSERT_TRUE(prepMissionRegisters(t, nClock));
    EXPECT_EQ(t.Reg(0x203), 0x04); // Wednesday
    EXPECT_EQ(t.Reg(0x204), 0x01);
    EXPECT_EQ(t.Reg(0x20B), 80);
    EXPECT_EQ(t.Reg(0x20C), 150);
    EXPECT_EQ(t.Reg(0x20D), 10);
    EXPECT_EQ(t.Reg(0x20E), 0x48);
    EXPECT_EQ(t.Reg(0x212), 0x02);
    EXPECT_EQ(t.Reg(0x213), 0x01);
    EXPECT_FALSE(prepMissionRegisters(t, 0));
}

namespace {

// A link whose download gives the arrays the test sets, so that the
// checks of PollLogData can be driven past what a logger's layout allows.
class FixedDownloadNanoQ : public CCommNanoQ {
public:
    BOOL uploadDataFromDev(const RomID& romID) override
    {
        m_Status.romID = romID;
        if (!bSucceed)
            return FALSE;
        m_TempSamples.nCount = p;
        m_HumiditySamples.nCount = q;
        m_TempSamples.nFirstTime = 1000;
        m_HumiditySamples.nFirstTime = 2000;
        for (int i = 0; i < p; ++i)
            m_TempSamples.samples[static_cast<size_t>(i)] = static_cast<float>(i);
        for (int i = 0; i < q; ++i)
            m_HumiditySamples.samples[static_cast<size_t>(i)] = static_cast<float>(100 + i);
        return TRUE;
    }
    bool bSucceed = true;
    int p = 0;
    int q = 0;
};

} // namespace

TEST(NanoQMissionTest, PollLogDataRefusesCountsPastTheBuffer)
{
    CCoreTestShell shell;
    FixedDownloadNanoQ link;
    CNanoQConfig config;
    std::vector<float> buffer(CNanoQLink::kMaxMissionSamples, -1.0f);
    int nTemp = -1;
    int nRH = -1;
    struct Case {
        int p, q;
        bool ok;
    };
    const Case cases[] = {{8192, 1, false}, {5000, 4000, false}, {10, 9, false}, {4096, 4096, true}, {8192, 0, true}};
    for (const Case& c : cases) {
        shell.boxes.clear();
        link.p = c.p;
        link.q = c.q;
        EXPECT_EQ(link.PollLogData(buffer.data(), nTemp, nRH, config), c.ok ? TRUE : FALSE) << c.p << "," << c.q;
        if (!c.ok) {
            char text[160];
            std::snprintf(text, sizeof text,
                          "Fatal data buffer size error: (%d,%d).  Please contact Korvane Technology, Inc. for "
                          "software update.",
                          c.p, c.q);
            EXPECT_TRUE(shell.Showed(text)) << c.p << "," << c.q;
            EXPECT_TRUE(shell.DiagHas(text));
        }
    }
    // Temperature first, humidity right after; the first times go to the
    // configuration.
    link.p = 3;
    link.q = 3;
    ASSERT_TRUE(link.PollLogData(buffer.data(), nTemp, nRH, config));
    EXPECT_EQ(nTemp, 3);
    EXPECT_EQ(nRH, 3);
    EXPECT_EQ(buffer[2], 2.0f);
    EXPECT_EQ(buffer[3], 100.0f);
    EXPECT_EQ(buffer[5], 102.0f);
    EXPECT_EQ(config.m_FirstTempTime.GetTime(), 1000);
    EXPECT_EQ(config.m_FirstHumidityTime.GetTime(), 2000);
    // Nothing logged is a success with a note.
    link.p = 0;
    link.q = 0;
    EXPECT_TRUE(link.PollLogData(buffer.data(), nTemp, nRH, config));
    EXPECT_TRUE(shell.DiagHas("PollLogData(): both T & RH num samples = 0."));
    // A failed download says so.
    link.bSucceed = false;
    EXPECT_FALSE(link.PollLogData(buffer.data(), nTemp, nRH, config));
    EXPECT_TRUE(shell.DiagHas("PollLogData(): uploadDataFromDev() Failed!"));
}
