// The memory-upload mode of the ISCO source: each partition is uploaded
// into a raw file (its 56-byte status, then its 132-byte blocks from the
// first block of this upload up to the partition's last block) and parsed
// into the data storage or the parameters' queues. An upload starts again
// at the last block it wrote, because that block may have grown since.
#include "drivers/instruments/isco/CISCO6700ParmSrc.h"

#include "drivers/base/CAcqStatusServices.h"
#include "drivers/base/CStatusWndScope.h"
#include "drivers/base/ParmSrcErrors.h"
#include "drivers/base/sampledb/CLogDataQ.h"
#include "drivers/base/sampledb/CParmData.h"
#include "drivers/base/sampledb/CSampleLogStorage.h"

#include "comm/CProgressDisplay.h"
#include "core/ByteOrder.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/CTimeStampData.h"
#include "core/ProgramPaths.h"
#include "core/SleepWithMessages.h"
#include "model/CCreateDevContext.h"
#include "model/CKVParm.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <filesystem>
#include <memory>

namespace {

constexpr double kISCOUploadNoData = -9999999.0;
// Samples before this day are not taken from an instrument.
const int kISCOEarliestYear = 2001;
// An interrogation reads up to this far past the computer's clock.
constexpr int kISCOAheadOfClockSec = 4500;
// A queue read wants samples at least this much newer than the newest held.
constexpr int kISCOQueueGapSec = 60;
constexpr DWORD kISCOReopenPauseMs = 1500;
constexpr int kISCOEventRecordBytes = 4;
constexpr int kISCOEventDataWidth = 4;
constexpr int kISCOUnknownGroupError = 13;
// A 2-byte sample at or above this, or a 1-byte sample at or above
// kISCOMissingByte, is one the instrument did not take.
constexpr WORD kISCOMissingWord = 0xFF00;
constexpr BYTE kISCOMissingByte = 249;
constexpr DWORD kISCOLevelFeetNID = 0x003C0001;
constexpr DWORD kISCOLevel2FeetNID = 0x007C0001;

CTime ISCOEarliestTime()
{
    return CTime(kISCOEarliestYear, 1, 2, 0, 0, 0);
}

CString ISCOFormatTime(const CTime& time)
{
    return time.Format(GetAppProfile().m_strDateTimeFmtLong);
}

void ISCOUploadDiagAndLog(LPCTSTR text)
{
    GetDebugObj().DiagLine(text);
    GetLogFile().Log(text);
}

BOOL ISCOFileExists(const CString& path)
{
    std::error_code ec;
    return std::filesystem::exists(path.GetString(), ec);
}

// Deletes the file; FALSE when it is still there afterwards.
BOOL ISCORemoveFile(const CString& path)
{
    std::error_code ec;
    std::filesystem::remove(path.GetString(), ec);
    return !ISCOFileExists(path);
}

struct ISCOFileCloser {
    void operator()(std::FILE* p) const { std::fclose(p); }
};
using ISCOFilePtr = std::unique_ptr<std::FILE, ISCOFileCloser>;

// How one quantity of a partition is stored: its bytes per sample and the
// position of its last valid value.
struct ISCOQuantity {
    DWORD dwGroup;
    int nBytes;
    int nLastValid;
};
constexpr std::array<ISCOQuantity, 8> kISCOQuantities{{
    {3, 2, CISCO6700ParmSrc::kLastTemperature},
    {5, 2, CISCO6700ParmSrc::kLastConductivity},
    {10, 1, CISCO6700ParmSrc::kLastDO},
    {18, 1, CISCO6700ParmSrc::kLastPH},
    {45, 1, CISCO6700ParmSrc::kLastRain},
    {60, 2, CISCO6700ParmSrc::kLastLevel},
    {62, 2, CISCO6700ParmSrc::kLastVelocity},
    {124, 2, CISCO6700ParmSrc::kLastLevel2},
}};

const ISCOQuantity* FindISCOQuantity(DWORD dwGroup)
{
    for (const ISCOQuantity& quantity : kISCOQuantities) {
        if (quantity.dwGroup == dwGroup)
            return &quantity;
    }
    return nullptr;
}

// Where the samples of block b end: the last block is filled only up to its
// fill count.
int ISCOBlockEnd(const CISCOPartition& partition, int nBlock)
{
    const int nEnd = nBlock == partition.GetLastBlock() ? partition.GetLastBlockFill() + 4
                                                        : CISCODataBlock::kFullBlockEnd;
    return std::min(nEnd, CISCODataBlock::kSize);
}

BOOL ReadISCOBlock(std::FILE* pFile, CISCODataBlock& block)
{
    if (std::fread(block.m_Block.data(), 1, block.m_Block.size(), pFile) == block.m_Block.size())
        return TRUE;
    GetDebugObj().DiagLine("Fail reading data block");
    return FALSE;
}

void MarkISCOSample(CTimeStampData& sample, CTime time, double dValue)
{
    sample.SetStatus(0);
    sample.Set(time, dValue);
    if (dValue == kISCOUploadNoData)
        sample.SetNoData();
    sample.SetNew();
}

} // namespace

