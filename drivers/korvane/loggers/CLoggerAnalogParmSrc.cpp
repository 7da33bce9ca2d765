// The analog sources' shared operations: current values (poll-and-log,
// real-time, the older scheduled read), identification, the configuration
// write, programming the logger and the parameter list of a channel list.

#include "drivers/korvane/loggers/CLoggerAnalogParmSrc.h"
#include "core/FloatBits.h"

#include "drivers/base/CStatusWndScope.h"
#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/C420maConfigPtrArray.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/base/sampledb/CParmData.h"

#include "comm/CCommOrra.h"
#include "comm/CProgressDisplay.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "model/CCreateDevContext.h"
#include "model/CKVParm.h"
#include "model/CWrDevConfigContext.h"
#include "platform/win/WinUser.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CLoggerAnalogParmSrc, CKorvaneParmSrc)

namespace {

// Pauses before the second attempt to open the channel, pumping messages.
constexpr DWORD kLoggerAnalogParmSrcPollRetryOpenMs = 590;
constexpr DWORD kReadRetryOpenMs = 990;

// The logger's analog read: the sets of the low and the high bank, eight
// inputs each.
constexpr int kLowBankSet = 5;
constexpr int kHighBankSet = 6;
constexpr int kInputsPerBank = 8;

CString Prefixed(const char* prefix, const char* operationText)
{
    CString text;
    text.Format("%s::%s", prefix, operationText);
    return text;
}

// A command that gets no answer is sent once more.
template <class Command>
BOOL TwiceOnFailure(Command command)
{
    return command() || command() ? TRUE : FALSE;
}

C420maConfigPtrArray* ContextChannelList(const CCreateDevContext& context)
{
    return DYNAMIC_DOWNCAST(C420maConfigPtrArray, context.m_pDevConfig);
}

} // namespace

namespace loggeranalog {

double Scale420maReading(const C420maConfig& channel, DWORD microvolts)
{
    const C420maScaling& scaling = channel.m_Scaling;
    const double dLow = scaling.dOutLow;
    const double dHigh = scaling.dOutHigh;
    const double dMilliAmps = static_cast<double>(microvolts) / scaling.dWorking / 1000.0;
    double value = (dMilliAmps - 4.0) / (16.0 / (dHigh - dLow)) + dLow;
    if (GetAppProfile().m_bClip420maReading) {
        if (value < dLow)
            value = dLow;
        if (value > dHigh)
            value = dHigh;
    }
    return value;
}

double ScaleMillivoltReading(const C420maConfig& channel, DWORD microvolts)
{
    double slope = 1.0;
    double offset = 0.0;
    channel.GetScaleSlopeOffset(slope, offset);
    return slope * (static_cast<double>(microvolts) / 1000.0) + offset;
}

} // namespace loggeranalog


CLoggerAnalogParmSrc::CLoggerAnalogParmSrc()
{
    m_pDevConfig = new CKorvaneConfig;
}

CLoggerAnalogParmSrc::~CLoggerAnalogParmSrc()
{
    delete m_pDevConfig;
    m_pDevConfig = nullptr;
}

void CLoggerAnalogParmSrc::Diag(LPCTSTR text)
{
    GetDebugObj().DiagLine(text);
}

void CLoggerAnalogParmSrc::DiagAndLog(LPCTSTR text)
{
    GetDebugObj().DiagLine(text);
    GetLogFile().Log(text);
}

const C420maConfig* CLoggerAnalogParmSrc::ChannelOfParm(int nParm) const
{
    const CKorvaneConfig* pConfig = GetKorvaneConfig();
    if (pConfig == nullptr || nParm < 0 || nParm >= pConfig->m_Channels.GetSize())
        return nullptr;
    return pConfig->m_Channels.GetAt(nParm);
}

BOOL CLoggerAnalogParmSrc::IsParmRequested(int nParm) const
{
    return nParm >= 0 && nParm < m_ParmRefs.GetSize() && m_ParmRefs.GetAt(nParm)->GetUnitID() != 0 ? TRUE : FALSE;
}

