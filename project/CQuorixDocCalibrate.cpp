// Calibrating a parameter from the site tree, the live calibration of a
// smart sensor through its logger, and the device setup commands with the
// power-schedule warning that guards them.

#include "project/CQuorixDoc.h"
#include "project/CPropertySheets.h"
#include "project/QuorixDocShared.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CInterrogateSch.h"
#include "drivers/base/CCalDevContext.h"
#include "drivers/base/sampledb/CParmData.h"

#include "core/ValueInput.h"

#include <cmath>

namespace {

using namespace quorixdoc;

// The sample's flags that are no fault: the new-sample mark.
constexpr DWORD kNewSampleFlag = CTimeStampData::kNew;
constexpr double kCalibrationMin = -10000.0;
constexpr double kCalibrationMax = 10000.0;

CString FormatReading(double value, int nPrecision)
{
    CString text;
    text.Format("%1.*f", nPrecision, value);
    return text;
}

} // namespace

void CQuorixDoc::OnCalibrate()
{
    if (!BeginSetup())
        return;
    const CKiv2_SiteTreeAddr addr = m_SelItemAddr;
    if (addr.m_nSiteIdx < 0) {
        EndSetup();
        return;
    }
    int nChanged = 0;
    if (IsParmAddr(addr))
        nChanged = CalibrateTreeParm(addr);
    else
        DocMessageBox("Please select a parameter to calibrate", MB_OK | MB_ICONINFORMATION);
    if (nChanged != 0) {
        UpdateAllViews(nullptr, kHintItemProperties, nullptr);
        SaveProject();
    }
    EndSetup();
}

