#include "drivers/instruments/ott/COTTParmSrc.h"

#include "core/ByteOrder.h"
#include "drivers/base/CAcqStatusServices.h"
#include "drivers/base/CStatusWndScope.h"
#include "drivers/base/ParmSrcErrors.h"
#include "drivers/base/ParmSrcRecord.h"
#include "drivers/base/sampledb/CLogDataQ.h"
#include "drivers/base/sampledb/CParmData.h"
#include "drivers/base/sampledb/CSampleLogStorage.h"

#include "comm/CCellPowerWindows.h"
#include "comm/CProgressDisplay.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/CWaitCursor.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "model/CBaseDevConfig.h"
#include "model/CCreateDevContext.h"
#include "model/CKVParm.h"
#include "settings/CAppProfile.h"
#include "platform/win/WinUser.h"
#include "settings/SettingsServices.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

IMPLEMENT_SERIAL(COTTParmSrc, CBaseParmSrc, 1)

namespace {

constexpr int kInstrumentVersion = 1;
constexpr BYTE kOTTAbsoluteMark = 0xFE;
constexpr int kOTTAbsoluteSize = 3;
constexpr int kOTTTimeWordSize = 2;
constexpr DWORD kOTTReopenPauseMs = 1500;
constexpr int kOTTTimingWindowIndex = 6;
constexpr int kOTTModemExitTries = 3;
// A log file longer than this is not an OTT station's memory.
constexpr std::uintmax_t kOTTMaxLogFileBytes = 64u * 1024u * 1024u;

BOOL OTTSameDate(const CTime& a, const CTime& b)
{
    return a.GetYear() == b.GetYear() && a.GetMonth() == b.GetMonth() && a.GetDay() == b.GetDay();
}

BOOL OTTFileExists(LPCTSTR path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec) ? TRUE : FALSE;
}

CString OTTDisplayTime(const CTime& time)
{
    return time.Format(GetAppProfile().m_strDateTimeFmtLong);
}

} // namespace

// Where one walk of a log stream stands and where its samples go: the data
// files (pStorage) or parameter 0's sample queue.
struct OTTLogWalk : COTTParmSrc::SampleStoreTarget {
    CLogDataQ* pQueue = nullptr;
    int nTaken = 0;
};

COTTParmSrc::COTTParmSrc() : m_LogBuffer(kLogBufferBytes, 0)
{
    m_bCanDetect = 1;
    const WORD capacity = kLogBufferBytes - 4;
    std::memcpy(m_LogBuffer.data() + 2, &capacity, sizeof capacity);
}

COTTParmSrc::~COTTParmSrc() = default;

void COTTParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion); // one layout so far
    m_Map.Serialize(ar);
}

void COTTParmSrc::SerializeInstrument(CArchive& ar, CBaseDevConfig& config)
{
    COTTParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kInstrumentVersion);
    config.Serialize(ar);
    if (!ar.IsStoring())
        createLogQueues(GetParmDataCount(), kParmLogQueueCapacity);
}

// ---- The channel

BOOL COTTParmSrc::openCommChannel()
{
    return doOpenCommChannel(m_pLink);
}

BOOL COTTParmSrc::closeCommChannel()
{
    return doCloseCommChannel(m_pLink);
}

BOOL COTTParmSrc::isCommChannelOpen()
{
    return isCommOpen(m_pLink);
}

BOOL COTTParmSrc::initializeIODevice()
{
    if (m_pLink == nullptr) {
        GetDebugObj().DebugMsgBox("COTTParmSrc::initializeIODevice() - NULL PORT.");
        return FALSE;
    }
    m_pLink->CopyPortInfo(m_PortInfo);
    return TRUE;
}

BOOL COTTParmSrc::IsUserCancelled() const
{
    CProgressDisplay* pWnd = GetStatusWnd();
    return pWnd != nullptr && pWnd->CheckCancel();
}

BOOL COTTParmSrc::OpenChannelWithRetry(LPCTSTR failureText)
{
    if (openCommChannel())
        return TRUE;
    if (!IsUserCancelled() && SleepWithMessages(kOTTReopenPauseMs) && openCommChannel())
        return TRUE;
    COTTParmSrc::DiagAndLog(failureText);
    return FALSE;
}

