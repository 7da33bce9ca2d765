#include "protocols/CNanoQMission.h"

#include "comm/CCommKorvane.h"
#include "core/CDebugObj.h"

#include <algorithm>
#include <ctime>

namespace {

// Family 0x21 registers.
constexpr int kReg21Clock = 0x200;
constexpr int kReg21LowAlarm = 0x20B;
constexpr int kReg21HighAlarm = 0x20C;
constexpr int kReg21SampleRate = 0x20D;
constexpr int kReg21Control = 0x20E;
constexpr int kReg21StartDelay = 0x212;
constexpr int kReg21Status = 0x214;
constexpr int kReg21Stamp = 0x215;
constexpr int kReg21MissionCount = 0x21A;
constexpr int kReg21DeviceCount = 0x21D;
constexpr BYTE kCtl21OscillatorOff = 0x80;
constexpr BYTE kCtl21MemClearEnable = 0x40;
constexpr BYTE kCtl21Rollover = 0x08;
constexpr BYTE kSt21MissionRunning = 0x20;
constexpr int kCapacity21 = 2048;

// Family 0x41 registers.
constexpr int kReg41Clock = 0x200;
constexpr int kReg41SampleRate = 0x206;
constexpr int kReg41LowAlarm = 0x208;
constexpr int kReg41HighAlarm = 0x209;
constexpr int kReg41RHLowAlarm = 0x20A;
constexpr int kReg41RHHighAlarm = 0x20B;
constexpr int kReg41TempAlarmEnables = 0x210;
constexpr int kReg41RHAlarmEnables = 0x211;
constexpr int kReg41ClockControl = 0x212;
constexpr int kReg41MissionControl = 0x213;
constexpr int kReg41Status = 0x215;
constexpr int kReg41StartDelay = 0x216;
constexpr int kReg41Stamp = 0x219;
constexpr int kReg41MissionCount = 0x220;
constexpr int kReg41DeviceCount = 0x223;
constexpr int kReg41DeviceConfig = 0x226;
constexpr int kReg41TempCal = 0x240;
constexpr int kReg41RHCal = 0x248;
constexpr BYTE kClk41Oscillator = 0x01;
constexpr BYTE kClk41HighSpeed = 0x02;
constexpr BYTE kMc41Temp = 0x01;
constexpr BYTE kMc41RH = 0x02;
constexpr BYTE kMc41Temp16 = 0x04;
constexpr BYTE kMc41RH16 = 0x08;
constexpr BYTE kMc41Rollover = 0x10;
constexpr BYTE kSt41MissionRunning = 0x02;
constexpr BYTE kAlarmLow = 0x01;
constexpr BYTE kAlarmHigh = 0x02;

// Longest start delays the registers hold.
constexpr long kMaxDelay41 = 16777215;
constexpr long kMaxDelay21 = 65535;

// Device types of the family 0x21 ROM ids.
struct CNanoQType21 {
    int nIdBits;
    int nType;
};
constexpr CNanoQType21 kTypes21[] = {{0x4F2, 2}, {0x3B2, 3}};

// Device types of the family 0x41 configuration register.
struct CNanoQType41 {
    BYTE config;
    int nType;
};
constexpr CNanoQType41 kTypes41[] = {{0x20, 4}, {0x40, 5}, {0x60, 6}, {0x80, 7}};

// The humidity logger; the only type with humidity conversions.
constexpr int kTypeHumidity = 4;

BYTE ToBCD(int v)
{
    return static_cast<BYTE>(((v / 10) << 4) | (v % 10));
}

long Little16(const CNanoQStatus& s, int address)
{
    return s.Reg(address) | (s.Reg(address + 1) << 8);
}

long Little24(const CNanoQStatus& s, int address)
{
    return s.Reg(address) | (s.Reg(address + 1) << 8) | (static_cast<long>(s.Reg(address + 2)) << 16);
}

void PutLittle(CNanoQStatus& s, int address, long value, int nBytes)
{
    for (int i = 0; i < nBytes; ++i)
        s.Reg(address + i) = static_cast<BYTE>((value >> (8 * i)) & 0xFF);
}

// A clock of six bytes (no weekday) as the seven the decoder takes.
long Time41(const CNanoQStatus& s, int address)
{
    const BYTE bytes[7] = {s.Reg(address),     s.Reg(address + 1), s.Reg(address + 2), 0,
                           s.Reg(address + 3), s.Reg(address + 4), s.Reg(address + 5)};
    return rtcBytesToTime(bytes);
}

bool IsValidType(int nType)
{
    return nType >= 1 && nType <= 7;
}

int TempCapacity41(bool bRH, bool bT16, bool bH16)
{
    if (bRH) {
        if (bT16 && bH16)
            return 2048;
        return bT16 != bH16 ? 2560 : 4096;
    }
    return bT16 ? 4096 : 8192;
}

CNanoQLayout Layout41(const CNanoQStatus& s, ENanoQChannel channel)
{
    const BYTE mc = s.Reg(kReg41MissionControl);
    const bool bT = (mc & kMc41Temp) != 0;
    const bool bH = (mc & kMc41RH) != 0;
    const bool bT16 = (mc & kMc41Temp16) != 0;
    const bool bH16 = (mc & kMc41RH16) != 0;
    CNanoQLayout layout;
    if (channel == ENanoQChannel::Temperature) {
        layout.bEnabled = bT;
        layout.b16Bit = bT16;
        layout.nCapacity = bT ? TempCapacity41(bH, bT16, bH16) : 0;
        return layout;
    }
    layout.bEnabled = bH;
    layout.b16Bit = bH16;
    if (bH && bT) {
        // Humidity follows the temperature samples.
        if (bT16 && bH16) {
            layout.nFirstAddress = 0x2000;
            layout.nCapacity = 2048;
        } else if (bH16) {
            layout.nFirstAddress = 0x1A00;
            layout.nCapacity = 2560;
        } else if (bT16) {
            layout.nFirstAddress = 0x2400;
            layout.nCapacity = 2560;
        } else {
            layout.nFirstAddress = 0x2000;
            layout.nCapacity = 4096;
        }
        return layout;
    }
    layout.nCapacity = bH ? (bH16 ? 4096 : 8192) : 0;
    return layout;
}

// A calibration temperature pair: h / 2 + l / 512 - D.
double TempPair(const CNanoQStatus& s, int address, double dOffset)
{
    return s.Reg(address) / 2.0 + s.Reg(address + 1) / 512.0 - dOffset;
}

double RHPair(const CNanoQStatus& s, int address)
{
    return ((s.Reg(address) * 256.0 + s.Reg(address + 1)) * 5.02 / 65536.0 - 0.958) / 0.0307;
}

void CalcTempCalibration(CNanoQStatus& s)
{
    const double tref1 = s.nDeviceType == 6 ? 90.0 : 60.0;
    const double d = s.nDeviceType == 6 ? 1.0 : 41.0;
    const double tref2 = TempPair(s, kReg41TempCal, d);
    const double tread2 = TempPair(s, kReg41TempCal + 2, d);
    const double tref3 = TempPair(s, kReg41TempCal + 4, d);
    const double tread3 = TempPair(s, kReg41TempCal + 6, d);
    const double err2 = tread2 - tref2;
    const double err3 = tread3 - tref3;
    const double err1 = err2;
    const double sq21 = tref2 * tref2 - tref1 * tref1;
    const double denom = sq21 * (tref3 - tref1) + (tref3 * tref3 - tref1 * tref1) * (tref1 - tref2);
    // Points that coincide give no curve: the readings stay uncorrected
    // rather than become infinite.
    if (denom == 0.0 || sq21 == 0.0)
        return;
    s.tempB = sq21 * (err3 - err1) / denom;
    s.tempA = s.tempB * (tref1 - tref2) / sq21;
    s.tempC = err1 - s.tempA * tref1 * tref1 - s.tempB * tref1;
}

void CalcRHCalibration(CNanoQStatus& s)
{
    const double href1 = RHPair(s, kReg41RHCal);
    const double hread1 = RHPair(s, kReg41RHCal + 2);
    const double href2 = RHPair(s, kReg41RHCal + 4);
    const double hread2 = RHPair(s, kReg41RHCal + 6);
    const double href3 = RHPair(s, kReg41RHCal + 8);
    const double hread3 = RHPair(s, kReg41RHCal + 10);
    const double err1 = hread1 - href1;
    const double err2 = hread2 - href2;
    const double err3 = hread3 - href3;
    const double sq21 = href2 * href2 - href1 * href1;
    const double denom = sq21 * (href3 - href1) + (href3 * href3 - href1 * href1) * (href1 - href2);
    if (denom == 0.0 || sq21 == 0.0)
        return;
    s.rhB = (sq21 * (err3 - err1) + href3 * href3 * (err1 - err2) + href1 * href1 * (err2 - err1)) / denom;
    s.rhA = (err2 - err1 + s.rhB * (href1 - href2)) / sq21;
    s.rhC = err1 - s.rhA * href1 * href1 - s.rhB * href1;
}

void Decode21(CNanoQStatus& s)
{
    s.bMissionRunning = (s.Reg(kReg21Status) & kSt21MissionRunning) != 0;
    s.nSampleRate = s.Reg(kReg21SampleRate);
    s.bRollover = (s.Reg(kReg21Control) & kCtl21Rollover) != 0;
    s.nStartDelay = Little16(s, kReg21StartDelay);
    s.nMissionSamples = Little24(s, kReg21MissionCount);
    s.nDeviceSamples = Little24(s, kReg21DeviceCount);
    s.highAlarm = s.Reg(kReg21HighAlarm);
    s.lowAlarm = s.Reg(kReg21LowAlarm);
    s.bRolledOver = s.nMissionSamples > kCapacity21 && s.bRollover;
    s.bHighResolution = false;
    s.nDeviceTime = rtcBytesToTime(&s.regs[kReg21Clock - kNanoQRegisterStart]);
    if (s.nMissionSamples != 0) {
        // The stamp has no seconds and no weekday.
        const BYTE stamp[7] = {0, s.Reg(kReg21Stamp), s.Reg(kReg21Stamp + 1), 0, s.Reg(kReg21Stamp + 2),
                               s.Reg(kReg21Stamp + 3), s.Reg(kReg21Stamp + 4)};
        s.nMissionStartTime = rtcBytesToTime(stamp);
    } else {
        s.nMissionStartTime = s.nDeviceTime + s.nStartDelay * 60 + 60;
    }
}

void Decode41(CNanoQStatus& s)
{
    const BYTE mc = s.Reg(kReg41MissionControl);
    s.bMissionRunning = (mc & (kMc41Temp | kMc41RH)) != 0 && (s.Reg(kReg41Status) & kSt41MissionRunning) != 0;
    s.nSampleRate = static_cast<int>(Little16(s, kReg41SampleRate));
    if (s.Reg(kReg41ClockControl) & kClk41HighSpeed)
        s.nSampleRate /= 60;
    s.bRollover = (mc & kMc41Rollover) != 0;
    s.nStartDelay = Little24(s, kReg41StartDelay);
    s.nMissionSamples = Little24(s, kReg41MissionCount);
    s.nDeviceSamples = Little24(s, kReg41DeviceCount);
    s.highAlarm = s.Reg(kReg41HighAlarm);
    s.lowAlarm = s.Reg(kReg41LowAlarm);
    s.bTempLowAlarmEnable = (s.Reg(kReg41TempAlarmEnables) & kAlarmLow) != 0;
    s.bTempHighAlarmEnable = (s.Reg(kReg41TempAlarmEnables) & kAlarmHigh) != 0;
    s.rhHighAlarm = s.Reg(kReg41RHHighAlarm);
    s.rhLowAlarm = s.Reg(kReg41RHLowAlarm);
    s.bRHLowAlarmEnable = (s.Reg(kReg41RHAlarmEnables) & kAlarmLow) != 0;
    s.bRHHighAlarmEnable = (s.Reg(kReg41RHAlarmEnables) & kAlarmHigh) != 0;
    s.bRolledOver = getSampleCapacity(s) < s.nMissionSamples && s.bRollover;
    s.bHighResolution = (mc & (kMc41Temp16 | kMc41RH16)) == (kMc41Temp16 | kMc41RH16);
    s.nDeviceTime = Time41(s, kReg41Clock);
    s.nMissionStartTime =
        s.nMissionSamples != 0 ? Time41(s, kReg41Stamp) : s.nDeviceTime + s.nStartDelay * 60 + 60;
}

void PrepRegisters41(CNanoQStatus& s)
{
    s.Reg(kReg41LowAlarm) = s.lowAlarm;
    s.Reg(kReg41HighAlarm) = s.highAlarm;
    s.Reg(kReg41TempAlarmEnables) =
        static_cast<BYTE>((s.bTempLowAlarmEnable ? kAlarmLow : 0) | (s.bTempHighAlarmEnable ? kAlarmHigh : 0));
    s.Reg(kReg41RHLowAlarm) = s.rhLowAlarm;
    s.Reg(kReg41RHHighAlarm) = s.rhHighAlarm;
    s.Reg(kReg41RHAlarmEnables) =
        static_cast<BYTE>((s.bRHLowAlarmEnable ? kAlarmLow : 0) | (s.bRHHighAlarmEnable ? kAlarmHigh : 0));
    PutLittle(s, kReg41SampleRate, s.nSampleRate, 2);
    BYTE mc = s.nDeviceType == kTypeHumidity ? (kMc41Temp | kMc41RH) : kMc41Temp;
    if (s.bHighResolution)
        mc |= kMc41Temp16 | kMc41RH16;
    if (s.bRollover)
        mc |= kMc41Rollover;
    s.Reg(kReg41MissionControl) = mc;
    s.Reg(kReg41ClockControl) = kClk41Oscillator;
    PutLittle(s, kReg41StartDelay, s.nStartDelay, 3);
}

void PrepRegisters21(CNanoQStatus& s)
{
    s.Reg(kReg21LowAlarm) = s.lowAlarm;
    s.Reg(kReg21HighAlarm) = s.highAlarm;
    s.Reg(kReg21SampleRate) = static_cast<BYTE>(s.nSampleRate);
    BYTE control = kCtl21MemClearEnable;
    if (s.bRollover)
        control |= kCtl21Rollover;
    s.Reg(kReg21Control) = static_cast<BYTE>(control & ~kCtl21OscillatorOff);
    PutLittle(s, kReg21StartDelay, s.nStartDelay, 2);
}

} // namespace

