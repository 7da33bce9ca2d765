#include "drivers/instruments/lab/LabResultFiles.h"

#include "core/ProgramPaths.h"
#include "drivers/instruments/lab/CAgilentCSVFile.h"
#include "drivers/instruments/lab/CBivioParser.h"
#include "drivers/instruments/lab/CChromeleonTSVFile.h"
#include "drivers/instruments/lab/CESRFile.h"
#include "drivers/instruments/lab/CRQLFile.h"
#include "drivers/instruments/lab/CThermoTracefinderCSVFile.h"
#include "drivers/instruments/lab/QRParser.h"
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

// The parser entries: one line when the reading fails.
int ReportParserResult(int nResult, const char* failMessage, LPCTSTR lpszPath)
{
    if (nResult == 0)
        labresult::DiagLine(failMessage, lpszPath != nullptr ? lpszPath : "");
    return nResult != 0 ? 1 : 0;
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

int ReadTracefinderCSVFile(LPCTSTR lpszPath, CModbusRegArray& regs)
{
    return ReadTextReport<CThermoTracefinderCSVFile>(lpszPath, regs,
                                                     {"TraceFinder quantitation report csv file '%s' does not exist.",
                                                      "Fail to open TraceFinder quantitation report csv file '%s'."});
}

int ParseBivioDataFile(LPCTSTR lpszPath, CModbusRegArray& regs)
{
    CBivioParser parser;
    return ReportParserResult(parser.ParseDataFile(lpszPath, regs), "Faily parsing Bivio XML data file '%s'.",
                              lpszPath);
}

int ParseQRFile(LPCTSTR lpszPath, CModbusRegArray& regs)
{
    QRParser parser;
    return ReportParserResult(parser.ParseQRFile(lpszPath, regs), "Fail parsing QR XML data file '%s'.", lpszPath);
}

int ParseESRFile(LPCTSTR lpszPath, CModbusRegArray& regs)
{
    CESRFile file;
    return ReportParserResult(file.Read(lpszPath, regs), "Fail parsing ESR data file '%s'.", lpszPath);
}
