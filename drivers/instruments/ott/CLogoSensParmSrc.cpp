// The LogoSens's configuration read, its interrogation of every channel
// into the data storage and its scheduled read into the channels' queues.

#include "drivers/instruments/ott/CLogoSensParmSrc.h"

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
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <algorithm>
#include <cstdio>

IMPLEMENT_SERIAL(CLogoSensParmSrc, COTTParmSrc, 1)

namespace {

constexpr int kLogoSensWalkStarted = 13;
constexpr DWORD kLogoSensRetryOpenMs = 1500;

} // namespace

CString CLogoSensParmSrc::GetRawFilePath(int nChannel) const
{
    CString name;
    name.Format("~OLogoSens%d-%d.raw", static_cast<int>(GetDeviceID()), nChannel);
    return MakeTempFilePath(name);
}

BOOL CLogoSensParmSrc::buildDeviceParmList(const CDWordArray& nids, int nRingCapacity)
{
    m_Map.SetDeviceNIDs(nids);
    if (!COTTParmSrc::buildDeviceParmList(nids, nRingCapacity))
        return FALSE;
    createLogQueues(nids.GetSize(), kParmLogQueueCapacity);
    return TRUE;
}

BOOL CLogoSensParmSrc::detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    if (!CBaseParmSrc::detectDeviceParmList(nids, pContext))
        return FALSE;
    createLogQueues(nids.GetSize(), kParmLogQueueCapacity);
    return TRUE;
}

BOOL CLogoSensParmSrc::rdDevParmList(CDWordArray& nids)
{
    for (int i = 0; i < GetConfig().GetChannelCount(); ++i)
        nids.Add(0);
    return TRUE;
}

BOOL CLogoSensParmSrc::rdDevConfig()
{
    CString text;
    if (!GetLink()->RdF0000Reply(text))
        return FALSE;
    const BOOL bResult = parseStationRecords(text);
    if (bResult)
        GetConfig().SetConfigReadFlag();
    return bResult;
}

BOOL CLogoSensParmSrc::parseStationRecords(const CString& text)
{
    CLogoSensConfig& config = GetConfig();
    const char* p = text.GetString();
    int nRemain = text.GetLength();
    while (p != nullptr && nRemain > 0 && *p == 'K') {
        int nRecord = 0;
        if (std::sscanf(p, "K%02d", &nRecord) != 1)
            return FALSE;
        switch (nRecord) {
        case 1: p = config.parseK011K012(p, nRemain); break;
        case 5: p = config.parseK05K06(p, nRemain); break;
        case 13: p = config.parseK13(p, nRemain); break;
        case 23: return TRUE;
        case 25: p = config.parseK25K26(p, nRemain); break;
        case 80: p = config.parseK80(p, nRemain); break;
        case 81: p = config.parseK81(p, nRemain); break;
        case 85: p = config.parseK85(p, nRemain); break;
        default:
            p += std::min(nRemain, 12);
            nRemain -= 12;
            break;
        }
    }
    return FALSE;
}

CTime CLogoSensParmSrc::FloorLastTime(CTime last)
{
    const CTime earliest(2001, 1, 2, 0, 0, 0);
    return last < earliest ? earliest : last;
}

CTime CLogoSensParmSrc::StartAfter(CTime last) const
{
    const CTime start = last + CTimeSpan(kNextReadGapSec);
    const CTime k25 = GetConfig().m_K25Date;
    return k25 > start ? k25 : start;
}

BOOL CLogoSensParmSrc::CheckClocks(int nChannel, CTime start, CTime end) const
{
    if (start <= end)
        return TRUE;
    const CString& format = GetAppProfile().m_strDateTimeFmtLong;
    CString text;
    text.Format("CLogoSensParmSrc::rdDeviceParmLogData() -  Transmitter #%d: last sample timestamp '%s' is larger "
                "than timestamp of the last data in the device logged memory '%s'.",
                nChannel, static_cast<LPCTSTR>(start.Format(format)), static_cast<LPCTSTR>(end.Format(format)));
    COTTParmSrc::DiagAndLog(text);
    SetAppAcqStatusCode(CAcqStatusServices::kUnsyncClocks);
    return FALSE;
}