BOOL COTTParmSrc::WriteConfigBlock(BYTE* pBlock, int nSize, CProgressDisplay* pMsgDlg,
                                   const ConfigWriteForm& form)
{
    if (m_pLink == nullptr) {
        GetDebugObj().DebugMsgBox(form.noPortText);
        return FALSE;
    }
    auto cancelled = [this, &form] { return form.bHonourCancel && IsUserCancelled(); };
    CStatusWndScope scope(*this, pMsgDlg);
    if (form.bShowStatus)
        scope.ShowWindow();
    if (!OpenChannelWithRetry(form.openFailedText))
        return FALSE;
    const BOOL bResult = !cancelled() && m_pLink->WrF1003WithSum(pBlock, nSize) && !cancelled();
    if (bResult && rdDevConfig() && !cancelled()) {
        CDWordArray scratch;
        rdDevParmList(scratch);
    }
    closeCommChannel();
    return bResult;
}

BOOL COTTParmSrc::WriteCalibration(CBaseDevConfig& config, CProgressDisplay* pWnd, const CalibrationTexts& texts)
{
    if (pWnd != nullptr) {
        pWnd->SetMsg(0, "Calibrating");
        pWnd->SetMsg(1, texts.updating);
        pWnd->SetMsg(2, "Please wait.");
    }
    CWrDevConfigContext write;
    write.m_pDevConfig = &config;
    write.m_pMsgDlg = pWnd;
    const BOOL bResult = wrDevConfig(&write);
    if (bResult)
        refreshValueFromConfig();
    else
        GetShellServices().MessageBox(texts.failed, MB_OK);
    return bResult;
}

// ---- The parameter list

BOOL COTTParmSrc::buildDeviceParmList(const CDWordArray& nids, int nRingCapacity)
{
    return m_Map.buildDeviceParmList(nids, nRingCapacity, m_ParmData);
}

int COTTParmSrc::countUsedParms() const
{
    int nUsed = 0;
    for (int i = 0; i < m_Map.m_ParmRefs.GetSize(); ++i) {
        if (m_Map.m_ParmRefs.GetAt(i)->GetUnitID() != 0)
            ++nUsed;
    }
    return nUsed;
}

BOOL COTTParmSrc::detectDevicePresent()
{
    if (m_pLink == nullptr) {
        GetDebugObj().DebugMsgBox("COTTParmSrc::detectDevicePresent() - NULL PORT.");
        return FALSE;
    }
    if (!openCommChannel())
        return FALSE;
    const BOOL bResult = rdDevConfig();
    closeCommChannel();
    return bResult;
}

BOOL COTTParmSrc::useContextParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    if (pContext == nullptr) {
        GetDebugObj().DiagLine("COTTParmSrc::detectDeviceParmList() - NULL CreateDevContext arg.");
        return FALSE;
    }
    buildParmPropList(pContext->m_ParmProps, nids);
    m_Map.SetDeviceNIDs(nids);
    return TRUE;
}

BOOL COTTParmSrc::queryDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    if (pContext == nullptr) {
        GetDebugObj().DiagLine("COTTParmSrc::detectDeviceParmList() - NULL CreateDevContext arg.");
        return FALSE;
    }
    if (m_pLink == nullptr) {
        GetDebugObj().DebugMsgBox("COTTParmSrc::detectDeviceParmList() - NULL PORT.");
        return FALSE;
    }
    CWaitCursor wait;
    if (!openCommChannel())
        return FALSE;
    CDWordArray empty;
    buildParmPropList(pContext->m_ParmProps, empty);
    int nSteps = 0;
    BOOL bOk = rdDevConfig();
    if (bOk) {
        ++nSteps;
        nids.RemoveAll();
        bOk = rdDevParmList(nids);
    }
    if (bOk) {
        ++nSteps;
        bOk = wrDevStationID(pContext->m_strName.GetString());
    }
    if (bOk) {
        ++nSteps;
        bOk = rdDevConfig();
    }
    if (bOk) {
        ++nSteps;
        nids.RemoveAll();
        bOk = rdDevParmList(nids);
    }
    if (bOk)
        buildParmPropList(pContext->m_ParmProps, nids);
    else
        GetDebugObj().DiagPrintf("COTTParmSrc::detectDeviceParmList() - Fail at step #%d.", nSteps);
    if (bOk)
        m_Map.SetDeviceNIDs(nids);
    else
        m_Map.SetDeviceNIDs(CDWordArray());
    closeCommChannel();
    return bOk;
}

