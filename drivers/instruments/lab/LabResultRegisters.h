#pragma once
// What every laboratory result-file reader does to the register table it
// fills: the marker samples that say why a register holds no result, the
// start of a reading, the matching of a report's compound name to a
// register, the date-time registers, the checks of a report's date and
// time, and the diagnostic text the text readers write.
//
// Readers fail before they start the registers (the table keeps what it
// held) and always succeed once started, leaving a defined sample in every
// register: the generic import takes every register's sample afterwards.

#include "core/CDebugObj.h"
#include "core/CTimeStampData.h"
#include "model/CModbusServerSettings.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <optional>

class CParser;

namespace labresult {

// Value and status of a register the reading found no result for.
inline constexpr double kNoResultValue = -1.0;
inline constexpr DWORD kNoResultStatus = CTimeStampData::kNotValid;
// A run that is not a sample run (calibration, check, blank).
inline constexpr double kNotRunValue = -7.0;
inline constexpr DWORD kNotRunStatus = CTimeStampData::kDisabled;
// A value that is missing from its line or is not a number.
inline constexpr double kBadValue = -5.0;
inline constexpr DWORD kBadStatus = CTimeStampData::kError;

// The two date-time parameters: they show when the report was read.
inline constexpr DWORD kDateTimeNID = 0x00010000;
inline constexpr DWORD kDateTimeNID2 = 0x04DA0000;

// Text readers write without a line end, so consecutive messages run
// together in the diagnostic output.
template <class... Args>
void Diag(const char* format, const Args&... args)
{
    GetDebugObj().DiagPrintf(format, args...);
}

// The XML and ESR readers write whole lines.
template <class... Args>
void DiagLine(const char* format, const Args&... args)
{
    CString line;
    line.Format(format, args...);
    GetDebugObj().DiagLine(line);
}

}  // namespace labresult

// The current local time as the number yymmddHH.MM (10:15 on 17 December
// 2013 gives 13121710.15); -1.0 when the text does not read back.
double MakeTimeCode();

// The XML and ESR readers' closing line: "Last data timestamp: %x %X" of
// the last register's time.
void WriteLastDataTimestamp(const CModbusRegArray& regs);

// A local time from the fields of a time stamp the XML and ESR readers
// found, nullopt when a field is out of its range or the year outside 1970
// to 2038 (the register's stored time is 32 bits wide). No message: each
// reader has its own.
std::optional<CTime> MakeCheckedTime(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond);

// TRUE when the whole text, blanks around it aside, is one decimal number
// (a number a value cell holds, not "<0.01" or "N/A").
BOOL ScanWholeNumber(const char* text, double& dValue);

// Every register: the time and value, then the whole status word (the XML
// and ESR readers' start).
void ResetResultRegisters(CModbusRegArray& regs, CTime time, double dValue, DWORD dwStatus);
// The text readers' start: ResetResultRegisters, then the
// date-time registers take the reading's time code, valid.
void StartResultRegisters(CModbusRegArray& regs, CTime time, double dValue, DWORD dwStatus);

// A value read from the report: the register becomes valid and enabled,
// other status bits stay.
void StoreResultValue(CModbusReg& reg, CTime time, double dValue);
// A value the report holds but that does not read.
void MarkResultError(CModbusReg& reg, CTime time);

// The index of the first register whose name (custom name, else the
// parameter library's group name) matches the report text, or -1. Blanks
// around the text are ignored; the register name also matches with blanks
// written as '_' or '-' and the other way round; case does not count.
int MatchCompoundName(const CModbusRegArray& regs, const CString& reportName);

// Field nField (from 1) of the parser's text taken with GetNextField: FALSE
// when the text has fewer fields.
BOOL TakeField(CParser& parser, int nField, CString& field);
// Token nToken (from 1) taken with GetNextToken: FALSE when there are fewer.
BOOL TakeToken(CParser& parser, int nToken, CString& token);

// A report's date and time as read.
struct CReportClock {
    int nMonth = 0;
    int nDay = 0;
    int nYear = 0;
    int nHour = 0;
    int nMinute = 0;
    int nSecond = 0;

    // Month, day, year, hour and minute in that order, as the reports'
    // "m/d/y h:m" stamps are scanned.
    static CReportClock FromMonthDayYearHourMinute(const int (&fields)[5])
    {
        CReportClock clock;
        clock.nMonth = fields[0];
        clock.nDay = fields[1];
        clock.nYear = fields[2];
        clock.nHour = fields[3];
        clock.nMinute = fields[4];
        return clock;
    }
};

// How a report writes its year: two digits only (0 to 99, meaning 2000 on),
// or two or four digits, where 1970 to 2038 are accepted after two-digit
// years have had 2000 added.
enum class YearRule { TwoDigits, Windowed };

// The 12-hour clock marker found in a lower-case text: "am" or "pm" at a
// position after its first character, else none.
enum class ClockHalf { None, AM, PM };
ClockHalf FindClockHalf(const CString& lowerText);

// Checks the fields in the order month, day, year, hour, 12-hour clock,
// minute, second, writing "Bad month: %d" and the like with the number for
// the first that fails; then the local time.
std::optional<CTime> MakeReportTime(CReportClock clock, YearRule rule, ClockHalf half = ClockHalf::None);

// Reads integers from text by a pattern in the manner of sscanf: "%d" (or
// "%2d" with a width) takes blanks, a sign and digits; a blank in the
// pattern takes any run of blanks; any other character must match itself.
// Numbers too large for an int read as INT_MAX (INT_MIN when negative), so
// that the range checks refuse them. Returns how many numbers were read
// before the first mismatch; ppEnd, when given, receives where the reading
// stopped in the text.
int ScanInts(const char* text, const char* pattern, int* pNumbers, int nMax, const char** ppEnd = nullptr);

// The leading number of a field in the manner of "%f": blanks, then a
// decimal number, rounded to single precision unless bSingle is FALSE
// ("%lf"). FALSE when there is none or it is not a finite single-precision
// number.
BOOL ScanFloat(const char* text, double& dValue, BOOL bSingle = TRUE);
