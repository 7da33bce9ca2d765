#include "drivers/instruments/lab/CLabResultReader.h"

#include "drivers/instruments/lab/LabResultFiles.h"

int CLabResultReader::ReadReport(LPCTSTR lpszPath)
{
    switch (m_report) {
    case Report::RQLSum:
        return ReadRQLSumFile(lpszPath, GetRegArray());
    case Report::AgilentCSV:
        return ReadAgilentCSVFile(lpszPath, GetRegArray());
    case Report::ChromeleonTSV:
        return ReadChromeleonTSVFile(lpszPath, GetRegArray());
    }
    return 0;
}