BOOL COTTParmSrc::DetectDevConfig(CProgressDisplay* pStatusWnd)
{
    CStatusWndScope scope(*this, pStatusWnd);
    if (!openCommChannel())
        return FALSE;
    BOOL bResult = TRUE;
    if (isStationIDCheckOn() && !IsUserCancelled())
        bResult = checkStationID(TRUE);
    if (bResult && !IsUserCancelled())
        bResult = rdDevConfig();
    if (bResult && !IsUserCancelled()) {
        CDWordArray scratch;
        bResult = rdDevParmList(scratch);
    }
    closeCommChannel();
    return bResult;
}

// ---- The station ID

BOOL COTTParmSrc::rdDevStationID(CString& id)
{
    if (m_pLink == nullptr)
        return FALSE;
    CString text;
    if (!m_pLink->RdF0000Reply(text))
        return FALSE;
    // Each record holds its 8 characters after the 4 of its name.
    constexpr int kShortestRecord = 11;
    const int nK012 = text.Find("K012");
    const int nK011 = text.Find("K011");
    if (nK012 < 0 || nK011 < 0 || text.GetLength() - nK012 < kShortestRecord ||
        text.GetLength() - nK011 < kShortestRecord)
        return FALSE;
    id = text.Mid(nK012 + 4, 8) + text.Mid(nK011 + 4, 8);
    id.Trim();
    return TRUE;
}

