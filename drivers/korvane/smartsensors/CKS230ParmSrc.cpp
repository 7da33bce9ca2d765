// The KS230 string source: its record, the detection of the string
// against a profile, the parameter list and programming of a new source,
// the reprogramming of an existing string and the identification.

#include "drivers/korvane/smartsensors/CKS230ParmSrc.h"

#include "drivers/base/CStatusWndScope.h"
#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/C420maConfigPtrArray.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/LoggerSensorRecord.h"

#include "comm/CCommOrra.h"
#include "comm/CProgressDisplay.h"
#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "model/CCreateDevContext.h"
#include "model/CKS230Profile.h"
#include "model/CWrDevConfigContext.h"
#include "platform/afx/CArchive.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <algorithm>
#include <vector>

IMPLEMENT_SERIAL(CKS230ParmSrc, CKorvaneParmSrc, 1)

namespace {

// The model codes of the loggers that read a KS230 string.
constexpr WORD kStringModels[] = {230, 7311, 7400};
// The logger's string records (PollOrraLogData): from the NID list.
constexpr int kStringRecordKind = 0;

// The string channel and the sonar channel the logger is programmed with.
constexpr DWORD kSonarOutputSelector = 1;
constexpr DWORD kSonarOutputTime = 10;
constexpr double kSonarOutputLow = 1.0;

void Diag(LPCTSTR text)
{
    GetDebugObj().DiagLine(text);
}

BOOL IsStringModel(WORD wModel)
{
    return std::find(std::begin(kStringModels), std::end(kStringModels), wModel) != std::end(kStringModels);
}

CKorvaneConfig* ContextConfig(const CCreateDevContext& context)
{
    return DYNAMIC_DOWNCAST(CKorvaneConfig, context.m_pDevConfig);
}

// The detected sensor with the profile sensor's id; null when none.
CKS230SensorCfg* FindById(CKS230SensorCfgArray& detected, const CKS230SensorCfg& wanted)
{
    for (int i = 0; i < detected.GetSize(); ++i) {
        CKS230SensorCfg* pSensor = detected.GetAt(i);
        if (pSensor != nullptr && pSensor->HasSameId(wanted))
            return pSensor;
    }
    return nullptr;
}

void TakeDetected(CKS230SensorCfgArray& detected, const std::vector<CCommKorvane::KS230Sensor>& sensors)
{
    detected.DeleteAll();
    for (const CCommKorvane::KS230Sensor& sensor : sensors) {
        auto* pSensor = new CKS230SensorCfg;
        std::copy(std::begin(sensor.id), std::end(sensor.id), pSensor->m_Id.begin());
        pSensor->m_nPosition = sensor.nPosition;
        detected.Add(pSensor);
    }
}

C420maConfig* NewChannel(int nType, int nChannel, DWORD dwNID)
{
    auto* pChannel = new C420maConfig;
    pChannel->m_nType = nType;
    pChannel->m_nChannel = nChannel;
    pChannel->m_ParmNIDs.RemoveAll();
    pChannel->m_ParmNIDs.Add(dwNID);
    return pChannel;
}

// One command with one immediate retry.
template <class Command>
BOOL TwoTries(Command command)
{
    return command() || command();
}

} // namespace

const COrraSensorProfile CKS230ParmSrc::kProfile = {
    .className = "CKS230ParmSrc",
    .openFailName = "CKS230armSrc",
    .noPortText = "CKS230ParmSrc::wrDevConfig() - NULL PORT.",
    .interrogationOpenFailText = "::rdDeviceParmLogData() - Fail to open communication channel.",
    .rawFileFormat = "~KS230%d.raw",
    .nScheduledKind = kStringRecordKind,
    .nInterrogationKind = kStringRecordKind,
    .nScheduledStartSec = 1,
    .bFreshRawFileForScheduled = false,
    .bReadsLogStream = false,
    // Every parameter's value is queued: a read that left the sensors
    // after the first unqueued would leave their queues empty.
    .bFirstParmQueueParse = false,
    .nDuplicateReportEvery = 100,
    .bReportNoNewDataAfterInterrogation = false,
    .bOpenRetryHonoursCancel = true,
    .bStatusWindowAfterOpen = false,
};

