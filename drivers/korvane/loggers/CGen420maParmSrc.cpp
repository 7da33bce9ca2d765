#include "drivers/korvane/loggers/CGen420maParmSrc.h"
#include "core/FloatBits.h"

#include "drivers/base/CCalDevContext.h"
#include "drivers/base/CStatusWndScope.h"
#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/C420maConfigPtrArray.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/LoggerSensorRecord.h"

#include "comm/CCommOrra.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "core/ValueInput.h"
#include "model/CCreateDevContext.h"
#include "platform/win/WinUser.h"

#include <cmath>
#include <memory>

IMPLEMENT_SERIAL(CGen420maParmSrc, CLoggerAnalogParmSrc, 1)

namespace {

constexpr DWORD kRetryOpenMs = 1500;
// The generic sensor's read is a single request; the calibration read of a
// turbidity sensor is repeated once.
constexpr int kLoopReadAttempts = 1;

// The entered reading's limits.
constexpr double kMinSensorReading = -10000.0;
constexpr double kMaxSensorReading = 10000.0;

// Values of an input of 4 to 20 mA.
constexpr double kLoopSpanMilliAmps = 16.0;
constexpr double kLoopZeroMilliAmps = 4.0;

constexpr CAnalogDriverProfile kGen420maProfile{
    "CGen420maParmSrc",
    "CGen420maParmSrc::rdDeviceParmData() - Parm list not initialized.",
    "CGen420maParmSrc::rdDeviceParmLogData() - Fail to open communication channel.",
    "CGen420maarmSrc::rdDeviceParmData() -  Error parsing data.",
    "", "", "", "", // no upload
    "The device '%d' does not support 4-20 ma sensor.",
    "420ma configuration array size is not 1.",
    "420ma configuration array size is not 1.",
    "CGen420maParmSrc::ProgramPelk() - NULL CreateDevContext arg.",
    "CGen420maParmSrc::ProgramPelk() - NULL CreateDevContext arg.",
    /*bLevelToFlow*/ false,
    /*bConvertBeforeNoReadingTest*/ true,
    /*bWritesSampleInterval*/ false,
    /*bResetsRainCounter*/ false,
    /*bReadsRainSettings*/ false,
    /*bClockByAutoSyncSetting*/ false,
    /*bClipsAndFilters*/ false,
};

CValueRequest LoopCalibrationRequest()
{
    CValueRequest request;
    request.caption = "Calibrate 4-20ma Sensor";
    request.prompt = "Enter sensor reading";
    request.dInitial = 0.0;
    request.dMin = kMinSensorReading;
    request.dMax = kMaxSensorReading;
    return request;
}

// Drops the properties whose NID an earlier property already has.
void DropRepeatedProps(CParmPropPtrArray& props)
{
    for (int i = props.GetSize() - 1; i > 0; --i) {
        for (int k = 0; k < i; ++k) {
            if (props.GetAt(k)->m_dwNID == props.GetAt(i)->m_dwNID) {
                delete props.GetAt(i);
                props.RemoveAt(i);
                break;
            }
        }
    }
}

} // namespace

void CGen420maParmSrc::Serialize(CArchive& ar)
{
    SerializeLoggerSensorRecord(*this, ar, kRecordVersion);
}

const CAnalogDriverProfile& CGen420maParmSrc::Profile() const
{
    return kGen420maProfile;
}

BOOL CGen420maParmSrc::detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    if (!CLoggerAnalogParmSrc::detectDeviceParmList(nids, pContext))
        return FALSE;
    // The family adds a plain property for every listed NID after the one
    // made for the sensor here: the parameter would be offered twice.
    DropRepeatedProps(pContext->m_ParmProps);
    return TRUE;
}

BOOL CGen420maParmSrc::ReadLoopMicrovolts(DWORD& microvolts)
{
    const C420maConfigPtrArray& channels = GetKorvaneConfig()->m_Channels;
    const C420maConfig* pChannel = channels.GetSize() > 0 ? channels.GetAt(0) : nullptr;
    return pChannel != nullptr && ReadChannelMicrovolts(*pChannel, microvolts, kLoopReadAttempts) ? TRUE : FALSE;
}