CString CISCO6700ParmSrc::GetRawFilePath(int nPartition) const
{
    CString name;
    name.Format("~ISCO6x%d-%d.raw", static_cast<int>(GetDeviceID()), nPartition);
    return MakeTempFilePath(name);
}

CKVParm* CISCO6700ParmSrc::ParmRefOfPartition(int nPartition) const
{
    if (nPartition < 0 || nPartition >= m_Map.m_ParmRefs.GetSize())
        return nullptr;
    return m_Map.m_ParmRefs.GetAt(nPartition);
}

// ---- opening for an upload

BOOL CISCO6700ParmSrc::OpenForUpload(LPCTSTR failText, BOOL bCancelEndsRetry)
{
    if (openCommChannel())
        return TRUE;
    const BOOL bCancelled = GetLink()->IsUserCancelled();
    if (!(bCancelled && bCancelEndsRetry) && !bCancelled && SleepWithMessages(kISCOReopenPauseMs) &&
        openCommChannel())
        return TRUE;
    ISCOUploadDiagAndLog(failText);
    return FALSE;
}

// Uploads the partition into its raw file. A memory that started over
// (its newest block now lies before the block the last upload ended at)
// is read again from block 0; the samples already stored are skipped by
// time when it is parsed.
BOOL CISCO6700ParmSrc::UploadPartition(int nPartition, const CString& rawPath)
{
    CISCOPartition& partition = *GetConfig().GetPartition(nPartition);
    GetDebugObj().DiagPrintf("Poll log data for partition %d to file '%s'\r\n", nPartition, rawPath.GetString());
    int nLast = GetLink()->pollLogData(rawPath, partition);
    if (nLast < 0 && partition.GetLastInterrogatedBlock() > 0 && ISCOFileExists(rawPath)) {
        ISCOFilePtr pFile(std::fopen(rawPath.GetString(), "rb"));
        CISCOPartition status;
        if (pFile && std::fread(status.m_Status.data(), 1, status.m_Status.size(), pFile.get()) ==
                         status.m_Status.size() &&
            status.GetLastBlock() < partition.GetLastInterrogatedBlock()) {
            pFile.reset();
            GetDebugObj().DiagPrintf("Partition %d memory started over at block %d.  Reading it from block 0.\r\n",
                                     nPartition, status.GetLastBlock());
            partition.Reset();
            nLast = GetLink()->pollLogData(rawPath, partition);
        }
    }
    if (nLast < 0)
        return FALSE;
    partition.SetLastInterrogatedBlock(nLast);
    return TRUE;
}

// A full queue keeps the raw file for the next queue read, and counts as a
// partition done.
void CISCO6700ParmSrc::SettleRetryFlag(int nPartition, BOOL& bOk)
{
    auto& flag = m_RetryPending[static_cast<size_t>(nPartition)];
    if (bOk) {
        flag = 0;
    } else if (m_nLastError == PARMSRC_QUEUE_FULL) {
        flag = 1;
        bOk = TRUE;
    } else {
        flag = 0;
    }
}