CKS230ParmSrc::CKS230ParmSrc() : COrraParmSrc(kProfile)
{
    GetKorvaneConfig()->SetLoggerAttached(FALSE);
    TakePITimeFormatOnce();
}

CKS230ParmSrc::~CKS230ParmSrc() = default;

void CKS230ParmSrc::Serialize(CArchive& ar)
{
    SerializeLoggerSensorRecord(*this, ar, kRecordVersion);
    if (ar.IsStoring())
        return;
    // The configuration does not keep the string's port; the string's
    // logger channel, which the record keeps, names it. Without it a
    // reprogramming would detect, and program, the string on the default
    // port.
    CKorvaneConfig& config = *GetKorvaneConfig();
    const C420maConfigPtrArray& channels = config.m_Channels;
    for (int i = 0; i < channels.GetSize(); ++i) {
        const C420maConfig* pChannel = channels.GetAt(i);
        if (pChannel != nullptr && pChannel->m_nType == C420maConfig::TypeKS230 && pChannel->m_nChannel >= 0) {
            config.m_dwKS230Port = static_cast<DWORD>(pChannel->m_nChannel);
            break;
        }
    }
}

// ---------------------------------------------------------------- detection

BOOL CKS230ParmSrc::checkPositions(const CKS230SensorCfgArray& sensors, CString& problem)
{
    const int nCount = sensors.GetSize();
    std::vector<bool> taken(static_cast<size_t>(nCount), false);
    for (int i = 0; i < nCount; ++i) {
        const CKS230SensorCfg* pSensor = sensors.GetAt(i);
        const int nPosition = pSensor != nullptr ? pSensor->m_nPosition : -1;
        if (nPosition < 0 || nPosition >= nCount) {
            problem = "Bad sensor position.";
            return FALSE;
        }
        if (taken[static_cast<size_t>(nPosition)]) {
            problem.Format("Duplicate position '%d'.", nPosition);
            return FALSE;
        }
        taken[static_cast<size_t>(nPosition)] = true;
    }
    return TRUE;
}

BOOL CKS230ParmSrc::detectString(CCommKorvane& comm, CKS230SensorCfgArray& detected,
                                 const CKS230SensorCfgArray& profile, int nPort, int nAddress)
{
    // A profile whose positions do not make the string would store two
    // sensors in one parameter: it is refused before the logger is asked.
    CString problem;
    if (!checkPositions(profile, problem)) {
        ShowWarningBox(problem);
        return FALSE;
    }
    // The caller may detect into the very list that holds the profile: the
    // profile is kept aside before the list is filled.
    CKS230SensorCfgArray wanted;
    wanted.Copy(profile);
    std::vector<CCommKorvane::KS230Sensor> sensors;
    if (!comm.DetectKS230(sensors, TRUE, nPort, nAddress)) {
        ShowWarningBox("Fail detecting KS230 string.");
        return FALSE;
    }
    TakeDetected(detected, sensors);
    if (detected.GetSize() == 0) {
        ShowWarningBox("No KS230 sensor detected.");
        return FALSE;
    }
    if (detected.GetSize() != wanted.GetSize()) {
        ShowWarningBox("Number of sensors in the KS230 profile does not match the number of sensors detected.");
        return FALSE;
    }
    for (int i = 0; i < wanted.GetSize(); ++i) {
        const CKS230SensorCfg* pWanted = wanted.GetAt(i);
        if (pWanted == nullptr)
            continue;
        detected.m_strName = wanted.m_strName;
        CKS230SensorCfg* pFound = FindById(detected, *pWanted);
        if (pFound == nullptr) {
            CString text;
            text.Format("Sensor ID '%s' from the profile is not in the list of IDs detected from the KS230 string.",
                        static_cast<LPCTSTR>(pWanted->FormatId()));
            ShowWarningBox(text);
            return FALSE;
        }
        pFound->Copy(*pWanted);
    }
    // A profile that names one id twice leaves a detected sensor without
    // its position.
    if (!checkPositions(detected, problem)) {
        ShowWarningBox(problem);
        return FALSE;
    }
    return TRUE;
}

