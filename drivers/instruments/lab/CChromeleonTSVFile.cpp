#include "drivers/instruments/lab/CChromeleonTSVFile.h"

#include "core/CParser.h"
#include "drivers/instruments/lab/LabResultRegisters.h"

#include <cstring>

using namespace labresult;

namespace {

// Columns of the report, counted from 1.
constexpr int kInjectionNameField = 4;
constexpr int kCompoundField = 4;
constexpr int kAmountField = 7;

// The forms of the date and time after "raw" in the injection name, tried
// in this order; each number has at most two digits.
constexpr const char* kInjectionTimeForms[] = {
    "raw %02d%02d%02d %02d%02d",
    "raw %02d/%02d/%02d %02d%02d",
    "raw %02d/%02d/%02d %02d:%02d",
};

// Field nField of a tab-separated line: single tabs separate, empty fields
// count.
BOOL TabField(const char* line, int nField, CString& field)
{
    CParser parser(1024, '\t');
    if (!parser.SetString(line))
        return FALSE;
    return TakeField(parser, nField, field);
}

}  // namespace

std::optional<CTime> CChromeleonTSVFile::ReadInjectionTime()
{
    const char* line = nullptr;
    while ((line = GetNextLine()) != nullptr && std::strstr(line, "Injection Name:") == nullptr) {
    }
    if (line == nullptr) {
        Diag("'%s' not found.", "Injection Name:");
        return std::nullopt;
    }
    CString name;
    if (!TabField(line, kInjectionNameField, name)) {
        Diag("Fail extracting 'raw mmddyy hhmm' token");
        return std::nullopt;
    }
    name.MakeLower();
    int n[5] = {};
    bool bRead = false;
    for (const char* form : kInjectionTimeForms) {
        if (ScanInts(name, form, n, 5) == 5) {
            bRead = true;
            break;
        }
    }
    if (!bRead) {
        Diag("Fail extracting sample collection date from 'Injection Name:' token.");
        return std::nullopt;
    }
    const CReportClock clock = CReportClock::FromMonthDayYearHourMinute(n);
    return MakeReportTime(clock, YearRule::Windowed, FindClockHalf(name));
}

BOOL CChromeleonTSVFile::FindSampleResults()
{
    const char* line = nullptr;
    while ((line = GetNextLine()) != nullptr && std::strstr(line, "Sample Results") == nullptr) {
    }
    if (line == nullptr) {
        Diag("'Sample Results' not found.");
        return FALSE;
    }
    static constexpr const char* kMissingHeading[] = {
        "Bad format in 'Sample Results' section-1",
        "Bad format in 'Sample Results' section-2",
        "Bad format in 'Sample Results' section-3",
    };
    for (const char* message : kMissingHeading) {
        if (GetNextLine() == nullptr) {
            Diag("%s", message);
            return FALSE;
        }
    }
    return TRUE;
}

int CChromeleonTSVFile::MatchCompound(const char* row, const CModbusRegArray& regs)
{
    CString name;
    if (!TabField(row, kCompoundField, name)) {
        Diag("Fail extracting compound name token");
        return -1;
    }
    return MatchCompoundName(regs, name);
}

int CChromeleonTSVFile::ReadAmount(const char* row, double& dValue)
{
    CString field;
    if (!TabField(row, kAmountField, field)) {
        Diag("Fail extracting 'Amount' token.");
        return -1;
    }
    if (field.Find("n.a.") >= 0)
        return 0;
    return ScanFloat(field, dValue) ? 1 : -1;
}

void CChromeleonTSVFile::ReadResultRows(CModbusRegArray& regs, CTime injectionTime)
{
    // The table ends at its first empty line.
    for (const char* row = GetNextRawLine(); *row != '\0'; row = GetNextRawLine()) {
        const int nReg = MatchCompound(row, regs);
        if (nReg < 0)
            continue;
        double dValue = 0.0;
        const int nRead = ReadAmount(row, dValue);
        if (nRead > 0)
            StoreResultValue(*regs.GetAt(nReg), injectionTime, dValue);
        else if (nRead < 0)
            MarkResultError(*regs.GetAt(nReg), injectionTime);
    }
}

int CChromeleonTSVFile::ReadResults(CModbusRegArray& regs)
{
    const std::optional<CTime> injectionTime = ReadInjectionTime();
    if (!injectionTime) {
        Diag("Fail Parsing 'File Date' tokens.");
        return 0;
    }
    if (!FindSampleResults())
        return 0;
    StartResultRegisters(regs, *injectionTime, kNoResultValue, kNoResultStatus);
    ReadResultRows(regs, *injectionTime);
    return 1;
}