// ---- interrogation into the data storage

int CISCO6700ParmSrc::StartPartitionWalk()
{
    CISCOConfig& config = GetConfig();
    for (int i = 0; i < config.GetPartitionCount(); ++i)
        config.GetPartition(i)->m_bProcessed = 0;
    return std::min(config.GetPartitionCount(), kMaxPartitions);
}

void CISCO6700ParmSrc::ReportPartitionAhead(int nPartition, const CTime& start, const CTime& end)
{
    CString text;
    text.Format("CISCO6xParmSrc::rdDeviceParmLogData() -  Partition#%d: last sample timestamp '%s' is larger "
                "than timestamp of the last data in the device logged memory '%s'.",
                nPartition, ISCOFormatTime(start).GetString(), ISCOFormatTime(end).GetString());
    ISCOUploadDiagAndLog(text);
}

BOOL CISCO6700ParmSrc::interrogateDevData(CInterogateDevContext* pContext)
{
    if (GetParmDataCount() == 0) {
        GetDebugObj().DiagLine("numparm=0");
        return TRUE;
    }
    if (!m_Map.IsPairingComplete()) {
        ISCOUploadDiagAndLog("Parm list not initialized.");
        return FALSE;
    }
    if (pContext == nullptr || pContext->m_pDataStorage == nullptr)
        return FALSE;
    if (!GetConfig().IsNotLoggerAttached())
        return PollNLogDevData(pContext);
    CStatusWndScope statusScope(*this, pContext->m_pStatusWnd);
    CCommISCO6700* pLink = GetLink();
    const BOOL bShared = pContext->m_nGroup != 0 && pContext->m_pGroupComm != nullptr;
    const int nHop = GetCommOption().GetConnectionCount() - 1;
    if (bShared) {
        if (!doOpenCommChannelTo(pContext->m_pGroupComm, nHop)) {
            ISCOUploadDiagAndLog("Fail to open communication channel.");
            return FALSE;
        }
    } else if (!OpenForUpload("CISCO6700ParmSrc::rdDeviceParmLogData() - Fail to open communication channel.",
                              FALSE)) {
        return FALSE;
    }
    auto closeChannel = [&]() {
        if (bShared)
            doCloseCommChannelTo(pContext->m_pGroupComm, nHop);
        else
            closeCommChannel();
    };
    if (pLink->IsUserCancelled()) {
        closeChannel();
        GetDebugObj().DiagLine("User cancelled.");
        return FALSE;
    }
    const CTime earliest = ISCOEarliestTime();
    CISCOConfig& config = GetConfig();
    const int nPartitions = StartPartitionWalk();
    BOOL bResult = FALSE;
    for (int i = 0; i < nPartitions && !pLink->IsUserCancelled(); ++i) {
        GetDebugObj().DiagPrintf("Interrogating partition %d...\r\n", i);
        const int nParm = m_Map.ParmIndexOf(i);
        if (nParm < 0)
            continue; // nobody chose this partition's parameter
        CTime last(static_cast<__time64_t>(pContext->m_pDataStorage->GetLastTime(nParm)));
        if (last < earliest)
            last = earliest;
        const CTime start = last + CTimeSpan(1);
        const CTime end = CTime::GetCurrentTime() + CTimeSpan(kISCOAheadOfClockSec);
        if (start > end) {
            ReportPartitionAhead(i, start, end);
            if (!GetAppProfile().m_bIgnoreClockSyncError)
                SetAppAcqStatusCode(CAcqStatusServices::kUnsyncClocks);
            continue;
        }
        const CString rawPath = GetRawFilePath(i);
        BOOL bOk = TRUE;
        if (!ISCORemoveFile(rawPath)) {
            GetDebugObj().DiagLine(CString("Unable to remove file: ") + rawPath);
            bOk = FALSE;
        }
        bOk = bOk && UploadPartition(i, rawPath);
        if (pLink->IsUserCancelled()) {
            GetDebugObj().DiagLine("User cancelled.");
            bOk = FALSE;
        }
        if (bOk && !ISCOFileExists(rawPath)) {
            GetDebugObj().DiagLine("Timeout");
            bOk = FALSE;
        }
        if (bOk) {
            config.GetPartition(i)->m_bProcessed = 1;
            bOk = parseLogData(pContext->m_pDataStorage, pContext->m_pszProject, pContext->m_pDataSrc, rawPath, i);
            if (!bOk && m_nLastError == PARMSRC_OK)
                bOk = TRUE;
            if (m_nLastError == PARMSRC_NO_NEW_DATA)
                SetAppAcqStatusCode(CAcqStatusServices::kNoMoreData);
            SettleRetryFlag(i, bOk);
        }
        if (bOk)
            bResult = TRUE;
    }
    ProcessFlowFiles(pContext->m_pDataStorage, pContext->m_pszProject, pContext->m_pDataSrc);
    closeChannel();
    return bResult;
}

