// Managing an Orra sensor: polling its ID, clock, intervals and last
// reading into the configuration, carrying out the requests of a new
// configuration, programming a new sensor and the rain gauge's
// erase-with-new-interval.

#include "drivers/korvane/smartsensors/COrraParmSrc.h"
#include "core/FloatBits.h"

#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/C420maConfigPtrArray.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"

#include "comm/CCommOrra.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/CWaitCursor.h"
#include "core/ShellServices.h"
#include "model/CCreateDevContext.h"
#include "model/CWrDevConfigContext.h"

#include <cstring>
#include <functional>
#include <memory>

namespace {

// A device command that gets no answer is tried once more at once.
BOOL OrraParmSrcDeviceTwoTries(const std::function<BOOL()>& command)
{
    return command() || command() ? TRUE : FALSE;
}

// The single reading of a one-value read as a double; FALSE without one.
BOOL FirstValue(const CDWordArray& values, double& value)
{
    if (values.GetSize() != 1)
        return FALSE;
    value = FloatOfBits(values.GetAt(0));
    return TRUE;
}

} // namespace

// ---------------------------------------------------------------- polling

BOOL COrra230ParmSrc::PollDevice()
{
    if (GetKorvaneConfig()->IsNotLoggerAttached())
        return PollDirect();
    return PollAttachedSensor();
}

BOOL COrraParmSrc::PollOwnLogSettings()
{
    if (!CKorvaneParmSrc::PollDevice())
        return FALSE;
    CKorvaneConfig& config = *GetKorvaneConfig();
    const int nAddress = DeviceAddress();
    BYTE minutes = 0;
    if (!m_pComm->RdLogInterval(minutes, nAddress))
        return FALSE;
    config.m_dwLogInterval = static_cast<DWORD>(minutes) * 60;
    // What follows only refreshes the configuration: a read that fails
    // keeps the old value and does not fail the poll.
    CTime clock;
    if (OrraParmSrcDeviceTwoTries([&] { return m_pComm->ReadClock(clock, nAddress); }))
        config.m_DeviceTime = clock;
    double dPerTip = 0.0;
    int nUnit = 0;
    if (OrraParmSrcDeviceTwoTries([&] { return m_pComm->RdRainPerTip(dPerTip, nUnit, nAddress); })) {
        config.m_dRainPerTip = dPerTip;
        config.m_nRainUnit = nUnit != 0 ? CKorvaneConfig::RainUnitInch : CKorvaneConfig::RainUnitMillimetre;
    }
    return TRUE;
}

BOOL COrra230ParmSrc::PollDirect()
{
    if (!PollOwnLogSettings())
        return FALSE;
    CDWordArray values;
    double dTemperature = 0.0;
    if (OrraParmSrcDeviceTwoTries([&] { return m_pComm->RdTempC(values, DeviceAddress()); }) && FirstValue(values, dTemperature))
        GetKorvaneConfig()->m_dLastReading = dTemperature;
    return TRUE;
}

BOOL COrraParmSrc::PollAttachedSensor()
{
    if (!CKorvaneParmSrc::PollDevice())
        return FALSE;
    CKorvaneConfig& config = *GetKorvaneConfig();
    const int nAddress = DeviceAddress();
    CDWordArray values;
    double dTemperature = 0.0;
    if (!OrraParmSrcDeviceTwoTries([&] { return m_pComm->RdTempC(values, nAddress); }) || !FirstValue(values, dTemperature)) {
        GetDebugObj().DiagLine("Fail reading device Temperature.");
        return FALSE;
    }
    config.m_dLastReading = dTemperature;
    CTime clock;
    if (OrraParmSrcDeviceTwoTries([&] { return m_pComm->ReadClock(clock, nAddress); }))
        config.m_DeviceTime = clock;
    else
        GetDebugObj().DiagLine("Fail reading device RTC.");
    return TRUE;
}

BOOL COrra630ParmSrc::PollDevice()
{
    if (!CKorvaneParmSrc::PollDevice())
        return FALSE;
    const BOOL bIntervals = rdDevIntervals(nullptr);
    if (bIntervals)
        rdDevRTC(nullptr);
    return bIntervals;
}

