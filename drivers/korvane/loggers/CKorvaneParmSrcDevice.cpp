// The logger family's device settings: reading intervals, elevation, clock
// and rain settings into the configuration, setting up SDI-12 sensors, and
// writing intervals, log modes and the GOES output.

#include "drivers/korvane/loggers/CKorvaneParmSrc.h"
#include "core/FloatBits.h"

#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/C420maConfigPtrArray.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"

#include "comm/CCommOrra.h"
#include "comm/CProgressDisplay.h"
#include "comm/PelkProgRecords.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ShellServices.h"

#include <cstring>

namespace {

// An interval read gets ten chances, a second apart.
constexpr int kIntervalReadAttempts = 10;
// Firmware later than 7.16.56 reads both intervals in seconds with one
// command; older firmware reads each in minutes.
constexpr int kSecondsIntervalsAfter[] = {7, 16, 56};
// The elevation record came with firmware word 560.
constexpr WORD kFirstElevationFirmware = 560;
// The GOES output came with firmware 7.16.70.
constexpr int kGOESAfter[] = {7, 16, 69};

BOOL IsCancelled(CProgressDisplay* pWnd)
{
    return pWnd != nullptr && pWnd->CheckCancel() ? TRUE : FALSE;
}

} // namespace

// ---- Reading

BOOL CKorvaneParmSrc::rdDevIntervals(CProgressDisplay* pWnd)
{
    GetDebugObj().DiagLine("ReadLogIntv...");
    CKorvaneConfig* pConfig = RequireConfig("rdDevIntervals");
    if (pConfig == nullptr || !m_pComm)
        return FALSE;
    const int nAddress = DeviceAddress();
    if (pConfig->IsFirmwareLaterThan(kSecondsIntervalsAfter[0], kSecondsIntervalsAfter[1], kSecondsIntervalsAfter[2])) {
        long nSampleSec = 0;
        long nLogSec = 0;
        if (!RetryWithPause(kIntervalReadAttempts, pWnd,
                            [&] { return m_pComm->RdSampLogIntv(nSampleSec, nLogSec, nAddress); }))
            return FALSE;
        pConfig->m_dwSampleInterval = static_cast<DWORD>(nSampleSec);
        pConfig->m_dwLogInterval = static_cast<DWORD>(nLogSec);
        return TRUE;
    }
    BYTE minutes = 0;
    if (!RetryWithPause(kIntervalReadAttempts, pWnd, [&] { return m_pComm->RdLogInterval(minutes, nAddress); }))
        return FALSE;
    pConfig->m_dwLogInterval = static_cast<DWORD>(minutes) * 60;
    GetDebugObj().DiagLine("ReadSampIntv...");
    if (!RetryWithPause(kIntervalReadAttempts, pWnd, [&] { return m_pComm->RdSampleInterval(minutes, nAddress); }))
        return FALSE;
    pConfig->m_dwSampleInterval = static_cast<DWORD>(minutes) * 60;
    return TRUE;
}

BOOL CKorvaneParmSrc::rdDevElevation(CProgressDisplay* /*pWnd*/)
{
    GetDebugObj().DiagLine("ReadElevation...");
    CKorvaneConfig* pConfig = RequireConfig("rdDevElevation");
    if (pConfig == nullptr || !m_pComm || pConfig->m_wFirmware < kFirstElevationFirmware)
        return FALSE;
    BYTE code = 0;
    float fElevation = 0.0F;
    if (!m_pComm->RdWrElevation(code, fElevation, DeviceAddress(), FALSE))
        return FALSE;
    pConfig->m_nElevation = code;
    pConfig->m_fElevation = fElevation;
    return TRUE;
}

BOOL CKorvaneParmSrc::rdDevRTC(CProgressDisplay* pWnd)
{
    GetDebugObj().DiagLine("ReadRTC...");
    CKorvaneConfig* pConfig = RequireConfig("rdDevRTC");
    if (pConfig == nullptr || !m_pComm)
        return FALSE;
    CTime time;
    BOOL bRead = m_pComm->ReadClock(time, DeviceAddress());
    if (!bRead && !IsCancelled(pWnd))
        bRead = m_pComm->ReadClock(time, DeviceAddress());
    if (bRead)
        pConfig->m_DeviceTime = time;
    return bRead;
}

