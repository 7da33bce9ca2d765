// Programming the Pelk logger: a new logger for its channel list, a changed
// configuration (clock, rain counter, log memory, intervals, log modes,
// alarms and GOES output), the sensors attached to it, the read-back of its
// identity and settings, the alert acknowledgement and its digital outputs.

#include "drivers/korvane/loggers/CPelkParmSrc.h"

#include "drivers/base/CStatusWndScope.h"
#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/C420maConfigPtrArray.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/CPelkAlarm.h"
#include "drivers/korvane/loggers/PelkAlarmWire.h"

#include "comm/CCommOrra.h"
#include "comm/CProgressDisplay.h"
#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "model/CCreateDevContext.h"
#include "model/CWrDevConfigContext.h"
#include "platform/win/WinUser.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <functional>

namespace {

// A new logger gets five chances to take the PC's time, a second apart.
constexpr int kClockSyncAttempts = 5;
constexpr DWORD kClockRetryPauseMs = 1000;
constexpr DWORD kPelkParmSrcProgramRetryOpenMs = 1500;
constexpr DWORD kDioRetryOpenMs = 1000;

// Firmware later than 7.16.56 and not later than 7.99.99 takes both
// intervals in one command.
constexpr int kCombinedIntervalsAfter[] = {7, 16, 56};
constexpr int kCombinedIntervalsUntil[] = {7, 99, 99};
// The GOES output came with firmware 7.16.54.
constexpr int kPelkParmSrcProgramGOESAfter[] = {7, 16, 53};

// Persistent outputs are DIO 0 to 3.
constexpr int kLastPersistentOutput = 3;

// Alarm protocol generations by the logger's identity.
constexpr WORD kFirstModernHardware = 6;
constexpr WORD kFirstLegacyAlarmModel = 96;
constexpr WORD kFirstLegacyAlarmBuild = 10;
constexpr WORD kFirstAlarmBuildOf613 = 10;

void PelkParmSrcProgramDiag(LPCTSTR text)
{
    GetDebugObj().DiagLine(text);
}

// Runs the command, and once more unless the first attempt succeeded or
// the user cancelled.
BOOL WithOneRetry(CCommOrra& comm, const std::function<BOOL()>& command)
{
    if (command())
        return TRUE;
    if (comm.IsUserCancelled())
        return FALSE;
    return command();
}

BOOL SameGOESSettings(const C420maConfigPtrArray& a, const C420maConfigPtrArray& b)
{
    return a.m_dwGOESEnable == b.m_dwGOESEnable && a.m_dwGOESOmitFormatID == b.m_dwGOESOmitFormatID
           && a.m_dwGOESPort == b.m_dwGOESPort && a.m_dwGOESFormat == b.m_dwGOESFormat
           && a.m_dwGOESDecimals == b.m_dwGOESDecimals && a.m_dwGOESInterval == b.m_dwGOESInterval
           && a.m_dwGOESOffset == b.m_dwGOESOffset;
}

BOOL AnyEnabled(const CPelkAlarmArray& alarms)
{
    for (int i = 0; i < alarms.GetSize(); ++i) {
        if (alarms.GetAt(i) != nullptr && alarms.GetAt(i)->m_nEnabled != 0)
            return TRUE;
    }
    return FALSE;
}

enum class AlarmProtocol { Skip, Legacy, Current };

// The alarm commands a logger of this identity understands.
AlarmProtocol ChooseAlarmProtocol(WORD wModel, WORD wBuild, WORD wHardware)
{
    if (wHardware < kFirstModernHardware)
        return wModel >= kFirstLegacyAlarmModel && wBuild >= kFirstLegacyAlarmBuild ? AlarmProtocol::Legacy
                                                                                     : AlarmProtocol::Skip;
    const BOOL bOldSeries = (wModel >= 600 && wModel <= 612) || (wModel >= 700 && wModel <= 712)
                            || ((wModel == 613 || wModel == 713) && wBuild < kFirstAlarmBuildOf613);
    return bOldSeries ? AlarmProtocol::Skip : AlarmProtocol::Current;
}

} // namespace

// ---- The interval rule