BOOL COTTParmSrc::checkStationID(BOOL bAsk)
{
    CString deviceID;
    if (!rdDevStationID(deviceID)) {
        ShowOrDiagMessage("Unable to read the device station ID.", bAsk, MB_OK);
        return FALSE;
    }
    CString configID = getCfgStationID();
    configID.Trim();
    if (configID == deviceID)
        return TRUE;
    CString text;
    text.Format("Mismatched device station ID.\n\nExpect ID: '%s'\nFound  ID: '%s'", configID.GetString(),
                deviceID.GetString());
    if (!bAsk) {
        GetDebugObj().DiagLine(text);
        return FALSE;
    }
    text += "\n\nProceed anyway?";
    return GetShellServices().MessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// ---- Interrogation

CTime COTTParmSrc::LastStoredTime(const CSampleLogStorage* pStorage)
{
    if (pStorage == nullptr)
        return CTime();
    return CTime(static_cast<__time64_t>(pStorage->GetLastTime(0)));
}

void COTTParmSrc::ReportStartAfterNow(LPCTSTR prefix, const CTime& start, const CTime& now)
{
    CString text;
    text.Format("%s -  The last sample timestamp '%s' is larger than timestamp of the last data in the device logged "
                "memory '%s'.",
                prefix, OTTDisplayTime(start).GetString(), OTTDisplayTime(now).GetString());
    COTTParmSrc::DiagAndLog(text);
    SetAppAcqStatusCode(CAcqStatusServices::kUnsyncClocks);
}

BOOL COTTParmSrc::readLogWindow(LPCTSTR path, const CTime& start, const CTime& end)
{
    return m_pLink != nullptr && m_pLink->RdLogDataToFile(path, getLogChannel(), start, end);
}

BOOL COTTParmSrc::interrogateDevData(CInterogateDevContext* pContext)
{
    if (GetParmDataCount() == 0)
        return TRUE;
    if (!m_Map.IsPairingComplete()) {
        COTTParmSrc::DiagAndLog("COTTParmSrc::rdDeviceParmLogData() - Parm list not initialized.");
        return FALSE;
    }
    if (pContext == nullptr)
        return FALSE;
    CTime start = LastStoredTime(pContext->m_pDataStorage) + CTimeSpan(kNextReadGapSec);
    const CTime earliest = getLastLogTime();
    if (earliest > start)
        start = earliest;
    const CTime now = CTime::GetCurrentTime();
    if (start > now) {
        ReportStartAfterNow("COTTParmSrc::rdDeviceParmLogData()", start, now);
        return FALSE;
    }

    CStatusWndScope scope(*this, pContext->m_pStatusWnd);
    if (!OpenChannelWithRetry("COTTParmSrc::rdDeviceParmLogData() - Fail to open communication channel."))
        return FALSE;
    BOOL bResult = FALSE;
    if (!IsUserCancelled() && (!isStationIDCheckOn() || checkStationID(pContext->m_bManual)))
        bResult = RunLogWindows(*pContext, start, now);
    closeCommChannel();
    return bResult;
}

// The read command carries dates only, so every window brings whole days;
// the parser skips what is stored already. The result says whether any
// window stored samples.
BOOL COTTParmSrc::RunLogWindows(CInterogateDevContext& context, CTime start, const CTime& now)
{
    CString name;
    name.Format("~OThaliNimbusData%d.raw", static_cast<int>(GetDeviceID() & 0xFFFF));
    const CString path = MakeTempFilePath(name);
    const int nInterval = m_pDevConfig != nullptr ? m_pDevConfig->GetLogInterval() : 0;
    const long nChunk = m_pLink != nullptr ? static_cast<long>(m_pLink->GetTimingValue(kOTTTimingWindowIndex)) *
                                                 std::max(nInterval, 0)
                                           : 0;
    BOOL bStored = FALSE;
    for (int nPoll = 0; nPoll < kMaxLogWindows; ++nPoll) {
        std::error_code ec;
        std::filesystem::remove(path.GetString(), ec);
        if (OTTFileExists(path)) {
            GetDebugObj().DiagLine(CString("Unable to remove file: ") + path);
            break;
        }
        CTime end = now;
        if (nChunk != 0 && start + CTimeSpan(nChunk) < now)
            end = start + CTimeSpan(nChunk);
        GetDebugObj().DiagPrintf("Poll %d: %s to %s", nPoll, OTTDisplayTime(start).GetString(),
                                 OTTDisplayTime(end).GetString());
        if (!readLogWindow(path, start, end))
            break;
        const BOOL bParsed = parseLogFile(context.m_pDataStorage, context.m_pszProject, context.m_pDataSrc, path);
        if (m_nLastError == PARMSRC_NO_NEW_DATA) {
            SetAppAcqStatusCode(CAcqStatusServices::kNoMoreData);
            if (OTTSameDate(end, start))
                break;
            start = end;
            continue;
        }
        if (!bParsed)
            break;
        bStored = TRUE;
        start = LastStoredTime(context.m_pDataStorage) + CTimeSpan(kNextReadGapSec);
        if (OTTSameDate(start, now))
            break;
    }
    return bStored;
}

// ---- The configuration text

int COTTParmSrc::FindKRecord(const CString& text, LPCTSTR name)
{
    const int nAt = text.Find(name);
    if (nAt < 0 || text.GetLength() - nAt < CCommOTT::kRecordLength)
        return -1;
    return nAt;
}

BOOL COTTParmSrc::ScanIntField(const CString& text, int nPos, int nLen, int& nValue)
{
    if (nPos < 0 || nLen <= 0 || nPos + nLen > text.GetLength())
        return FALSE;
    const CString field = text.Mid(nPos, nLen);
    return std::sscanf(field.GetString(), "%d", &nValue) == 1;
}

// ---- The log stream

BOOL COTTParmSrc::MakeEntry0Sample(double dValue, const CTime& time, CTimeStampData& sample) const
{
    sample.SetStatus(0);
    if (!m_Map.IsEntryInUse(0) || m_Map.ParmIndexOf(0) != 0 || dValue == kNoReading)
        return FALSE;
    sample.Set(time, m_Map.m_ParmRefs.GetAt(0)->ConvertValue(dValue));
    return TRUE;
}

BOOL COTTParmSrc::WalkLogStream(const BYTE* pData, int nCount, OTTLogWalk& walk)
{
    if (nCount <= 0 || pData[0] != OTTLogHeader::kMark)
        return FALSE;
    OTTLogHeader header;
    BOOL bFirstHeader = TRUE;
    double dPrevious = 0.0;
    int nIndex = 0;
    int nPos = 0;
    while (nPos < nCount) {
        const BYTE* p = pData + nPos;
        const int nLeft = nCount - nPos;
        if (*p == OTTLogHeader::kMark) {
            if (header.Decode(p, nLeft) == nullptr)
                return FALSE;
            header.AlignTime();
            nPos += OTTLogHeader::kSize;
            nIndex = 1;
            if (bFirstHeader && (nPos >= nCount || pData[nPos] != kOTTAbsoluteMark))
                m_nLastError = PARMSRC_NO_NEW_DATA;
            bFirstHeader = FALSE;
            continue;
        }
        double dValue = 0.0;
        const BOOL bAbsolute = *p == kOTTAbsoluteMark;
        if (bAbsolute) {
            if (nLeft < kOTTAbsoluteSize)
                return FALSE;
            dValue = GetSignedBE16(p + 1) * header.m_dScale;
            nPos += kOTTAbsoluteSize;
        } else {
            const int nMagnitude = *p & 0x7F;
            dValue = dPrevious + ((*p & 0x80) != 0 ? -nMagnitude : nMagnitude) * header.m_dScale;
            dPrevious = dValue;
            nPos += 1;
        }
        CTime time;
        if (header.m_nTimeFlag != 0) {
            if (nCount - nPos < kOTTTimeWordSize)
                return FALSE;
            const long nSeconds = 2L * GetBE16(pData + nPos);
            nPos += kOTTTimeWordSize;
            // A word past the end of the day names no time of the header's
            // date.
            if (nSeconds >= 86400)
                return FALSE;
            time = CTime(header.m_Time.GetYear(), header.m_Time.GetMonth(), header.m_Time.GetDay(),
                         static_cast<int>(nSeconds / 3600), static_cast<int>((nSeconds % 3600) / 60), 0);
        } else {
            time = header.m_Time + CTimeSpan(static_cast<__time64_t>(nIndex) * header.m_nInterval);
        }
        ++nIndex;
        CTimeStampData sample;
        if (!MakeEntry0Sample(dValue, time, sample))
            continue;
        if (bAbsolute)
            dPrevious = dValue;
        const BOOL bTaken = walk.pQueue != nullptr ? QueueLogSample(walk, sample) : StoreLogSample(walk, sample);
        if (!bTaken)
            return FALSE;
    }
    return TRUE;
}

BOOL COTTParmSrc::StoreLogSample(OTTLogWalk& walk, CTimeStampData& sample)
{
    BOOL bStored = FALSE;
    if (!StoreParm0Sample(walk, sample, bStored))
        return FALSE;
    if (bStored)
        ++walk.nTaken;
    return TRUE;
}

void COTTParmSrc::DiagAndLog(LPCTSTR text)
{
    GetDebugObj().DiagLine(text);
    GetLogFile().Log(text);
}

BOOL COTTParmSrc::StoreParm0Sample(SampleStoreTarget& target, CTimeStampData& sample, BOOL& bStored)
{
    bStored = FALSE;
    if (!target.bStorageOpen) {
        if (!openStorage(target.pStorage, target.projectPath, target.pDataSrc, sample.GetTime()))
            return FALSE;
        target.bStorageOpen = TRUE;
        target.lastTime = LastStoredTime(target.pStorage);
    }
    if (sample.GetTime() <= target.lastTime)
        return TRUE;
    sample.SetNew();
    if (!appendSample(target.pStorage, target.projectPath, target.pDataSrc, sample, 0))
        return FALSE;
    logAlert(target.projectPath, sample, 0, target.pDataSrc);
    if (CParmData* pData = GetParmData(0))
        pData->AddSample(sample);
    target.lastTime = sample.GetTime();
    bStored = TRUE;
    return TRUE;
}

BOOL COTTParmSrc::QueueLogSample(OTTLogWalk& walk, CTimeStampData& sample)
{
    if (sample.GetTime() <= walk.lastTime)
        return TRUE;
    if (!walk.pQueue->Push(sample)) {
        m_nLastError = PARMSRC_QUEUE_FULL;
        return FALSE;
    }
    ++walk.nTaken;
    walk.lastTime = sample.GetTime();
    return TRUE;
}

BOOL COTTParmSrc::parseLogFile(CSampleLogStorage* pStorage, LPCTSTR projectPath, CBaseDataSrc* pDataSrc, LPCTSTR path)
{
    m_nLastError = kErrParseUnderWay;
    std::error_code ec;
    const std::uintmax_t nSize = std::filesystem::file_size(path, ec);
    if (ec || nSize > kOTTMaxLogFileBytes)
        return FALSE;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return FALSE;
    std::vector<BYTE> bytes(static_cast<size_t>(nSize));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return FALSE;

    OTTLogWalk walk;
    walk.pStorage = pStorage;
    walk.projectPath = projectPath;
    walk.pDataSrc = pDataSrc;
    const BOOL bResult = WalkLogStream(bytes.data(), static_cast<int>(bytes.size()), walk);
    if (walk.bStorageOpen)
        pStorage->CloseAll();
    if (bResult)
        m_nLastError = walk.nTaken > 0 ? PARMSRC_OK : PARMSRC_NO_NEW_DATA;
    return bResult;
}

BOOL COTTParmSrc::parseLogBuffer(const BYTE* pBuffer, CTime& lastTime)
{
    m_nLastError = kErrParseUnderWay;
    if (pBuffer == nullptr)
        return FALSE;
    WORD wCount = 0;
    WORD wCapacity = 0;
    std::memcpy(&wCount, pBuffer, sizeof wCount);
    std::memcpy(&wCapacity, pBuffer + 2, sizeof wCapacity);
    // A count past the capacity would read beyond the buffer.
    if (wCount > wCapacity)
        return FALSE;
    OTTLogWalk walk;
    walk.pQueue = GetLogDataQ(0);
    if (walk.pQueue == nullptr)
        return FALSE;
    walk.lastTime = lastTime;
    const BOOL bResult = WalkLogStream(pBuffer + 4, wCount, walk);
    lastTime = walk.lastTime;
    if (bResult)
        m_nLastError = walk.nTaken > 0 ? PARMSRC_OK : PARMSRC_NO_NEW_DATA;
    return bResult;
}

// ---- The cellular modem in the link

BOOL COTTParmSrc::programCellModem(void* pArg)
{
    if (m_pLink == nullptr) {
        GetDebugObj().DebugMsgBox("COTTParmSrc::detectDevicePresent() - NULL PORT.");
        return FALSE;
    }
    const auto* pWindows = static_cast<const CCellPowerWindows*>(pArg);
    if (pWindows == nullptr || !openCommChannel())
        return FALSE;
    CShellServices& shell = GetShellServices();
    CCellModemInfo info;
    const int nEntered = m_pLink->ReadModemConfig(info);
    BOOL bResult = FALSE;
    if (nEntered == 0) {
        shell.MessageBox("Failed to enter cellular modem programming mode.", MB_OK);
    } else {
        if (nEntered < 0) {
            shell.MessageBox("Failed to read cellular modem configuration.", MB_OK);
        } else {
            for (int w = 0; w < CCellPowerWindows::NumWindows && pWindows->nStart[w] >= 0; ++w) {
                bResult = m_pLink->ProgPowerWindow(w, pWindows->nStart[w], pWindows->nDuration[w]);
                if (!bResult)
                    shell.MessageBox("Fail to program cellular modem power.", MB_OK);
            }
        }
        BOOL bExited = FALSE;
        for (int nTry = 0; nTry < kOTTModemExitTries && !bExited; ++nTry)
            bExited = m_pLink->ExitToCommandMode();
        if (!bExited)
            shell.MessageBox("Fail switching from modem programming mode to AT command mode.  The modem might need "
                             "to be reset.",
                             MB_OK);
    }
    closeCommChannel();
    return bResult;
}
