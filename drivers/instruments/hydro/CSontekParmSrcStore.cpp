// The document's interrogation: the log since the last stored sample is
// downloaded and stored straight into the data files.
#include "drivers/instruments/hydro/CSontekParmSrc.h"

#include "drivers/instruments/hydro/SontekRecordReader.h"
#include "drivers/base/CAcqStatusServices.h"
#include "drivers/base/CStatusWndScope.h"
#include "drivers/base/ParmSrcErrors.h"
#include "drivers/base/sampledb/CDataSrcLogView.h"
#include "drivers/base/sampledb/CParmData.h"
#include "drivers/base/sampledb/CSampleDatabase.h"
#include "drivers/base/sampledb/CSampleInsertSQL.h"
#include "drivers/base/sampledb/CSampleLogStorage.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "model/CCreateDevContext.h"
#include "protocols/CSontekSample.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr LPCTSTR kArgonautSkipFormat = "CSontekParmSrc::ParseNStoreDevLogData() Skip duplicate rec %ld at %s\r\n";

// The statement of one record for the project database; null when no
// database takes the samples.
std::unique_ptr<CSampleInsertSQL> StartStatement(const CInterogateDevContext& context, CTime time)
{
    const CDataSrcLogView* pView = GetDataSrcLogView();
    if (context.m_pDatabase == nullptr || !context.m_pDatabase->GetEnabled() || pView == nullptr)
        return nullptr;
    return std::make_unique<CSampleInsertSQL>(*context.m_pDatabase, context.m_pDataSrc,
                                              pView->GetUniqueID(context.m_pDataSrc),
                                              ExtractFileTitle(context.m_pszProject), time,
                                              GetAppProfile().m_strDateTimeFmt);
}

void AddToStatement(CSampleInsertSQL* pStatement, const CInterogateDevContext& context, int nParm,
                    const CTimeStampData& sample)
{
    const CDataSrcLogView* pView = GetDataSrcLogView();
    if (pStatement != nullptr && pView->IsParmEnabled(context.m_pDataSrc, nParm))
        pStatement->AppendValue(nParm, sample, pView->GetParmPrecision(context.m_pDataSrc, nParm));
}

} // namespace

BOOL CSontekParmSrc::CheckStorageStart(LPCTSTR operation, CInterogateDevContext& context, time_t& start) const
{
    const time_t stored = context.m_pDataStorage->GetLastTime(0);
    return CheckReadStart(operation, std::max(stored, kEarliestLogTime), GetConfig().m_nLogInterval, start);
}

BOOL CSontekParmSrc::StoreFetchedFile(const CString& path, CInterogateDevContext& context, BOOL bPostSQL,
                                      LPCTSTR skipFormat)
{
    const BOOL bStored = ParseNStoreDevLogData(path, context, bPostSQL, skipFormat);
    m_bUnstoredFile = m_nLastError == PARMSRC_STORAGE_OPEN || m_nLastError == PARMSRC_STORAGE_APPEND;
    return bStored || m_nLastError == PARMSRC_NO_NEW_DATA;
}

BOOL CSontekParmSrc::IsFetchedFileUnstored(const CString& path) const
{
    std::error_code ec;
    return m_bUnstoredFile && std::filesystem::exists(path.GetString(), ec);
}

