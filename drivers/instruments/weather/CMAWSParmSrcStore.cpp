// The document's interrogation: the station's log since the last stored
// sample is downloaded and stored straight into the data files.
#include "drivers/instruments/weather/CMAWSParmSrc.h"

#include "drivers/base/CAcqStatusServices.h"
#include "drivers/base/ParmSrcErrors.h"
#include "drivers/base/sampledb/CParmData.h"
#include "drivers/base/sampledb/CSampleLogStorage.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/CMAWSFile.h"
#include "core/ProgramPaths.h"
#include "model/CCreateDevContext.h"

#include <algorithm>
#include <vector>

namespace {

constexpr LPCTSTR kStorePollFailure = "CMAWSParmSrc::rdDeviceParmData() -  Fail polling logged data.";

} // namespace

BOOL CMAWSParmSrc::CheckLogHeader(CMAWSFile& file)
{
    CString problem;
    if (!file.ReadHeader())
        problem = "ERROR reading file header";
    else if (file.GetParmCount() > CMAWSFile::kMaxParms)
        problem.Format("%d parameters; at most %d can be read.", file.GetParmCount(), CMAWSFile::kMaxParms);
    else if (file.GetParmCount() != m_Map.m_DevNIDs.GetSize())
        problem.Format("%d parameters; the station's list has %d.", file.GetParmCount(),
                       static_cast<int>(m_Map.m_DevNIDs.GetSize()));
    if (problem.IsEmpty())
        return TRUE;
    CString text;
    text.Format("CMAWSParmSrc: log file '%s' not read: %s", file.GetPathName().GetString(), problem.GetString());
    GetDebugObj().DiagLine(text);
    GetLogFile().Log(text);
    m_nLastError = PARMSRC_BAD_LOG_HEADER;
    return FALSE;
}

BOOL CMAWSParmSrc::OpenLogFile(CMAWSFile& file, LPCTSTR path)
{
    file.SetFileName(path);
    if (!file.OpenFile(CBaseFile::OpenRead, TRUE)) {
        m_nLastError = PARMSRC_IMPORT_OPEN;
        return FALSE;
    }
    m_nLastError = PARMSRC_OK;
    if (!CheckLogHeader(file)) {
        file.Close();
        return FALSE;
    }
    return TRUE;
}

std::vector<int> CMAWSParmSrc::EntriesInUse() const
{
    std::vector<int> entries;
    for (int nEntry = 0; nEntry < m_Map.m_DevNIDs.GetSize(); ++nEntry) {
        if (m_Map.IsEntryInUse(nEntry))
            entries.push_back(nEntry);
    }
    return entries;
}

void CMAWSParmSrc::MakeRecordSample(const CMAWSFile& file, int nEntry, CTimeStampData& sample) const
{
    const CTime recordTime = file.GetRecordTime();
    const CTimeStampData* pValue = file.GetValue(nEntry);
    // The file keeps a parameter's last value until a record brings a new
    // one: a record without the parameter has no reading of it.
    if (pValue == nullptr || pValue->GetTime() != recordTime || pValue->IsNoData() ||
        pValue->GetValue() == kNoData) {
        sample = CTimeStampData(0, recordTime, kNoData);
        sample.SetNoData();
    } else {
        m_Map.MakeEntrySample(nEntry, pValue->GetValue(), recordTime, sample);
    }
    sample.SetNew();
}

BOOL CMAWSParmSrc::parseLogFileToStorage(CSampleLogStorage* pStorage, LPCTSTR projectPath, CBaseDataSrc* pDataSrc,
                                         LPCTSTR path)
{
    CMAWSFile file;
    if (!OpenLogFile(file, path))
        return FALSE;
    const std::vector<int> entries = EntriesInUse();
    std::vector<CTime> lastStored(entries.size());
    BOOL bStorageOpen = FALSE;
    BOOL bAppended = FALSE;
    int nStored = 0;
    while (m_nLastError == PARMSRC_OK && file.ReadRecords()) {
        const CTime recordTime = file.GetRecordTime();
        if (!bStorageOpen) {
            if (!openStorage(pStorage, projectPath, pDataSrc, recordTime))
                break; // error 16
            bStorageOpen = TRUE;
            for (size_t nParm = 0; nParm < entries.size(); ++nParm)
                lastStored[nParm] = CTime(pStorage->GetLastTime(static_cast<int>(nParm)));
        }
        for (size_t nParm = 0; nParm < entries.size() && m_nLastError == PARMSRC_OK; ++nParm) {
            if (recordTime <= lastStored[nParm])
                continue;
            CTimeStampData sample;
            MakeRecordSample(file, entries[nParm], sample);
            const int nIndex = static_cast<int>(nParm);
            bAppended = appendSample(pStorage, projectPath, pDataSrc, sample, nIndex);
            logAlert(projectPath, sample, nIndex, pDataSrc);
            if (!bAppended)
                break; // error 17
            ++nStored;
            lastStored[nParm] = recordTime;
            GetParmData(nIndex)->AddSample(sample);
        }
    }
    // A storage that failed keeps its own cause: only a file with nothing
    // new in it is "no new data".
    if (nStored == 0 && m_nLastError == PARMSRC_OK)
        m_nLastError = PARMSRC_NO_NEW_DATA;
    file.Close();
    if (bStorageOpen)
        pStorage->CloseAll();
    return bAppended;
}

BOOL CMAWSParmSrc::StoreDownloadedFile(CInterogateDevContext& context, const CString& path)
{
    const BOOL bStored =
        parseLogFileToStorage(context.m_pDataStorage, context.m_pszProject, context.m_pDataSrc, path);
    m_bUnstoredDownload = m_nLastError == PARMSRC_STORAGE_OPEN || m_nLastError == PARMSRC_STORAGE_APPEND;
    if (m_bUnstoredDownload)
        SetAppAcqStatusCode(m_nLastError);
    return bStored || m_nLastError == PARMSRC_NO_NEW_DATA;
}

BOOL CMAWSParmSrc::interrogateDevData(CInterogateDevContext* pContext)
{
    BOOL bResult = TRUE;
    if (!checkParmList(bResult))
        return bResult;
    if (pContext == nullptr || pContext->m_pDataStorage == nullptr)
        return FALSE;
    const CString path = GetStorageDownloadPath();
    // The station deletes a daily file once we have it: a download the
    // storage refused is stored from the kept file before the station is
    // asked for more.
    if (m_bUnstoredDownload && FileExists(path) && !StoreDownloadedFile(*pContext, path))
        return FALSE;
    m_bUnstoredDownload = FALSE;
    const time_t stored = pContext->m_pDataStorage->GetLastTime(0);
    const time_t start = std::max(stored, kEarliestLogTime) + 1;
    if (!CheckReadStart(start, kClockLeadSec))
        return FALSE;
    if (!openCommChannel()) {
        GetLogFile().Log("Fail to open communication channel.");
        return FALSE;
    }
    BOOL bInterrogated = FALSE;
    if (GetLink()->UploadLog(path, CTime(start))) {
        bInterrogated = StoreDownloadedFile(*pContext, path);
    } else {
        GetDebugObj().DebugMsgBoxText(kStorePollFailure);
        GetLogFile().Log(kStorePollFailure);
    }
    readBatteryStatus();
    closeCommChannel();
    return bInterrogated;
}