BOOL COrra830ParmSrc::PollDevice()
{
    if (!PollOwnLogSettings())
        return FALSE;
    // The gauge's total, in inches whatever unit it counts in.
    CDWordArray values;
    double dTotal = 0.0;
    if (OrraParmSrcDeviceTwoTries([&] { return m_pComm->RdRainTotal(values, DeviceAddress(), FALSE); }) && FirstValue(values, dTotal))
        GetKorvaneConfig()->m_dLastReading = dTotal;
    return TRUE;
}

BOOL COrra230ParmSrc::RdDevIDAndConfig()
{
    if (!m_pComm) {
        GetDebugObj().DebugMsgBox("COrra230ParmSrc::RdDevIDAndConfig() - NULL PORT.");
        return FALSE;
    }
    if (!openCommChannel())
        return FALSE;
    BOOL bResult = PollDevice();
    if (bResult) {
        CDWordArray scratch;
        bResult = listDeviceParms(scratch, nullptr);
    }
    closeCommChannel();
    return bResult;
}

// ---------------------------------------------------------------- configuration requests

BOOL COrraParmSrc::CarryOutExtraRequests(CKorvaneConfig& /*requested*/, BOOL& /*bAnyDone*/)
{
    return TRUE;
}

BOOL COrra830ParmSrc::CarryOutExtraRequests(CKorvaneConfig& requested, BOOL& bAnyDone)
{
    if (!requested.IsResetRain())
        return TRUE;
    if (!OrraParmSrcDeviceTwoTries([&] { return m_pComm->ClearRainCounter(DeviceAddress()); }))
        return FALSE;
    GetKorvaneConfig()->m_dLastReading = 0.0;
    requested.SetResetRain(FALSE);
    bAnyDone = TRUE;
    return TRUE;
}

BOOL COrraParmSrc::wrDevConfig(CWrDevConfigContext* pContext)
{
    CKorvaneConfig* pRequested =
        pContext != nullptr ? DYNAMIC_DOWNCAST(CKorvaneConfig, pContext->m_pDevConfig) : nullptr;
    CKorvaneConfig& own = *GetKorvaneConfig();
    if (pRequested == nullptr)
        return FALSE;
    const BOOL bLogChanged = pRequested->m_dwLogInterval != own.m_dwLogInterval;
    const BOOL bSampleChanged = pRequested->m_dwSampleInterval != own.m_dwSampleInterval;
    const DWORD dwRequests = pRequested->IsSyncClock() | pRequested->IsEraseMemory() | pRequested->IsResetRain();
    if (!bLogChanged && !bSampleChanged && dwRequests == 0)
        return TRUE;
    if (!m_pComm) {
        GetDebugObj().DebugMsgBox("%s", m_profile.noPortText);
        return FALSE;
    }
    if (!openCommChannel())
        return FALSE;

    const int nAddress = DeviceAddress();
    BOOL bResult = TRUE;
    BOOL bAnyDone = FALSE;
    // A request bit is cleared only when its step succeeded: a failed one
    // stays requested for the next write.
    auto step = [&](BOOL bDone) {
        bResult = bResult && bDone;
        bAnyDone = bAnyDone || bDone;
        return bDone;
    };
    if (pRequested->IsSyncClock() && step(OrraParmSrcDeviceTwoTries([&] { return m_pComm->SyncClockToPC(nAddress); }))) {
        own.m_DeviceTime = CTime::GetCurrentTime();
        pRequested->SetSyncClock(FALSE);
    }
    if (!CarryOutExtraRequests(*pRequested, bAnyDone))
        bResult = FALSE;
    if (pRequested->IsEraseMemory() && step(OrraParmSrcDeviceTwoTries([&] { return m_pComm->EraseLogMemory(nAddress); })))
        pRequested->SetEraseMemory(FALSE);
    if (bLogChanged)
        step(wrLogInterval(static_cast<int>(pRequested->m_dwLogInterval)));
    if (bSampleChanged)
        step(wrSampleInterval(static_cast<int>(pRequested->m_dwSampleInterval)));
    // The configuration shows the sensor's state after the changes.
    if (bAnyDone)
        PollDevice();
    closeCommChannel();
    return bResult;
}

// ---------------------------------------------------------------- programming

BOOL COrraParmSrc::WriteProgramIntervals(const CKorvaneConfig& config)
{
    return wrLogInterval(static_cast<int>(config.m_dwLogInterval)) &&
                   wrSampleInterval(static_cast<int>(config.m_dwSampleInterval))
               ? TRUE
               : FALSE;
}