BOOL CPelkParmSrc::TakesCombinedIntervals(const CKorvaneConfig& config)
{
    return config.IsFirmwareLaterThan(kCombinedIntervalsAfter[0], kCombinedIntervalsAfter[1],
                                      kCombinedIntervalsAfter[2])
           && !config.IsFirmwareLaterThan(kCombinedIntervalsUntil[0], kCombinedIntervalsUntil[1],
                                          kCombinedIntervalsUntil[2]);
}

BOOL CPelkParmSrc::IdentifyInto(CKorvaneConfig& config)
{
    WORD wDeviceID = 0;
    WORD wModel = 0;
    WORD wBuild = 0;
    WORD wHardware = 0;
    int nAddress = DeviceAddress();
    if (!WithOneRetry(*m_pComm, [&] { return m_pComm->RdDeviceID(wDeviceID, wModel, wBuild, wHardware, nAddress); }))
        return FALSE;
    config.TakeLoggerIdentity(wModel, wBuild, wHardware);
    return TRUE;
}

// ---- Programming a new logger

BOOL CPelkParmSrc::ProgramPelk(CCreateDevContext* pContext)
{
    if (pContext == nullptr) {
        PelkParmSrcProgramDiag("CPelkParmSrc::programPelk() - NULL CreateDevContext arg.");
        return FALSE;
    }
    auto* pChannels = dynamic_cast<C420maConfigPtrArray*>(pContext->m_pDevConfig);
    if (pChannels == nullptr) {
        PelkParmSrcProgramDiag("CPelkParmSrc::programPelk() - NULL C420maConfigPtrArray arg.");
        return FALSE;
    }
    return ProgramChannels(*pChannels);
}

BOOL CPelkParmSrc::SyncClockForProgramming()
{
    if (!GetAppProfile().m_bAutoSyncPelkClock) {
        PelkParmSrcProgramDiag("Skip sync. clock.");
        return TRUE;
    }
    ShowStatusLine("Synchronizing RTC...");
    for (int nAttempt = 1; nAttempt <= kClockSyncAttempts; ++nAttempt) {
        if (m_pComm->SyncClockToPC(DeviceAddress())) {
            PelkParmSrcProgramDiag("Successfully sync. clock.");
            return TRUE;
        }
        if (nAttempt == kClockSyncAttempts || !SleepWithMessages(kClockRetryPauseMs))
            break;
        PelkParmSrcProgramDiag("Retry...");
    }
    ShowWarningBox("Fail setting the Pelk real-time clock.");
    return FALSE;
}

BOOL CPelkParmSrc::ProgramChannels(C420maConfigPtrArray& channels)
{
    CKorvaneConfig* pConfig = GetKorvaneConfig();
    if (pConfig == nullptr || !m_pComm)
        return FALSE;
    if (!SyncClockForProgramming())
        return FALSE;

    pConfig->m_dwLoggerAttached = channels.m_dwLoggerAttached;
    pConfig->SetLoggerAttached(channels.m_dwLoggerAttached != 0);
    // An attached logger logs on its host's schedule.
    const BOOL bAttached = channels.m_dwLoggerAttached != 0;
    const int nLogSec = bAttached ? 0 : static_cast<int>(channels.GetLogInterval());
    const int nSampleSec = bAttached ? 0 : static_cast<int>(channels.GetSampleInterval());
    const BOOL bCombined = TakesCombinedIntervals(*pConfig);

    ShowStatusLine("Setting log and sample interval to 0...");
    if (bCombined) {
        if (!clearSampLogInterval()) {
            PelkParmSrcProgramDiag("Fail to clear sample and log interval.");
            return FALSE;
        }
    } else {
        if (!wrSampleInterval(0)) {
            PelkParmSrcProgramDiag("Fail to reset sample interval to 0.");
            return FALSE;
        }
        if (!wrLogInterval(0)) {
            PelkParmSrcProgramDiag("Fail reset log  interval to 0.");
            return FALSE;
        }
    }
    if (!wrLogMode(0, "")) {
        PelkParmSrcProgramDiag("Fail reset log  mode to timebase.");
        return FALSE;
    }
    if (!wrSensorProgram(channels, TRUE))
        return FALSE;

    ShowStatusLine("Setting log and sample interval...");
    if (bCombined)
        return wrSampLogInterval(nSampleSec, nLogSec);
    return wrLogInterval(nLogSec) && wrSampleInterval(nSampleSec) ? TRUE : FALSE;
}

