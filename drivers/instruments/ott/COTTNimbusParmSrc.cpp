#include "drivers/instruments/ott/COTTNimbusParmSrc.h"

#include "drivers/base/CCalDevContext.h"
#include "drivers/base/CStatusWndScope.h"
#include "drivers/base/ParmSrcErrors.h"
#include "drivers/base/ParmSrcRecord.h"

#include "comm/CProgressDisplay.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "model/CWrDevConfigContext.h"
#include "platform/win/WinUser.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

IMPLEMENT_SERIAL(COTTNimbusParmSrc, COTTParmSrc, 1)

namespace {

constexpr int kNimbusDateFields = 8;

// "%d %d %d" of the 8 characters after the record's name and blank.
BOOL ScanNimbusTriple(const CString& text, int nRecord, int& a, int& b, int& c)
{
    const CString field = text.Mid(nRecord + 4, kNimbusDateFields);
    return std::sscanf(field.GetString(), "%d %d %d", &a, &b, &c) == 3;
}

BOOL NimbusDateInRange(int nDay, int nMonth, int nYear)
{
    return nDay >= 1 && nDay <= 31 && nMonth >= 1 && nMonth <= 12 && nYear >= 0 && nYear <= 99;
}

// The date of a K25 or K26 record at 00:00:00.
BOOL ScanNimbusDate(const CString& text, LPCTSTR name, CTime& date)
{
    const int nAt = COTTParmSrc::FindKRecord(text, name);
    int nDay = 0;
    int nMonth = 0;
    int nYear = 0;
    if (nAt < 0 || !ScanNimbusTriple(text, nAt, nDay, nMonth, nYear) || !NimbusDateInRange(nDay, nMonth, nYear))
        return FALSE;
    date = CTime(OTTFullYear(nYear), nMonth, nDay, 0, 0, 0);
    return TRUE;
}

} // namespace

BOOL COTTNimbusParmSrc::detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    if (!COTTParmSrc::detectDeviceParmList(nids, pContext))
        return FALSE;
    createLogQueues(nids.GetSize(), kParmLogQueueCapacity);
    return TRUE;
}

// ---- The configuration

BOOL COTTNimbusParmSrc::rdDevConfig()
{
    CString text;
    if (m_pLink == nullptr || !m_pLink->RdF0000Reply(text))
        return FALSE;
    return ApplyConfigText(text);
}

BOOL COTTNimbusParmSrc::ApplyConfigText(const CString& text)
{
    COTTNimbusConfig& config = GetConfig();
    const int nK85 = FindKRecord(text, "K85");
    int nK85First = -1;
    int nLogChannel = 0;
    if (nK85 < 0 || !ScanIntField(text, nK85 + 4, 4, nK85First) || nK85First != 0 ||
        !ScanIntField(text, nK85 + 8, 4, nLogChannel))
        return FALSE;
    const int nK80 = FindKRecord(text, "K80");
    std::array<int, 3> k80{};
    if (nK80 < 0 || !ScanIntField(text, nK80 + 3, 3, k80[0]) || !ScanIntField(text, nK80 + 6, 2, k80[1]) ||
        !ScanIntField(text, nK80 + 9, 3, k80[2]))
        return FALSE;
    const int nK05 = FindKRecord(text, "K05");
    int nChannels = 0;
    if (nK05 < 0 || !ScanIntField(text, nK05 + 4, 8, nChannels))
        return FALSE;
    const int nK06 = FindKRecord(text, "K06");
    int nK06Kind = 0;
    int nK06Value = 0;
    if (nK06 < 0 || !ScanIntField(text, nK06 + 3, 1, nK06Kind) || !ScanIntField(text, nK06 + 8, 4, nK06Value))
        return FALSE;

    const int nK28 = FindKRecord(text, "K28");
    const int nK24 = FindKRecord(text, "K24");
    if (nK28 < 0 || nK24 < 0)
        return FALSE;
    const CString clock = text.Mid(nK28 + 4, kNimbusDateFields) + " " + text.Mid(nK24 + 4, kNimbusDateFields);
    int nDay = 0, nMonth = 0, nYear = 0, nHour = 0, nMinute = 0, nSecond = 0;
    if (std::sscanf(clock.GetString(), "%d %d %d %d %d %d", &nDay, &nMonth, &nYear, &nHour, &nMinute, &nSecond) !=
            6 ||
        !NimbusDateInRange(nDay, nMonth, nYear) || nHour < 0 || nHour > 23 || nMinute < 0 || nMinute > 59 ||
        nSecond < 0 || nSecond > 59)
        return FALSE;
    CTime firstData;
    CTime lastData;
    if (!ScanNimbusDate(text, "K25", firstData) || !ScanNimbusDate(text, "K26", lastData))
        return FALSE;

    config.m_nLogChannel = nLogChannel;
    config.m_K80 = k80;
    config.m_nChannelCount = nChannels;
    config.m_nK06Kind = nK06Kind;
    config.m_nK06Value = nK06Value;
    config.m_DeviceTime = CTime(OTTFullYear(nYear), nMonth, nDay, nHour, nMinute, nSecond);
    config.m_FirstDataDate = firstData;
    config.m_LastDataDate = lastData;
    config.m_dwFlags |= COTTNimbusConfig::kFlagTextRead;
    return TRUE;
}

BOOL COTTNimbusParmSrc::rdDevParmList(CDWordArray& nids)
{
    std::array<BYTE, COTTNimbusConfig::kReadBlockSize> block{};
    if (m_pLink == nullptr || !m_pLink->RdF1000WithSum(block.data(), COTTNimbusConfig::kReadBlockSize))
        return FALSE;
    COTTNimbusConfig& config = GetConfig();
    config.m_ReadBlock = block;
    config.m_dwFlags |= COTTNimbusConfig::kFlagBlockRead;
    nids.RemoveAll();
    nids.Add(config.GetReportedNID());
    return TRUE;
}

