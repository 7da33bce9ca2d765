// The data source's scheduled read: the station's log after the last sample,
// day file by day file, into the parameters' queues, with the rain summed up
// over each day.
#include "drivers/instruments/weather/CMAWSParmSrc.h"

#include "drivers/base/CAcqStatusServices.h"
#include "drivers/base/ParmSrcErrors.h"
#include "drivers/base/sampledb/CLogDataQ.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/CMAWSFile.h"
#include "core/ProgramPaths.h"
#include "model/CParmNID.h"

#include <algorithm>
#include <vector>

namespace {

constexpr LPCTSTR kQueuePollFailure = "CMAWSParmSrc::rdDeviceParmData() -  Fail polling logged data.";
constexpr time_t kSecondsPerDay = 86400;

bool IsSameDate(CTime a, CTime b)
{
    return a.GetYear() == b.GetYear() && a.GetMonth() == b.GetMonth() && a.GetDay() == b.GetDay();
}

// Local midnight of the day after the time's day.
CTime NextMidnight(CTime time)
{
    const CTime next = time + CTimeSpan(kSecondsPerDay);
    return CTime(next.GetYear(), next.GetMonth(), next.GetDay(), 0, 0, 0);
}

} // namespace

int CMAWSParmSrc::findRainParm() const
{
    for (int nEntry = 0; nEntry < m_Map.m_DevNIDs.GetSize(); ++nEntry) {
        if (m_Map.IsEntryInUse(nEntry) && GetNIDGroupIndex(m_Map.m_DevNIDs.GetAt(nEntry)) == kRainGroup)
            return nEntry;
    }
    return -1;
}

BOOL CMAWSParmSrc::parseLogFileToQueues(LPCTSTR path, CTime* pLast)
{
    CMAWSFile file;
    if (!OpenLogFile(file, path))
        return FALSE;
    const std::vector<int> entries = EntriesInUse();
    const int nRainEntry = findRainParm();
    int nQueued = 0;
    while (file.ReadRecords()) {
        const CTime recordTime = file.GetRecordTime();
        if (recordTime <= *pLast)
            continue;
        // A record goes into the queues whole or not at all, so that the
        // next read resumes at a record boundary.
        bool bRoom = true;
        for (size_t nQueue = 0; nQueue < entries.size(); ++nQueue) {
            const CLogDataQ* pQueue = GetLogDataQ(static_cast<int>(nQueue));
            bRoom = bRoom && pQueue != nullptr && pQueue->IsValid() && !pQueue->IsFull();
        }
        if (!bRoom) {
            m_nLastError = PARMSRC_QUEUE_FULL;
            break;
        }
        for (size_t nQueue = 0; nQueue < entries.size(); ++nQueue) {
            CTimeStampData sample;
            MakeRecordSample(file, entries[nQueue], sample);
            if (entries[nQueue] == nRainEntry && !sample.IsNoData()) {
                // The station logs the rain of each interval; the day's
                // running total is what the parameter shows.
                if (!m_RainTotal.IsInvalid() && IsSameDate(m_RainTotal.GetTime(), recordTime))
                    sample.SetValue(sample.GetValue() + m_RainTotal.GetValue());
                m_RainTotal = sample;
            }
            GetLogDataQ(static_cast<int>(nQueue))->Push(sample);
        }
        ++nQueued;
        *pLast = recordTime;
    }
    file.Close();
    if (m_nLastError == PARMSRC_OK && nQueued == 0)
        m_nLastError = PARMSRC_NO_NEW_DATA;
    return m_nLastError == PARMSRC_OK;
}

BOOL CMAWSParmSrc::rdDeviceParmLogData(CTime* pLast, int nOffset, int /*nArg3*/, const ScheduledReadArg* pArg)
{
    if (GetParmDataCount() == 0)
        return TRUE;
    if (!m_Map.IsPairingComplete()) {
        constexpr LPCTSTR text = "CMAWSParmSrc::rdDeviceParmData() -  Parm list not initialized.";
        GetDebugObj().DebugMsgBoxText(text);
        GetLogFile().Log(text);
        return FALSE;
    }
    CTime last(std::max(pLast != nullptr ? static_cast<time_t>(pLast->GetTime()) : 0, kEarliestLogTime));
    if (!CheckReadStart(last.GetTime() + nOffset, 0))
        return FALSE;
    if (!openCommChannel()) {
        GetLogFile().Log("Fail to open communication channel.");
        return FALSE;
    }
    if (pArg != nullptr && pArg->pLastTimeStamp != nullptr)
        m_RainTotal = *pArg->pLastTimeStamp;
    const BOOL bResult = ReadWindowsToQueues(&last, nOffset);
    if (pLast != nullptr)
        *pLast = last;
    readBatteryStatus();
    closeCommChannel();
    return bResult;
}

BOOL CMAWSParmSrc::ReadKeptQueueFile(const CString& path, CTime* pLast, BOOL& bResult)
{
    const BOOL bPending = m_bQueueFilePending && FileExists(path);
    m_bQueueFilePending = FALSE;
    if (!bPending)
        return FALSE;
    const BOOL bParsed = parseLogFileToQueues(path, pLast);
    if (!bParsed && m_nLastError != PARMSRC_QUEUE_FULL)
        return FALSE;
    m_bQueueFilePending = !bParsed;
    CTimeStampData sample;
    bResult = dequeueAllParmSamples(sample);
    return TRUE;
}

BOOL CMAWSParmSrc::ReadWindowsToQueues(CTime* pLast, int nOffset)
{
    const CString path = GetQueueDownloadPath();
    BOOL bResult = FALSE;
    // The station deletes a daily file once we have it: what did not fit
    // into the queues last time is read from the kept file first.
    BOOL bDequeued = ReadKeptQueueFile(path, pLast, bResult);
    if (m_bQueueFilePending)
        return bResult;
    CTime window = *pLast + CTimeSpan(nOffset);
    for (int nPass = 0; window <= CTime::GetCurrentTime(); ++nPass) {
        if (!GetLink()->UploadLog(path, window)) {
            GetDebugObj().DebugMsgBoxText(kQueuePollFailure);
            GetLogFile().Log(kQueuePollFailure);
            break;
        }
        const BOOL bParsed = parseLogFileToQueues(path, pLast);
        const int nError = m_nLastError;
        BOOL bStop = FALSE;
        BOOL bQueued = bParsed;
        if (bParsed) {
            window = *pLast + CTimeSpan(nOffset);
            bResult = TRUE;
        } else if (nError == PARMSRC_QUEUE_FULL) {
            m_bQueueFilePending = TRUE;
            bResult = TRUE;
            bQueued = TRUE;
            bStop = TRUE;
        } else if (nError == PARMSRC_NO_NEW_DATA) {
            window = NextMidnight(window);
            if (window > CTime::GetCurrentTime() && nPass == 0 && !bDequeued) {
                SetAppAcqStatusCode(CAcqStatusServices::kNoMoreTimeStampData);
                bResult = FALSE;
                bStop = TRUE;
            } else {
                bResult = TRUE;
            }
        } else {
            // A file that cannot be read moves the window nowhere: reading
            // on would fetch it again and again. Its message is written; the
            // samples queued so far stay, and the next read starts after
            // them.
            bStop = TRUE;
        }
        if (bQueued && !bDequeued) {
            CTimeStampData sample;
            bResult = dequeueAllParmSamples(sample);
            bDequeued = TRUE;
        }
        if (bStop)
            break;
    }
    return bResult;
}