BOOL CKorvaneParmSrc::rdRainParms()
{
    CKorvaneConfig* pConfig = RequireConfig("rdRainParms");
    if (pConfig == nullptr || !m_pComm)
        return FALSE;
    const int nAddress = DeviceAddress();
    double fPerTip = 0.0;
    int nUnit = 0;
    BOOL bRead = m_pComm->RdRainPerTip(fPerTip, nUnit, nAddress);
    if (!bRead)
        bRead = m_pComm->RdRainPerTip(fPerTip, nUnit, nAddress);
    if (bRead) {
        pConfig->m_dRainPerTip = fPerTip;
        pConfig->m_nRainUnit = nUnit != 0 ? CKorvaneConfig::RainUnitInch : CKorvaneConfig::RainUnitMillimetre;
    }
    CDWordArray total;
    bRead = m_pComm->RdRainTotal(total, nAddress, FALSE);
    if (!bRead)
        bRead = m_pComm->RdRainTotal(total, nAddress, FALSE);
    if (bRead && total.GetSize() > 0)
        pConfig->m_dLastReading = FloatOfBits(total.GetAt(0));
    return bRead;
}

// ---- SDI-12 sensors

BOOL CKorvaneParmSrc::setupSDI12Sensors(C420maConfigPtrArray& sensors)
{
    if (!m_pComm)
        return FALSE;
    for (int i = 0; i < sensors.GetSize(); ++i) {
        C420maConfig* pEntry = sensors.GetAt(i);
        if (pEntry == nullptr || pEntry->m_nType != C420maConfig::TypeSDI12)
            continue;
        CPelkChannelCfg cfg;
        pEntry->FillChannelCfg(cfg);
        if (!m_pComm->ConfigSdiSensor(cfg, DeviceAddress()))
            return FALSE;
        // The sensor may keep another averaging time than asked; the
        // channel's program has to say the one it keeps.
        pEntry->m_Scaling.dWorking = cfg.resolution;
    }
    return TRUE;
}

// ---- Writing

BOOL CKorvaneParmSrc::WriteWithRetry(LPCTSTR statusText, LPCTSTR retryText, const Command& command)
{
    ShowStatusLine(statusText);
    BOOL bWritten = command();
    if (!bWritten && !m_pComm->IsUserCancelled()) {
        ShowStatusLine(retryText);
        bWritten = command();
    }
    return bWritten;
}

int CKorvaneParmSrc::IntervalMinutesByte(LPCTSTR what, int nSeconds)
{
    const int nMinutes = nSeconds / 60;
    if (nMinutes >= 0 && nMinutes <= kMaxByteIntervalMinutes)
        return nMinutes;
    CString text;
    text.Format("The %s interval of %d minutes cannot be written to this device: it takes at most %d minutes.", what,
                nMinutes, kMaxByteIntervalMinutes);
    GetLogFile().Log(text);
    ShowWarningBox(text);
    return -1;
}

BOOL CKorvaneParmSrc::wrLogInterval(int nSeconds)
{
    CKorvaneConfig* pConfig = RequireConfig("wrLogInterval");
    if (pConfig == nullptr || !m_pComm)
        return FALSE;
    const int nMinutes = IntervalMinutesByte("log", nSeconds);
    if (nMinutes < 0)
        return FALSE;
    const BOOL bWritten = WriteWithRetry("Write log interval...", "Retry write log interval...", [&] {
        return m_pComm->SetLogInterval(static_cast<BYTE>(nMinutes), DeviceAddress());
    });
    if (bWritten)
        pConfig->m_dwLogInterval = static_cast<DWORD>(nSeconds);
    return bWritten;
}

BOOL CKorvaneParmSrc::wrSampleInterval(int nSeconds)
{
    CKorvaneConfig* pConfig = RequireConfig("wrSampleInterval");
    if (pConfig == nullptr || !m_pComm)
        return FALSE;
    const int nMinutes = IntervalMinutesByte("sample", nSeconds);
    if (nMinutes < 0)
        return FALSE;
    const BOOL bWritten = WriteWithRetry("Write sample interval...", "Retry write sample interval...", [&] {
        return m_pComm->SetSampleInterval(static_cast<BYTE>(nMinutes), DeviceAddress());
    });
    if (bWritten)
        pConfig->m_dwSampleInterval = static_cast<DWORD>(nSeconds);
    return bWritten;
}