BOOL CLogoSensParmSrc::UploadChannel(int nChannel, CTime start, CTime end, BOOL bFailOnDelete, BOOL& bDeleteFailed)
{
    const CString path = GetRawFilePath(nChannel);
    bDeleteFailed = FALSE;
    if (FileExists(path) && !DeleteFile(path)) {
        GetDebugObj().DiagLine(CString("Unable to remove file: ") + path);
        bDeleteFailed = TRUE;
        if (bFailOnDelete)
            return FALSE;
    }
    BOOL bResult = GetLink()->RdDatedHexLogToFile(path, nChannel, start, end);
    if (!FileExists(path)) {
        GetDebugObj().DiagLine("Timeout");
        bResult = FALSE;
    }
    return bResult;
}

BOOL CLogoSensParmSrc::hasPendingChannel() const
{
    for (int i = 1; i <= COTTConfig::kMaxChannels; ++i) {
        if (IsChannelPending(i))
            return TRUE;
    }
    return FALSE;
}

// ---------------------------------------------------------------- interrogation

BOOL CLogoSensParmSrc::interrogateDevData(CInterogateDevContext* pContext)
{
    if (GetParmDataCount() == 0)
        return TRUE;
    if (!m_Map.IsPairingComplete()) {
        COTTParmSrc::DiagAndLog("CLogoSensParmSrc::rdDeviceParmLogData() -  Parm list not initialized.");
        return FALSE;
    }
    if (pContext == nullptr || pContext->m_pDataStorage == nullptr || GetLink() == nullptr)
        return FALSE;
    m_bStorageOpen = 0;
    CStatusWndScope statusScope(*this, pContext->m_pStatusWnd);
    if (!OpenChannelWithRetry("CLogoSensParmSrc::rdDeviceParmLogData() - Fail to open communication channel."))
        return FALSE;
    // Channels without a parameter of their own are not read.
    const int nChannels = std::min(GetConfig().GetChannelCount(), GetParmDataCount());
    BOOL bResult = TRUE;
    for (int i = 1; i <= nChannels && !IsUserCancelled(); ++i) {
        BOOL bStop = FALSE;
        if (!InterrogateChannel(*pContext, i, bStop))
            bResult = FALSE;
        if (bStop)
            break;
    }
    closeCommChannel();
    if (m_bStorageOpen)
        pContext->m_pDataStorage->CloseAll();
    return bResult;
}

BOOL CLogoSensParmSrc::InterrogateChannel(CInterogateDevContext& context, int nChannel, BOOL& bStop)
{
    CSampleLogStorage* pStorage = context.m_pDataStorage;
    const CTime last = FloorLastTime(CTime(static_cast<__time64_t>(pStorage->GetLastTime(nChannel - 1))));
    const CTime start = StartAfter(last);
    const CTime end = CTime::GetCurrentTime();
    // A channel whose clock runs behind is skipped, not failed.
    if (!CheckClocks(nChannel, start, end))
        return TRUE;
    BOOL bDeleteFailed = FALSE;
    BOOL bResult = UploadChannel(nChannel, start, end, TRUE, bDeleteFailed);
    if (bDeleteFailed) {
        bStop = TRUE;
        return FALSE;
    }
    if (!bResult && IsUserCancelled())
        bStop = TRUE;
    if (bResult)
        bResult = storeRawFile(pStorage, context.m_pszProject, context.m_pDataSrc, GetRawFilePath(nChannel),
                               nChannel - 1);
    return bResult;
}

// ---------------------------------------------------------------- scheduled read