// ---- the queue read

BOOL CISCO6700ParmSrc::rdMemoryLogData(CTime* pLastTimes, int bContinueOnly)
{
    if (GetParmDataCount() == 0)
        return TRUE;
    if (!m_Map.IsPairingComplete()) {
        ISCOUploadDiagAndLog("CISCO6700ParmSrc::rdDeviceParmLogData() -  Parm list not initialized.");
        return FALSE;
    }
    BOOL bAnyRetry = FALSE;
    for (int nFlag : m_RetryPending)
        bAnyRetry = bAnyRetry || nFlag != 0;
    if (bContinueOnly && !bAnyRetry) {
        SetAppAcqStatusCode(CAcqStatusServices::kNoMoreData);
        return FALSE;
    }
    CCommISCO6700* pLink = GetLink();
    pLink->ResetProgressCancel();
    BOOL bOpen = FALSE;
    if (!bAnyRetry) {
        if (!OpenForUpload("CISCO6700ParmSrc::rdDeviceParmLogData() - Fail to open communication channel.", TRUE))
            return FALSE;
        bOpen = TRUE;
        if (pLink->IsUserCancelled()) {
            closeCommChannel();
            GetDebugObj().DiagLine("User cancelled.");
            return FALSE;
        }
    }
    const CTime earliest = ISCOEarliestTime();
    CISCOConfig& config = GetConfig();
    const int nPartitions = StartPartitionWalk();
    BOOL bResult = FALSE;
    for (int i = 0; i < nPartitions && !pLink->IsUserCancelled(); ++i) {
        const int nParm = m_Map.ParmIndexOf(i);
        if (nParm < 0)
            continue;
        CTime last = pLastTimes != nullptr ? pLastTimes[nParm] : CTime();
        if (last < earliest)
            last = earliest;
        const CTime start = last + CTimeSpan(kISCOQueueGapSec);
        const CTime now = CTime::GetCurrentTime();
        if (start > now) {
            ReportPartitionAhead(i, start, now);
            SetAppAcqStatusCode(CAcqStatusServices::kUnsyncClocks);
            continue;
        }
        const CString rawPath = GetRawFilePath(i);
        BOOL bOk = TRUE;
        if (m_RetryPending[static_cast<size_t>(i)] == 0) {
            if (!bOpen)
                continue; // only the partitions waiting for their queue this time
            if (!ISCORemoveFile(rawPath))
                GetDebugObj().DiagLine(CString("Unable to remove file: ") + rawPath);
            bOk = UploadPartition(i, rawPath);
            if (bOk && !ISCOFileExists(rawPath)) {
                GetDebugObj().DiagLine("Timeout");
                bOk = FALSE;
            }
        }
        if (bOk) {
            config.GetPartition(i)->m_bProcessed = 1;
            bOk = parseLogDataToQueue(rawPath, last, i);
            if (m_nLastError == PARMSRC_NO_NEW_DATA)
                SetAppAcqStatusCode(CAcqStatusServices::kNoMoreData);
            SettleRetryFlag(i, bOk);
        }
        if (bOk)
            bResult = TRUE;
    }
    if (config.IsFlowComputation())
        ProcessFlowQueues();
    if (bResult) {
        for (int k = 0; k < GetParmDataCount(); ++k) {
            CTimeStampData sample;
            dequeueParmSample(sample, k);
        }
    }
    if (bOpen)
        closeCommChannel();
    return bResult;
}