int CQuorixDoc::CalibrateTreeParm(const CKiv2_SiteTreeAddr& addr)
{
    const CKiv2_SiteObj* pSite = m_SiteArray.GetSiteAt(addr.m_nSiteIdx);
    const CKiv_DevNode* pLogger = pSite != nullptr ? pSite->GetDev(addr.m_nDevIdx) : nullptr;
    const CKiv_DevNode* pSensor = pLogger != nullptr ? pLogger->GetChild(addr.m_nSensorIdx) : nullptr;
    const CKiv_ParmAddr* pAddr = pSensor != nullptr ? pSensor->GetParmAddr(addr.m_nParmIdx) : nullptr;
    if (pAddr == nullptr)
        return 0;
    CBaseDataSrc* pDataSrc = GetDataSrc(pAddr->m_nDataSrcIdx);
    if (pDataSrc == nullptr || pAddr->m_nParmIdx < 0 || pAddr->m_nParmIdx >= pDataSrc->GetParmObjCount())
        return 0;
    CParmObj* pParm = pDataSrc->GetParmObj(pAddr->m_nParmIdx);
    if (pParm == nullptr)
        return 0;
    if (!pParm->IsEnabled()) {
        DocMessageBox("Parameter is disable.", MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    if (!pParm->CanCalibrate()) {
        DocMessageBox("Parameter is not calable.", MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    if (pSensor->GetLibNode().IsSDI12Conn())
        return CalibrateSDI12Parm(pDataSrc, pParm);
    return CalibrateCurDevice(pAddr->m_nParmIdx);
}

int CQuorixDoc::CalibrateSDI12Parm(CBaseDataSrc* pDataSrc, CParmObj* pParm)
{
    if (pDataSrc == nullptr || pParm == nullptr)
        return 0;
    const int nPrecision = pParm->GetPrecision();
    const CString name = pParm->GetNameUnit();
    CString calibrating;
    calibrating.Format("Calibrating %s...", name.GetString());
    ShowMsgText(0, "Calibrate");
    ShowMsgText(2, calibrating);
    ShowMsgText(1, "Please wait.");

    if (!pDataSrc->OpenCommChannel()) {
        HideMsgDlg();
        DocMessageBox("Fail to open connection to the Pelk.", MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    const int nResult = CalibrateOpenSDI12Parm(*pDataSrc, *pParm, nPrecision, name);
    pDataSrc->CloseCommChannel();
    return nResult;
}

// The reading, the user's value and the new coefficients while the
// logger's channel is open.
int CQuorixDoc::CalibrateOpenSDI12Parm(CBaseDataSrc& dataSrc, CParmObj& parm, int nPrecision, const CString& name)
{
    const BOOL bRead = dataSrc.acquireRTData(0, TRUE);
    HideMsgDlg();
    if (!bRead) {
        DocMessageBox("Fail to take sensor measurement.", MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    UpdateAllViews(nullptr, kHintLiveDataAcquired, nullptr);
    double a = 0.0;
    double b = 1.0;
    parm.GetCoefficients(a, b);
    CParmData* pData = parm.GetParmData();
    if (pData == nullptr)
        return 0;
    // A real-time reading lands in the newest slot of the live values.
    CTimeStampData sample = pData->GetSample(-1);
    const double v = sample.GetValue();
    const CString reading = FormatReading(v, nPrecision);
    if ((sample.GetStatus() & ~kNewSampleFlag) != 0) {
        CString text;
        if ((sample.GetStatus() & CTimeStampData::kNoComm) != 0)
            text = "Fail communicating with the sensor.";
        else
            text.Format("Error taking sensor measurement.  Parameter %s reading is %s.", name.GetString(),
                        reading.GetString());
        DocMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    // A scale of 0 loses the raw reading, and a raw reading of 0 can take
    // no scale that gives another value: either would store a coefficient
    // that is not a number.
    const double r = b != 0.0 ? (v - a) / b : 0.0;
    if (b == 0.0 || r == 0.0 || !std::isfinite(r)) {
        CString text;
        text.Format("Parameter %s cannot be calibrated from this reading: its raw value is 0 or unknown.",
                    name.GetString());
        DocMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }

    CValueRequest request;
    request.caption = "Calibrate Parameter";
    request.prompt.Format("Current %s reading is %s.  Please enter the new value.", name.GetString(),
                          reading.GetString());
    request.dInitial = v;
    request.dMin = kCalibrationMin;
    request.dMax = kCalibrationMax;
    double dEntered = v;
    if (!AskValue(request, dEntered))
        return 0;
    const double dScale = dEntered / r;
    if (!std::isfinite(dScale))
        return 0;
    parm.SetCoefficients(0.0, dScale);
    sample.SetValue(parm.TranslateValue(r));
    pData->AppendSample(sample, TRUE);
    UpdateAllViews(nullptr, kHintLiveDataAcquired, nullptr);
    return 1;
}

int CQuorixDoc::CheckPowerSchedule(CBaseDataSrc* pDataSrc)
{
    if (pDataSrc == nullptr)
        return 0;
    const auto* pSchedule = dynamic_cast<const CInterrogateSch*>(pDataSrc->GetInterrogateSch());
    if (pSchedule == nullptr)
        return 0;
    const CCellSch& power = pSchedule->GetCellSch();
    if (power.GetMode() == CCellSch::kModeAlwaysOn || power.IsPowerOn())
        return 1;
    const int nAnswer =
        DocMessageBox("The power managment schedule indicates that the Pelk communication device is currently turned "
                      "OFF.\n\nWould you like to proceed anyway?",
                      MB_YESNO | MB_ICONQUESTION);
    return nAnswer == IDYES ? 1 : 0;
}

void CQuorixDoc::OnSetupSchedule()
{
    if (GetDataSrcCount() == 0)
        return;
    if (GetCurDataSrc() == nullptr) {
        DocMessageBox("Error: No device selected.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    SetupDeviceSchedule(m_nCurDevIndex, 0);
}

void CQuorixDoc::OnSetupDevice()
{
    if (GetDataSrcCount() == 0)
        return;
    CBaseDataSrc* pDataSrc = GetCurDataSrc();
    if (pDataSrc == nullptr) {
        DocMessageBox("Error: No device selected.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (CheckPowerSchedule(pDataSrc) != 1)
        return;
    SetupDevice(m_nCurDevIndex, 0);
}
