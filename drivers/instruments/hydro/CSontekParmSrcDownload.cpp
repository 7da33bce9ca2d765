// Reading the meter's log into the parameters' queues: the download of the
// records since the last sample, the newest record alone (poll-last-sample
// mode) and the import of a data file the user picks.
#include "drivers/instruments/hydro/CSontekParmSrc.h"

#include "drivers/instruments/hydro/SontekRecordReader.h"
#include "drivers/base/CAcqStatusServices.h"
#include "drivers/base/ParmSrcErrors.h"
#include "drivers/base/sampledb/CLogDataQ.h"
#include "drivers/base/sampledb/CParmData.h"

#include "comm/CCommConnection.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "protocols/CSontekSample.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <vector>

namespace {

// The pause before another attempt over a line that is not a cellular
// modem.
constexpr DWORD kRetryPauseMs = 3000;
// Status codes of a failed connection that another attempt will not mend.
constexpr std::array kFinalStatusCodes = {5, 6, 8};

// The texts of the two download paths.
struct DownloadTexts {
    LPCTSTR retryPoll;
    LPCTSTR countFormat;
    LPCTSTR retryFormat;
    LPCTSTR openFailure;
};

constexpr DownloadTexts kQueueTexts = {
    "Retry PollLogData().",
    "b=%d; CurNumSampPoll=%d; TotalSamp=%d\r\n",
    "Retry FormatFlash().",
    "Fail to open communication channel.",
};

constexpr DownloadTexts kStorageTexts = {
    "CSontekParmSrc::InterrogateDevData() Retry PollLogData().",
    "bRetVal=%d; CurNumSampPoll=%d; TotalSamp=%d\r\n",
    "CSontekParmSrc::InterrogateDevData() Retry FormatFlash().",
    "CSontekParmSrc::InterrogateDevData() Fail to open communication channel.",
};

BOOL IsFinalStatusCode()
{
    const CAcqStatusServices* pServices = GetAcqStatusServices();
    if (pServices == nullptr)
        return FALSE;
    const int nCode = pServices->GetAcqStatusCode();
    return std::find(kFinalStatusCodes.begin(), kFinalStatusCodes.end(), nCode) != kFinalStatusCodes.end();
}

} // namespace

int CSontekParmSrc::LiveRecordSize() const
{
    return m_nModel == kModelADV ? kADVRecordSize : kArgonautRecordSize;
}

BOOL CSontekParmSrc::IsReadableDataFile(const CString& path)
{
    std::unique_ptr<CSontekRecordReader> pReader = OpenRecordReader(path);
    const BOOL bReadable = pReader->GetOpenStatus() == CSontekRecordReader::kOpened;
    pReader->Close();
    return bReadable;
}

BOOL CSontekParmSrc::FetchLog(const CString& path, time_t start, BOOL bStorage)
{
    const DownloadTexts& texts = bStorage ? kStorageTexts : kQueueTexts;
    CCommSontek& link = *GetLink();
    const CAppProfile& profile = GetAppProfile();
    const CCommConnection* pFirstHop = m_CommOption.GetConnection(0);
    const DWORD nPauseMs = pFirstHop != nullptr && pFirstHop->GetType() == CONN_AMPS
                               ? static_cast<DWORD>(std::max(0, profile.m_nCellRedialPauseSec)) * 1000
                               : kRetryPauseMs;
    const int nLogInterval = GetConfig().m_nLogInterval;
    BOOL bDownloaded = FALSE;
    int nTotal = 0;
    for (int nAttempt = 0; nAttempt < profile.m_nCellNumRedial && !bDownloaded; ++nAttempt) {
        if (!isCommChannelOpen() && !openCommChannel()) {
            GetLogFile().Log(texts.openFailure);
            return FALSE;
        }
        const BOOL bCommandMode = EnterCmdMode();
        if (bCommandMode) {
            SSontekPollArgs args;
            args.m_strOutputPath = path;
            args.m_time = start;
            int nPolled = link.PollLogData(args);
            nTotal += args.m_nSamples;
            if (!nPolled) {
                GetDebugObj().DiagLine(texts.retryPoll);
                args.m_nSamples = 0;
                nPolled = link.PollLogData(args);
                nTotal += args.m_nSamples;
            }
            GetDebugObj().DiagPrintf(texts.countFormat, nPolled, args.m_nSamples, nTotal);
            if (nPolled) {
                if (args.m_nSamples > 0 && IsReadableDataFile(path))
                    WithRetry([&link] { return link.FormatFlash(); }, texts.retryFormat);
                RestartDeployment(nLogInterval);
                bDownloaded = TRUE;
            }
        }
        if (bDownloaded)
            break;
        // The meter goes back to logging before the line is given up.
        if (bCommandMode)
            RestartDeployment(nLogInterval);
        closeCommChannel();
        if (IsFinalStatusCode())
            break;
        if (nAttempt + 1 < profile.m_nCellNumRedial && !SleepWithMessages(nPauseMs))
            break;
    }
    m_nLastRecord = 0;
    if (isCommChannelOpen())
        closeCommChannel();
    return bDownloaded;
}

