// Reading an Orra sensor's log: the scheduled read into the sample queues,
// the interrogation into the data files, and the parsers of the raw file
// and of the compressed stream.

#include "drivers/korvane/smartsensors/COrraParmSrc.h"

#include "core/ByteOrder.h"
#include "drivers/base/CAcqStatusServices.h"
#include "drivers/base/CStatusWndScope.h"
#include "drivers/base/ParmSrcErrors.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/base/sampledb/CLogDataQ.h"
#include "drivers/base/sampledb/CParmData.h"
#include "drivers/base/sampledb/CSampleLogStorage.h"

#include "comm/CCommOrra.h"
#include "comm/LoggerWallClock.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ProgramPaths.h"
#include "model/CCreateDevContext.h"
#include "platform/win/WinFiles.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr BYTE kStreamHeader = 0xFE;
constexpr BYTE kStreamStartHeader = 0xFD;
constexpr int kStreamHeaderSize = 8;
constexpr BYTE kDeltaSubtracts = 0x80;
constexpr BYTE kDeltaMagnitude = 0x7F;

struct OrraParmSrcLogFileCloser {
    void operator()(std::FILE* pFile) const { std::fclose(pFile); }
};
using OrraParmSrcLogFilePtr = std::unique_ptr<std::FILE, OrraParmSrcLogFileCloser>;

// The local time of a sensor time stamp; FALSE for a time of 0 or before,
// or one that cannot be broken down.
BOOL SensorStampToLocal(long nStamp, CTime& out)
{
    return nStamp > 0 && LoggerStampToLocalTime(nStamp, out) ? TRUE : FALSE;
}

BOOL IsStreamHeader(BYTE b)
{
    return b == kStreamHeader || b == kStreamStartHeader ? TRUE : FALSE;
}

} // namespace

// ---------------------------------------------------------------- uploads

BOOL COrraParmSrc::UploadLog(CTime start, int nKind)
{
    const int nSeconds = static_cast<int>(GetKorvaneConfig()->m_dwLogInterval);
    std::vector<DWORD> nids(m_DevNIDs.GetData(), m_DevNIDs.GetData() + m_DevNIDs.GetSize());
    const int nRecords = m_pComm->PollOrraLogData(GetRawFilePath(), DeviceAddress(), start, nKind, nSeconds, &nids);
    return nRecords > 0 ? TRUE : FALSE;
}

BOOL COrraParmSrc::ReadLogStream(CTime start)
{
    BYTE* pBuffer = GetRecordBuffer();
    // The byte count says nothing until the read has filled the buffer.
    pBuffer[0] = pBuffer[1] = 0;
    return m_pComm->RdEventLog(pBuffer, kRecordBufferSize, DeviceAddress(), start);
}

// ---------------------------------------------------------------- scheduled read

BOOL COrraParmSrc::rdDeviceParmLogData(CTime* pTimes, int /*nSpare*/, int nContinueOnly,
                                       const ScheduledReadArg* /*pArg*/)
{
    if (GetParmDataCount() == 0)
        return TRUE;
    if (ParmListsDiffer()) {
        constexpr LPCTSTR kText = "CKorvaneParmSrc::RdDeviceParmData() -  Parm list not initialized.";
        GetDebugObj().DebugMsgBox("%s", kText);
        GetLogFile().Log(kText);
        return FALSE;
    }
    CTime last = FloorHeldTime(pTimes != nullptr ? pTimes[0] : CTime(0));
    if (nContinueOnly != 0 && !IsContinuationPending()) {
        SetAppAcqStatusCode(CAcqStatusServices::kNoMoreData);
        return FALSE;
    }
    const CString rawFile = GetRawFilePath();
    const BOOL bRawFile = UsesRawFile();
    if (!IsContinuationPending()) {
        if (!bRawFile && !m_profile.bReadsLogStream) {
            GetDebugObj().DiagLine("No logging support for this Orra630 hardware revision.");
            return FALSE;
        }
        if (bRawFile && m_profile.bFreshRawFileForScheduled && FileExists(rawFile) && !DeleteFile(rawFile))
            GetDebugObj().DiagLine("Unable to remove file: " + rawFile);
        if (!m_pComm || !OpenChannelWithRetry(kUploadOpenRetryMs, FALSE)) {
            CString line;
            line.Format("%s::rdDeviceParmLogData() - Fail to open communication channel.", m_profile.openFailName);
            GetLogFile().Log(line);
            return FALSE;
        }
        const CTime start = last + CTimeSpan(m_profile.nScheduledStartSec);
        const BOOL bUploaded = bRawFile ? UploadLog(start, m_profile.nScheduledKind) : ReadLogStream(start);
        closeCommChannel();
        if (!bUploaded)
            return FALSE;
        if (bRawFile && m_profile.bFreshRawFileForScheduled && !FileExists(rawFile))
            return FALSE;
    }

    BOOL bParsed = bRawFile ? parseLogFileToQueue(rawFile, last, RecordSizeOfKind(m_profile.nScheduledKind))
                            : parseLogBufferToQueue(last);
    if (m_nLastError == PARMSRC_NO_NEW_DATA)
        SetAppAcqStatusCode(CAcqStatusServices::kNoMoreData);
    if (bParsed) {
        m_nSpare = 0;
    } else if (m_nLastError == PARMSRC_QUEUE_FULL) {
        // The rest of the upload is parsed at the next read, without a new
        // upload.
        m_nSpare = 1;
        bParsed = TRUE;
    }
    if (!bParsed)
        return FALSE;
    CTimeStampData sample;
    return dequeueAllParmSamples(sample);
}