// ---- Writing a changed configuration

BOOL CPelkParmSrc::wrDevConfig(CWrDevConfigContext* pContext)
{
    if (!m_pComm) {
        PelkParmSrcProgramDiag("COrra230ParmSrc::wrDevConfig() - NULL PORT.");
        return FALSE;
    }
    CKorvaneConfig* pNew = pContext != nullptr ? DYNAMIC_DOWNCAST(CKorvaneConfig, pContext->m_pDevConfig) : nullptr;
    if (pNew == nullptr || GetKorvaneConfig() == nullptr) {
        PelkParmSrcProgramDiag("CPelkParmSrc::wrDevConfig() - NULL configuration.");
        return FALSE;
    }
    CStatusWndScope scope(*this, pContext->m_pMsgDlg);
    ShowStatusLine("Openning Pelk communication...");
    initializeIODevice();
    BOOL bResult = FALSE;
    if (!openCommChannel()) {
        PelkParmSrcProgramDiag("Fail to open communication channel.");
    } else {
        bResult = applyLoggerConfig(*pNew, *pContext);
        closeCommChannel();
    }
    pContext->m_nResult = bResult;
    return bResult;
}

BOOL CPelkParmSrc::programAttachedSensors(CWrDevConfigContext* pContext)
{
    if (!m_pComm) {
        PelkParmSrcProgramDiag("COrra230ParmSrc::wrDevConfig() - NULL PORT.");
        return FALSE;
    }
    if (pContext == nullptr || GetKorvaneConfig() == nullptr)
        return FALSE;
    CStatusWndScope scope(*this, pContext->m_pMsgDlg);
    ShowStatusLine("Openning Pelk communication...");
    initializeIODevice();
    if (CProgressDisplay* pWnd = GetStatusWnd()) {
        pWnd->ResetCancel();
        pWnd->ResetStop();
        pWnd->HideStop(TRUE);
    }
    BOOL bOpen = openCommChannel();
    if (!bOpen && !m_pComm->IsUserCancelled() && SleepWithMessages(kPelkParmSrcProgramRetryOpenMs))
        bOpen = openCommChannel();
    if (!bOpen) {
        PelkParmSrcProgramDiag("Fail to open communication channel.");
        return FALSE;
    }
    const BOOL bResult = !m_pComm->IsUserCancelled() && ProgramSensorsAndLogger(*pContext) ? TRUE : FALSE;
    closeCommChannel();
    pContext->m_nResult = bResult;
    return bResult;
}

BOOL CPelkParmSrc::ProgramSensorsAndLogger(CWrDevConfigContext& context)
{
    CKorvaneConfig* pNew = DYNAMIC_DOWNCAST(CKorvaneConfig, context.m_pDevConfig);
    CKorvaneConfig& own = *GetKorvaneConfig();
    C420maConfigPtrArray& channels = (pNew != nullptr ? pNew : &own)->Get420maConfigs();
    auto goOn = [&] { return !m_pComm->IsUserCancelled(); };

    if (context.m_bProgramSDI12) {
        ShowStatusLine("Programming SDI-12 sensor...");
        if (!setupSDI12Sensors(channels) || !goOn())
            return FALSE;
    }
    ShowStatusLine("Programming Z-Node/KS230 sensor...");
    if (!programStringSensors(channels) || !goOn())
        return FALSE;
    ShowStatusLine("Reading Pelk ID...");
    if (!PollDevice() || !goOn())
        return FALSE;
    if (!ProgramChannels(channels) || !goOn())
        return FALSE;
    if (pNew == nullptr)
        return TRUE;
    CopyDOSensorNumbers(pNew->Get420maConfigs(), own.Get420maConfigs());
    return applyLoggerConfig(*pNew, context);
}

void CPelkParmSrc::CopyDOSensorNumbers(const C420maConfigPtrArray& from, C420maConfigPtrArray& to)
{
    for (int i = 0; i < from.GetSize() && i < to.GetSize(); ++i) {
        const C420maConfig* pFrom = from.GetAt(i);
        C420maConfig* pTo = to.GetAt(i);
        if (pFrom != nullptr && pTo != nullptr && pFrom->m_nType == C420maConfig::TypeDOSensor)
            pTo->m_nExtraInt = pFrom->m_nExtraInt;
    }
}