void NanoQUnsupportedFamily(int value)
{
    GetDebugObj().DiagPrintf("***ERROR: Unsupported device family ID: 0x%02x\r\n", value);
}

int getDeviceType(const CNanoQStatus& s)
{
    if (s.Family() == kNanoQFamily21) {
        const int nIdBits = (s.romID[6] << 4) + (s.romID[5] >> 4);
        for (const CNanoQType21& t : kTypes21) {
            if (t.nIdBits == nIdBits)
                return t.nType;
        }
        return 1;
    }
    if (s.Family() == kNanoQFamily41) {
        for (const CNanoQType41& t : kTypes41) {
            if (t.config == s.Reg(kReg41DeviceConfig))
                return t.nType;
        }
    }
    return 0;
}

long rtcBytesToTime(const BYTE* b)
{
    std::tm tm{};
    tm.tm_sec = CCommKorvane::BcdToDec(b[0] & 0x7F);
    tm.tm_min = CCommKorvane::BcdToDec(b[1] & 0x7F);
    if (b[2] & 0x40) // 12-hour mode, bit 5 the afternoon
        tm.tm_hour = CCommKorvane::BcdToDec(b[2] & 0x1F) + ((b[2] & 0x20) ? 12 : 0);
    else
        tm.tm_hour = CCommKorvane::BcdToDec(b[2] & 0x3F);
    tm.tm_mday = CCommKorvane::BcdToDec(b[4] & 0x3F);
    const int nMonth = CCommKorvane::BcdToDec(b[5] & 0x1F);
    if (tm.tm_mday == 0 || nMonth == 0)
        return 0;
    tm.tm_mon = nMonth - 1;
    const int nYear = CCommKorvane::BcdToDec(b[6]);
    tm.tm_year = ((b[5] & 0x80) || nYear <= 70) ? nYear + 100 : nYear;
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    return t == static_cast<std::time_t>(-1) ? 0 : static_cast<long>(t);
}

