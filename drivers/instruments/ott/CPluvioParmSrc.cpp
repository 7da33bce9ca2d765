// The Pluvio's configuration read, its interrogation into the data storage
// and its scheduled read into the sample queue, both through the raw log
// file of channel 1.

#include "drivers/instruments/ott/CPluvioParmSrc.h"

#include "drivers/base/CAcqStatusServices.h"
#include "drivers/base/CStatusWndScope.h"
#include "drivers/base/ParmSrcErrors.h"
#include "drivers/base/ParmSrcRecord.h"
#include "drivers/base/sampledb/CLogDataQ.h"
#include "drivers/base/sampledb/CParmData.h"
#include "drivers/base/sampledb/CSampleLogStorage.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ProgramPaths.h"
#include "core/SleepWithMessages.h"
#include "model/CCreateDevContext.h"
#include "platform/win/WinFiles.h"

#include <cstdio>

IMPLEMENT_SERIAL(CPluvioParmSrc, COTTParmSrc, 1)

namespace {

// Set while a walk over the raw log file runs; a walk that stored or
// queued something ends with another code.
constexpr int kPluvioWalkStarted = 13;
constexpr DWORD kPluvioRetryOpenMs = 1500;
constexpr int kPluvioK23 = 23;

} // namespace

CString CPluvioParmSrc::GetRawFilePath() const
{
    CString name;
    name.Format("~OPluvio%d-%d.raw", static_cast<int>(GetDeviceID()), kLogChannel);
    return MakeTempFilePath(name);
}

BOOL CPluvioParmSrc::parseStationRecords(const CString& text)
{
    const char* p = text.GetString();
    int nRemain = text.GetLength();
    while (p != nullptr && nRemain > 11 && *p == 'K') {
        int nRecord = 0;
        if (std::sscanf(p, "K%02d", &nRecord) != 1)
            return FALSE;
        if (parseKRecord(nRecord, p, nRemain)) {
            if (p == nullptr)
                return FALSE;
            continue;
        }
        if (nRecord == kPluvioK23)
            return TRUE;
        p += 12;
        nRemain -= 12;
    }
    return FALSE;
}

CTime CPluvioParmSrc::RaiseToK25(CTime time) const
{
    const CTime k25 = GetConfig().m_K25Date;
    return k25 > time ? k25 : time;
}

BOOL CPluvioParmSrc::CheckClocks(CTime start, CTime end) const
{
    if (start <= end)
        return TRUE;
    ReportStartAfterNow("CPluvioParmSrc::rdDeviceParmLogData()", start, end);
    return FALSE;
}

BOOL CPluvioParmSrc::UploadRawFile(CTime start, CTime end, BOOL bFailOnDelete)
{
    const CString path = GetRawFilePath();
    if (FileExists(path) && !DeleteFile(path)) {
        GetDebugObj().DiagLine(CString("Unable to remove file: ") + path);
        if (bFailOnDelete)
            return FALSE;
    }
    BOOL bResult = GetLink()->RdDatedLogToFile(path, kLogChannel, start, end);
    if (!FileExists(path)) {
        GetDebugObj().DiagLine("Timeout");
        bResult = FALSE;
    }
    return bResult;
}

BOOL CPluvioParmSrc::interrogateDevData(CInterogateDevContext* pContext)
{
    if (GetParmDataCount() == 0)
        return TRUE;
    if (!m_Map.IsPairingComplete()) {
        COTTParmSrc::DiagAndLog("CPluvioParmSrc::rdDeviceParmLogData() -  Parm list not initialized.");
        return FALSE;
    }
    if (pContext == nullptr || GetLink() == nullptr)
        return FALSE;
    m_bStorageOpen = 0;
    CStatusWndScope statusScope(*this, pContext->m_pStatusWnd);
    if (!OpenChannelWithRetry("CPluvioParmSrc::rdDeviceParmLogData() - Fail to open communication channel."))
        return FALSE;
    const BOOL bResult = InterrogateChannel(*pContext);
    closeCommChannel();
    // The data files are closed here rather than left to the next open.
    if (m_bStorageOpen && pContext->m_pDataStorage != nullptr)
        pContext->m_pDataStorage->CloseAll();
    return bResult;
}

BOOL CPluvioParmSrc::InterrogateChannel(CInterogateDevContext& context)
{
    CSampleLogStorage* pStorage = context.m_pDataStorage;
    if (pStorage == nullptr)
        return FALSE;
    const CTime start = RaiseToK25(LastStoredTime(pStorage) + CTimeSpan(kNextReadGapSec));
    const CTime end = CTime::GetCurrentTime();
    if (!CheckClocks(start, end) || !UploadRawFile(start, end, TRUE))
        return FALSE;
    return storeRawFile(pStorage, context.m_pszProject, context.m_pDataSrc, GetRawFilePath(), 0);
}