// ---------------------------------------------------------------- interrogation

CTime COrraParmSrc::ResumeTime(const CSampleLogStorage* pStorage) const
{
    // The upload resumes after the oldest of the used parameters' newest
    // stored values, so that a record stored only in part is read again;
    // its values stored already are skipped as duplicates.
    LONG nResume = 0;
    bool bAny = false;
    for (int i = 0; pStorage != nullptr && i < m_ParmRefs.GetSize(); ++i) {
        if (!HasUnitID(i))
            continue;
        const LONG nLast = pStorage->GetLastTime(i);
        if (!bAny || nLast < nResume)
            nResume = nLast;
        bAny = true;
    }
    return FloorHeldTime(CTime(static_cast<__time64_t>(nResume)));
}

BOOL COrraParmSrc::InterrogateUpload(CTime start)
{
    if (UsesRawFile())
        return UploadLog(start, m_profile.nInterrogationKind);
    return ReadLogStream(start);
}

BOOL COrraParmSrc::interrogateDevData(CInterogateDevContext* pContext)
{
    if (GetParmDataCount() == 0) {
        CString line;
        line.Format("%s::interrogateDevData() - numparm=0", m_profile.className);
        GetDebugObj().DiagLine(line);
        return TRUE;
    }
    if (ParmListsDiffer()) {
        Report("interrogateDevData", "Parm list not initialized.");
        return FALSE;
    }
    if (pContext == nullptr || !m_pComm)
        return FALSE;
    const CTime start = ResumeTime(pContext->m_pDataStorage) + CTimeSpan(kInterrogationStartSec);
    const CString rawFile = GetRawFilePath();
    if (FileExists(rawFile) && !DeleteFile(rawFile)) {
        GetDebugObj().DiagPrintf("Fail removing temp data file: %s\r\n", static_cast<LPCTSTR>(rawFile));
        return FALSE;
    }
    if (!UsesRawFile() && !m_profile.bReadsLogStream) {
        GetDebugObj().DiagPrintf("%s::interrogateDevData() - No logging support for this Orra630 hardware revision.\r\n",
                                 m_profile.openFailName);
        return FALSE;
    }

    std::optional<CStatusWndScope> statusScope;
    if (!m_profile.bStatusWindowAfterOpen)
        statusScope.emplace(*this, pContext->m_pStatusWnd);
    if (!OpenChannelWithRetry(kUploadOpenRetryMs, m_profile.bOpenRetryHonoursCancel ? TRUE : FALSE)) {
        GetLogFile().Log(m_profile.interrogationOpenFailText);
        return FALSE;
    }
    if (m_profile.bStatusWindowAfterOpen)
        statusScope.emplace(*this, pContext->m_pStatusWnd);

    const BOOL bUploaded = InterrogateUpload(start);
    closeCommChannel();
    if (!FileExists(rawFile) || !bUploaded || m_pComm->IsUserCancelled())
        return FALSE;
    // The compressed stream of older revisions is only ever parsed into the
    // sample queues: there is nothing to store here.
    if (!UsesRawFile())
        return FALSE;
    BOOL bResult = parseLogFileToStorage(pContext->m_pDataStorage, pContext->m_pszProject, pContext->m_pDataSrc,
                                         rawFile, RecordSizeOfKind(m_profile.nInterrogationKind));
    if (!bResult && m_nLastError == PARMSRC_OK)
        bResult = TRUE;
    if (m_profile.bReportNoNewDataAfterInterrogation && m_nLastError == PARMSRC_NO_NEW_DATA)
        SetAppAcqStatusCode(CAcqStatusServices::kNoMoreData);
    return bResult;
}

// ---------------------------------------------------------------- raw file into the queues