BOOL setClockBytes(long nTime, BYTE* bytes)
{
    std::fill(bytes, bytes + 7, BYTE{0});
    if (nTime <= 0)
        return FALSE;
    const std::time_t t = nTime;
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr)
        return FALSE;
    const int nYear = tm.tm_year + 1900;
    bytes[0] = ToBCD(tm.tm_sec);
    bytes[1] = ToBCD(tm.tm_min);
    bytes[2] = ToBCD(tm.tm_hour);
    bytes[3] = ToBCD(tm.tm_wday + 1);
    bytes[4] = ToBCD(tm.tm_mday);
    bytes[5] = static_cast<BYTE>(ToBCD(tm.tm_mon + 1) | (nYear >= 2000 ? 0x80 : 0));
    bytes[6] = ToBCD(nYear % 100);
    return TRUE;
}

void putClockIntoRegisters(CNanoQStatus& s, const BYTE* clock)
{
    if (s.Family() == kNanoQFamily21) {
        std::copy(clock, clock + 7, s.regs.begin());
        return;
    }
    // Family 0x41 keeps no weekday.
    std::copy(clock, clock + 3, s.regs.begin());
    std::copy(clock + 4, clock + 7, s.regs.begin() + 3);
}

BOOL decodeThermoStatus(CNanoQStatus& s)
{
    if (s.Family() == kNanoQFamily21) {
        Decode21(s);
    } else if (s.Family() == kNanoQFamily41) {
        Decode41(s);
    } else {
        NanoQUnsupportedFamily(s.Family());
        return FALSE;
    }
    s.nDeviceType = getDeviceType(s);
    calcCalibration(s);
    return TRUE;
}