BOOL CPelkParmSrc::applyLoggerConfig(CKorvaneConfig& newConfig, const CWrDevConfigContext& context)
{
    CKorvaneConfig& current = *GetKorvaneConfig();
    CKorvaneConfig& N = newConfig;
    const BOOL bLogChanged =
        (N.m_dwFlags & CKorvaneConfig::FlagWriteIntervals) != 0 || N.m_dwLogInterval != current.m_dwLogInterval;
    const BOOL bSampleChanged = (N.m_dwFlags & CKorvaneConfig::FlagWriteIntervals) != 0
                                || N.m_dwSampleInterval != current.m_dwSampleInterval;
    const BOOL bGOESChanged = (N.m_dwFlags & CKorvaneConfig::FlagWriteGOES) != 0
                              || !SameGOESSettings(N.Get420maConfigs(), current.Get420maConfigs());
    constexpr DWORD kActionRequests = CKorvaneConfig::FlagSyncClock | CKorvaneConfig::FlagResetRain
                                      | CKorvaneConfig::FlagEraseMemory | CKorvaneConfig::FlagWriteLogMemoryMode
                                      | CKorvaneConfig::FlagWriteLogMode;
    if (!bLogChanged && !bSampleChanged && !bGOESChanged && (N.m_dwFlags & kActionRequests) == 0
        && N.m_dwAlarmUpdatePending == 0)
        return TRUE;

    if (N.m_wFirmware == 0)
        IdentifyInto(N);

    auto cancelled = [&] { return m_pComm->IsUserCancelled(); };
    const int nAddress = DeviceAddress();
    BOOL bResult = TRUE;
    BOOL bChanged = FALSE;
    BOOL bAlarmsHandled = FALSE;

    if (N.IsSyncClock()) {
        const BOOL bSynced = SyncClockToPCTimed(current);
        if (bSynced) {
            N.SetSyncClock(FALSE);
            bChanged = TRUE;
        }
        bResult = bResult && bSynced;
    }
    if (N.IsResetRain() && !cancelled()) {
        PelkParmSrcProgramDiag("Reset rain counter...");
        const BOOL bReset = WriteStep("Reset rain counter...", "Retry reset rain counter...",
                                      [&] { return m_pComm->ClearCounter(nAddress); });
        if (bReset) {
            current.m_dLastReading = 0.0;
            N.SetResetRain(FALSE);
            bChanged = TRUE;
        }
        bResult = bResult && bReset;
    }
    if (N.IsEraseMemory() && !cancelled()) {
        PelkParmSrcProgramDiag("Erasing log memory...");
        const BOOL bErased = WriteStep("Erase log memory...", "Retry erase log memory...",
                                       [&] { return m_pComm->EraseLogMemory(nAddress); });
        if (bErased) {
            N.SetEraseMemory(FALSE);
            bChanged = TRUE;
        }
        bResult = bResult && bErased;
    }
    if (!cancelled()) {
        const BOOL bWritten = WriteIntervals(N, bLogChanged, bSampleChanged, bChanged);
        bResult = bResult && bWritten;
    }
    if ((N.m_dwFlags & CKorvaneConfig::FlagWriteLogMemoryMode) != 0 && !cancelled()) {
        PelkParmSrcProgramDiag("Setting log memory mode...");
        ShowStatusLine("Set log memory mode...");
        // The outcome does not count: older loggers have no such mode.
        if (wrLogMemMode(static_cast<int>(N.m_dwLogMemoryMode))) {
            N.SetFlag(CKorvaneConfig::FlagWriteLogMemoryMode, FALSE);
            bChanged = TRUE;
        }
    }
    if (N.m_dwAlarmUpdatePending != 0 && !cancelled()) {
        PelkParmSrcProgramDiag("Setting alarm...");
        ShowStatusLine("Set alarm...");
        const BOOL bAlarms = setupAlarms(N, GetStatusWnd());
        if (bAlarms)
            bChanged = TRUE;
        bAlarmsHandled = TRUE;
        bResult = bResult && bAlarms;
    }
    if ((N.m_dwFlags & CKorvaneConfig::FlagWriteLogMode) != 0 && !cancelled()) {
        PelkParmSrcProgramDiag("Setting log mode...");
        ShowStatusLine("Set log mode...");
        if (wrLogMode(static_cast<int>(N.m_dwLogMode), N.m_strLogModeText)) {
            N.SetFlag(CKorvaneConfig::FlagWriteLogMode, FALSE);
            bChanged = TRUE;
        }
    }
    if (bGOESChanged && !cancelled()) {
        const BOOL bGOES = WriteGOES(N, current, bChanged);
        bResult = bResult && bGOES;
    }
    if (bChanged && !bAlarmsHandled && context.m_bNoIDReread == 0 && !cancelled()) {
        ShowStatusLine("Read device ID...");
        PollDevice();
    }
    return bResult;
}