BOOL CGen420maParmSrc::rdDeviceParmValues(CDWordArray& values)
{
    values.RemoveAll();
    DWORD microvolts = 0;
    if (!ReadLoopMicrovolts(microvolts))
        return FALSE;
    const C420maConfig& channel = *GetKorvaneConfig()->m_Channels.GetAt(0);
    values.Add(BitsOfFloat(static_cast<float>(loggeranalog::Scale420maReading(channel, microvolts))));
    return TRUE;
}

BOOL CGen420maParmSrc::listDeviceParms(CDWordArray& nids, CCreateDevContext* pContext)
{
    CKorvaneConfig& config = *GetKorvaneConfig();
    if (config.m_wModel != kAnalogLoggerModel) {
        GetDebugObj().DiagPrintf(kGen420maProfile.listModelText, static_cast<int>(config.m_wModel));
        return FALSE;
    }
    nids.RemoveAll();
    if (pContext == nullptr) {
        nids.Add(kGenericNID);
        return TRUE;
    }
    const C420maConfigPtrArray* pChannels = DYNAMIC_DOWNCAST(C420maConfigPtrArray, pContext->m_pDevConfig);
    if (pChannels == nullptr || pChannels->GetSize() != 1 || pChannels->GetAt(0) == nullptr) {
        Diag(kGen420maProfile.listNoArrayText);
        return FALSE;
    }
    config.m_Channels.CopyFrom(*pChannels);
    const DWORD dwNID = pChannels->GetAt(0)->GetParmNID();
    nids.Add(dwNID);
    config.SetLogInterval(pChannels->GetLogInterval());
    pContext->m_ParmProps.RemoveAll();
    auto pProp = std::make_unique<CParmProp>();
    pProp->m_dwNID = dwNID;
    pProp->m_nFlag = kSensorParmFlag;
    pProp->m_bSelected = 1;
    pContext->m_ParmProps.Add(pProp.release());
    return TRUE;
}

BOOL CGen420maParmSrc::ProgramPelk(CCreateDevContext* pContext)
{
    if (pContext == nullptr) {
        Diag(kGen420maProfile.programNoContextText);
        return FALSE;
    }
    // The sensor's own log interval, taken from its channel list.
    return wrLogInterval(GetKorvaneConfig()->GetLogInterval());
}

BOOL CGen420maParmSrc::Calibrate(CCalDevContext* pContext)
{
    if (GetParmDataCount() == 0) {
        Diag("CGen420maParmSrc::Calibrate() - numparm=0");
        return TRUE;
    }
    if (GetParmDataCount() != m_DevNIDs.GetSize() || !HasUsableParmList()) {
        DiagAndLog("CGen420maParmSrc::Calibrate() - Parm list not initialized.");
        return FALSE;
    }
    if (pContext == nullptr || !m_pComm)
        return FALSE;
    double dWanted = 0.0;
    if (!AskValue(LoopCalibrationRequest(), dWanted))
        return FALSE;
    pContext->m_dValue = dWanted;

    CStatusWndScope statusScope(*this, pContext->m_pStatusWnd);
    ShowCalibrationStatus(statusScope, "Calibrate 4-20ma Sensor");
    if (!OpenWithRetry(kRetryOpenMs, TRUE)) {
        GetLogFile().Log("CGen420maParmSrc::Calibrate() - Fail to open communication channel.");
        return FALSE;
    }
    BOOL bResult = FALSE;
    DWORD microvolts = 0;
    if (!m_pComm->IsUserCancelled() && ReadLoopMicrovolts(microvolts)) {
        C420maScaling& scaling = GetKorvaneConfig()->m_Channels.GetAt(0)->m_Scaling;
        // The loop current the entered value stands for; the sense
        // resistance that makes the present reading give it.
        const double dMilliAmps =
            (dWanted - scaling.dOutLow) * kLoopSpanMilliAmps / (scaling.dOutHigh - scaling.dOutLow) + kLoopZeroMilliAmps;
        if (!(dMilliAmps > 0.0) || !std::isfinite(dMilliAmps)) {
            // No resistance gives that reading: the channel keeps its own.
            GetShellServices().MessageBox("Cal value out of range.  Calibration cancelled!", MB_OK | MB_ICONEXCLAMATION);
        } else {
            scaling.dWorking = (static_cast<double>(microvolts) / 1000.0) / dMilliAmps;
            bResult = m_pComm->IsUserCancelled() ? FALSE : TRUE;
        }
    }
    closeCommChannel();
    return bResult;
}