CNanoQLayout getLogLayout(const CNanoQStatus& s, ENanoQChannel channel)
{
    if (s.Family() == kNanoQFamily41)
        return Layout41(s, channel);
    CNanoQLayout layout;
    if (s.Family() == kNanoQFamily21 && channel == ENanoQChannel::Temperature) {
        layout.bEnabled = true;
        layout.nCapacity = kCapacity21;
    }
    return layout;
}

int getSampleCapacity(const CNanoQStatus& s)
{
    if (s.Family() == kNanoQFamily21)
        return kCapacity21;
    if (s.Family() != kNanoQFamily41)
        return 0;
    const BYTE mc = s.Reg(kReg41MissionControl);
    if ((mc & (kMc41Temp | kMc41RH)) == 0)
        return 0;
    return TempCapacity41((mc & kMc41RH) != 0, (mc & kMc41Temp16) != 0, (mc & kMc41RH16) != 0);
}

void calcCalibration(CNanoQStatus& s)
{
    s.tempA = s.tempB = s.tempC = 0;
    s.rhA = s.rhB = s.rhC = 0;
    if (s.nDeviceType < 4 || s.nDeviceType > 6)
        return;
    CalcTempCalibration(s);
    if (s.nDeviceType == kTypeHumidity)
        CalcRHCalibration(s);
}

