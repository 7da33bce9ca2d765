// Calibrating one parameter of a Pelk logger: the DO sensor of a Q630
// channel against barometric pressure or a reference reading, and for every
// other channel an additive offset that makes the current reading match the
// value the user typed.

#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "core/FloatBits.h"

#include "drivers/base/CCalDevContext.h"
#include "drivers/base/CStatusWndScope.h"
#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/base/sampledb/CDataSrcLogView.h"

#include "comm/CCommOrra.h"
#include "comm/CProgressDisplay.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "core/ValueInput.h"
#include "model/CKVParm.h"
#include "platform/win/WinUser.h"

#include <cstring>

namespace {

constexpr DWORD kPelkParmSrcCalibrateRetryOpenMs = 1500;

// Parameter groups of the DO channel's two calibrations.
constexpr int kDOSaturationGroup = 9;
constexpr int kDOConcentrationGroup = 10;

// What the dialog offers, and what the logger is sent: a pressure strictly
// between 1 and 1000 mmHg, a concentration above 0 and up to 50 mg/L.
constexpr double kMinPressure = 1.0;
constexpr double kMaxPressure = 1000.0;
constexpr double kPelkParmSrcCalibrateMaxConcentration = 50.0;

CValueRequest OffsetRequest()
{
    return {"Calibrate Sensor", "Enter sensor reading", 0.0, -10000.0, 10000.0};
}

CValueRequest SaturationRequest()
{
    return {"Calibrate Q630 Sensor", "Enter barometric pressure (mmHg)", 760.0, kMinPressure, kMaxPressure};
}

CValueRequest ConcentrationRequest()
{
    return {"Calibrate Q630 Sensor", "Enter DO reading (mg/L)", 8.5, 0.0, kPelkParmSrcCalibrateMaxConcentration};
}

void ShowInformationBox(LPCTSTR text)
{
    GetShellServices().MessageBox(text, MB_OK | MB_ICONINFORMATION);
}

} // namespace

BOOL CPelkParmSrc::Calibrate(CCalDevContext* pContext)
{
    if (pContext == nullptr || pContext->m_pDataSrc == nullptr)
        return FALSE;
    if (GetParmDataCount() == 0) {
        GetDebugObj().DiagLine("CPelkParmSrc::Calibrate() - numparm=0");
        return TRUE;
    }
    if (!CheckParmLists("Calibrate"))
        return FALSE;
    const C420maConfig* pChannel = ChannelOfParm(pContext->m_nParmIndex);
    if (pChannel == nullptr) {
        ShowWarningBox("NULL configuration object.");
        return FALSE;
    }
    if (pChannel->m_nType == C420maConfig::TypeDOSensor)
        return CalibrateDOSensor(*pContext);
    return CalibrateOffset(*pContext);
}

BOOL CPelkParmSrc::CalibrateOffset(CCalDevContext& context)
{
    double value = 0.0;
    if (!AskValue(OffsetRequest(), value))
        return FALSE;
    context.m_dValue = value;
    return RunCalibration(context, "Calibrate Sensor", [&] { return calDevData(&context); });
}

BOOL CPelkParmSrc::CalibrateDOSensor(CCalDevContext& context)
{
    const int nGroup = static_cast<int>(DataNIDOfParm(context) >> 16);
    if (nGroup != kDOSaturationGroup && nGroup != kDOConcentrationGroup) {
        ShowWarningBox("Only calibration of DO saturation (%%) and DO concentration (mg/L) are supported.");
        return FALSE;
    }
    const BOOL bSaturation = nGroup == kDOSaturationGroup;
    double value = 0.0;
    if (!AskValue(bSaturation ? SaturationRequest() : ConcentrationRequest(), value))
        return FALSE;
    context.m_dValue = value;
    const int nParm = context.m_nParmIndex;
    return RunCalibration(context, "Calibrate Q630 Sensor", [&] {
        return bSaturation ? CalibrateDOSaturation(nParm, value) : CalibrateDOConcentration(nParm, value);
    });
}

