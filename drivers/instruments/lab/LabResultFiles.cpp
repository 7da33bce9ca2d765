#include "drivers/instruments/lab/LabResultFiles.h"

#include "core/ProgramPaths.h"
#include "drivers/instruments/lab/CAgilentCSVFile.h"
#include "drivers/instruments/lab/CChromeleonTSVFile.h"
#include "drivers/instruments/lab/CRQLFile.h"
#include "drivers/instruments/lab/LabResultRegisters.h"

namespace {

struct CReportMessages {
    const char* missing;
    const char* unopened;
};

template <class TReader>
int ReadTextReport(LPCTSTR lpszPath, CModbusRegArray& regs, const CReportMessages& messages)
{
    if (lpszPath == nullptr || !FileExists(lpszPath)) {
        labresult::Diag(messages.missing, lpszPath != nullptr ? lpszPath : "");
        return 0;
    }
    TReader reader;
    reader.SetFileName(lpszPath);
    if (!reader.OpenFile(CBaseFile::OpenRead)) {
        labresult::Diag(messages.unopened, lpszPath);
        return 0;
    }
    const int nResult = reader.ReadResults(regs);
    reader.Close();
    return nResult;
}

}  // namespace

int ReadRQLSumFile(LPCTSTR lpszPath, CModbusRegArray& regs)
{
    return ReadTextReport<CRQLFile>(
        lpszPath, regs, {"Dorevor .rql_sum file '%s' does not exist.", "Fail to open Dorevor .rql_sum file '%s'."});
}

int ReadAgilentCSVFile(LPCTSTR lpszPath, CModbusRegArray& regs)
{
    return ReadTextReport<CAgilentCSVFile>(
        lpszPath, regs, {"Agilent csv report file '%s' does not exist.", "Fail to open Agilent CSV report file '%s'."});
}

int ReadChromeleonTSVFile(LPCTSTR lpszPath, CModbusRegArray& regs)
{
    return ReadTextReport<CChromeleonTSVFile>(lpszPath, regs,
                                              {"Chromeleon quantitation report file '%s' does not exist.",
                                               "Fail to open Chromeleon quantitation report file '%s'."});
}