double CLoggerAnalogParmSrc::CurrentValue(int nParm, double x) const
{
    if (Profile().bLevelToFlow) {
        if (const C420maConfig* pChannel = ChannelOfParm(nParm))
            x = pChannel->ApplyLevelToFlow(x);
    }
    return m_ParmRefs.GetAt(nParm)->ConvertValue(x);
}

void CLoggerAnalogParmSrc::ShowCalibrationStatus(CStatusWndScope& scope, LPCTSTR caption)
{
    scope.ShowWindow();
    CProgressDisplay* pWnd = GetStatusWnd();
    if (pWnd == nullptr)
        return;
    pWnd->SetMsg(0, caption);
    pWnd->SetMsg(2, "Calibrating please wait...");
    pWnd->SetMsg(1, "");
}

BOOL CLoggerAnalogParmSrc::ReadChannelMicrovolts(const C420maConfig& channel, DWORD& microvolts, int nAttempts)
{
    for (int nAttempt = 0; m_pComm && nAttempt < nAttempts; ++nAttempt) {
        if (m_pComm->RdAnalogChannelRaw(microvolts, channel.GetChannelCode(), DeviceAddress()))
            return TRUE;
    }
    return FALSE;
}

BOOL CLoggerAnalogParmSrc::OpenWithRetry(DWORD nPauseMs, BOOL bCancelAware)
{
    if (!m_pComm)
        return FALSE;
    if (openCommChannel())
        return TRUE;
    if (bCancelAware && m_pComm->IsUserCancelled())
        return FALSE;
    return SleepWithMessages(nPauseMs) && openCommChannel() ? TRUE : FALSE;
}

BOOL CLoggerAnalogParmSrc::ReadChannelBanks(BankOf bankOf, CDWordArray& values,
                                            double (*scale)(const C420maConfig& channel, DWORD microvolts))
{
    const C420maConfigPtrArray& channels = GetKorvaneConfig()->m_Channels;
    values.RemoveAll();
    values.SetSize(channels.GetSize());
    for (int i = 0; i < values.GetSize(); ++i)
        values[i] = 0;
    if (!m_pComm)
        return FALSE;
    const struct {
        int nSet;
        BOOL bNeeded;
    } banks[] = {{kLowBankSet, channels.AnyLowBank()}, {kHighBankSet, channels.AnyHighBank()}};
    BOOL bResult = TRUE;
    for (int nBank = 0; nBank < 2; ++nBank) {
        if (!banks[nBank].bNeeded)
            continue;
        CDWordArray inputs;
        if (!m_pComm->RdAnalogChannels(inputs, banks[nBank].nSet, DeviceAddress(), FALSE)) {
            bResult = FALSE;
            continue;
        }
        for (int i = 0; i < channels.GetSize(); ++i) {
            const C420maConfig* pChannel = channels.GetAt(i);
            int nInput = -1;
            if (pChannel == nullptr || bankOf(*pChannel, nInput) != nBank)
                continue;
            if (nInput >= 0 && nInput < kInputsPerBank && nInput < inputs.GetSize())
                values[i] = BitsOfFloat(static_cast<float>(scale(*pChannel, inputs[nInput])));
        }
    }
    return bResult;
}

// ---- Detection and identification

BOOL CLoggerAnalogParmSrc::detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    if (!CKorvaneParmSrc::detectDeviceParmList(nids, pContext))
        return FALSE;
    createLogQueues(m_DevNIDs.GetSize(), kLogQueueCapacity);
    return TRUE;
}

BOOL CLoggerAnalogParmSrc::PollDevice()
{
    if (!CKorvaneParmSrc::PollDevice())
        return FALSE;
    if (!rdDevIntervals(nullptr))
        return FALSE;
    BOOL bResult = TRUE;
    if (Profile().bReadsRainSettings && GetKorvaneConfig()->m_Channels.HasRainChannel())
        bResult = rdRainParms();
    if (bResult)
        rdDevRTC(nullptr); // a clock that cannot be read does not make the device absent
    return bResult;
}