BOOL CPelkParmSrc::SyncClockToPCTimed(CKorvaneConfig& current)
{
    PelkParmSrcProgramDiag("Synchronizing RTC...");
    ShowStatusLine("Set Pelk time to PC time...");
    CTime before = CTime::GetCurrentTime();
    BOOL bSynced = m_pComm->SyncClockToPC(DeviceAddress());
    if (!bSynced && !m_pComm->IsUserCancelled()) {
        ShowStatusLine("Retry set Pelk time to PC time...");
        before = CTime::GetCurrentTime();
        bSynced = m_pComm->SyncClockToPC(DeviceAddress());
    }
    const CTime after = CTime::GetCurrentTime();
    GetDebugObj().DiagPrintf("BeforeSync=%ld; AfterSync=%ld\r\n", static_cast<long>(before.GetTime()),
                             static_cast<long>(after.GetTime()));
    if (bSynced)
        current.m_DeviceTime = after;
    return bSynced;
}

BOOL CPelkParmSrc::WriteStep(LPCTSTR statusText, LPCTSTR retryText, const std::function<BOOL()>& command)
{
    ShowStatusLine(statusText);
    if (command())
        return TRUE;
    if (m_pComm->IsUserCancelled())
        return FALSE;
    ShowStatusLine(retryText);
    return command();
}

BOOL CPelkParmSrc::WriteIntervals(const CKorvaneConfig& N, BOOL bLogChanged, BOOL bSampleChanged, BOOL& bChanged)
{
    const int nLogSec = static_cast<int>(N.m_dwLogInterval);
    const int nSampleSec = static_cast<int>(N.m_dwSampleInterval);
    BOOL bResult = TRUE;
    auto write = [&](LPCTSTR diagText, LPCTSTR statusText, const std::function<BOOL()>& command) {
        PelkParmSrcProgramDiag(diagText);
        ShowStatusLine(statusText);
        const BOOL bWritten = command();
        bChanged = bChanged || bWritten;
        bResult = bResult && bWritten;
    };
    if (TakesCombinedIntervals(N)) {
        if (bLogChanged || bSampleChanged)
            write("Setting sample and log interval...", "Set sample and log interval...",
                  [&] { return wrSampLogInterval(nSampleSec, nLogSec); });
        return bResult;
    }
    if (bLogChanged)
        write("Setting log interval...", "Set log interval...", [&] { return wrLogInterval(nLogSec); });
    if (bSampleChanged)
        write("Setting sample interval...", "Set sample interval...", [&] { return wrSampleInterval(nSampleSec); });
    return bResult;
}

BOOL CPelkParmSrc::WriteGOES(const CKorvaneConfig& N, const CKorvaneConfig& current, BOOL& bChanged)
{
    PelkParmSrcProgramDiag("Setting GOES saltellite configuration...");
    if (!current.IsFirmwareLaterThan(kPelkParmSrcProgramGOESAfter[0], kPelkParmSrcProgramGOESAfter[1], kPelkParmSrcProgramGOESAfter[2])) {
        PelkParmSrcProgramDiag("Firmware older than 7.16.54.  Skip GOES satellite configuration.");
        return TRUE;
    }
    ShowStatusLine("Configure GOES output...");
    const C420maConfigPtrArray& goes = N.Get420maConfigs();
    const BOOL bWritten = wrGOESConfig(goes.m_dwGOESEnable != 0, goes.m_dwGOESOmitFormatID != 0,
                                       static_cast<int>(goes.m_dwGOESFormat), static_cast<int>(goes.m_dwGOESPort),
                                       static_cast<int>(goes.m_dwGOESDecimals), static_cast<int>(goes.m_dwGOESInterval),
                                       static_cast<int>(goes.m_dwGOESOffset));
    bChanged = bChanged || bWritten;
    return bWritten;
}