BOOL COTTNimbusParmSrc::wrDevStationID(const char* id)
{
    COTTNimbusConfig& config = GetConfig();
    BYTE option = 0;
    if (config.GetUnitCode() != 2) {
        const int nAnswer = GetShellServices().MessageBox(
            "The measured unit has changed.  The logged memory need to be erased.  Do you want to continue?",
            MB_YESNO | MB_ICONQUESTION);
        if (nAnswer != IDYES)
            return FALSE;
        option = COTTNimbusConfig::kOptionErase;
    }
    config.CopyReadToWrite();
    config.SetStationID(id);
    config.SetUnitCode(2);
    config.SetClock(nullptr);
    config.SetOptionByte(option);
    config.ClearGatedBytes();
    return m_pLink != nullptr && m_pLink->WrF1003WithSum(config.m_WriteBlock.data(), COTTNimbusConfig::kWriteBlockSize);
}

BOOL COTTNimbusParmSrc::wrDevConfig(CWrDevConfigContext* pContext)
{
    auto* pConfig = pContext != nullptr ? dynamic_cast<COTTNimbusConfig*>(pContext->m_pDevConfig) : nullptr;
    COTTNimbusConfig& config = pConfig != nullptr ? *pConfig : GetConfig();
    if (config.m_bSetClock) {
        const CTime now = CTime::GetCurrentTime();
        config.SetClock(&now);
    } else {
        config.SetClock(nullptr);
    }
    config.ClearGatedBytes();
    // The options are kept as bits 3, 1 and 0, in that order.
    config.SetOptionByte(static_cast<BYTE>((config.m_OptionBits[2] != 0 ? 0x01 : 0) |
                                           (config.m_OptionBits[1] != 0 ? 0x02 : 0) |
                                           (config.m_OptionBits[0] != 0 ? 0x08 : 0)));
    if (m_pLink == nullptr) {
        GetDebugObj().DebugMsgBox("COTTNimbusParmSrc::detectDevicePresent() - NULL PORT.");
        return FALSE;
    }
    CStatusWndScope scope(*this, pContext != nullptr ? pContext->m_pMsgDlg : nullptr);
    scope.ShowWindow();
    if (!OpenChannelWithRetry("COTTNimbusParmSrc::rdDeviceParmLogData() - Fail to open communication channel."))
        return FALSE;
    BOOL bResult = FALSE;
    if (!IsUserCancelled() &&
        m_pLink->WrF1003WithSum(config.m_WriteBlock.data(), COTTNimbusConfig::kWriteBlockSize)) {
        bResult = !IsUserCancelled();
        if (bResult && rdDevConfig() && !IsUserCancelled()) {
            CDWordArray scratch;
            rdDevParmList(scratch);
        }
    }
    closeCommChannel();
    return bResult;
}

BOOL COTTNimbusParmSrc::Calibrate(CCalDevContext* pContext)
{
    if (pContext == nullptr)
        return FALSE;
    COTTNimbusConfig scratch;
    scratch.m_ReadBlock = GetConfig().m_ReadBlock;
    scratch.CopyReadToWrite();
    scratch.m_bSetClock = 0;
    scratch.m_OptionBits = {0, 1, 0};
    scratch.EncodeCalibration(pContext->m_dValue);
    CProgressDisplay* pWnd = pContext->m_pStatusWnd;
    if (pWnd != nullptr) {
        pWnd->SetMsg(0, "Calibrating");
        pWnd->SetMsg(1, "Updating Nimbus configuration.");
        pWnd->SetMsg(2, "Please wait.");
    }
    CWrDevConfigContext write;
    write.m_pDevConfig = &scratch;
    write.m_pMsgDlg = pWnd;
    const BOOL bResult = wrDevConfig(&write);
    if (bResult)
        refreshValueFromConfig();
    else
        GetShellServices().MessageBox("Fail updating the Nimbus configuration.", MB_OK);
    return bResult;
}

// ---- The poll

BOOL COTTNimbusParmSrc::rdDeviceParmLogData(CTime* pFrom, int /*nLogInterval*/, int /*nArg3*/,
                                            const ScheduledReadArg* /*pArg*/)
{
    if (GetParmDataCount() == 0)
        return TRUE;
    if (!m_Map.IsPairingComplete()) {
        GetDebugObj().DebugMsgBox("COTTParmSrc::rdDeviceParmLogData() -  Parm list not initialized.");
        return FALSE;
    }
    const CTime lastTime = pFrom != nullptr ? *pFrom : CTime();
    CTime start = lastTime + CTimeSpan(std::max(GetConfig().GetLogInterval(), 0));
    if (GetConfig().m_FirstDataDate > start)
        start = GetConfig().m_FirstDataDate;
    const CTime now = CTime::GetCurrentTime();
    if (start > now) {
        ReportStartAfterNow("COTTNimbusParmSrc::rdDeviceParmLogData()", start, now);
        return FALSE;
    }
    if (!openCommChannel()) {
        GetLogFile().Log("Fail to open communication channel.");
        return FALSE;
    }
    BYTE* pBuffer = GetLogBuffer();
    std::memset(pBuffer, 0, 2);
    BOOL bResult = m_pLink->RdLogDataToBuffer(pBuffer, getLogChannel(), start, now);
    if (bResult) {
        CTime parsedUpTo = lastTime;
        bResult = parseLogBuffer(pBuffer, parsedUpTo) || m_nLastError == PARMSRC_QUEUE_FULL;
    }
    if (bResult) {
        CTimeStampData sample;
        dequeueAllParmSamples(sample);
    }
    closeCommChannel();
    return bResult;
}