// ---- Current values

BOOL CLoggerAnalogParmSrc::PollNLogDevData(CInterogateDevContext* pContext)
{
    const CAnalogDriverProfile& profile = Profile();
    const int nParms = GetParmDataCount();
    if (nParms == 0) {
        Diag(Prefixed(profile.pollPrefix, "PollNLogDevData() - numparm=0"));
        return TRUE;
    }
    if (nParms != m_DevNIDs.GetSize() || !HasUsableParmList()) {
        DiagAndLog(Prefixed(profile.pollPrefix, "PollNLogDevData() - Parm list not initialized."));
        return FALSE;
    }
    if (pContext == nullptr) {
        Diag(Prefixed(profile.pollPrefix, "PollNLogDevData() - NULL interogate context."));
        return FALSE;
    }
    if (!OpenWithRetry(kLoggerAnalogParmSrcPollRetryOpenMs, FALSE)) {
        DiagAndLog(Prefixed(profile.pollPrefix, "PollNLogDevData() - Fail to open communication channel."));
        return FALSE;
    }
    CDWordArray values;
    if (!rdDeviceParmValues(values) || values.GetSize() != m_DevNIDs.GetSize()) {
        const CString text = Prefixed(profile.pollPrefix, "PollNLogDevData() -  Error parsing data.");
        GetDebugObj().DebugMsgBox("%s", static_cast<LPCTSTR>(text));
        Diag(text);
        closeCommChannel();
        return FALSE;
    }

    // One sample per parameter, whatever their number.
    CTimeStampDataArray samples;
    samples.Allocate(nParms);
    for (int i = 0; i < nParms; ++i) {
        CTimeStampData& sample = *samples.GetAt(i);
        sample.SetStatus(0);
        double x = kNoReading;
        if (IsParmRequested(i)) {
            x = FloatOfBits(values[i]);
            if (profile.bConvertBeforeNoReadingTest)
                x = CurrentValue(i, x);
            else if (x != kNoReading)
                x = CurrentValue(i, x);
        }
        // A parameter that is not asked for is stored as no data at the
        // poll's time: its sample must not take another parameter's value
        // or a time that would put the whole set outside the poll.
        sample.Set(pContext->m_SampleTime, x);
        if (x == kNoReading)
            sample.SetNoData();
        else
            sample.ClearNoData();
        if (CParmData* pData = GetParmData(i))
            pData->AddSample(sample);
    }
    BOOL bResult = TRUE;
    if (pContext->IsPollNLog())
        bResult = logSampleSet(pContext, samples); // a set that was not stored fails, the last error says why
    closeCommChannel();
    return bResult;
}

BOOL CLoggerAnalogParmSrc::AcquireRTData(CTime time, int /*nArg*/)
{
    const int nParms = GetParmDataCount();
    if (nParms == 0)
        return TRUE;
    if (nParms != m_DevNIDs.GetSize() || !HasUsableParmList()) {
        Diag("AcquireRTData() - Parm list not initialized.");
        return FALSE;
    }
    if (!isCommChannelOpen()) {
        Diag("AcquireRTData() - communication channel not opened.");
        return FALSE;
    }
    CDWordArray values;
    if (!rdDeviceParmValues(values) || values.GetSize() != nParms) {
        Diag("AcquireRTData() -  Error parsing data.");
        return FALSE;
    }
    for (int i = 0; i < nParms; ++i) {
        if (!IsParmRequested(i))
            continue;
        CTimeStampData sample;
        sample.Set(time, CurrentValue(i, FloatOfBits(values[i])));
        if (CParmData* pData = GetParmData(i))
            pData->AddSample(sample);
    }
    return TRUE;
}