// ---- Alarms and control outputs

BOOL CPelkParmSrc::setupAlarms(CKorvaneConfig& newConfig, CProgressDisplay* /*pWnd*/)
{
    WORD wDeviceID = 0;
    WORD wModel = 0;
    WORD wBuild = 0;
    WORD wHardware = 0;
    int nAddress = DeviceAddress();
    if (!m_pComm->RdDeviceID(wDeviceID, wModel, wBuild, wHardware, nAddress)) {
        PelkParmSrcProgramDiag("Fail to read device ID.");
        return FALSE;
    }
    switch (ChooseAlarmProtocol(wModel, wBuild, wHardware)) {
    case AlarmProtocol::Skip:
        PelkParmSrcProgramDiag("Old firmware, skip setup alarm.");
        return TRUE;
    case AlarmProtocol::Legacy:
        return SetupLegacyAlarms(newConfig);
    case AlarmProtocol::Current:
        break;
    }
    return SetupCurrentAlarms(newConfig);
}

BOOL CPelkParmSrc::SetupCurrentAlarms(CKorvaneConfig& N)
{
    CCommOrra& comm = *m_pComm;
    const int nAddress = DeviceAddress();
    if (!WithOneRetry(comm, [&] { return comm.InitAlarms(nAddress); })) {
        PelkParmSrcProgramDiag("Fail to initialize Pelk alarm.");
        return FALSE;
    }
    for (int i = 0; i < N.m_Alarms1.GetSize(); ++i) {
        const CPelkAlarmObj* pOutput = N.m_Alarms1.GetAt(i);
        if (pOutput == nullptr || pOutput->m_nEnabled == 0) {
            GetDebugObj().DiagPrintf("Alarm%d not enable.\r\n", i);
            continue;
        }
        GetDebugObj().DiagPrintf("Setting alarm%d...\r\n", i);
        const CPelkAlarmWire wire(*pOutput);
        if (!WithOneRetry(comm, [&] { return comm.ProgramAlarms(wire.GetProgram(), nAddress); })) {
            PelkParmSrcProgramDiag("Fail to program Pelk control output.");
            return FALSE;
        }
    }
    for (int i = 0; i < N.m_Alarms3.GetSize(); ++i) {
        const CPelkAlarmObj* pAlarm = N.m_Alarms3.GetAt(i);
        if (pAlarm == nullptr || pAlarm->m_nEnabled == 0)
            continue;
        const CPelkAlarmWire wire(*pAlarm);
        if (!WithOneRetry(comm, [&] { return comm.ProgramAlarms(wire.GetProgram(), nAddress); })) {
            PelkParmSrcProgramDiag("Fail to program Pelk alarm.");
            return FALSE;
        }
    }
    if (!comm.StartAlarms(nAddress) && !comm.StartAlarms(nAddress))
        PelkParmSrcProgramDiag("Can't start Pelk control IO.");
    TakeAlarmLists(N);
    return TRUE;
}

BOOL CPelkParmSrc::SetupLegacyAlarms(CKorvaneConfig& N)
{
    CCommOrra& comm = *m_pComm;
    const int nAddress = DeviceAddress();
    auto writeEnabled = [&](const CPelkAlarmArray& alarms) {
        for (int i = 0; i < alarms.GetSize(); ++i) {
            const CPelkAlarmObj* pAlarm = alarms.GetAt(i);
            if (pAlarm == nullptr || pAlarm->m_nEnabled == 0)
                continue;
            const CPelkAlarmWire wire(*pAlarm);
            if (!WithOneRetry(comm, [&] { return comm.WrAlarmConfig(wire.GetProgram(), nAddress); }))
                return FALSE;
        }
        return TRUE;
    };
    if (!writeEnabled(N.m_Alarms1))
        return FALSE;
    if (AnyEnabled(N.m_Alarms1)) {
        // The older loggers run either control outputs or alarms.
        for (int i = 0; i < N.m_Alarms3.GetSize(); ++i) {
            CPelkAlarmObj* pAlarm = N.m_Alarms3.GetAt(i);
            if (pAlarm == nullptr || pAlarm->m_nEnabled == 0)
                continue;
            ShowWarningBox("Disabled Pelk alarm due to active control output.");
            pAlarm->m_nEnabled = 0;
        }
    } else {
        if (!writeEnabled(N.m_Alarms3))
            return FALSE;
        const PelkAlarmCondition defaultCondition = ToWireCondition(CPelkAlarmCond());
        if (!WithOneRetry(comm, [&] { return comm.WrAlarmCond(0, defaultCondition, nAddress, FALSE); }))
            return FALSE;
    }
    TakeAlarmLists(N);
    return TRUE;
}

