#include "drivers/instruments/ott/COTTThaliParmSrc.h"

#include "drivers/instruments/base/MappedPoll.h"
#include "drivers/base/CAcqStatusServices.h"
#include "drivers/base/CCalDevContext.h"
#include "drivers/base/CStatusWndScope.h"
#include "drivers/base/ParmSrcErrors.h"
#include "drivers/base/ParmSrcRecord.h"
#include "drivers/base/sampledb/CLogDataQ.h"
#include "drivers/base/sampledb/CParmData.h"

#include "comm/CCommTiming.h"
#include "comm/CProgressDisplay.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/CTimeStampData.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "core/ValueInput.h"
#include "platform/win/WinUser.h"
#include "model/CWrDevConfigContext.h"
#include "settings/CPersistProfile.h"
#include "settings/SettingsServices.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

IMPLEMENT_SERIAL(COTTThaliParmSrc, COTTParmSrc, 1)

namespace {

// The log read polls at most this many windows in one run.
constexpr int kThaliMaxPolls = 30;
constexpr double kThaliFeetToMetres = 0.3048;
constexpr int kThaliLevelEntry = 0;
constexpr double kThaliCalibrateLimit = 10000.0;

// The whole date: a window from one month into the next may begin and end
// on the same day number.
bool SameThaliDate(const CTime& a, const CTime& b)
{
    return a.GetYear() == b.GetYear() && a.GetMonth() == b.GetMonth() && a.GetDay() == b.GetDay();
}

} // namespace

COTTThaliParmSrc::~COTTThaliParmSrc()
{
    if (isCommChannelOpen())
        closeCommChannel();
}

// ---- detection and configuration reads

BOOL COTTThaliParmSrc::detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    if (!COTTParmSrc::detectDeviceParmList(nids, pContext))
        return FALSE;
    createLogQueues(nids.GetSize(), kParmLogQueueCapacity);
    return TRUE;
}

BOOL COTTThaliParmSrc::rdDevConfig()
{
    CString text;
    if (!m_pLink->RdF0000Reply(text) || !ParseKRecords(GetConfig(), text))
        return FALSE;
    GetConfig().m_nValidFlags |= 1;
    return TRUE;
}

BOOL COTTThaliParmSrc::rdDevParmList(CDWordArray& nids)
{
    std::array<BYTE, COTTThaliConfig::kReadBlockSize> block{};
    if (!m_pLink->RdF1000WithSum(block.data(), COTTThaliConfig::kReadBlockSize))
        return FALSE;
    COTTThaliConfig& config = GetConfig();
    config.m_ReadBlock = block;
    config.m_nValidFlags |= 2;
    nids.RemoveAll();
    nids.Add(config.GetLevelNID());
    return TRUE;
}

CTime COTTThaliParmSrc::getLastLogTime()
{
    return GetConfig().m_K25Date;
}

BOOL COTTThaliParmSrc::isStationIDCheckOn()
{
    return GetConfig().m_bStationIDCheck;
}

CString COTTThaliParmSrc::getCfgStationID()
{
    return GetConfig().GetStationID();
}

int COTTThaliParmSrc::getLogChannel()
{
    return GetConfig().m_nLogChannel;
}

// ---- the log read

BOOL COTTThaliParmSrc::CheckReadStart(LPCTSTR operation, const CTime& last, CTime& start, BOOL& bResult)
{
    bResult = FALSE;
    start = last + CTimeSpan(kNextReadGapSec);
    if (GetConfig().m_K25Date > start)
        start = GetConfig().m_K25Date;
    const CTime now = CTime::GetCurrentTime();
    if (start <= now)
        return TRUE;
    CString prefix;
    prefix.Format("COTTThaliParmSrc::%s()", operation);
    ReportStartAfterNow(prefix, start, now);
    return FALSE;
}

void COTTThaliParmSrc::MoveQueuedSamples()
{
    CTimeStampData sample;
    dequeueAllParmSamples(sample);
}

BOOL COTTThaliParmSrc::DecodeLogBuffer(CTime& last)
{
    if (parseLogBuffer(m_LogBuffer.data(), last)) {
        SetPending(FALSE);
        return TRUE;
    }
    // A full queue keeps the rest of the buffer for the next read.
    if (m_nLastError == PARMSRC_QUEUE_FULL) {
        SetPending(TRUE);
        return TRUE;
    }
    return FALSE;
}