// ---- parsing a raw file

std::FILE* CISCO6700ParmSrc::OpenRawFile(LPCTSTR rawPath, int nPartition)
{
    ISCOFilePtr pFile(std::fopen(rawPath, "rb"));
    if (!pFile) {
        GetDebugObj().DiagPrintf("CISCO6700ParmSrc::parseLogData(): Unable toopen data file '%s'", rawPath);
        return nullptr;
    }
    m_nLastError = PARMSRC_OK;
    CISCOPartition& partition = *GetConfig().GetPartition(nPartition);
    if (std::fread(partition.m_Status.data(), 1, partition.m_Status.size(), pFile.get()) != partition.m_Status.size()) {
        GetDebugObj().DiagLine("Fail reading partition info from raw file.");
        m_nLastError = kISCOUnknownGroupError;
        return nullptr;
    }
    return pFile.release();
}

BOOL CISCO6700ParmSrc::parseLogData(CSampleLogStorage* pStorage, LPCTSTR projectPath, CBaseDataSrc* pDataSrc,
                                    LPCTSTR rawPath, int nPartition)
{
    ISCOFilePtr pFile(OpenRawFile(rawPath, nPartition));
    if (!pFile)
        return FALSE;
    const CISCOPartition& partition = *GetConfig().GetPartition(nPartition);
    int nStored = 0;
    if (partition.GetLogType() == CISCOPartition::kEvent)
        nStored = ParseEventParmDataBlk(pFile.get(), pStorage, projectPath, pDataSrc, nPartition);
    else if (partition.GetLogType() == CISCOPartition::kPeriodic)
        nStored = ParsePeriodicParmDataBlk(pFile.get(), pStorage, projectPath, pDataSrc, nPartition);
    if (nStored == 0 && m_nLastError == PARMSRC_OK)
        m_nLastError = PARMSRC_NO_NEW_DATA;
    return m_nLastError == PARMSRC_OK;
}

BOOL CISCO6700ParmSrc::parseLogDataToQueue(LPCTSTR rawPath, CTime newest, int nPartition)
{
    ISCOFilePtr pFile(OpenRawFile(rawPath, nPartition));
    if (!pFile)
        return FALSE;
    const CISCOPartition& partition = *GetConfig().GetPartition(nPartition);
    if (GetLogDataQ(m_Map.ParmIndexOf(nPartition)) == nullptr) {
        m_nLastError = PARMSRC_NO_QUEUE;
        return FALSE;
    }
    int nQueued = 0;
    if (partition.GetLogType() == CISCOPartition::kEvent)
        nQueued = ParseEventParmDataBlkToQueue(pFile.get(), newest, nPartition);
    else if (partition.GetLogType() == CISCOPartition::kPeriodic)
        nQueued = ParsePeriodicParmDataBlkToQueue(pFile.get(), newest, nPartition);
    if (nQueued > 0 && m_nLastError == PARMSRC_QUEUE_FULL)
        return FALSE;
    if (nQueued == 0 && m_nLastError == PARMSRC_OK)
        m_nLastError = PARMSRC_NO_NEW_DATA;
    return m_nLastError == PARMSRC_OK;
}

// ---- the block parsers