void CPelkParmSrc::TakeAlarmLists(CKorvaneConfig& N)
{
    CKorvaneConfig& current = *GetKorvaneConfig();
    N.m_dwAlarmUpdatePending = 0;
    current.m_Alarms1.CopyFrom(N.m_Alarms1);
    current.m_Alarms3.CopyFrom(N.m_Alarms3);
}

// ---- Reading back

void CPelkParmSrc::TakeIdentity(CKorvaneConfig& config, WORD wModel, WORD wBuild, WORD wHardware)
{
    config.TakeLoggerIdentity(wModel, wBuild, wHardware);
}

BOOL CPelkParmSrc::PollDevice()
{
    if (!CKorvaneParmSrc::PollDevice())
        return FALSE;
    if (!rdDevIntervals(GetStatusWnd()))
        return FALSE;
    BOOL bResult = TRUE;
    const CKorvaneConfig* pConfig = GetKorvaneConfig();
    if (pConfig != nullptr && pConfig->Get420maConfigs().m_nRainMode != C420maConfigPtrArray::RainNone)
        bResult = rdRainParms();
    // The clock is read for the pages to show; a logger that will not tell
    // it is still identified.
    if (bResult)
        rdDevRTC(GetStatusWnd());
    return bResult;
}

// ---- Alert and digital outputs

BOOL CPelkParmSrc::ackAlertCondition()
{
    if (!m_pComm) {
        PelkParmSrcProgramDiag("COrra230ParmSrc::wrDevConfig() - NULL PORT.");
        return FALSE;
    }
    if (!openCommChannel())
        return FALSE;
    const BOOL bResult = m_pComm->AckAlert(DeviceAddress(), FALSE);
    closeCommChannel();
    return bResult;
}

BOOL CPelkParmSrc::OpenForOutput(LPCTSTR failText)
{
    if (openCommChannel())
        return TRUE;
    if (SleepWithMessages(kDioRetryOpenMs) && openCommChannel())
        return TRUE;
    if (failText != nullptr)
        PelkParmSrcProgramDiag(failText);
    return FALSE;
}

BOOL CPelkParmSrc::pulsePelkDIO(int nOutput, int nWidthMs, CCommOrra* pOpenLink)
{
    if (!m_pComm) {
        PelkParmSrcProgramDiag("CPelkParmSrc::pulsePelkDIO() - NULL PORT.");
        return FALSE;
    }
    const BOOL bOpenHere = pOpenLink == nullptr;
    if (bOpenHere && !OpenForOutput(nullptr))
        return FALSE;
    CCommOrra& link = bOpenHere ? *m_pComm : *pOpenLink;
    const BOOL bResult = link.PulseDIO(nOutput, nWidthMs, DeviceAddress());
    if (bOpenHere)
        closeCommChannel();
    return bResult;
}

BOOL CPelkParmSrc::setClearPelkDIOPersist(int nOutput, BOOL bSet, CCommOrra* pOpenLink)
{
    if (!m_pComm) {
        PelkParmSrcProgramDiag("CPelkParmSrc::setClearPelkDIOPersist() - NULL PORT.");
        return FALSE;
    }
    if (nOutput < 0 || nOutput > kLastPersistentOutput)
        return FALSE;
    const BOOL bOpenHere = pOpenLink == nullptr;
    if (bOpenHere && !OpenForOutput("CPelkParmSrc::setClearPelkDIOPersist() - Fail open connection."))
        return FALSE;
    CCommOrra& link = bOpenHere ? *m_pComm : *pOpenLink;
    const BOOL bResult = link.SetClearDIOPersist(nOutput, TRUE, bSet, DeviceAddress(), TRUE);
    if (bOpenHere)
        closeCommChannel();
    return bResult;
}