// ---------------------------------------------------------------- a new source

BOOL CKS230ParmSrc::listDeviceParms(CDWordArray& nids, CCreateDevContext* pContext)
{
    if (pContext == nullptr) {
        Diag("CKS230ParmSrc::detectDeviceParmList() - NULL CreateDevContext arg.");
        return FALSE;
    }
    CKorvaneConfig* pRequested = ContextConfig(*pContext);
    if (pRequested == nullptr) {
        Diag("CMulti420maParmSrc::detectDeviceParmList() - NULL C420maConfigPtrArray arg.");
        return FALSE;
    }
    CKorvaneConfig& config = *GetKorvaneConfig();
    if (!IsStringModel(config.m_wModel)) {
        GetDebugObj().DebugMsgBox("Unrecognized model number.");
        return FALSE;
    }
    config.m_dwKS230Port = pRequested->m_dwKS230Port;
    config.m_dwSonarAttached = pRequested->m_dwSonarAttached;
    config.m_dMountingDepth = pRequested->m_dMountingDepth;
    config.m_dwSonarPort = pRequested->m_dwSonarPort;
    if (!detectString(*m_pComm, config.m_KS230Sensors, pRequested->m_KS230Sensors,
                      static_cast<int>(config.m_dwKS230Port), DeviceAddress()))
        return FALSE;

    nids.RemoveAll();
    for (int i = 0; i < config.m_KS230Sensors.GetSize(); ++i)
        nids.Add(kFirstSensorNID + static_cast<DWORD>(i) * kSensorNIDStep);
    if (config.m_dwSonarAttached != 0)
        nids.Add(kSonarDepthNID);
    nids.Add(kBatteryNID);
    return TRUE;
}

BOOL CKS230ParmSrc::ProgramPelk(CCreateDevContext* pContext)
{
    if (pContext == nullptr) {
        Diag("CKS230ParmSrc::ProgramPelk() - NULL CreateDevContext arg.");
        return FALSE;
    }
    CKorvaneConfig* pRequested = ContextConfig(*pContext);
    if (pRequested == nullptr) {
        Diag("CKS230ParmSrc::ProgramPelk() - NULL Korvane Config arg.");
        return FALSE;
    }
    if (GetAppProfile().m_bAutoSyncPelkClock) {
        if (!TwoTries([&] { return m_pComm->SyncClockToPC(DeviceAddress()); })) {
            ShowWarningBox("Fail setting Pelk real-time clock.");
            return FALSE;
        }
        Diag("Successfully sync. clock.");
    } else {
        Diag("Skip sync. clock.");
    }
    CKorvaneConfig& config = *GetKorvaneConfig();
    config.m_dwSonarAttached = pRequested->m_dwSonarAttached;
    config.m_dMountingDepth = pRequested->m_dMountingDepth;
    config.m_dwSonarPort = pRequested->m_dwSonarPort;
    config.m_dwLogInterval = pRequested->m_dwLogInterval;
    config.m_dwSampleInterval = pRequested->m_dwSampleInterval;
    return programLoggerChannels();
}

void CKS230ParmSrc::fillStringChannels(C420maConfigPtrArray& channels) const
{
    const CKorvaneConfig& config = *GetKorvaneConfig();
    channels.DeleteAll();
    channels.m_dwTemperatureRecord = 0;
    channels.m_dwBatteryRecord = 1;
    channels.m_dwRainRecord = 0;

    C420maConfig* pString = NewChannel(C420maConfig::TypeKS230, static_cast<int>(config.m_dwKS230Port),
                                       kFirstSensorNID);
    pString->m_Scaling.dWorking = config.m_KS230Sensors.GetSize();
    pString->m_dwOutputSelector = 0;
    pString->m_dwOutputTime = 0;
    channels.Add(pString);
    if (config.m_dwSonarAttached != 0) {
        C420maConfig* pSonar =
            NewChannel(C420maConfig::TypeSonar, static_cast<int>(config.m_dwSonarPort), kSonarDepthNID);
        pSonar->m_Scaling.dOutLow = kSonarOutputLow;
        pSonar->m_Scaling.dOutHigh = config.m_dMountingDepth;
        pSonar->m_dwOutputSelector = kSonarOutputSelector;
        pSonar->m_dwOutputTime = kSonarOutputTime;
        channels.Add(pSonar);
    }
}