BOOL COTTThaliParmSrc::rdDeviceParmLogData(CTime* pLast, int /*nArg2*/, int nContinue,
                                           const ScheduledReadArg* /*pArg*/)
{
    if (GetParmDataCount() == 0)
        return TRUE;
    if (!m_Map.IsPairingComplete()) {
        COTTParmSrc::DiagAndLog("COTTThaliParmSrc::rdDeviceParmLogData() - Parm list not initialized.");
        return FALSE;
    }
    const CTime last = pLast != nullptr ? *pLast : CTime();
    CTime start;
    BOOL bResult = FALSE;
    if (!CheckReadStart("rdDeviceParmLogData", last, start, bResult))
        return bResult;
    if (nContinue && !IsPending()) {
        SetAppAcqStatusCode(CAcqStatusServices::kNoMoreData);
        return FALSE;
    }
    if (IsPending()) {
        CTime running = last;
        bResult = DecodeLogBuffer(running);
        if (m_nLastError == PARMSRC_NO_NEW_DATA)
            SetAppAcqStatusCode(CAcqStatusServices::kNoMoreData);
        if (bResult)
            MoveQueuedSamples();
        return bResult;
    }
    if (!OpenChannelWithRetry("COTTThaliParmSrc::rdDeviceParmLogData() - Fail to open communication channel."))
        return FALSE;
    const LONGLONG nWindow = static_cast<LONGLONG>(GetConfig().GetLogInterval()) *
                             std::max(0, m_pLink->GetTimingValue(CCommTiming::LONG_TIMEOUT_2));
    const CTime now = CTime::GetCurrentTime();
    CTime from = start;
    CTime running = last;
    // Whether any window queued samples: a window length of 0 reads up to
    // now at once, and its samples count all the same.
    BOOL bQueued = FALSE;
    for (int nPoll = 0; nPoll < kThaliMaxPolls; ++nPoll) {
        CTime to = nWindow <= 0 ? now : std::min(now, from + CTimeSpan(nWindow));
        GetDebugObj().DiagPrintf("Poll %d: %s to %s", nPoll, from.Format("%x").GetString(),
                                 to.Format("%x").GetString());
        if (!m_pLink->RdLogDataToBuffer(m_LogBuffer.data(), getLogChannel(), from, to))
            break;
        // A window the instrument holds nothing for comes back empty: that
        // is no new data, not a broken stream to be read again.
        const BOOL bEmpty = m_LogBuffer[0] == 0 && m_LogBuffer[1] == 0;
        const BOOL bDecoded = bEmpty || parseLogBuffer(m_LogBuffer.data(), running);
        if (bEmpty)
            m_nLastError = PARMSRC_NO_NEW_DATA;
        if (bDecoded && m_nLastError == PARMSRC_NO_NEW_DATA) {
            SetAppAcqStatusCode(CAcqStatusServices::kNoMoreData);
            if (SameThaliDate(from, to))
                break;
            from = to;
            continue;
        }
        if (!bDecoded && m_nLastError == PARMSRC_QUEUE_FULL) {
            SetPending(TRUE);
            bQueued = TRUE;
            break;
        }
        if (!bDecoded)
            continue; // the same window once more
        SetPending(FALSE);
        bQueued = TRUE;
        from = running + CTimeSpan(kNextReadGapSec);
        if (SameThaliDate(from, now) || to == now)
            break;
    }
    if (bQueued)
        MoveQueuedSamples();
    closeCommChannel();
    return bQueued;
}

// ---- importing an exported data file

BOOL COTTThaliParmSrc::ParseImportFile(LPCTSTR path, CTime last)
{
    std::ifstream in(path);
    CLogDataQ* pQueue = GetLogDataQ(0);
    if (!in || pQueue == nullptr)
        return FALSE;
    std::string line;
    std::getline(in, line); // the column heads
    int nQueued = 0;
    m_nLastError = PARMSRC_OK;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            break;
        if (line.find("Err") != std::string::npos)
            continue;
        std::istringstream fields(line);
        std::string skip1, skip2, date, time, value;
        if (!(fields >> skip1 >> skip2 >> date >> time >> value))
            continue;
        int nMonth = 0, nDay = 0, nYear = 0, nHour = 0, nMinute = 0, nSecond = 0;
        char tail = 0;
        if (std::sscanf(date.c_str(), "%d/%d/%d%c", &nMonth, &nDay, &nYear, &tail) != 3 ||
            std::sscanf(time.c_str(), "%d:%d:%d%c", &nHour, &nMinute, &nSecond, &tail) != 3)
            continue;
        if (nYear < 72)
            nYear += 2000;
        else if (nYear < 100)
            nYear += 1900;
        if (nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31 || nHour < 0 || nHour > 23 || nMinute < 0 ||
            nMinute > 59 || nSecond < 0 || nSecond > 59)
            continue;
        char* pEnd = nullptr;
        const double dFeet = std::strtod(value.c_str(), &pEnd);
        if (pEnd == value.c_str() || *pEnd != '\0')
            continue;
        const CTime stamp(nYear, nMonth, nDay, nHour, nMinute, nSecond);
        CTimeStampData sample;
        if (m_Map.IsEntryInUse(kThaliLevelEntry))
            m_Map.MakeEntrySample(kThaliLevelEntry, dFeet * kThaliFeetToMetres, stamp, sample);
        else
            sample.Set(stamp, dFeet * kThaliFeetToMetres);
        sample.SetNew();
        if (stamp <= last)
            continue;
        if (!pQueue->Push(sample)) {
            m_nLastError = PARMSRC_QUEUE_FULL;
            return FALSE;
        }
        last = stamp;
        ++nQueued;
    }
    m_nLastError = nQueued > 0 ? PARMSRC_OK : PARMSRC_NO_NEW_DATA;
    return TRUE;
}