BOOL CPelkParmSrc::RunCalibration(CCalDevContext& context, LPCTSTR caption, const std::function<BOOL()>& step)
{
    if (!m_pComm)
        return FALSE;
    CStatusWndScope scope(*this, context.m_pStatusWnd);
    scope.ShowWindow();
    if (CProgressDisplay* pWnd = GetStatusWnd()) {
        pWnd->SetMsg(0, caption);
        pWnd->SetMsg(2, "Calibrating please wait...");
        pWnd->SetMsg(1, "");
    }
    initializeIODevice();
    auto cancelled = [&] { return m_pComm->IsUserCancelled(); };
    BOOL bOpen = openCommChannel();
    if (!bOpen && !cancelled() && SleepWithMessages(kPelkParmSrcCalibrateRetryOpenMs))
        bOpen = openCommChannel();
    if (!bOpen) {
        GetDebugObj().DiagLine("CPelkParmSrc::Calibrate() - Fail to open communication channel.");
        return FALSE;
    }
    const BOOL bResult = !cancelled() && step() && !cancelled() ? TRUE : FALSE;
    closeCommChannel();
    return bResult;
}

DWORD CPelkParmSrc::DataNIDOfParm(const CCalDevContext& context) const
{
    const int nParm = context.m_nParmIndex;
    const CDataSrcLogView* pView = GetDataSrcLogView();
    const DWORD dwNID = pView != nullptr ? pView->GetParmDataNID(context.m_pDataSrc, nParm) : 0;
    if (dwNID != 0 || nParm < 0 || nParm >= m_ParmRefs.GetSize())
        return dwNID;
    // Without the data source's record the stored unit is the reference's.
    return static_cast<DWORD>(m_ParmRefs.GetAt(nParm)->GetNID());
}

BOOL CPelkParmSrc::calDevData(CCalDevContext* pContext)
{
    if (pContext == nullptr)
        return FALSE;
    const int nParm = pContext->m_nParmIndex;
    CDWordArray values;
    if (!rdDeviceParmValues(values) || values.GetSize() != GetParmDataCount() || nParm < 0
        || nParm >= values.GetSize()) {
        GetDebugObj().DiagLine("calDevData() -  Error parsing data.");
        return FALSE;
    }
    const float fRaw = FloatOfBits(values[nParm]);
    GetDebugObj().DiagPrintf("Cur raw val = %1.2f\r\n", static_cast<double>(fRaw));
    double converted = ConvertUnit(nParm, fRaw);
    converted = TranslateForDataSrc(pContext->m_pDataSrc, nParm, converted);
    GetDebugObj().DiagPrintf("Cur conv val = %1.2f; cal val = %1.2f\r\n", converted, pContext->m_dValue);
    C420maConfig* pChannel = ChannelOfParm(nParm);
    if (pChannel == nullptr)
        return FALSE;
    pChannel->m_dExtraValue = pContext->m_dValue - converted;
    return TRUE;
}

C420maConfig* CPelkParmSrc::DOChannelOfParm(int nParm)
{
    C420maConfig* pChannel = ChannelOfParm(nParm);
    if (pChannel == nullptr) {
        ShowWarningBox("Configuration object not found.");
        return nullptr;
    }
    if (pChannel->m_nType != C420maConfig::TypeDOSensor) {
        ShowWarningBox("Bad configuration object type.");
        return nullptr;
    }
    if (pChannel->m_nExtraInt < 0) {
        ShowWarningBox("Bad configuration object DO sensor number.");
        return nullptr;
    }
    return pChannel;
}

BOOL CPelkParmSrc::CalibrateDOSaturation(int nParm, double dPressure)
{
    const C420maConfig* pChannel = DOChannelOfParm(nParm);
    if (pChannel == nullptr)
        return FALSE;
    if (!(dPressure > kMinPressure && dPressure < kMaxPressure)) {
        ShowWarningBox("Invalid barometric pressure.");
        return FALSE;
    }
    if (!m_pComm->CalDOBaro(dPressure, DeviceAddress(), pChannel->m_nExtraInt)) {
        ShowWarningBox("Fail calibrating DO%.");
        return FALSE;
    }
    ShowInformationBox("Successfully calibrated DO%.");
    return TRUE;
}

BOOL CPelkParmSrc::CalibrateDOConcentration(int nParm, double dConcentration)
{
    const C420maConfig* pChannel = DOChannelOfParm(nParm);
    if (pChannel == nullptr)
        return FALSE;
    if (!(dConcentration > 0.0 && dConcentration <= kPelkParmSrcCalibrateMaxConcentration)) {
        ShowWarningBox("Invalid DO mg/L.");
        return FALSE;
    }
    if (!m_pComm->CalDOmgL(dConcentration, DeviceAddress(), pChannel->m_nExtraInt)) {
        ShowWarningBox("Fail calibrating DO.");
        return FALSE;
    }
    ShowInformationBox("Successfully calibrated DO.");
    return TRUE;
}