BOOL CSontekParmSrc::interrogateDevData(CInterogateDevContext* pContext)
{
    if (GetParmDataCount() == 0) {
        GetDebugObj().DiagLine("CSontekParmSrc::interrogateDevData() - numparm=0");
        return TRUE;
    }
    BOOL bResult = FALSE;
    if (!CheckParmList("CSontekParmSrc::interrogateDevData() - Parm list not initialized.", kToDiag | kToLogFile,
                       bResult))
        return bResult;
    if (pContext == nullptr || pContext->m_pDataStorage == nullptr)
        return FALSE;
    time_t start = 0;
    if (!CheckStorageStart("CSontekParmSrc::rdDeviceParmLogData()", *pContext, start))
        return FALSE;
    const CString path = GetTempDataPath();
    // The meter is read again once the file of its last download is
    // stored.
    if (IsFetchedFileUnstored(path))
        return StoreFetchedFile(path, *pContext, FALSE, kArgonautSkipFormat);
    if (!RemoveTempFile(path)) {
        GetDebugObj().DiagLine(CString("CSontekParmSrc::InterrogateDevData() Unable to remove file: ") + path);
        return FALSE;
    }
    CStatusWndScope scope(*this, pContext->m_pStatusWnd);
    if (!OpenChannelTwice()) {
        GetDebugObj().DiagLine("CSontekParmSrc::InterrogateDevData() Fail to open communication channel.");
        return FALSE;
    }
    SleepWithMessages(kSettleAfterOpenMs);
    const BOOL bDownloaded = FetchLog(path, start, TRUE);
    if (!bDownloaded || GetLink()->IsUserCancelled())
        return FALSE;
    return StoreFetchedFile(path, *pContext, FALSE, kArgonautSkipFormat);
}

BOOL CSontekParmSrc::ParseNStoreDevLogData(const CString& path, CInterogateDevContext& context, BOOL bPostSQL,
                                           LPCTSTR skipFormat)
{
    m_nLastError = PARMSRC_OK;
    std::unique_ptr<CSontekRecordReader> pReader = OpenRecordReader(path);
    if (pReader->GetOpenStatus() != CSontekRecordReader::kOpened) {
        // No file (an empty download) or no whole record in it: nothing
        // new. The reader has said why.
        pReader->Close();
        m_nLastError = PARMSRC_NO_NEW_DATA;
        return FALSE;
    }
    std::vector<int> entries;
    for (int nEntry = 0; nEntry < m_Map.m_DevNIDs.GetSize(); ++nEntry) {
        if (m_Map.IsEntryInUse(nEntry))
            entries.push_back(nEntry);
    }
    CSampleLogStorage* pStorage = context.m_pDataStorage;
    const CString dateFormat = GetAppProfile().m_strDateTimeFmt;
    std::vector<CTime> lastStored(entries.size());
    BOOL bStorageOpen = FALSE;
    BOOL bAppended = FALSE;
    for (long nRecord = 0; m_nLastError == PARMSRC_OK; ++nRecord) {
        CSontekSample* pRecord = pReader->ReadRecord();
        if (pRecord == nullptr)
            break;
        const CTime recordTime = pRecord->GetTime();
        if (!bStorageOpen) {
            if (!openStorage(pStorage, context.m_pszProject, context.m_pDataSrc, recordTime))
                break;
            bStorageOpen = TRUE;
            for (size_t nParm = 0; nParm < entries.size(); ++nParm)
                lastStored[nParm] = CTime(pStorage->GetLastTime(static_cast<int>(nParm)));
        }
        std::unique_ptr<CSampleInsertSQL> pStatement = bPostSQL ? StartStatement(context, recordTime) : nullptr;
        for (int nParm = 0; nParm < static_cast<int>(entries.size()) && m_nLastError == PARMSRC_OK; ++nParm) {
            if (recordTime <= lastStored[nParm]) {
                GetDebugObj().DiagPrintf(skipFormat, nRecord, recordTime.Format(dateFormat).GetString());
                continue;
            }
            CTimeStampData sample;
            MakeEntryValue(*RecordValue(*pRecord, entries[nParm]), entries[nParm], sample);
            bAppended = appendSample(pStorage, context.m_pszProject, context.m_pDataSrc, sample, nParm);
            if (!bAppended)
                break;
            lastStored[nParm] = recordTime;
            GetParmData(nParm)->AddSample(sample);
            AddToStatement(pStatement.get(), context, nParm, sample);
        }
        if (bPostSQL)
            postSampleSQL(context.m_pDatabase, context.m_pszProject, pStatement.get());
    }
    pReader->Close();
    if (bStorageOpen)
        pStorage->CloseAll();
    if (m_nLastError == PARMSRC_STORAGE_OPEN || m_nLastError == PARMSRC_STORAGE_APPEND)
        SetAppAcqStatusCode(m_nLastError);
    else if (!bAppended)
        m_nLastError = PARMSRC_NO_NEW_DATA;
    return bAppended;
}