BOOL COTTThaliParmSrc::importDeviceParmLogData(CTime* pLast, int /*nArg2*/, int nContinue, const void* /*pArg*/)
{
    if (GetParmDataCount() == 0)
        return TRUE;
    if (!m_Map.IsPairingComplete()) {
        COTTParmSrc::DiagAndLog("COTTThaliParmSrc::importDeviceParmLogData() - Parm list not initialized.");
        return FALSE;
    }
    const CTime last = pLast != nullptr ? *pLast : CTime();
    CTime start;
    BOOL bResult = FALSE;
    if (!CheckReadStart("importDeviceParmLogData", last, start, bResult))
        return bResult;
    const BOOL bPending = IsPending();
    if ((nContinue && !bPending) || (bPending && m_strImportPath.IsEmpty())) {
        SetAppAcqStatusCode(CAcqStatusServices::kNoMoreData);
        return FALSE;
    }
    if (!bPending) {
        const CString path = m_ImportPathPrompt ? m_ImportPathPrompt() : CString();
        if (path.IsEmpty())
            return TRUE;
        m_strImportPath = path;
    }
    bResult = ParseImportFile(m_strImportPath, last);
    if (bResult && m_nLastError == PARMSRC_NO_NEW_DATA) {
        SetAppAcqStatusCode(CAcqStatusServices::kNoMoreData);
        SetPending(FALSE);
    } else if (bResult) {
        SetPending(FALSE);
    } else if (m_nLastError == PARMSRC_QUEUE_FULL) {
        SetPending(TRUE);
        bResult = TRUE;
    }
    if (bResult)
        MoveQueuedSamples();
    return bResult;
}

// ---- the level now

BOOL COTTThaliParmSrc::PollNLogDevData(CInterogateDevContext* pContext)
{
    static const CMappedPollTexts kTexts = {
        "COTTThaliParmSrc::pollNLogDevData() - numparm=0",
        "COTTThaliParmSrc::pollNLogDevData() - Parm list not initialized.",
        "COTTThaliParmSrc::pollNLogDevData() - Fail to open communication channel.",
        "COTTThaliParmSrc::pollNLogDevData() -  Error parsing data.",
    };
    return PollNLogMapped(*this, m_Map, pContext, kTexts, [this](CMappedReading& reading) {
        std::array<BYTE, COTTThaliConfig::kReadBlockSize> block{};
        if (!m_pLink->RdF1000WithSum(block.data(), COTTThaliConfig::kReadBlockSize))
            return FALSE;
        GetConfig().m_ReadBlock = block;
        reading.values.assign(1, static_cast<float>(GetConfig().GetLevel()));
        reading.noData.assign(1, false);
        return TRUE;
    });
}

BOOL COTTThaliParmSrc::AcquireRTData(CTime time, int /*nArg*/)
{
    if (GetParmDataCount() == 0)
        return TRUE;
    if (!m_Map.IsPairingComplete()) {
        GetDebugObj().DiagLine("COTTThaliParmSrc::() - Parm list not initialized.");
        return FALSE;
    }
    if (!isCommChannelOpen()) {
        GetDebugObj().DiagLine("COTTThaliParmSrc::() - communication channel not opened.");
        return FALSE;
    }
    if (!rdDevConfig()) {
        GetDebugObj().DiagLine("COTTThaliParmSrc::() -  Error parsing data.");
        return FALSE;
    }
    CTimeStampData sample;
    m_Map.MakeEntrySample(kThaliLevelEntry, GetConfig().GetLevel(), time, sample);
    if (CParmData* pData = GetParmData(0))
        pData->AddSample(sample);
    return TRUE;
}