BOOL CLogoSensParmSrc::rdDeviceParmLogData(CTime* pFrom, int /*nLogInterval*/, int nArg3,
                                           const ScheduledReadArg* /*pArg*/)
{
    if (GetParmDataCount() == 0)
        return TRUE;
    if (!m_Map.IsPairingComplete()) {
        COTTParmSrc::DiagAndLog("CLogoSensParmSrc::rdDeviceParmLogData() -  Parm list not initialized.");
        return FALSE;
    }
    if (pFrom == nullptr || GetLink() == nullptr)
        return FALSE;
    const BOOL bAnyPending = hasPendingChannel();
    if (nArg3 != 0 && !bAnyPending) {
        SetAppAcqStatusCode(CAcqStatusServices::kNoMoreData);
        return FALSE;
    }
    BOOL bOpened = FALSE;
    if (!bAnyPending) {
        bOpened = openCommChannel();
        if (!bOpened) {
            SleepWithMessages(kLogoSensRetryOpenMs);
            bOpened = openCommChannel();
        }
        if (!bOpened) {
            COTTParmSrc::DiagAndLog("CLogoSensParmSrc::rdDeviceParmLogData() - Fail to open communication channel.");
            return FALSE;
        }
    }
    const int nChannels = std::min(GetConfig().GetChannelCount(), GetParmDataCount());
    BOOL bAny = FALSE;
    for (int i = 1; i <= nChannels; ++i) {
        const CTime last = FloorLastTime(pFrom[i - 1]);
        const CTime start = StartAfter(last);
        if (!CheckClocks(i, start, CTime::GetCurrentTime()))
            continue;
        BOOL bResult = TRUE;
        if (!IsChannelPending(i) && bOpened) {
            BOOL bDeleteFailed = FALSE;
            bResult = UploadChannel(i, start, CTime::GetCurrentTime(), FALSE, bDeleteFailed);
        }
        if (bResult)
            bResult = queueRawFile(GetRawFilePath(i), last, i - 1);
        if (bResult) {
            m_PendingFlags[static_cast<size_t>(i)] = 0;
        } else if (m_nLastError == PARMSRC_QUEUE_FULL) {
            // The rest of the file follows once the queue has been drained.
            m_PendingFlags[static_cast<size_t>(i)] = 1;
        } else {
            break;
        }
        bAny = TRUE;
    }
    if (bAny) {
        CTimeStampData sample;
        dequeueAllParmSamples(sample);
    }
    if (bOpened)
        closeCommChannel();
    return bAny;
}

// ---------------------------------------------------------------- raw files

BOOL CLogoSensParmSrc::storeRawFile(CSampleLogStorage* pStorage, LPCTSTR projectPath, CBaseDataSrc* pDataSrc,
                                    LPCTSTR path, int nIndex)
{
    m_nLastError = kLogoSensWalkStarted;
    if (pStorage == nullptr || GetParmData(nIndex) == nullptr)
        return FALSE;
    // Once an earlier channel opened the storage, this channel's newest
    // stored sample is known at once.
    CTime last = m_bStorageOpen ? CTime(static_cast<__time64_t>(pStorage->GetLastTime(nIndex))) : CTime();
    OTTRawLogHandlers handlers;
    handlers.onBlock = [&](const BYTE* pData, int nLength, OTTCarryBuffer& carry) {
        return storeDataBlock(pData, nLength, last, nIndex, carry, pStorage, projectPath, pDataSrc);
    };
    handlers.onHex = [&](const char* pDigits, int nDigits) {
        return storeHexRecord(pDigits, nDigits, last, nIndex, pStorage, projectPath, pDataSrc);
    };
    return WalkOTTRawLogFile(*this, GetConfig(), path, handlers);
}

BOOL CLogoSensParmSrc::queueRawFile(LPCTSTR path, CTime last, int nIndex)
{
    m_nLastError = kLogoSensWalkStarted;
    OTTRawLogHandlers handlers;
    handlers.onBlock = [&](const BYTE* pData, int nLength, OTTCarryBuffer& carry) {
        return queueDataBlock(pData, nLength, last, nIndex, carry);
    };
    handlers.onHex = [&](const char* pDigits, int nDigits) { return queueHexRecord(pDigits, nDigits, last, nIndex); };
    return WalkOTTRawLogFile(*this, GetConfig(), path, handlers);
}

