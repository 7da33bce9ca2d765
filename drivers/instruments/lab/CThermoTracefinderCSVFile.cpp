#include "drivers/instruments/lab/CThermoTracefinderCSVFile.h"

#include "core/CParser.h"
#include "drivers/instruments/lab/LabResultRegisters.h"

#include <cctype>
#include <cstring>

using namespace labresult;

namespace {

// Columns of the report, counted from 1.
constexpr int kSampleIDField = 3;
constexpr int kConcField = 13;

BOOL CommaField(const char* line, int nField, CString& field)
{
    CParser parser(1024, ',');
    if (!parser.SetString(line))
        return FALSE;
    return TakeField(parser, nField, field);
}

BOOL CommaToken(const char* line, CString& token)
{
    CParser parser(1024, ',');
    if (!parser.SetString(line))
        return FALSE;
    return TakeToken(parser, 1, token);
}

// The date and time numbers of a sample id: six or five numbers, or two
// packed as mmddyy[yy] and hhmm[ss].
BOOL ClockFromNumbers(const int* n, int nCount, CReportClock& clock)
{
    if (nCount == 6 || nCount == 5) {
        clock.nMonth = n[0];
        clock.nDay = n[1];
        clock.nYear = n[2];
        clock.nHour = n[3];
        clock.nMinute = n[4];
        clock.nSecond = nCount == 6 ? n[5] : 0;
        return TRUE;
    }
    if (nCount != 2)
        return FALSE;
    const int nDate = n[0];
    const int nTime = n[1];
    if (nTime > 9999) {
        clock.nHour = nTime / 10000;
        clock.nMinute = nTime / 100 % 100;
        clock.nSecond = nTime % 100;
    } else {
        clock.nHour = nTime / 100;
        clock.nMinute = nTime % 100;
        clock.nSecond = 0;
    }
    if (nDate > 999999) {
        clock.nMonth = nDate / 1000000;
        clock.nDay = nDate / 10000 % 100;
        clock.nYear = nDate % 10000;
    } else {
        clock.nMonth = nDate / 10000;
        clock.nDay = nDate / 100 % 100;
        clock.nYear = nDate % 100 + 2000;
    }
    return TRUE;
}

}  // namespace

std::optional<CTime> CThermoTracefinderCSVFile::ReadSampleTime()
{
    const char* line = nullptr;
    while ((line = GetNextLine()) != nullptr && std::strstr(line, "Sample ID") == nullptr) {
    }
    if (line == nullptr) {
        Diag("'%s' not found.", "Sample ID");
        return std::nullopt;
    }
    CString sampleID;
    line = GetNextLine();
    if (line == nullptr || !CommaField(line, kSampleIDField, sampleID)) {
        Diag("Fail extracting 'Sample ID'.");
        return std::nullopt;
    }
    sampleID.MakeLower();
    const int nRaw = sampleID.Find("raw");
    if (nRaw < 0) {
        Diag("Sample ID is not RAW.");
        return std::nullopt;
    }
    int nDigit = nRaw + 3;
    while (nDigit < sampleID.GetLength() && !std::isdigit(static_cast<unsigned char>(sampleID[nDigit])))
        ++nDigit;
    if (nDigit >= sampleID.GetLength()) {
        Diag("Fail to locate date in Sample ID.");
        return std::nullopt;
    }
    CString stamp = sampleID.Mid(nDigit);
    for (char separator : {'-', '/', ':', '_'})
        stamp.Replace(separator, ' ');
    int n[6] = {};
    const int nCount = ScanInts(stamp, "%d %d %d %d %d %d", n, 6);
    CReportClock clock;
    if (!ClockFromNumbers(n, nCount, clock)) {
        Diag("Fail extracting date/time from 'Sample ID'.");
        return std::nullopt;
    }
    // The 12-hour marker is looked for in the whole text after the first
    // digit, words included.
    return MakeReportTime(clock, YearRule::Windowed, FindClockHalf(stamp));
}

BOOL CThermoTracefinderCSVFile::FindTargetCompounds()
{
    const char* line = nullptr;
    while ((line = GetNextLine()) != nullptr) {
        if (std::strstr(line, "Target Compounds") != nullptr)
            return TRUE;
    }
    Diag("''Target Compounds' section was not found");
    return FALSE;
}

int CThermoTracefinderCSVFile::MatchCompound(const char* line, const CModbusRegArray& regs)
{
    CString name;
    if (!CommaToken(line, name)) {
        Diag("Fail extracting compound name token.");
        return -1;
    }
    return MatchCompoundName(regs, name);
}

int CThermoTracefinderCSVFile::ReadConc(const char* line, double& dValue)
{
    CString field;
    if (!CommaField(line, kConcField, field)) {
        Diag("Fail extracting 'Conc' token.");
        return -1;
    }
    if (field.Find("N/F") >= 0 || field.Find("N/A") >= 0)
        return 0;
    return ScanFloat(field, dValue) ? 1 : -1;
}

int CThermoTracefinderCSVFile::ReadResults(CModbusRegArray& regs)
{
    if (!ReadSampleTime()) {
        Diag("Fail Parsing 'File Date' tokens.");
        return 0;
    }
    if (!FindTargetCompounds())
        return 0;
    const CTime now = CTime::GetCurrentTime();
    StartResultRegisters(regs, now, kNoResultValue, kNoResultStatus);
    const char* line = nullptr;
    while ((line = GetNextLine()) != nullptr) {
        const int nReg = MatchCompound(line, regs);
        if (nReg < 0)
            continue;
        double dValue = 0.0;
        const int nRead = ReadConc(line, dValue);
        if (nRead > 0)
            StoreResultValue(*regs.GetAt(nReg), now, dValue);
        else if (nRead < 0)
            MarkResultError(*regs.GetAt(nReg), now);
    }
    return 1;
}