BOOL CPluvioParmSrc::rdDeviceParmLogData(CTime* pFrom, int /*nLogInterval*/, int nArg3,
                                         const ScheduledReadArg* /*pArg*/)
{
    if (GetParmDataCount() == 0)
        return TRUE;
    if (!m_Map.IsPairingComplete()) {
        COTTParmSrc::DiagAndLog("CPluvioParmSrc::rdDeviceParmLogData() -  Parm list not initialized.");
        return FALSE;
    }
    if (pFrom == nullptr || GetLink() == nullptr)
        return FALSE;
    const CTime last = pFrom[0];
    const CTime start = RaiseToK25(last + CTimeSpan(kNextReadGapSec));
    const CTime end = CTime::GetCurrentTime();
    if (!CheckClocks(start, end))
        return FALSE;
    if (nArg3 != 0 && !IsPending()) {
        SetAppAcqStatusCode(CAcqStatusServices::kNoMoreData);
        return FALSE;
    }
    BOOL bOpened = FALSE;
    if (!IsPending()) {
        bOpened = openCommChannel();
        if (!bOpened) {
            SleepWithMessages(kPluvioRetryOpenMs);
            bOpened = openCommChannel();
        }
        if (!bOpened) {
            COTTParmSrc::DiagAndLog("CPluvioParmSrc::rdDeviceParmLogData() - Fail to open communication channel.");
            return FALSE;
        }
    }
    BOOL bResult = IsPending() ? TRUE : UploadRawFile(start, end, FALSE);
    if (bResult) {
        bResult = queueRawFile(GetRawFilePath(), last, 0);
        if (bResult) {
            m_PendingFlags[0] = 0;
        } else if (m_nLastError == PARMSRC_QUEUE_FULL) {
            // The rest of the file follows once the queue has been drained.
            m_PendingFlags[0] = 1;
            bResult = TRUE;
        }
    }
    if (bResult) {
        CTimeStampData sample;
        bResult = dequeueAllParmSamples(sample);
    }
    if (bOpened)
        closeCommChannel();
    return bResult;
}

BOOL CPluvioParmSrc::storeRawFile(CSampleLogStorage* pStorage, LPCTSTR projectPath, CBaseDataSrc* pDataSrc,
                                  LPCTSTR path, int nIndex)
{
    m_nLastError = kPluvioWalkStarted;
    CTime last;
    OTTRawLogHandlers handlers;
    handlers.onBlock = [&](const BYTE* pData, int nLength, OTTCarryBuffer& carry) {
        return storeDataBlock(pData, nLength, last, nIndex, carry, pStorage, projectPath, pDataSrc);
    };
    return WalkOTTRawLogFile(*this, GetConfig(), path, handlers);
}

BOOL CPluvioParmSrc::storeDataBlock(const BYTE* pData, int nLength, CTime& last, int nIndex, OTTCarryBuffer& carry,
                                    CSampleLogStorage* pStorage, LPCTSTR projectPath, CBaseDataSrc* pDataSrc)
{
    CParmData* pParm = GetParmData(nIndex);
    if (pStorage == nullptr || pParm == nullptr)
        return FALSE;
    return DecodeOTTBlockEntries(GetConfig().m_CalcHeader, pData, nLength, carry, [&](const OTTLogEntry& entry) {
        if (!m_bStorageOpen) {
            if (!openStorage(pStorage, projectPath, pDataSrc, entry.time))
                return FALSE;
            m_bStorageOpen = 1;
            last = CTime(static_cast<__time64_t>(pStorage->GetLastTime(nIndex)));
        }
        if (entry.bError || entry.time <= last)
            return TRUE;
        CTimeStampData sample;
        sample.Set(entry.time, entry.dValue);
        sample.SetNew();
        if (!appendSample(pStorage, projectPath, pDataSrc, sample, nIndex))
            return FALSE;
        pParm->AddSample(sample);
        last = entry.time;
        return TRUE;
    });
}

BOOL CPluvioParmSrc::queueRawFile(LPCTSTR path, CTime last, int nIndex)
{
    m_nLastError = kPluvioWalkStarted;
    OTTRawLogHandlers handlers;
    handlers.onBlock = [&](const BYTE* pData, int nLength, OTTCarryBuffer& carry) {
        return queueDataBlock(pData, nLength, last, nIndex, carry);
    };
    return WalkOTTRawLogFile(*this, GetConfig(), path, handlers);
}

BOOL CPluvioParmSrc::queueDataBlock(const BYTE* pData, int nLength, CTime& last, int nIndex, OTTCarryBuffer& carry)
{
    CLogDataQ* pQueue = GetLogDataQ(nIndex);
    if (pQueue == nullptr)
        return FALSE;
    return DecodeOTTBlockEntries(GetConfig().m_CalcHeader, pData, nLength, carry, [&](const OTTLogEntry& entry) {
        if (entry.bError || entry.time <= last)
            return TRUE;
        CTimeStampData sample;
        sample.Set(entry.time, entry.dValue);
        sample.SetNew();
        if (!pQueue->Push(sample)) {
            m_nLastError = PARMSRC_QUEUE_FULL;
            return FALSE;
        }
        last = entry.time;
        return TRUE;
    });
}