int CISCO6700ParmSrc::ParsePeriodicParmDataBlk(std::FILE* pFile, CSampleLogStorage* pStorage, LPCTSTR projectPath,
                                               CBaseDataSrc* pDataSrc, int nPartition)
{
    const CISCOPartition& partition = *GetConfig().GetPartition(nPartition);
    const int nParm = m_Map.ParmIndexOf(nPartition);
    if (pStorage == nullptr || nParm < 0)
        return 0;
    const int nInterval = partition.GetLogIntervalSec();
    CTime newest(static_cast<__time64_t>(0));
    BOOL bStorageOpen = FALSE;
    const BOOL bFlowFiles = GetConfig().IsFlowComputation() && OpenFlowFilesForAppend();
    int nCount = 0;
    BOOL bGoOn = TRUE;
    for (int b = partition.m_nFirstBlockInFile; b <= partition.GetLastBlock() && bGoOn; ++b) {
        CISCODataBlock block;
        if (!ReadISCOBlock(pFile, block)) {
            m_nLastError = kISCOUnknownGroupError;
            break;
        }
        const CTime blockStart = block.GetStartTime();
        const int nEnd = ISCOBlockEnd(partition, b);
        int nPos = CISCODataBlock::kFirstSample;
        for (int k = 0; nPos < nEnd; ++k) {
            const CTime t = blockStart + CTimeSpan(static_cast<__time64_t>(nInterval) * k);
            if (!bStorageOpen) {
                if (!openStorage(pStorage, projectPath, pDataSrc, t)) {
                    bGoOn = FALSE;
                    break;
                }
                bStorageOpen = TRUE;
                newest = CTime(static_cast<__time64_t>(pStorage->GetLastTime(nParm)));
            }
            double dKept = 0.0;
            double dConverted = 0.0;
            if (!DecodePartitionValue(nPartition, block, nPos, dKept, dConverted)) {
                bGoOn = FALSE;
                break;
            }
            CTimeStampData sample;
            MarkISCOSample(sample, t, dConverted);
            if (t > newest) {
                const BOOL bAppended = appendSample(pStorage, projectPath, pDataSrc, sample, nParm);
                if (bFlowFiles) {
                    CTimeStampData flowSample;
                    MarkISCOSample(flowSample, t, dKept);
                    AppendFlowSample(nPartition, flowSample);
                }
                if (!bAppended) {
                    bGoOn = FALSE;
                    break;
                }
                ++nCount;
                newest = t;
                if (CParmData* pData = GetParmData(nParm))
                    pData->AddSample(sample);
            } else if (k % 64 == 0) {
                GetDebugObj().DiagPrintf("Skip duplicate sample number %d at %s\r\n", k,
                                         ISCOFormatTime(t).GetString());
            }
        }
    }
    if (bFlowFiles)
        CloseFlowFiles();
    if (bStorageOpen)
        pStorage->CloseAll();
    return nCount;
}

int CISCO6700ParmSrc::ParseEventParmDataBlk(std::FILE* pFile, CSampleLogStorage* pStorage, LPCTSTR projectPath,
                                            CBaseDataSrc* pDataSrc, int nPartition)
{
    const CISCOPartition& partition = *GetConfig().GetPartition(nPartition);
    if (partition.GetDataWidth() != kISCOEventDataWidth) {
        GetDebugObj().DiagLine("CISCO6700ParmSrc::ParseEventParmDataBlk():Bad data width");
        m_nLastError = kISCOUnknownGroupError;
        return 0;
    }
    const int nParm = m_Map.ParmIndexOf(nPartition);
    if (pStorage == nullptr || nParm < 0)
        return 0;
    const CTime base = partition.GetCreationTime();
    CTime newest(static_cast<__time64_t>(0));
    BOOL bStorageOpen = FALSE;
    int nCount = 0;
    BOOL bGoOn = TRUE;
    for (int b = partition.m_nFirstBlockInFile; b <= partition.GetLastBlock() && bGoOn; ++b) {
        CISCODataBlock block;
        if (!ReadISCOBlock(pFile, block)) {
            m_nLastError = kISCOUnknownGroupError;
            break;
        }
        const int nEnd = ISCOBlockEnd(partition, b);
        for (int p = CISCODataBlock::kFirstEvent; p + kISCOEventRecordBytes <= CISCODataBlock::kSize && p < nEnd;
             p += kISCOEventRecordBytes) {
            const BYTE* pRecord = &block.m_Block[static_cast<size_t>(p)];
            const DWORD dwMinutes = pRecord[0] | (pRecord[1] << 8) | (pRecord[2] << 16);
            const CTime t = base + CTimeSpan(static_cast<__time64_t>(dwMinutes) * 60);
            if (!bStorageOpen) {
                if (!openStorage(pStorage, projectPath, pDataSrc, t)) {
                    bGoOn = FALSE;
                    break;
                }
                bStorageOpen = TRUE;
                newest = CTime(static_cast<__time64_t>(pStorage->GetLastTime(nParm)));
            }
            CTimeStampData sample;
            MarkISCOSample(sample, t, pRecord[3]);
            if (t > newest) {
                if (!appendSample(pStorage, projectPath, pDataSrc, sample, nParm)) {
                    bGoOn = FALSE;
                    break;
                }
                ++nCount;
                newest = t;
                if (CParmData* pData = GetParmData(nParm))
                    pData->AddSample(sample);
            } else {
                GetDebugObj().DiagPrintf("Skip duplicate sample at %s\r\n", ISCOFormatTime(t).GetString());
            }
        }
    }
    if (bStorageOpen)
        pStorage->CloseAll();
    return nCount;
}

