#pragma once
// What a nano-Q logger's registers and log memory mean, with no device in
// reach: the status record read from the register pages, its decoding, the
// BCD clock both ways, the start delay of a new mission, where each channel
// lies in the log memory, the calibration stored in the logger and the
// conversion of raw samples into degrees Celsius and percent humidity.
//
// Register addresses are kept as the logger numbers them (0x200 upwards);
// the register copy starts at 0x200, so address a is regs[a - 0x200].

#include "platform/afx/AfxTypes.h"

#include <array>
#include <vector>

// The two 1-Wire families of the loggers.
constexpr int kNanoQFamily21 = 0x21;
constexpr int kNanoQFamily41 = 0x41;

// The reading a converter gives for a value the device type cannot have.
constexpr double kNanoQInvalid = -9999999.0;

// The log memory: 8192 bytes from logger address 0x1000.
constexpr int kNanoQLogStart = 0x1000;
constexpr int kNanoQLogBytes = 8192;
constexpr int kNanoQRegisterBytes = 96;
constexpr int kNanoQRegisterStart = 0x200;

// The mission status record: the last status read and what it says.
struct CNanoQStatus {
    std::array<BYTE, 8> romID{};
    std::array<BYTE, kNanoQRegisterBytes> regs{};

    bool bMissionRunning = false;
    int nSampleRate = 0; // minutes
    bool bRollover = false;
    long nStartDelay = 0; // minutes
    long nMissionStartTime = 0;
    long nDeviceTime = 0;
    long nMissionSamples = 0;
    long nDeviceSamples = 0;
    BYTE highAlarm = 0;
    BYTE lowAlarm = 0;
    bool bTempLowAlarmEnable = false;
    bool bTempHighAlarmEnable = false;
    BYTE rhHighAlarm = 0;
    BYTE rhLowAlarm = 0;
    bool bRHLowAlarmEnable = false;
    bool bRHHighAlarmEnable = false;
    bool bRolledOver = false;
    bool bHighResolution = false;
    int nDeviceType = 0;
    double tempA = 0, tempB = 0, tempC = 0;
    double rhA = 0, rhB = 0, rhC = 0;

    int Family() const { return romID[0]; }
    BYTE Reg(int address) const { return regs[static_cast<size_t>(address - kNanoQRegisterStart)]; }
    BYTE& Reg(int address) { return regs[static_cast<size_t>(address - kNanoQRegisterStart)]; }
};

// One channel's samples of the last download, oldest first.
struct CNanoQSamples {
    int nCount = 0;
    std::vector<float> samples = std::vector<float>(kNanoQLogBytes);
    long nFirstTime = 0;
    int nInterval = 0; // minutes
};

enum class ENanoQChannel { Temperature, Humidity };

// Where one channel's samples lie in the log memory.
struct CNanoQLayout {
    bool bEnabled = false;
    bool b16Bit = false;
    int nLogStart = kNanoQLogStart;
    int nFirstAddress = kNanoQLogStart;
    int nCapacity = 0; // samples
};

// The unsupported-family text, for families and device types alike.
void NanoQUnsupportedFamily(int value);

// 1 to 7 from the family, the ROM id and the configuration register; 0 for a
// family or configuration the table does not know.
int getDeviceType(const CNanoQStatus& status);

// BCD clock bytes (seconds, minutes, hours, weekday, date, month with the
// century bit, year) to seconds since 1970 in local time; 0 when the date
// is not one.
long rtcBytesToTime(const BYTE* bytes);
// The seven clock bytes of a time in local time; FALSE and zeros for a time
// of 0 or less or one that does not convert.
BOOL setClockBytes(long nTime, BYTE* bytes);

// Puts the seven clock bytes into the register copy as the family keeps
// its clock (family 0x41 without the weekday).
void putClockIntoRegisters(CNanoQStatus& status, const BYTE* clock);

// Fills the decoded fields from the register copy; FALSE (with the
// unsupported-family text) for another family.
BOOL decodeThermoStatus(CNanoQStatus& status);

CNanoQLayout getLogLayout(const CNanoQStatus& status, ENanoQChannel channel);
int getSampleCapacity(const CNanoQStatus& status);

void calcCalibration(CNanoQStatus& status);

double tempFrom8Bit(const CNanoQStatus& status, BYTE raw);
double tempFrom16Bit(const CNanoQStatus& status, BYTE msb, BYTE lsb);
double rhFrom8Bit(const CNanoQStatus& status, BYTE raw);
double rhFrom16Bit(const CNanoQStatus& status, BYTE msb, BYTE lsb);

// The channel's samples out of the raw log (kNanoQLogBytes from 0x1000),
// oldest first, with their first time and interval.
void convertChannel(ENanoQChannel channel, CNanoQSamples& array, const CNanoQStatus& status, const BYTE* pRawLog);
// Both channels, humidity corrected for temperature where it can be; FALSE
// for another family.
BOOL convertMissionData(const CNanoQStatus& status, const BYTE* pRawLog, CNanoQSamples& temp, CNanoQSamples& rh);
double calcRHTempCorrection(double rh, double temp);
void correctRHForTemperature(const CNanoQSamples& temp, CNanoQSamples& rh);

// The delay in minutes before a mission of the interval (minutes) starts:
// until the requested start when that is not before the device time, else
// until the next whole multiple of the interval in the device's local day
// (one minute early). Clamped to what the family's register holds, with a
// note. FALSE when the device time does not convert to local time.
BOOL missionStartDelay(int nFamily, long nDeviceTime, long nRequestedStart, int nInterval, long& nDelay);

// The register copy of a new mission: the clock of the time, then the
// alarms, sample rate, control bits and start delay of the status record.
// FALSE when the clock cannot be made from the time.
BOOL prepMissionRegisters(CNanoQStatus& status, long nClockTime);