BOOL CLoggerAnalogParmSrc::rdDeviceParmLogData(CTime* pFrom, int /*nLogInterval*/, int /*nArg3*/,
                                               const ScheduledReadArg* /*pArg*/)
{
    const CAnalogDriverProfile& profile = Profile();
    if (GetParmDataCount() == 0)
        return TRUE;
    if (GetParmDataCount() != m_DevNIDs.GetSize() || !HasUsableParmList()) {
        GetDebugObj().DebugMsgBox("%s", profile.readListText);
        Diag(profile.readListText);
        return FALSE;
    }
    if (pFrom == nullptr)
        return FALSE;
    if (!OpenWithRetry(kReadRetryOpenMs, FALSE)) {
        DiagAndLog(profile.readChannelText);
        return FALSE;
    }
    BOOL bResult = FALSE;
    CDWordArray values;
    if (!rdDeviceParmValues(values) || values.GetSize() != 1) {
        GetDebugObj().DebugMsgBox("%s", profile.readValuesText);
        Diag(profile.readValuesText);
    } else {
        bResult = TRUE;
        if (IsParmRequested(0)) {
            double x = FloatOfBits(values[0]);
            if (profile.bConvertBeforeNoReadingTest || x != kNoReading)
                x = CurrentValue(0, x);
            CTimeStampData sample;
            sample.Set(pFrom[0], x);
            if (x == kNoReading)
                sample.SetNoData();
            if (CParmData* pData = GetParmData(0))
                pData->AppendSample(sample, TRUE);
        }
    }
    closeCommChannel();
    return bResult;
}

// ---- The parameter list of a channel list

BOOL CLoggerAnalogParmSrc::listDeviceParms(CDWordArray& nids, CCreateDevContext* pContext)
{
    const CAnalogDriverProfile& profile = Profile();
    CKorvaneConfig& config = *GetKorvaneConfig();
    if (config.m_wModel != kAnalogLoggerModel) {
        GetDebugObj().DiagPrintf(profile.listModelText, static_cast<int>(config.m_wModel));
        return FALSE;
    }
    if (pContext == nullptr) {
        nids.RemoveAll();
        Diag("No argument specified.");
        return FALSE;
    }
    const C420maConfigPtrArray* pChannels = ContextChannelList(*pContext);
    if (pChannels == nullptr) {
        Diag(profile.listNoArrayText);
        return FALSE;
    }
    if (pChannels->CountParms() == 0) {
        Diag(profile.listNoParmText);
        return FALSE;
    }
    config.m_Channels.CopyFrom(*pChannels);
    pChannels->GetParmNIDList(nids);
    return TRUE;
}

// ---- Configuration write

BOOL CLoggerAnalogParmSrc::IsConfigUnchanged(const CKorvaneConfig& current, const CKorvaneConfig& wanted) const
{
    if (wanted.GetLogInterval() != current.GetLogInterval() || wanted.IsSyncClock() || wanted.IsEraseMemory())
        return FALSE;
    if (!Profile().bWritesSampleInterval)
        return TRUE;
    return wanted.m_dwSampleInterval == current.m_dwSampleInterval && !wanted.IsResetRain() ? TRUE : FALSE;
}

BOOL CLoggerAnalogParmSrc::ResetRainCounter(CKorvaneConfig& current, CKorvaneConfig& wanted)
{
    const int nAddress = DeviceAddress();
    if (!TwiceOnFailure([&] { return m_pComm->ClearCounter(nAddress); }))
        return FALSE;
    current.m_dLastReading = 0.0;
    wanted.SetResetRain(FALSE);
    return TRUE;
}