BOOL CKorvaneParmSrc::wrSampLogInterval(int nSampleSeconds, int nLogSeconds)
{
    CKorvaneConfig* pConfig = RequireConfig("wrSampLogInterval");
    if (pConfig == nullptr || !m_pComm)
        return FALSE;
    const BOOL bWritten =
        WriteWithRetry("Write sample and log interval...", "Retry write sample and log interval...", [&] {
            CCommKorvane::SampLogIntv record;
            record.nSampleSec = nSampleSeconds;
            record.nLogSec = nLogSeconds;
            record.nAddress = DeviceAddress();
            return m_pComm->SetSampLogIntv(record);
        });
    if (bWritten) {
        pConfig->m_dwLogInterval = static_cast<DWORD>(nLogSeconds);
        pConfig->m_dwSampleInterval = static_cast<DWORD>(nSampleSeconds);
    }
    return bWritten;
}

BOOL CKorvaneParmSrc::clearSampLogInterval()
{
    CKorvaneConfig* pConfig = RequireConfig("clearSampLogInterval");
    if (pConfig == nullptr || !m_pComm)
        return FALSE;
    const BOOL bWritten = WriteWithRetry("Clear sample and log interval...", "Retry clear sample and log interval...",
                                         [&] { return m_pComm->ClearSampLogIntv(DeviceAddress()); });
    if (bWritten) {
        pConfig->m_dwLogInterval = 0;
        pConfig->m_dwSampleInterval = 0;
    }
    return bWritten;
}

BOOL CKorvaneParmSrc::wrLogMemMode(int nMode)
{
    CKorvaneConfig* pConfig = RequireConfig("wrLogMemMode");
    if (pConfig == nullptr || !m_pComm)
        return FALSE;
    const BOOL bWritten = WriteWithRetry("Write log memory mode...", "Retry write log memory mode...",
                                         [&] { return m_pComm->SetLogMemMode(nMode, DeviceAddress()); });
    if (bWritten)
        pConfig->m_dwLogMemoryMode = static_cast<DWORD>(nMode);
    return bWritten;
}

BOOL CKorvaneParmSrc::wrLogMode(int nMode, LPCTSTR text)
{
    CKorvaneConfig* pConfig = RequireConfig("wrLogMode");
    if (pConfig == nullptr || !m_pComm)
        return FALSE;
    const CString modeText = text != nullptr ? text : "";
    const BOOL bWritten = WriteWithRetry("Write log mode...", "Retry write log mode...",
                                         [&] { return m_pComm->SetLogMode(nMode, modeText, DeviceAddress()); });
    if (bWritten) {
        pConfig->m_dwLogMode = static_cast<DWORD>(nMode);
        pConfig->m_strLogModeText = modeText;
    }
    return bWritten;
}

BOOL CKorvaneParmSrc::wrGOESConfig(BOOL bEnable, BOOL bOmitFormatID, int nFormat, int nPort, int nDecimals,
                                   int nIntervalMin, int nOffsetSec)
{
    CKorvaneConfig* pConfig = RequireConfig("wrGOESConfig");
    if (pConfig == nullptr || !m_pComm)
        return FALSE;
    if (!pConfig->IsFirmwareLaterThan(kGOESAfter[0], kGOESAfter[1], kGOESAfter[2])) {
        if (bEnable) {
            ShowWarningBox("GOES sattelite output is only available in firmware 7.16.70 or later.");
            return FALSE;
        }
        GetDebugObj().DiagLine("Old firmware, skip setting GOES output.");
        return TRUE;
    }
    const BOOL bWritten = WriteWithRetry("Write GOES configuration...", "Retry write GOES configuration...", [&] {
        return m_pComm->SetGOESParms(bEnable, bOmitFormatID, nFormat, nPort, nDecimals, nIntervalMin, nOffsetSec,
                                     DeviceAddress());
    });
    if (bWritten) {
        C420maConfigPtrArray& sensors = pConfig->m_Channels;
        sensors.m_dwGOESEnable = bEnable ? 1 : 0;
        sensors.m_dwGOESOmitFormatID = bOmitFormatID ? 1 : 0;
        sensors.m_dwGOESFormat = static_cast<DWORD>(nFormat);
        sensors.m_dwGOESPort = static_cast<DWORD>(nPort);
        sensors.m_dwGOESDecimals = static_cast<DWORD>(nDecimals);
        sensors.m_dwGOESInterval = static_cast<DWORD>(nIntervalMin);
        sensors.m_dwGOESOffset = static_cast<DWORD>(nOffsetSec);
    }
    return bWritten;
}