int CISCO6700ParmSrc::ParsePeriodicParmDataBlkToQueue(std::FILE* pFile, CTime newest, int nPartition)
{
    const CISCOPartition& partition = *GetConfig().GetPartition(nPartition);
    CLogDataQ* pQueue = GetLogDataQ(m_Map.ParmIndexOf(nPartition));
    if (pQueue == nullptr)
        return 0;
    const int nInterval = partition.GetLogIntervalSec();
    int nCount = 0;
    for (int b = partition.m_nFirstBlockInFile; b <= partition.GetLastBlock(); ++b) {
        CISCODataBlock block;
        if (!ReadISCOBlock(pFile, block)) {
            m_nLastError = kISCOUnknownGroupError;
            return nCount;
        }
        const CTime blockStart = block.GetStartTime();
        const int nEnd = ISCOBlockEnd(partition, b);
        int nPos = CISCODataBlock::kFirstSample;
        for (int k = 0; nPos < nEnd; ++k) {
            const CTime t = blockStart + CTimeSpan(static_cast<__time64_t>(nInterval) * k);
            double dKept = 0.0;
            double dConverted = 0.0;
            if (!DecodePartitionValue(nPartition, block, nPos, dKept, dConverted))
                return nCount;
            if (t <= newest)
                continue;
            if (pQueue->IsFull()) {
                m_nLastError = PARMSRC_QUEUE_FULL;
                return nCount;
            }
            CTimeStampData sample;
            MarkISCOSample(sample, t, dConverted);
            pQueue->Push(sample);
            newest = t;
            ++nCount;
        }
    }
    return nCount;
}

int CISCO6700ParmSrc::ParseEventParmDataBlkToQueue(std::FILE* pFile, CTime newest, int nPartition)
{
    const CISCOPartition& partition = *GetConfig().GetPartition(nPartition);
    if (partition.GetDataWidth() != kISCOEventDataWidth) {
        GetDebugObj().DiagLine("CISCO6700ParmSrc::ParseEventParmDataBlk():Bad data width");
        m_nLastError = kISCOUnknownGroupError;
        return 0;
    }
    CLogDataQ* pQueue = GetLogDataQ(m_Map.ParmIndexOf(nPartition));
    if (pQueue == nullptr)
        return 0;
    const CTime base = partition.GetCreationTime();
    int nCount = 0;
    for (int b = partition.m_nFirstBlockInFile; b <= partition.GetLastBlock(); ++b) {
        CISCODataBlock block;
        if (!ReadISCOBlock(pFile, block)) {
            m_nLastError = kISCOUnknownGroupError;
            return nCount;
        }
        const int nEnd = ISCOBlockEnd(partition, b);
        for (int p = CISCODataBlock::kFirstEvent; p + kISCOEventRecordBytes <= CISCODataBlock::kSize && p < nEnd;
             p += kISCOEventRecordBytes) {
            const BYTE* pRecord = &block.m_Block[static_cast<size_t>(p)];
            const DWORD dwMinutes = pRecord[0] | (pRecord[1] << 8) | (pRecord[2] << 16);
            const CTime t = base + CTimeSpan(static_cast<__time64_t>(dwMinutes) * 60);
            if (t <= newest || m_nLastError == PARMSRC_QUEUE_FULL)
                continue;
            if (pQueue->IsFull()) {
                m_nLastError = PARMSRC_QUEUE_FULL;
                continue;
            }
            CTimeStampData sample;
            MarkISCOSample(sample, t, pRecord[3]);
            pQueue->Push(sample);
            newest = t;
            ++nCount;
        }
    }
    return nCount;
}

