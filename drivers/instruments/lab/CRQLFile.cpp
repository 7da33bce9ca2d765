#include "drivers/instruments/lab/CRQLFile.h"

#include "core/CParser.h"
#include "drivers/instruments/lab/LabResultRegisters.h"

#include <cstring>
#include <string_view>

using namespace labresult;

namespace {

// Units of the concentration field, in the order they are looked for; the
// index is the unit index of the parameter's NID.
constexpr const char* kRQLUnits[] = {"ppm", "ppb", "ppt"};

// Parameter groups whose concentrations come in any unit.
bool AcceptsAnyUnit(int nGroup)
{
    return (nGroup >= 500 && nGroup <= 531) || (nGroup >= 550 && nGroup <= 599);
}

bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// The fields of a summary line: tab-separated, blanks before a field
// skipped, so empty fields vanish.
class CRQLLine {
public:
    explicit CRQLLine(const char* line) : m_parser(1024, '\t') { m_parser.SetString(line); }
    BOOL Next(CString& field) { return TakeToken(m_parser, 1, field); }

private:
    CParser m_parser;
};

}  // namespace

std::optional<CTime> CRQLFile::ReadDateTime()
{
    const char* line = nullptr;
    while ((line = GetNextLine()) != nullptr && !StartsWith(line, "Date:")) {
    }
    if (line == nullptr) {
        Diag("Missing 'Date:' lablel.");
        return std::nullopt;
    }
    CReportClock clock;
    int date[3] = {};
    if (ScanInts(line + 5, "%d/%d/%d", date, 3) < 3) {
        Diag("Fail extracting date tokens.");
        return std::nullopt;
    }
    const char* time = std::strstr(line + 5, "Time:");
    if (time == nullptr) {
        Diag("Missing 'Time:' lablel.");
        return std::nullopt;
    }
    int hms[3] = {};
    if (ScanInts(time + 5, "%d:%d:%d", hms, 3) < 3) {
        Diag("Fail extracting time tokens.");
        return std::nullopt;
    }
    clock.nMonth = date[0];
    clock.nDay = date[1];
    clock.nYear = date[2];
    clock.nHour = hms[0];
    clock.nMinute = hms[1];
    clock.nSecond = hms[2];
    return MakeReportTime(clock, YearRule::TwoDigits);
}

BOOL CRQLFile::FindDataInfo()
{
    const char* line = nullptr;
    while ((line = GetNextLine()) != nullptr) {
        if (StartsWith(line, "Data Info:"))
            return TRUE;
    }
    Diag("'Data Info:' section not found");
    return FALSE;
}

BOOL CRQLFile::IsRunFile()
{
    CString kind = GetNextRawLine();
    kind.MakeLower();
    if (StartsWith(kind, "ccv")) {
        Diag("Found 'ccv' RQLSum file.");
        return FALSE;
    }
    if (StartsWith(kind, "cal")) {
        Diag("Found 'cal' RQLSum file.");
        return FALSE;
    }
    if (StartsWith(kind, "bl")) {
        Diag("Found 'bl/blk/blank' RQLSum file.");
        return FALSE;
    }
    return TRUE;
}

int CRQLFile::MatchCompound(const char* line, const CModbusRegArray& regs)
{
    CRQLLine fields(line);
    CString field;
    if (!fields.Next(field)) {
        Diag("Fail extracting run # token.");
        return -1;
    }
    int nRun = 0;
    if (ScanInts(field, "#%d", &nRun, 1) < 1) {
        Diag("Fail parsing run #.");
        return -1;
    }
    if (!fields.Next(field)) {
        Diag("Fail extracting compound name token.");
        return -1;
    }
    return MatchCompoundName(regs, field);
}

BOOL CRQLFile::ReadValue(const char* line, CModbusReg& reg)
{
    CRQLLine fields(line);
    CString field;
    if (!fields.Next(field)) {
        Diag("Fail extracting RT= token.");
        return FALSE;
    }
    if (field != "RT=") {
        Diag("Fail parsing RT= token.");
        return FALSE;
    }
    if (!fields.Next(field)) {
        Diag("Fail extracting RT value token.");
        return FALSE;
    }
    double dNumber = 0.0;
    // The retention time is only tested for its form: minutes:seconds or
    // seconds both begin with a number.
    if (!ScanFloat(field, dNumber))
        Diag("Fail parsing RT value.");
    if (!fields.Next(field)) {
        Diag("Fail extracting Fit= token.");
        return FALSE;
    }
    CString conc = field;
    if (field == "Fit=") {
        if (!fields.Next(field)) {
            Diag("Fail extracting Fit value token.");
            return FALSE;
        }
        if (!ScanFloat(field, dNumber)) {
            Diag("Fail parsing Fit value.");
            return FALSE;
        }
        if (!fields.Next(conc)) {
            Diag("Fail extracting value token.");
            return FALSE;
        }
    } else {
        Diag("Fit= token not found.  Skip parsing Fit.");
    }
    double dConc = 0.0;
    if (!ScanFloat(conc, dConc)) {
        Diag("Fail parsing value.");
        return FALSE;
    }
    int nUnit = -1;
    for (int i = 0; i < static_cast<int>(std::size(kRQLUnits)) && nUnit < 0; ++i) {
        if (conc.Find(kRQLUnits[i]) >= 0)
            nUnit = i;
    }
    const int nGroup = static_cast<int>(reg.m_dwParmNID >> 16);
    if (nUnit < 0)
        Diag("Fail parsing unit.");
    else if (!AcceptsAnyUnit(nGroup) && nUnit != static_cast<int>(reg.m_dwParmNID & 0xFFFF))
        Diag("Mismatched unit.");
    reg.m_Value.SetValue(dConc);
    return TRUE;
}

void CRQLFile::ReadCompounds(CModbusRegArray& regs, CTime fileTime)
{
    const char* line = nullptr;
    while ((line = GetNextLine()) != nullptr) {
        const int nReg = MatchCompound(line, regs);
        if (nReg < 0)
            continue;
        CModbusReg& reg = *regs.GetAt(nReg);
        reg.m_Value.ClearInvalid();
        reg.m_Value.ClearDisabled();
        const char* valueLine = GetNextLine();
        if (valueLine == nullptr) {
            MarkResultError(reg, fileTime);
            return;
        }
        if (!ReadValue(valueLine, reg))
            MarkResultError(reg, fileTime);
    }
}

int CRQLFile::ReadResults(CModbusRegArray& regs)
{
    const std::optional<CTime> fileTime = ReadDateTime();
    if (!fileTime) {
        Diag("Fail Parsing 'Date:' and 'Time:' tokens.");
        return 0;
    }
    if (!FindDataInfo())
        return 0;
    if (!IsRunFile()) {
        Diag("RQLSumFile is not a RUN file.");
        StartResultRegisters(regs, *fileTime, kNotRunValue, kNotRunStatus);
        return 1;
    }
    StartResultRegisters(regs, *fileTime, kNoResultValue, kNoResultStatus);
    ReadCompounds(regs, *fileTime);
    return 1;
}
