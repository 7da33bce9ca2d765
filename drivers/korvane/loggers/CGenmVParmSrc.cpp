// The millivolt sensors' source: both banks of the logger's inputs scaled
// with each channel's two-point scaling, and the turbidity calibration.

#include "drivers/korvane/loggers/CGen420maParmSrc.h"

#include "drivers/base/CCalDevContext.h"
#include "drivers/base/CStatusWndScope.h"
#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/C420maConfigPtrArray.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/LoggerSensorRecord.h"
#include "drivers/base/sampledb/CDataSrcLogView.h"

#include "comm/CCommOrra.h"
#include "comm/PelkProgRecords.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "core/ValueInput.h"
#include "model/CKVParm.h"
#include "model/CParmNID.h"
#include "platform/win/WinUser.h"

#include <cmath>

IMPLEMENT_SERIAL(CGenmVParmSrc, CLoggerAnalogParmSrc, 1)

namespace {

constexpr DWORD kGenmVParmSrcRetryOpenMs = 1500;
constexpr int kCalibrationReadAttempts = 2;

// The parameter groups of turbidity, which alone may be calibrated here.
constexpr int kTurbidityGroups[] = {28, 161, 162, 163};
// The second point must lie at least this far above the first, and at
// most at the top of the sensor's range (NTU).
constexpr double kMinPointDistance = 10.0;
constexpr double kMaxTurbidity = 1000.0;
constexpr double kInitialTurbidity = 100.0;
// Points closer than this cannot give a slope.
constexpr double kMinCalSpan = 1.0;
// The slope a sound turbidity sensor shows (mV per NTU).
constexpr double kMinSlope = 9.0;
constexpr double kMaxSlope = 11.0;

// Bit 8 of the channel number chooses the bank (numbers 16 to 23, the
// differential pairs, have it clear and read the low bank); only 8 to 15
// read the high bank.
int MillivoltBankOf(const C420maConfig& channel, int& nInput)
{
    const int nChannel = channel.GetChannel();
    if ((nChannel & 8) == 0) {
        nInput = nChannel & 15;
        return 0;
    }
    if (nChannel >= 8 && nChannel <= 15) {
        nInput = nChannel - 8;
        return 1;
    }
    return -1;
}

constexpr CAnalogDriverProfile kGenmVProfile{
    "CGenmVParmSrc",
    "CGenmVParmSrc::rdDeviceParmData() - Parm list not initialized.",
    "CGenmVParmSrc::rdDeviceParmLogData() - Fail to open communication channel.",
    "CGenmVParmSrc::rdDeviceParmData() -  Error parsing data.",
    "CGenmVParmSrc::interrogateDevData() - numparm=0",
    "CGenmVParmSrc::interrogateDevData() - Parm list not initialized.",
    "CGenmVParmSrc::interrogateDevData() - No logging support for this hardware revision.",
    "CGenmVParmSrc::interrogateDevData() - Fail to open communication channel.",
    "The device '%d' does not support multi 4-20 ma sensor.",
    "NULL mV config array arg.",
    "No mV parm.",
    "CGenmVParmSrc::detectDeviceParmList() - NULL CreateDevContext arg.",
    "CGenmVParmSrc::detectDeviceParmList() - NULL C420maConfigPtrArray arg.",
    /*bLevelToFlow*/ true,
    /*bConvertBeforeNoReadingTest*/ false,
    /*bWritesSampleInterval*/ true,
    /*bResetsRainCounter*/ false,
    /*bReadsRainSettings*/ false,
    /*bClockByAutoSyncSetting*/ false,
    /*bClipsAndFilters*/ false,
};

int Tell(LPCTSTR text, UINT type = MB_OK | MB_ICONEXCLAMATION)
{
    return GetShellServices().MessageBox(text, type);
}

CValueRequest TurbidityRequest(const C420maConfig& work)
{
    CValueRequest request;
    request.caption = "Calibrate Turbidity Sensor";
    request.prompt = "Enter turbidity value";
    request.dInitial = kInitialTurbidity;
    request.dMin = work.m_Scaling.dOutLow + kMinPointDistance;
    request.dMax = kMaxTurbidity;
    request.bShowFactoryCal = TRUE;
    return request;
}

} // namespace

void CGenmVParmSrc::Serialize(CArchive& ar)
{
    SerializeLoggerSensorRecord(*this, ar, kRecordVersion);
}

const CAnalogDriverProfile& CGenmVParmSrc::Profile() const
{
    return kGenmVProfile;
}

BOOL CGenmVParmSrc::rdDeviceParmValues(CDWordArray& values)
{
    return ReadChannelBanks(&MillivoltBankOf, values, &loggeranalog::ScaleMillivoltReading);
}