// ---- one sample

BOOL CISCO6700ParmSrc::DecodePartitionValue(int nPartition, const CISCODataBlock& block, int& nPos, double& dKept,
                                            double& dConverted)
{
    CKVParm* pRef = ParmRefOfPartition(nPartition);
    const DWORD dwGroup = pRef != nullptr ? static_cast<DWORD>(pRef->GetID()) >> 16 : 0;
    const ISCOQuantity* pQuantity = FindISCOQuantity(dwGroup);
    if (pQuantity == nullptr) {
        GetDebugObj().DiagLine("Unrecognized partition type.");
        m_nLastError = kISCOUnknownGroupError;
        return FALSE;
    }
    // A sample cut by the end of the block is no sample.
    if (nPos < 0 || nPos + pQuantity->nBytes > CISCODataBlock::kSize) {
        GetDebugObj().DiagLine("Fail reading data block");
        m_nLastError = kISCOUnknownGroupError;
        return FALSE;
    }
    const BYTE* p = &block.m_Block[static_cast<size_t>(nPos)];
    nPos += pQuantity->nBytes;
    double& dLastValid = m_LastValidValues[static_cast<size_t>(pQuantity->nLastValid)];
    const WORD word = pQuantity->nBytes == 2 ? GetLE16(p) : WORD{p[0]};
    const BOOL bMissing = pQuantity->nBytes == 2 ? word >= kISCOMissingWord : p[0] >= kISCOMissingByte;
    // Levels are kept in feet for the flow computation, whatever unit the
    // project shows them in.
    auto levelInFeet = [&](double dLevel, DWORD dwFeetNID) {
        if (static_cast<DWORD>(pRef->GetNID()) == dwFeetNID)
            return pRef->ConvertValue(dLevel);
        CKVParm feet(pRef->GetID(), static_cast<int>(dwFeetNID), pRef->GetUnitID());
        return feet.ConvertValue(dLevel);
    };
    const BOOL bLevel = dwGroup == 60 || dwGroup == 124;
    const DWORD dwFeetNID = dwGroup == 60 ? kISCOLevelFeetNID : kISCOLevel2FeetNID;
    // A level is remembered as the instrument gave it, so that a missing
    // sample repeats it in feet and in the project's unit alike.
    if (bMissing) {
        dKept = bLevel ? levelInFeet(dLastValid, dwFeetNID) : dLastValid;
        dConverted = pRef->ConvertValue(dLastValid);
        return TRUE;
    }
    double dValue = 0.0;
    switch (dwGroup) {
    case 3:
        dValue = word * 0.1 - 40.0;
        break;
    case 5:
        dValue = word * 2.0;
        break;
    case 10:
    case 18:
        dValue = word * 0.1;
        break;
    case 45: {
        dValue = (word & 0x80) != 0 ? (word & 0x7F) * 10.0 : (word & 0x7F) * 1.0;
        const int nUnit = GetConfig().m_Device.GetRainUnit();
        if (nUnit == 0)
            dValue *= 0.01;
        else if (nUnit == 1)
            dValue *= 0.1;
        break;
    }
    case 60:
    case 124: {
        const double dLevel = word * 0.0001;
        dKept = levelInFeet(dLevel, dwFeetNID);
        dConverted = pRef->ConvertValue(dLevel);
        dLastValid = dLevel;
        return TRUE;
    }
    case 62:
        dValue = word * 0.001 - 32.511;
        break;
    default:
        break;
    }
    dKept = dValue;
    dConverted = pRef->ConvertValue(dValue);
    dLastValid = dValue;
    if (dwGroup == 62)
        GetDebugObj().DiagPrintf("Vel=0x%04x, %f ft/s, %f\r\n", word, dValue, dConverted);
    return TRUE;
}