double tempFrom8Bit(const CNanoQStatus& s, BYTE raw)
{
    const double r = raw;
    switch (s.nDeviceType) {
    case 1:
        return r / 2 - 40;
    case 2:
        return r / 8 + 14.5;
    case 3:
        return r / 8 - 5.5;
    case 4:
    case 5:
        return r / 2 - 41;
    case 6:
        return r / 2 - 1;
    case 7:
        return r / 2 + 14;
    default:
        return kNanoQInvalid;
    }
}

double tempFrom16Bit(const CNanoQStatus& s, BYTE msb, BYTE lsb)
{
    double t = msb / 2.0 + lsb / 512.0;
    switch (s.nDeviceType) {
    case 4:
    case 5:
        t -= 41;
        break;
    case 6:
        t -= 1;
        break;
    case 7:
        t += 14;
        break;
    default:
        return kNanoQInvalid;
    }
    return t - (s.tempA * t * t + s.tempB * t + s.tempC);
}

double rhFrom8Bit(const CNanoQStatus& s, BYTE raw)
{
    if (s.nDeviceType != kTypeHumidity)
        return kNanoQInvalid;
    return (raw * 5.02 / 256 - 0.958) / 0.0307;
}

double rhFrom16Bit(const CNanoQStatus& s, BYTE msb, BYTE lsb)
{
    if (s.nDeviceType != kTypeHumidity)
        return kNanoQInvalid;
    const int v = msb * 16 + (lsb >> 4);
    const double h = (v * 5.02 / 4096 - 0.958) / 0.0307;
    return h - (s.rhA * h * h + s.rhB * h + s.rhC);
}