BOOL COrraParmSrc::parseLogFileToQueue(LPCTSTR rawFile, CTime& last, int nRecordSize)
{
    m_nLastError = PARMSRC_OK;
    OrraParmSrcLogFilePtr file(std::fopen(rawFile, "rb"));
    if (!file || m_ParmRefs.GetSize() == 0 || nRecordSize <= 4)
        return FALSE;
    if (m_profile.bFirstParmQueueParse)
        return ParseFirstParmToQueue(file.get(), last, nRecordSize);
    return ParseAllParmsToQueue(file.get(), last, nRecordSize);
}

BOOL COrraParmSrc::ParseAllParmsToQueue(std::FILE* pFile, CTime& last, int nRecordSize)
{
    std::vector<BYTE> record(static_cast<std::size_t>(nRecordSize));
    BOOL bResult = TRUE;
    int nQueued = 0;
    while (m_nLastError == PARMSRC_OK && std::fread(record.data(), 1, record.size(), pFile) == record.size()) {
        CTime time;
        if (!SensorStampToLocal(GetSignedLE32(record.data()), time) || time <= last)
            continue;
        for (int i = 0; i < m_ParmRefs.GetSize() && m_nLastError == PARMSRC_OK; ++i) {
            if (!HasUnitID(i))
                continue;
            CLogDataQ* pQueue = GetLogDataQ(i);
            if (pQueue == nullptr) {
                m_nLastError = PARMSRC_NO_QUEUE;
                bResult = FALSE;
                break;
            }
            CTimeStampData sample(CTimeStampData::kNew, time,
                                  ConvertUnit(i, DecodeRecordValue(i, record.data(), nRecordSize)));
            FinishRecordSample(i, record.data(), sample);
            if (!pQueue->Push(sample)) {
                m_nLastError = PARMSRC_QUEUE_FULL;
                bResult = FALSE;
                break;
            }
            last = time;
            ++nQueued;
        }
    }
    // A full queue or a missing one is the outcome to tell; only a clean
    // reading that found nothing new is "no new data".
    if (m_nLastError == PARMSRC_OK && nQueued == 0)
        m_nLastError = PARMSRC_NO_NEW_DATA;
    return bResult;
}

BOOL COrraParmSrc::ParseFirstParmToQueue(std::FILE* pFile, CTime& last, int nRecordSize)
{
    if (!HasUnitID(0))
        return TRUE;
    CLogDataQ* pQueue = GetLogDataQ(0);
    if (pQueue == nullptr) {
        m_nLastError = PARMSRC_NO_QUEUE;
        return FALSE;
    }
    // A full queue drops the rest: the next read uploads again from the
    // newest queued sample.
    std::vector<BYTE> record(static_cast<std::size_t>(nRecordSize));
    int nQueued = 0;
    while (std::fread(record.data(), 1, record.size(), pFile) == record.size()) {
        CTime time;
        if (!SensorStampToLocal(GetSignedLE32(record.data()), time) || time <= last)
            continue;
        CTimeStampData sample(CTimeStampData::kNew, time, ConvertUnit(0, DecodeRecordValue(0, record.data(), nRecordSize)));
        FinishRecordSample(0, record.data(), sample);
        if (!pQueue->Push(sample)) {
            m_nLastError = PARMSRC_QUEUE_FULL;
            continue;
        }
        last = time;
        ++nQueued;
    }
    m_nLastError = nQueued > 0 ? PARMSRC_OK : PARMSRC_NO_NEW_DATA;
    return TRUE;
}

// ---------------------------------------------------------------- stream into the queue

BOOL COrraParmSrc::parseLogBufferToQueue(CTime& last)
{
    const BYTE* pBuffer = GetRecordBuffer();
    // A count beyond the buffer is damage: the walk stays inside it.
    const int nBytes = std::min(static_cast<int>(GetLE16(pBuffer)), kRecordBufferCapacity);
    if (nBytes == 0) {
        m_nLastError = PARMSRC_NO_NEW_DATA;
        return FALSE;
    }
    m_nLastError = PARMSRC_PARSING_BUFFER;
    const BYTE* pStream = pBuffer + 4;
    if (nBytes < kStreamHeaderSize || !IsStreamHeader(pStream[0]) || m_ParmRefs.GetSize() == 0 ||
        GetLogDataQ(0) == nullptr)
        return FALSE;
    if (!HasUnitID(0))
        return TRUE;

    int nPos = 0;
    long nInterval = 0;
    long nCount = 0;
    long nTime = 0;
    int nQueued = 0;
    while (nPos < nBytes) {
        const BYTE b = pStream[nPos];
        if (IsStreamHeader(b)) {
            if (nBytes - nPos < kStreamHeaderSize)
                return FALSE; // the stream ends inside a header
            nInterval = static_cast<long>(pStream[nPos + 1]) * 60;
            nCount = static_cast<long>(GetLE16(pStream + nPos + 2));
            nTime = GetSignedLE32(pStream + nPos + 4);
            nPos += kStreamHeaderSize;
        } else {
            const long nMagnitude = b & kDeltaMagnitude;
            nCount += (b & kDeltaSubtracts) != 0 ? -nMagnitude : nMagnitude;
            nTime += nInterval;
            ++nPos;
        }
        if (nInterval != 0 && !QueueStreamSample(nTime, nCount, last, nQueued))
            return FALSE;
    }
    m_nLastError = nQueued > 0 ? PARMSRC_OK : PARMSRC_NO_NEW_DATA;
    return TRUE;
}

