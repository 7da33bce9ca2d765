#include "drivers/instruments/lab/CAgilentCSVFile.h"

#include "core/CParser.h"
#include "drivers/instruments/lab/LabResultRegisters.h"

#include <cstring>

using namespace labresult;

namespace {

// Field nField of a comma-separated line: blanks before a field skipped,
// empty fields counted, quoted fields taken whole.
BOOL CSVField(const char* line, int nField, CString& field)
{
    CParser parser(1024, ',');
    if (!parser.SetString(line))
        return FALSE;
    return TakeField(parser, nField, field);
}

// The report writes this compound with a blank the register names lack.
CString NormalizedCompoundName(const CString& name)
{
    if (name.CompareNoCase("ethyl benzene") == 0)
        return "ethylbenzene";
    return name;
}

}  // namespace

int CAgilentCSVFile::ReadResults(CModbusRegArray& regs)
{
    const char* line = GetNextLine();
    if (line == nullptr) {
        Diag("Fail reading first line in file.");
        return 0;
    }
    if (std::strstr(line, "[HEADER INFO]") != nullptr)
        return ReadHeaderInfoReport(regs);
    if (std::strstr(line, "Sample Report") != nullptr)
        return ReadSampleReport(regs);
    Diag("Unrecognize first line: '%s'", line);
    return 0;
}

std::optional<CTime> CAgilentCSVFile::ParseTimestamp(const char* line, int nField)
{
    CString field;
    if (!CSVField(line, nField, field)) {
        Diag("Fail extracting timestamp token");
        return std::nullopt;
    }
    int n[5] = {};
    if (ScanInts(field, "%d/%d/%d %d:%d", n, 5) < 5) {
        Diag("Fail parsing timestamp token '%s'.", field);
        return std::nullopt;
    }
    const CReportClock clock = CReportClock::FromMonthDayYearHourMinute(n);
    return MakeReportTime(clock, YearRule::Windowed);
}

BOOL CAgilentCSVFile::FindLineWith(const char* text)
{
    const char* line = nullptr;
    while ((line = GetNextLine()) != nullptr) {
        if (std::strstr(line, text) != nullptr)
            return TRUE;
    }
    return FALSE;
}

BOOL CAgilentCSVFile::FindCompoundSection(int nCompound)
{
    CString section;
    section.Format("[COMPOUND %d]", nCompound);
    return FindLineWith(section);
}

BOOL CAgilentCSVFile::FindPeaks()
{
    return FindLineWith("Peaks:");
}

int CAgilentCSVFile::MatchCompound(const char* line, int nField, const CModbusRegArray& regs)
{
    CString name;
    if (!CSVField(line, nField, name)) {
        Diag("Fail extracting compound name token");
        return -1;
    }
    return MatchCompoundName(regs, NormalizedCompoundName(name));
}

int CAgilentCSVFile::ReadValue(const char* line, int nField, double& dValue)
{
    CString field;
    if (!CSVField(line, nField, field)) {
        Diag("Fail extracting 'value' token.");
        return -1;
    }
    return ScanFloat(field, dValue) ? 1 : -1;
}

void CAgilentCSVFile::StoreCompound(const char* line, int nField, CModbusReg& reg, CTime reportTime)
{
    double dValue = 0.0;
    if (ReadValue(line, nField, dValue) == 1)
        StoreResultValue(reg, reportTime, dValue);
    else
        MarkResultError(reg, reportTime);
}

int CAgilentCSVFile::ReadHeaderInfoReport(CModbusRegArray& regs)
{
    const char* line = GetNextLine();
    if (line != nullptr)
        line = GetNextLine();
    if (line == nullptr) {
        Diag("Fail reading timestamp line.");
        return 0;
    }
    const std::optional<CTime> reportTime = ParseTimestamp(line, 4);
    if (!reportTime) {
        Diag("Fail Parsing timestamp.");
        return 0;
    }
    StartResultRegisters(regs, *reportTime, kNoResultValue, kNoResultStatus);
    // Sections are searched forward only: a missing one ends the reading.
    for (int n = 1; FindCompoundSection(n); ++n) {
        line = GetNextLine();
        if (line == nullptr)
            break;
        const int nReg = MatchCompound(line, 3, regs);
        if (nReg >= 0)
            StoreCompound(line, 4, *regs.GetAt(nReg), *reportTime);
    }
    return 1;
}

int CAgilentCSVFile::ReadSampleReport(CModbusRegArray& regs)
{
    const char* line = nullptr;
    while ((line = GetNextLine()) != nullptr && std::strstr(line, "Acquisition Date:") == nullptr) {
    }
    if (line == nullptr) {
        Diag("'%s' not found.", "Acquisition Date:");
        return 0;
    }
    const std::optional<CTime> reportTime = ParseTimestamp(line, 2);
    if (!reportTime) {
        Diag("Fail Parsing timestamp.");
        return 0;
    }
    if (!FindPeaks()) {
        Diag("''Peaks: ' section was not found");
        return 0;
    }
    StartResultRegisters(regs, *reportTime, kNoResultValue, kNoResultStatus);
    while ((line = GetNextLine()) != nullptr) {
        const int nReg = MatchCompound(line, 3, regs);
        if (nReg >= 0)
            StoreCompound(line, 7, *regs.GetAt(nReg), *reportTime);
    }
    return 1;
}