void convertChannel(ENanoQChannel channel, CNanoQSamples& array, const CNanoQStatus& s, const BYTE* pRawLog)
{
    array.nCount = 0;
    array.nFirstTime = 0;
    array.nInterval = s.nSampleRate;
    const CNanoQLayout layout = getLogLayout(s, channel);
    if (layout.nCapacity == 0)
        return;
    if (!IsValidType(s.nDeviceType))
        NanoQUnsupportedFamily(s.nDeviceType);
    long n = 0;
    long first = 0;
    if (s.bRolledOver) {
        n = layout.nCapacity;
        first = s.nMissionSamples % layout.nCapacity;
        array.nFirstTime = (s.nMissionSamples - layout.nCapacity) * array.nInterval * 60 + s.nMissionStartTime;
    } else {
        n = std::min<long>(s.nMissionSamples, layout.nCapacity);
        array.nFirstTime = s.nMissionStartTime;
    }
    const int nSampleBytes = layout.b16Bit ? 2 : 1;
    const BYTE* pData = pRawLog + (layout.nFirstAddress - kNanoQLogStart);
    // The layouts keep every channel inside the log; a count past it would
    // read outside the buffer.
    const long nRoom = (kNanoQLogBytes - (layout.nFirstAddress - kNanoQLogStart)) / nSampleBytes;
    n = std::min(n, std::min<long>(nRoom, static_cast<long>(array.samples.size())));
    const bool bTemp = channel == ENanoQChannel::Temperature;
    for (long k = 0; k < n; ++k) {
        const long i = (first + k) % n;
        double value = 0;
        if (layout.b16Bit) {
            const BYTE msb = pData[2 * i];
            const BYTE lsb = pData[2 * i + 1];
            value = bTemp ? tempFrom16Bit(s, msb, lsb) : rhFrom16Bit(s, msb, lsb);
        } else {
            value = bTemp ? tempFrom8Bit(s, pData[i]) : rhFrom8Bit(s, pData[i]);
        }
        array.samples[static_cast<size_t>(k)] = static_cast<float>(value);
    }
    array.nCount = static_cast<int>(n);
}

BOOL convertMissionData(const CNanoQStatus& s, const BYTE* pRawLog, CNanoQSamples& temp, CNanoQSamples& rh)
{
    if (s.Family() == kNanoQFamily21) {
        convertChannel(ENanoQChannel::Temperature, temp, s, pRawLog);
        rh.nCount = 0;
        rh.nFirstTime = 0;
        rh.nInterval = s.nSampleRate;
        return TRUE;
    }
    if (s.Family() != kNanoQFamily41) {
        NanoQUnsupportedFamily(s.Family());
        return FALSE;
    }
    convertChannel(ENanoQChannel::Temperature, temp, s, pRawLog);
    convertChannel(ENanoQChannel::Humidity, rh, s, pRawLog);
    if (temp.nCount == rh.nCount && s.bHighResolution)
        correctRHForTemperature(temp, rh);
    else
        GetDebugObj().DiagLine("Skip RH temp correction.");
    return TRUE;
}

double calcRHTempCorrection(double rh, double temp)
{
    const double d = temp - 25;
    const double k = temp > 15 ? 0.00001 : -0.00005;
    return (0.0307 * rh + 0.0035 * d - 0.000043 * d * d) / (0.0307 + k * d - 0.000002 * d * d);
}

void correctRHForTemperature(const CNanoQSamples& temp, CNanoQSamples& rh)
{
    for (int i = 0; i < rh.nCount && i < temp.nCount; ++i) {
        const size_t k = static_cast<size_t>(i);
        rh.samples[k] = static_cast<float>(calcRHTempCorrection(rh.samples[k], temp.samples[k]));
    }
}

BOOL missionStartDelay(int nFamily, long nDeviceTime, long nRequestedStart, int nInterval, long& nDelay)
{
    nDelay = 0;
    if (nRequestedStart != 0 && nRequestedStart >= nDeviceTime) {
        nDelay = (nRequestedStart - nDeviceTime) / 60;
    } else {
        if (nInterval <= 0)
            return FALSE;
        const std::time_t t = nDeviceTime;
        std::tm tm{};
        if (localtime_r(&t, &tm) == nullptr)
            return FALSE;
        const long m = tm.tm_hour * 60L + tm.tm_min;
        const long n = nInterval * (m / nInterval + 1);
        nDelay = n - m - 1;
    }
    const long nMax = nFamily == kNanoQFamily41 ? kMaxDelay41 : kMaxDelay21;
    if (nDelay > nMax) {
        GetDebugObj().DiagPrintf(
            "StartMission(): Cannot have a delay time greater than %ld minutes.  Adjusted to %ld minutes\n", nMax,
            nMax);
        nDelay = nMax;
    }
    return TRUE;
}

BOOL prepMissionRegisters(CNanoQStatus& s, long nClockTime)
{
    s.regs.fill(0);
    BYTE clock[7];
    if (!setClockBytes(nClockTime, clock))
        return FALSE;
    putClockIntoRegisters(s, clock);
    if (s.Family() == kNanoQFamily41)
        PrepRegisters41(s);
    else if (s.Family() == kNanoQFamily21)
        PrepRegisters21(s);
    return TRUE;
}