BOOL CSontekParmSrc::ParseFileToQueues(const CString& path, CTime last)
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
    BOOL bPushed = FALSE;
    for (int nRecord = 0; m_nLastError == PARMSRC_OK; ++nRecord) {
        CSontekSample* pRecord = pReader->ReadRecord();
        if (pRecord == nullptr)
            break;
        const CTime recordTime = pRecord->GetTime();
        if (recordTime > last) {
            // A record goes into the queues whole or not at all, so that a
            // pending file resumes at a record boundary.
            bool bRoom = true;
            for (int nQueue = 0; nQueue < static_cast<int>(entries.size()); ++nQueue) {
                const CLogDataQ* pQueue = GetLogDataQ(nQueue);
                bRoom = bRoom && pQueue != nullptr && !pQueue->IsFull();
            }
            if (!bRoom) {
                m_nLastError = PARMSRC_QUEUE_FULL;
                bPushed = FALSE;
                break;
            }
            for (int nQueue = 0; nQueue < static_cast<int>(entries.size()); ++nQueue) {
                CTimeStampData sample;
                MakeEntryValue(*RecordValue(*pRecord, entries[nQueue]), entries[nQueue], sample);
                GetLogDataQ(nQueue)->Push(sample);
            }
            bPushed = TRUE;
            last = recordTime;
            m_lastQueued = recordTime;
        }
        m_nLastRecord = nRecord;
    }
    pReader->Close();
    if (m_nLastError == PARMSRC_OK && !bPushed)
        m_nLastError = PARMSRC_NO_NEW_DATA;
    return bPushed;
}

BOOL CSontekParmSrc::ReadFileToQueues(const CString& path, CTime last)
{
    // Records of a pending file up to the last one queued are in the
    // queues already.
    if (m_bPending && m_lastQueued > last)
        last = m_lastQueued;
    BOOL bResult = ParseFileToQueues(path, last);
    if (bResult) {
        m_bPending = FALSE;
        m_nLastRecord = 0;
    } else if (m_nLastError == PARMSRC_QUEUE_FULL) {
        m_bPending = TRUE;
        bResult = TRUE;
    }
    if (bResult) {
        CTimeStampData sample;
        dequeueAllParmSamples(sample);
        return TRUE;
    }
    if (m_nLastError == PARMSRC_NO_NEW_DATA) {
        m_bPending = FALSE;
        return TRUE;
    }
    return FALSE;
}

BOOL CSontekParmSrc::rdDeviceParmLogData(CTime* pLast, int nOffset, int nContinue, const ScheduledReadArg* /*pArg*/)
{
    if (GetAppProfile().m_nSontekPollDataMode != 0)
        return rdDeviceParmData();
    BOOL bResult = TRUE;
    if (!CheckParmList("CSontekParmSrc::rdDeviceParmData() -  Parm list not initialized.", kToDebugBox | kToLogFile,
                       bResult))
        return bResult;
    const time_t last = std::max(pLast != nullptr ? static_cast<time_t>(pLast->GetTime()) : 0, kEarliestLogTime);
    time_t start = 0;
    if (!CheckReadStart("CSontekParmSrc::rdDeviceParmLogData()", last, nOffset, start))
        return FALSE;
    if (nContinue && !m_bPending) {
        SetAppAcqStatusCode(CAcqStatusServices::kNoMoreData);
        return FALSE;
    }
    const CString path = GetTempDataPath();
    if (!m_bPending) {
        if (!openCommChannel()) {
            GetLogFile().Log("Fail to open communication channel.");
            return FALSE;
        }
        if (!RemoveTempFile(path)) {
            CString text = "Unable to remove file: ";
            text += path;
            GetDebugObj().DiagLine(text);
        }
        SleepWithMessages(kSettleAfterOpenMs);
        m_lastQueued = CTime();
        if (!FetchLog(path, start, FALSE))
            return FALSE;
    }
    return ReadFileToQueues(path, CTime(last));
}