BOOL CKS230ParmSrc::BuildProgramChannels(C420maConfigPtrArray& channels, CCreateDevContext& /*context*/)
{
    fillStringChannels(channels);
    return TRUE;
}

BOOL CKS230ParmSrc::programLoggerChannels()
{
    CKorvaneConfig& config = *GetKorvaneConfig();
    C420maConfigPtrArray& channels = config.m_Channels;
    fillStringChannels(channels);
    // The logger takes a program only while it is not logging.
    const int nLogSeconds = static_cast<int>(config.m_dwLogInterval);
    const int nSampleSeconds = static_cast<int>(config.m_dwSampleInterval);
    if (!wrSampleInterval(0) || !wrLogInterval(0))
        return FALSE;
    if (!wrSensorProgram(channels, FALSE)) {
        ShowWarningBox("Fail to program Pelk.");
        return FALSE;
    }
    const BOOL bLog = wrLogInterval(nLogSeconds);
    const BOOL bSample = wrSampleInterval(nSampleSeconds);
    return bLog && bSample;
}

// ---------------------------------------------------------------- an existing string

BOOL CKS230ParmSrc::programAttachedSensors(CWrDevConfigContext* pContext)
{
    if (!m_pComm) {
        GetDebugObj().DebugMsgBox("COrra230ParmSrc::wrDevConfig() - NULL PORT.");
        return FALSE;
    }
    CStatusWndScope statusScope(*this, pContext != nullptr ? pContext->m_pMsgDlg : GetStatusWnd());
    if (!OpenChannelWithRetry(kUploadOpenRetryMs, TRUE)) {
        Diag("Fail to open communication channel.");
        return FALSE;
    }
    CKorvaneConfig& config = *GetKorvaneConfig();
    BOOL bResult = FALSE;
    if (!m_pComm->IsUserCancelled() && PollDevice() && !m_pComm->IsUserCancelled()) {
        CKS230SensorCfgArray detected;
        if (detectString(*m_pComm, detected, config.m_KS230Sensors, static_cast<int>(config.m_dwKS230Port),
                         DeviceAddress())) {
            config.m_KS230Sensors.Copy(detected);
            bResult = programLoggerChannels();
        }
    }
    closeCommChannel();
    return bResult;
}

// ---------------------------------------------------------------- identification

BOOL CKS230ParmSrc::PollDevice()
{
    return GetKorvaneConfig()->m_dwLoggerAttached != 0 ? PollAttachedSensor() : pollStandalone();
}

BOOL CKS230ParmSrc::pollStandalone()
{
    if (!PollDevIDEx(nullptr, nullptr))
        return FALSE;
    CKorvaneConfig& config = *GetKorvaneConfig();
    BYTE byMinutes = 0;
    if (!m_pComm->RdLogInterval(byMinutes, DeviceAddress()))
        return FALSE;
    config.m_dwLogInterval = static_cast<DWORD>(byMinutes) * 60;
    CTime clock;
    if (TwoTries([&] { return m_pComm->ReadClock(clock, DeviceAddress()); }))
        config.m_DeviceTime = clock;
    return TRUE;
}

BOOL CKS230ParmSrc::RdDevIDAndConfig()
{
    if (!m_pComm) {
        GetDebugObj().DebugMsgBox("CKS230ParmSrc::RdDevIDAndConfig() - NULL PORT.");
        return FALSE;
    }
    if (!openCommChannel())
        return FALSE;
    const BOOL bResult = PollDevice();
    closeCommChannel();
    return bResult;
}