BOOL CLoggerAnalogParmSrc::wrDevConfig(CWrDevConfigContext* pContext)
{
    CKorvaneConfig* pCurrent = GetKorvaneConfig();
    if (pContext == nullptr || pCurrent == nullptr)
        return FALSE;
    // Without a configuration of its own the context asks for the source's.
    CKorvaneConfig* pWanted =
        pContext->m_pDevConfig != nullptr ? DYNAMIC_DOWNCAST(CKorvaneConfig, pContext->m_pDevConfig) : pCurrent;
    if (pWanted == nullptr)
        return FALSE;
    CKorvaneConfig& current = *pCurrent;
    CKorvaneConfig& wanted = *pWanted;
    if (IsConfigUnchanged(current, wanted))
        return TRUE;
    if (!m_pComm) {
        GetDebugObj().DebugMsgBox("%s::wrDevConfig() - NULL PORT.", GetRuntimeClass()->m_lpszClassName);
        return FALSE;
    }
    if (!openCommChannel())
        return FALSE;
    const int nAddress = DeviceAddress();
    BOOL bResult = TRUE;
    BOOL bChanged = FALSE;
    auto step = [&](BOOL bDone) {
        bResult = bResult && bDone;
        bChanged = bChanged || bDone;
    };
    if (wanted.IsSyncClock()) {
        const BOOL bSynced = TwiceOnFailure([&] { return m_pComm->SyncClockToPC(nAddress); });
        if (bSynced) {
            current.m_DeviceTime = CTime::GetCurrentTime();
            wanted.SetSyncClock(FALSE);
        }
        step(bSynced);
    }
    if (Profile().bResetsRainCounter && wanted.IsResetRain())
        step(ResetRainCounter(current, wanted));
    if (wanted.IsEraseMemory()) {
        const BOOL bErased = TwiceOnFailure([&] { return m_pComm->EraseLogMemory(nAddress); });
        if (bErased)
            wanted.SetEraseMemory(FALSE);
        step(bErased);
    }
    if (wanted.GetLogInterval() != current.GetLogInterval())
        step(wrLogInterval(wanted.GetLogInterval()));
    if (Profile().bWritesSampleInterval && wanted.m_dwSampleInterval != current.m_dwSampleInterval)
        step(wrSampleInterval(static_cast<int>(wanted.m_dwSampleInterval)));
    if (bChanged)
        PollDevice();
    closeCommChannel();
    return bResult;
}

// ---- Programming the logger

BOOL CLoggerAnalogParmSrc::SyncClockForProgramming()
{
    if (Profile().bClockByAutoSyncSetting && !GetAppProfile().m_bAutoSyncPelkClock) {
        Diag("Skip sync. clock.");
        return TRUE;
    }
    const int nAddress = DeviceAddress();
    if (!TwiceOnFailure([&] { return m_pComm->SyncClockToPC(nAddress); })) {
        GetShellServices().MessageBox("Fail setting Pelk real-time clock.", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    Diag("Successfully sync. clock.");
    return TRUE;
}

BOOL CLoggerAnalogParmSrc::ProgramPelk(CCreateDevContext* pContext)
{
    const CAnalogDriverProfile& profile = Profile();
    if (pContext == nullptr) {
        Diag(profile.programNoContextText);
        return FALSE;
    }
    C420maConfigPtrArray* pChannels = ContextChannelList(*pContext);
    if (pChannels == nullptr) {
        Diag(profile.programNoListText);
        return FALSE;
    }
    if (!m_pComm || !SyncClockForProgramming())
        return FALSE;
    CKorvaneConfig& config = *GetKorvaneConfig();
    config.m_dwLoggerAttached = pChannels->m_dwLoggerAttached;
    config.SetLoggerAttached(pChannels->m_dwLoggerAttached != 0);
    // A logger that works for another device keeps no intervals of its own.
    const BOOL bAttached = pChannels->m_dwLoggerAttached != 0;
    const int nLog = bAttached ? 0 : static_cast<int>(pChannels->GetLogInterval());
    const int nSample = bAttached ? 0 : static_cast<int>(pChannels->GetSampleInterval());
    if (!wrLogInterval(nLog) || !wrSampleInterval(nSample))
        return FALSE;
    return wrSensorProgram(*pChannels, FALSE);
}