BOOL CSontekParmSrc::rdDeviceParmData()
{
    BOOL bResult = TRUE;
    if (!CheckParmList("CSontekParmSrc::rdDeviceParmData() -  Parm list not initialized.", kToDebugBox | kToLogFile,
                       bResult))
        return bResult;
    if (!openCommChannel()) {
        GetLogFile().Log("Fail to open communication channel.");
        return FALSE;
    }
    std::array<BYTE, CCommSontek::kMaxSampleRecord + 1> record{};
    CCommSontek& link = *GetLink();
    const BOOL bPolled =
        WithRetry([&link, &record] { return link.PollLastSamp(record.data()); }, "Retry PollLastSamp().");
    closeCommChannel();
    CSontekSample sample;
    if (!bPolled || !sample.DecodeLongRecord(record.data(), LiveRecordSize(), GetConfig().m_nBeams)) {
        GetDebugObj().DebugMsgBoxText("Error parsing data.");
        return FALSE;
    }
    std::vector<CTimeStampData> values;
    for (int nEntry = 0; nEntry < m_Map.m_DevNIDs.GetSize(); ++nEntry) {
        if (!m_Map.IsEntryInUse(nEntry))
            continue;
        CTimeStampData value;
        MakeEntryValue(*RecordValue(sample, nEntry), nEntry, value);
        values.push_back(value);
    }
    if (static_cast<int>(values.size()) != GetParmDataCount()) {
        GetDebugObj().DebugMsgBoxText("Error parsing data.");
        return FALSE;
    }
    for (int nParm = 0; nParm < GetParmDataCount(); ++nParm)
        GetParmData(nParm)->AppendSample(values[nParm], TRUE);
    return TRUE;
}

BOOL CSontekParmSrc::ImportDeviceParmLogData(void* pLast, void* pOffset, void* pContinue, void* /*pSpare*/)
{
    BOOL bResult = TRUE;
    if (!CheckParmList("CSontekParmSrc::ImportDeviceParmData() -  Parm list not initialized.", kToDebugBox, bResult))
        return bResult;
    const CTime* pLastTime = static_cast<const CTime*>(pLast);
    const time_t last =
        std::max(pLastTime != nullptr ? static_cast<time_t>(pLastTime->GetTime()) : 0, kEarliestLogTime);
    const int nOffset = pOffset != nullptr ? *static_cast<const int*>(pOffset) : 0;
    const int nContinue = pContinue != nullptr ? *static_cast<const int*>(pContinue) : 0;
    time_t start = 0;
    if (!CheckReadStart("CSontekParmSrc::ImportDeviceParmLogData()", last, nOffset, start))
        return FALSE;
    if (nContinue && !m_bPending) {
        SetAppAcqStatusCode(CAcqStatusServices::kNoMoreData);
        return FALSE;
    }
    std::error_code ec;
    const BOOL bResume = m_bPending && !m_strImportPath.IsEmpty() &&
                         std::filesystem::exists(m_strImportPath.GetString(), ec);
    if (!bResume) {
        const CString path = m_ImportPathPrompt ? m_ImportPathPrompt() : CString();
        if (path.IsEmpty())
            return TRUE;
        if (!std::filesystem::exists(path.GetString(), ec)) {
            GetLogFile().Log("Import file does not exist.");
            return FALSE;
        }
        m_strImportPath = path;
        m_nLastRecord = 0;
        m_bPending = FALSE;
        m_lastQueued = CTime();
    }
    return ReadFileToQueues(m_strImportPath, CTime(last));
}