BOOL COrra630ParmSrc::WriteProgramIntervals(const CKorvaneConfig& config)
{
    GetDebugObj().DiagLine("WrLogIntv...");
    // wrLogInterval keeps the interval in the source's configuration once
    // the sensor took it.
    if (!wrLogInterval(static_cast<int>(config.m_dwLogInterval)))
        return FALSE;
    GetDebugObj().DiagLine("WrSampIntv...");
    return wrSampleInterval(static_cast<int>(config.m_dwSampleInterval));
}

BOOL COrraParmSrc::ProgramPelk(CCreateDevContext* pContext)
{
    constexpr int kFirstProgramRevision = 4;
    if (pContext == nullptr) {
        Report("ProgramPelk", "NULL CreateDevContext arg.");
        return FALSE;
    }
    const CKorvaneConfig* pGiven = DYNAMIC_DOWNCAST(CKorvaneConfig, pContext->m_pDevConfig);
    if (pGiven == nullptr) {
        Report("ProgramPelk", "NULL device configuration.");
        return FALSE;
    }
    if (!WriteProgramIntervals(*pGiven))
        return FALSE;
    C420maConfigPtrArray channels;
    if (!BuildProgramChannels(channels, *pContext))
        return FALSE;
    // Older sensors keep their built-in program: the intervals are all
    // that can be written, and programming counts as not done.
    if (GetKorvaneConfig()->m_wHardwareRev < kFirstProgramRevision)
        return FALSE;
    return wrSensorProgram(channels, FALSE);
}

BOOL COrra230ParmSrc::BuildProgramChannels(C420maConfigPtrArray& channels, CCreateDevContext& /*context*/)
{
    channels.m_dwTemperatureRecord = 1;
    return TRUE;
}

BOOL COrra830ParmSrc::BuildProgramChannels(C420maConfigPtrArray& channels, CCreateDevContext& /*context*/)
{
    channels.m_dwRainRecord = 1;
    return TRUE;
}

BOOL COrra630ParmSrc::BuildProgramChannels(C420maConfigPtrArray& channels, CCreateDevContext& context)
{
    constexpr DWORD kProbeChannelNID = 0x80000000;
    constexpr int kProbeChannelType = 4;
    // Probes 1 and 2 and probes 3 and 4 share an excitation setting.
    constexpr double kWorkingValues[kMaxProbes] = {2.0, 2.0, 3.0, 3.0};
    CKorvaneConfig& own = *GetKorvaneConfig();
    const auto* pGiven = DYNAMIC_DOWNCAST(CKorvaneConfig, context.m_pDevConfig);
    own.m_dwProbeCount = pGiven->m_dwProbeCount;
    // The sensor's own channel list with its settings, worked on as a copy:
    // programming again must not pile probe channels onto the stored list.
    channels.CopyFrom(own.m_Channels);
    channels.m_dwBatteryRecord = 1;
    for (int nProbe = 0; nProbe < static_cast<int>(own.m_dwProbeCount) && nProbe < kMaxProbes; ++nProbe) {
        auto pChannel = std::make_unique<C420maConfig>();
        pChannel->m_nType = kProbeChannelType;
        pChannel->m_ParmNIDs.RemoveAll();
        pChannel->m_ParmNIDs.Add(kProbeChannelNID);
        pChannel->m_nChannel = nProbe;
        pChannel->m_Scaling.dWorking = kWorkingValues[nProbe];
        channels.Add(pChannel.release());
    }
    return TRUE;
}

// ---------------------------------------------------------------- rain gauge page

BOOL COrra830ParmSrc::eraseLogAndSetInterval(int nLogSeconds)
{
    CWaitCursor wait;
    if (!m_pComm) {
        ShowWarningBox("NULL comm obj.");
        return FALSE;
    }
    if (!openCommChannel()) {
        ShowWarningBox("Fail open com port.");
        return FALSE;
    }
    BOOL bResult = PollDevice();
    if (bResult) {
        bResult = wrLogInterval(nLogSeconds);
        if (!bResult)
            GetDebugObj().DiagLine("Fail setting log interval.");
    }
    if (bResult) {
        bResult = OrraParmSrcDeviceTwoTries([&] { return m_pComm->EraseLogMemory(DeviceAddress()); });
        if (!bResult)
            ShowWarningBox("Fail erasing log memory.");
    }
    if (bResult)
        updateRainParmUnit();
    else
        GetKorvaneConfig()->SetConfigValid(FALSE);
    closeCommChannel();
    return bResult;
}
