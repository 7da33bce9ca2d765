// Importing a device's data from a comma-separated text file: one record
// per line, a date and time and then one value per parameter. Every value
// newer than what its parameter's data file holds is stored; nothing stored
// is ever rewritten, so importing a file twice adds nothing the second time.

#include "drivers/base/CBaseParmSrc.h"

#include "drivers/base/CImportDevContext.h"
#include "drivers/base/ParmSrcErrors.h"
#include "drivers/base/sampledb/CParmData.h"
#include "drivers/base/sampledb/CSampleLogStorage.h"

#include "core/CCSVFile.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ShellServices.h"

#include <vector>

namespace {

// What one import did, for its closing line.
struct CImportCounts {
    long stored = 0;   // values appended to the data files
    long records = 0;  // records the reader delivered
    long skipped = 0;  // values not newer than what was stored
};

} // namespace

int CBaseParmSrc::importCSVDevData(CSampleLogStorage* pStorage, LPCTSTR projectPath, CBaseDataSrc* pDataSrc,
                                   LPCTSTR fileName)
{
    m_nLastError = PARMSRC_OK;
    const int nParms = GetParmDataCount();
    if (nParms == 0) {
        ReportError("importCSVDevData", "numparm=0");
        m_nLastError = PARMSRC_NO_RECORD;
        return 0;
    }
    CCSVFile file(fileName != nullptr ? fileName : "");
    if (!file.OpenFile(CBaseFile::OpenRead)) {
        CString text;
        text.Format("Unable to open file %s", fileName != nullptr ? fileName : "");
        GetDebugObj().DiagLine(text);
        GetLogFile().Log(text);
        m_nLastError = PARMSRC_IMPORT_OPEN;
        return 0;
    }

    CTimeStampDataArray values;
    values.Allocate(nParms);
    // Per parameter: the newest time stored, in the data file before the
    // import or by the import itself.
    std::vector<LONG> lastTimes(static_cast<size_t>(nParms), CSampleLogStorage::kUnknownLastTime);
    CImportCounts counts;
    BOOL bLastAppend = FALSE;
    BOOL bStorageOpen = FALSE;

    if (!file.ChooseDateTimeLayout()) {
        ShowWarningBox("Unknown date and time format.");
    } else {
        while (m_nLastError == PARMSRC_OK && file.ReadNextValues(values)) {
            const CTime recordTime = values.GetAt(0)->GetTime();
            if (counts.records == 0) {
                bStorageOpen = openStorage(pStorage, projectPath, pDataSrc, recordTime);
                for (int k = 0; bStorageOpen && k < nParms; ++k)
                    lastTimes[static_cast<size_t>(k)] = pStorage->GetLastTime(k);
            }
            const LONG time = static_cast<LONG>(recordTime.GetTime());
            for (int k = 0; k < nParms && m_nLastError == PARMSRC_OK; ++k) {
                LONG& lastTime = lastTimes[static_cast<size_t>(k)];
                if (lastTime >= time) {
                    ++counts.skipped;
                    continue;
                }
                CTimeStampData sample = *values.GetAt(k);
                sample.SetNew();
                bLastAppend = appendSample(pStorage, projectPath, pDataSrc, sample, k);
                if (!bLastAppend)
                    break;
                ++counts.stored;
                lastTime = time;
                GetParmData(k)->AddSample(sample);
            }
            ++counts.records;
        }
    }
    if (bStorageOpen)
        pStorage->CloseAll();
    file.Close();
    GetDebugObj().DiagPrintf("Num data parsed=%ld; num rec successfully read=%ld; num duplicated data=%ld.\r\n",
                             counts.stored, counts.records, counts.skipped);

    if (counts.stored == 0 && counts.records == 0) {
        m_nLastError = PARMSRC_NO_RECORD;
        return 0;
    }
    return bLastAppend;
}

BOOL CBaseParmSrc::importDevData(CImportDevContext* pContext)
{
    if (GetParmDataCount() == 0) {
        GetDebugObj().DiagLine("CBaseParmSrc::importDevData() - numparm=0");
        return FALSE;
    }
    if (pContext == nullptr) {
        ReportError("importDevData", "NULL ImportDevContext arg.");
        return FALSE;
    }
    if (pContext->m_nFileType != CImportDevContext::kFileTypeCSV) {
        ShowWarningBox("Unsupported file format.");
        return FALSE;
    }
    const int result = importCSVDevData(pContext->m_pDataStorage, pContext->m_strProjectPath, pContext->m_pDataSrc,
                                        pContext->m_strFilePath);
    // A file whose every record is already stored appends nothing and is
    // still a successful import.
    if (result == 0 && m_nLastError == PARMSRC_OK)
        return TRUE;
    return result != 0;
}