C420maConfig* CGenmVParmSrc::TurbidityChannelOf(const CCalDevContext& context)
{
    if (GetParmDataCount() == 0 || GetParmDataCount() != m_DevNIDs.GetSize() || !HasUsableParmList()) {
        if (GetParmDataCount() == 0)
            Diag("numparm=0");
        else
            DiagAndLog("Parm list not initialized.");
        Tell("Bad parameter.");
        return nullptr;
    }
    const int nParm = context.m_nParmIndex;
    if (nParm < 0 || nParm >= m_DevNIDs.GetSize()) {
        Tell("Bad parameter index.");
        return nullptr;
    }
    C420maConfigPtrArray& channels = GetKorvaneConfig()->m_Channels;
    if (nParm >= channels.GetSize() || channels.GetAt(nParm) == nullptr) {
        Tell("Parm index > config array size.");
        return nullptr;
    }
    const CDataSrcLogView* pView = GetDataSrcLogView();
    DWORD dwNID = pView != nullptr ? pView->GetParmDataNID(context.m_pDataSrc, nParm) : 0;
    if (dwNID == 0)
        dwNID = static_cast<DWORD>(m_ParmRefs.GetAt(nParm)->GetNID()); // without the data source's record
    const int nGroup = GetNIDGroupIndex(dwNID);
    for (int nTurbidity : kTurbidityGroups) {
        if (nGroup == nTurbidity)
            return channels.GetAt(nParm);
    }
    Tell("This parameter does not support calibration.");
    return nullptr;
}

BOOL CGenmVParmSrc::Calibrate(CCalDevContext* pContext)
{
    if (pContext == nullptr)
        return FALSE;
    const C420maConfig* pChannel = TurbidityChannelOf(*pContext);
    if (pChannel == nullptr || !m_pComm)
        return FALSE;
    // The work copy takes the new point; the channel takes the copy once
    // the logger has it.
    C420maConfig work;
    work.CopyFrom(*pChannel);
    double dValue = 0.0;
    const EValueAnswer answer = AskValueOrFactory(TurbidityRequest(work), dValue);
    if (answer == EValueAnswer::Cancel)
        return FALSE;
    const BOOL bFactory = answer == EValueAnswer::FactoryCal ? TRUE : FALSE;
    if (bFactory) {
        work.RestoreScaling();
    } else {
        work.m_Scaling.dOutHigh = dValue;
        pContext->m_dValue = dValue;
    }

    CStatusWndScope statusScope(*this, pContext->m_pStatusWnd);
    ShowCalibrationStatus(statusScope, "Calibrate Turbidity");
    if (!OpenWithRetry(kGenmVParmSrcRetryOpenMs, TRUE)) {
        GetLogFile().Log("CGenmVParmSrc::Calibrate() - Fail to open communication channel.");
        return FALSE;
    }
    const BOOL bResult = !m_pComm->IsUserCancelled() && CalibrateOnChannel(work, pContext->m_nParmIndex, bFactory);
    closeCommChannel();
    return bResult;
}

BOOL CGenmVParmSrc::CalibrateOnChannel(C420maConfig& work, int nParm, BOOL bFactory)
{
    if (!bFactory) {
        DWORD microvolts = 0;
        if (!ReadChannelMicrovolts(work, microvolts, kCalibrationReadAttempts)) {
            Tell("Fail reading turbidity sensor.");
            return FALSE;
        }
        // A calibration the user or the checks stopped is no calibration.
        if (!AcceptSecondPoint(work, microvolts))
            return FALSE;
    }
    CPelkChannelCfg cfg;
    work.FillChannelCfg(cfg);
    const int nAddress = DeviceAddress();
    if (!m_pComm->WrSensorCal(cfg, nParm, nAddress) && !m_pComm->WrSensorCal(cfg, nParm, nAddress)) {
        Tell("Fail calibrating Turbidity.");
        return FALSE;
    }
    GetKorvaneConfig()->m_Channels.GetAt(nParm)->CopyFrom(work);
    dumpSensorProgram();
    Tell("Successfully calibrate Turbidity.", MB_OK | MB_ICONINFORMATION);
    return TRUE;
}

BOOL CGenmVParmSrc::AcceptSecondPoint(C420maConfig& work, DWORD microvolts)
{
    C420maScaling& scaling = work.m_Scaling;
    if (std::fabs(scaling.dOutHigh - scaling.dOutLow) < kMinCalSpan) {
        Tell("First and second cal values are almost identical.  Calibration cancelled.");
        return FALSE;
    }
    scaling.dInHigh = static_cast<double>(microvolts) / 1000.0;
    if (scaling.dInLow > scaling.dInHigh) {
        Tell("Cal value out of range: lower value corresponding to higher reading.  Calibration cancelled!");
        return FALSE;
    }
    const double dSlope = (scaling.dInHigh - scaling.dInLow) / (scaling.dOutHigh - scaling.dOutLow);
    if (dSlope >= kMinSlope && dSlope <= kMaxSlope)
        return TRUE;
    CString question;
    question.Format("Cal value out of range: %1.1fmV/NTU.  Recommended range is 9mV/NTU to 11mV/NTU.\n\nDo you want to "
                    "accept out of range calibration?",
                    dSlope);
    return Tell(question, MB_YESNO | MB_ICONQUESTION) == IDYES ? TRUE : FALSE;
}