void COTTThaliParmSrc::refreshValueFromConfig()
{
    const COTTThaliConfig& config = GetConfig();
    CParmData* pData = GetParmData(0);
    if (!config.IsConfigValid() || pData == nullptr || !m_Map.IsEntryInUse(kThaliLevelEntry))
        return;
    CTimeStampData sample;
    m_Map.MakeEntrySample(kThaliLevelEntry, config.GetLevel(), config.m_DeviceTime, sample);
    pData->AddSample(sample);
}

// ---- writing the configuration block

BOOL COTTThaliParmSrc::WriteBlock(COTTThaliConfig& config)
{
    return m_pLink->WrF1003WithSum(config.m_WriteBlock.data(), COTTThaliConfig::kWriteBlockSize);
}

BOOL COTTThaliParmSrc::wrDevConfig(CWrDevConfigContext* pContext)
{
    if (pContext == nullptr)
        return FALSE;
    auto* pNew = dynamic_cast<COTTThaliConfig*>(pContext->m_pDevConfig);
    COTTThaliConfig& config = pNew != nullptr ? *pNew : GetConfig();
    if (config.m_bSetDeviceTime)
        config.SetWriteTime(CTime::GetCurrentTime());
    else
        config.ClearWriteTime();
    config.SetWriteCommands();
    if (m_pLink == nullptr) {
        GetDebugObj().DebugMsgBox("COTTThaliParmSrc::wrDevConfig() - NULL PORT.");
        return FALSE;
    }
    CStatusWndScope scope(*this, pContext->m_pMsgDlg);
    scope.ShowWindow();
    const BOOL bOpen =
        OpenChannelWithRetry("COTTThaliParmSrc::rdDeviceParmLogData() - Fail to open communication channel.");
    BOOL bResult = FALSE;
    if (bOpen && !m_pLink->IsUserCancelled() && WriteBlock(config)) {
        bResult = !m_pLink->IsUserCancelled();
        if (bResult) {
            // The instrument's answer to the new settings, as it now holds them.
            CDWordArray nids;
            if (rdDevConfig())
                rdDevParmList(nids);
        }
    }
    if (bOpen)
        closeCommChannel();
    pContext->m_nResult = bResult;
    return bResult;
}

BOOL COTTThaliParmSrc::Calibrate(CCalDevContext* pContext)
{
    if (pContext == nullptr)
        return FALSE;
    CValueRequest request;
    request.caption = "Calibrate Level";
    request.prompt = "Enter level (ft)";
    request.dMin = -kThaliCalibrateLimit;
    request.dMax = kThaliCalibrateLimit;
    request.dInitial = GetPersistProfile().m_fLevelft;
    double dLevel = 0.0;
    if (!AskValue(request, dLevel))
        return FALSE;
    pContext->m_dValue = dLevel;

    COTTThaliConfig config;
    std::copy_n(GetConfig().m_ReadBlock.begin(), COTTThaliConfig::kEditableLength, config.m_WriteBlock.begin());
    config.m_WriteBlock[COTTThaliConfig::kUnitOffset] = COTTThaliConfig::kUnitFeet;
    config.m_bCalibrate = 1;
    config.SetLevel(dLevel);
    if (CProgressDisplay* pWnd = pContext->m_pStatusWnd) {
        pWnd->SetMsg(0, "Calibrate Level");
        pWnd->SetMsg(1, "Calibrating please wait...");
        pWnd->SetMsg(2, "");
    }
    CWrDevConfigContext write;
    write.m_pDevConfig = &config;
    write.m_pMsgDlg = pContext->m_pStatusWnd;
    if (!wrDevConfig(&write)) {
        GetShellServices().MessageBox("Fail updating the Thalimedes configuration.", MB_OK);
        return FALSE;
    }
    GetPersistProfile().m_fLevelft = static_cast<float>(dLevel);
    GetPersistProfile().Save();
    refreshValueFromConfig();
    return TRUE;
}

BOOL COTTThaliParmSrc::wrDevStationID(const char* id)
{
    COTTThaliConfig& config = GetConfig();
    BYTE command = 0;
    if (config.m_ReadBlock[COTTThaliConfig::kUnitOffset] != COTTThaliConfig::kUnitFeet) {
        if (GetShellServices().MessageBox("The measured unit has changed.  The logged memory need to be erased.  Do "
                                          "you want to continue?",
                                          MB_YESNO) != IDYES)
            return FALSE;
        command = COTTThaliConfig::kCommandErase;
    }
    config.CopyReadToWriteBlock();
    config.SetStationName(id);
    config.m_WriteBlock[COTTThaliConfig::kUnitOffset] = COTTThaliConfig::kUnitFeet;
    config.ClearWriteTime();
    config.m_WriteBlock[COTTThaliConfig::kCommandOffset] = command;
    return WriteBlock(config);
}