BOOL COrraParmSrc::QueueStreamSample(long nTime, long nCount, CTime& last, int& nQueued)
{
    CTime time;
    if (!SensorStampToLocal(nTime, time) || time <= last)
        return TRUE;
    CTimeStampData sample(CTimeStampData::kNew, time, ConvertUnit(0, StreamCountValue(nCount)));
    if (!GetLogDataQ(0)->Push(sample)) {
        m_nLastError = PARMSRC_QUEUE_FULL;
        return FALSE;
    }
    last = time;
    ++nQueued;
    return TRUE;
}

// ---------------------------------------------------------------- raw file into the storage

void COrraParmSrc::ReportDuplicate(long nRecord, const CTime& time, long& nSkipped) const
{
    ++nSkipped;
    const CString when = time.Format(GetAppProfile().m_strDateTimeFmtLong);
    if (m_profile.nDuplicateReportEvery <= 1) {
        GetDebugObj().DiagPrintf("Skip duplicate data at %s\r\n", static_cast<LPCTSTR>(when));
        return;
    }
    if ((nSkipped - 1) % m_profile.nDuplicateReportEvery != 0)
        return;
    GetDebugObj().DiagPrintf("Skip duplicate rec %ld at %s [%ld]\r\n", nRecord, static_cast<LPCTSTR>(when), nSkipped);
}

BOOL COrraParmSrc::parseLogFileToStorage(CSampleLogStorage* pStorage, LPCTSTR projectPath, CBaseDataSrc* pDataSrc,
                                         LPCTSTR rawFile, int nRecordSize)
{
    m_nLastError = PARMSRC_OK;
    OrraParmSrcLogFilePtr file(std::fopen(rawFile, "rb"));
    if (!file || m_ParmRefs.GetSize() == 0 || nRecordSize <= 4)
        return FALSE;
    const int nParms = m_ParmRefs.GetSize();
    std::vector<LONG> lastStored(static_cast<std::size_t>(nParms), 0);
    std::vector<BYTE> record(static_cast<std::size_t>(nRecordSize));
    bool bStorageOpen = false;
    BOOL bResult = TRUE;
    int nStored = 0;
    long nRecord = -1;
    long nSkipped = 0;
    while (m_nLastError == PARMSRC_OK && std::fread(record.data(), 1, record.size(), file.get()) == record.size()) {
        ++nRecord;
        CTime time;
        if (!SensorStampToLocal(GetSignedLE32(record.data()), time))
            continue;
        if (!bStorageOpen) {
            if (!openStorage(pStorage, projectPath, pDataSrc, time))
                break;
            bStorageOpen = true;
            for (int i = 0; i < nParms; ++i)
                lastStored[static_cast<std::size_t>(i)] = pStorage->GetLastTime(i);
        }
        const LONG nTime = static_cast<LONG>(time.GetTime());
        for (int i = 0; i < nParms && m_nLastError == PARMSRC_OK; ++i) {
            if (nTime <= lastStored[static_cast<std::size_t>(i)]) {
                ReportDuplicate(nRecord, time, nSkipped);
                continue;
            }
            if (!HasUnitID(i))
                continue;
            CTimeStampData sample(CTimeStampData::kNew, time,
                                  ConvertUnit(i, DecodeRecordValue(i, record.data(), nRecordSize)));
            FinishRecordSample(i, record.data(), sample);
            bResult = appendSample(pStorage, projectPath, pDataSrc, sample, i);
            logAlert(projectPath, sample, i, pDataSrc);
            if (!bResult)
                break;
            ++nStored;
            lastStored[static_cast<std::size_t>(i)] = nTime;
            if (CParmData* pData = GetParmData(i))
                pData->AddSample(sample);
        }
    }
    if (bStorageOpen)
        pStorage->CloseAll();
    file.reset();
    // A storage that would not open or take a value fails the parse with its
    // error; only a clean reading that stored nothing is "no new data".
    if (m_nLastError == PARMSRC_STORAGE_OPEN || m_nLastError == PARMSRC_STORAGE_APPEND)
        return FALSE;
    if (nStored == 0)
        m_nLastError = PARMSRC_NO_NEW_DATA;
    return bResult;
}