BOOL CLogoSensParmSrc::StoreEntry(const OTTLogEntry& entry, CTime& last, int nIndex, CSampleLogStorage* pStorage,
                                  LPCTSTR projectPath, CBaseDataSrc* pDataSrc)
{
    if (!m_bStorageOpen) {
        if (!openStorage(pStorage, projectPath, pDataSrc, entry.time))
            return FALSE;
        m_bStorageOpen = 1;
        last = CTime(static_cast<__time64_t>(pStorage->GetLastTime(nIndex)));
    }
    if (entry.bError) {
        reportErrorValue(entry, nIndex);
        return TRUE;
    }
    if (entry.time <= last)
        return TRUE;
    CTimeStampData sample;
    sample.Set(entry.time, entry.dValue);
    sample.SetNew();
    if (!appendSample(pStorage, projectPath, pDataSrc, sample, nIndex))
        return FALSE;
    GetParmData(nIndex)->AddSample(sample);
    last = entry.time;
    return TRUE;
}

BOOL CLogoSensParmSrc::QueueEntry(const OTTLogEntry& entry, CTime& last, int nIndex)
{
    if (entry.bError) {
        reportErrorValue(entry, nIndex);
        return TRUE;
    }
    if (entry.time <= last)
        return TRUE;
    CTimeStampData sample;
    sample.Set(entry.time, entry.dValue);
    sample.SetNew();
    if (!GetLogDataQ(nIndex)->Push(sample)) {
        m_nLastError = PARMSRC_QUEUE_FULL;
        return FALSE;
    }
    last = entry.time;
    return TRUE;
}

BOOL CLogoSensParmSrc::storeDataBlock(const BYTE* pData, int nLength, CTime& last, int nIndex,
                                      OTTCarryBuffer& carry, CSampleLogStorage* pStorage, LPCTSTR projectPath,
                                      CBaseDataSrc* pDataSrc)
{
    return DecodeOTTBlockEntries(GetConfig().m_CalcHeader, pData, nLength, carry, [&](const OTTLogEntry& entry) {
        return StoreEntry(entry, last, nIndex, pStorage, projectPath, pDataSrc);
    });
}

BOOL CLogoSensParmSrc::queueDataBlock(const BYTE* pData, int nLength, CTime& last, int nIndex,
                                      OTTCarryBuffer& carry)
{
    if (GetLogDataQ(nIndex) == nullptr)
        return FALSE;
    return DecodeOTTBlockEntries(GetConfig().m_CalcHeader, pData, nLength, carry,
                                 [&](const OTTLogEntry& entry) { return QueueEntry(entry, last, nIndex); });
}

BOOL CLogoSensParmSrc::HexResult(EOTTHexResult result)
{
    if (result == EOTTHexResult::ShortBuffer)
        GetDebugObj().DiagPrintf("ParseHexASCII()-ERR: short buffer len\r\n");
    return result == EOTTHexResult::Done ? TRUE : FALSE;
}

BOOL CLogoSensParmSrc::storeHexRecord(const char* pDigits, int nDigits, CTime& last, int nIndex,
                                      CSampleLogStorage* pStorage, LPCTSTR projectPath, CBaseDataSrc* pDataSrc)
{
    return HexResult(DecodeOTTHexEntries(GetConfig().m_CalcHeader, pDigits, nDigits, [&](const OTTLogEntry& entry) {
        return StoreEntry(entry, last, nIndex, pStorage, projectPath, pDataSrc);
    }));
}

BOOL CLogoSensParmSrc::queueHexRecord(const char* pDigits, int nDigits, CTime& last, int nIndex)
{
    if (GetLogDataQ(nIndex) == nullptr)
        return FALSE;
    return HexResult(DecodeOTTHexEntries(GetConfig().m_CalcHeader, pDigits, nDigits,
                                         [&](const OTTLogEntry& entry) { return QueueEntry(entry, last, nIndex); }));
}

void CLogoSensParmSrc::reportErrorValue(const OTTLogEntry& entry, int nIndex) const
{
    const CString when = entry.time.Format(GetAppProfile().m_strDateTimeFmtLong);
    GetDebugObj().DiagPrintf("%s: parm no. %d, error code '%d'.\r\n", static_cast<LPCTSTR>(when), nIndex,
                             static_cast<int>(entry.nRaw));
}
