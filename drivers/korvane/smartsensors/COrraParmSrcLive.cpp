// Live readings of the Orra sensors: the current temperature of a sensor
// wired to a logger (an Orra230, a KS230 string) with its PI file, and the
// Orra630's current values and probe calibration.

#include "drivers/korvane/smartsensors/COrraParmSrc.h"
#include "core/FloatBits.h"

#include "drivers/base/CCalDevContext.h"
#include "drivers/base/CStatusWndScope.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/base/sampledb/CDataSrcLogView.h"
#include "drivers/base/sampledb/CParmData.h"

#include "comm/CCommOrra.h"
#include "comm/CProgressDisplay.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "core/ValueInput.h"
#include "model/CKVParm.h"
#include "model/CParmNID.h"
#include "settings/CAppProfile.h"
#include "settings/CPersistProfile.h"
#include "settings/SettingsServices.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr double kOrraParmSrcLiveNoReading = -9999999.0;
// The PI file's row is begun by the sensor with this device id when all
// sensors share one file.
constexpr WORD kRowStartingDeviceID = 1;

// The PI time format of each kind of source, by its class name.
CString& PITimeFormat(LPCTSTR className, bool** ppTaken = nullptr)
{
    struct Entry {
        CString format;
        bool bTaken = false;
    };
    static std::map<std::string, Entry> formats;
    Entry& entry = formats[className];
    if (ppTaken != nullptr)
        *ppTaken = &entry.bTaken;
    return entry.format;
}

struct OrraParmSrcLiveFileCloser {
    void operator()(std::FILE* pFile) const { std::fclose(pFile); }
};

} // namespace

// ---------------------------------------------------------------- a sensor on a logger

void COrraParmSrc::TakePITimeFormatOnce()
{
    bool* pTaken = nullptr;
    CString& format = PITimeFormat(m_profile.className, &pTaken);
    if (*pTaken)
        return;
    const CAppProfile& profile = GetAppProfile();
    format = profile.m_strDateFmtLong + " " + profile.m_strTimeFmtShort;
    *pTaken = true;
}

const CString& COrraParmSrc::GetPITimeFormat() const
{
    return PITimeFormat(m_profile.className);
}

CString COrraParmSrc::GetPIFilePath() const
{
    const CAppProfile& profile = GetAppProfile();
    CString name = profile.m_strPIFile;
    if (!profile.m_bUseOnePIFile)
        name.Format("%s%d.%s", static_cast<LPCTSTR>(ExtractFileTitle(profile.m_strPIFile)),
                    static_cast<int>(GetDeviceID()), static_cast<LPCTSTR>(ExtractFileExt(profile.m_strPIFile)));
    return MakeTempFilePath(name);
}

void COrraParmSrc::WritePILine(std::FILE* pFile, const CTimeStampData& sample) const
{
    const CString when = sample.GetTime().Format(GetPITimeFormat());
    if (!GetAppProfile().m_bUseOnePIFile)
        std::fprintf(pFile, "%s,%1.2f\r\n", static_cast<LPCTSTR>(when), sample.GetValue());
    else if (GetDeviceID() == kRowStartingDeviceID)
        std::fprintf(pFile, "\r\n%s,%1.2f", static_cast<LPCTSTR>(when), sample.GetValue());
    else
        std::fprintf(pFile, ",%1.2f", sample.GetValue());
}

BOOL COrra230ParmSrc::rdDeviceParmLogData(CTime* pTimes, int nSpare, int nContinueOnly, const ScheduledReadArg* pArg)
{
    if (!GetKorvaneConfig()->IsNotLoggerAttached())
        return rdDeviceParmRTData(pTimes);
    return COrraParmSrc::rdDeviceParmLogData(pTimes, nSpare, nContinueOnly, pArg);
}

BOOL COrraParmSrc::rdDeviceParmRTData(CTime* pTimes)
{
    if (GetParmDataCount() == 0)
        return TRUE;
    CString text;
    if (ParmListsDiffer()) {
        text.Format("%s::rdDeviceParmRTData() - Parm list not initialized.", m_profile.className);
        GetDebugObj().DebugMsgBox("%s", static_cast<LPCTSTR>(text));
        GetDebugObj().DiagLine(text);
        return FALSE;
    }
    const CString piFile = GetPIFilePath();
    if (!m_pComm || !OpenChannelWithRetry(kRealTimeOpenRetryMs, FALSE)) {
        text.Format("%s::rdDeviceParmRTData() - Fail to open communication channel.", m_profile.className);
        GetLogFile().Log(text);
        GetDebugObj().DiagLine(text);
        return FALSE;
    }
    CDWordArray values;
    BOOL bRead = m_pComm->RdTempC(values, DeviceAddress());
    if (!bRead && SleepWithMessages(kRealTimeOpenRetryMs))
        bRead = m_pComm->RdTempC(values, DeviceAddress());

    BOOL bResult = FALSE;
    if (bRead && values.GetSize() == 1) {
        std::unique_ptr<std::FILE, OrraParmSrcLiveFileCloser> file(std::fopen(piFile, "ab"));
        if (!file)
            GetDebugObj().DiagPrintf("Unable to open PI file '%s'.\r\n", static_cast<LPCTSTR>(piFile));
        if (HasUnitID(0)) {
            const double dValue = ConvertUnit(0, FloatOfBits(values.GetAt(0)));
            CTimeStampData sample(0, pTimes != nullptr ? pTimes[0] : CTime::GetCurrentTime(), dValue);
            if (dValue == kOrraParmSrcLiveNoReading)
                sample.SetNoData();
            if (CParmData* pData = GetParmData(0))
                pData->AppendSample(sample, TRUE);
            if (file)
                WritePILine(file.get(), sample);
        }
        bResult = TRUE;
    } else {
        text.Format("%s::rdDeviceParmRTData() -  Error parsing data.", m_profile.className);
        GetDebugObj().DebugMsgBox("%s", static_cast<LPCTSTR>(text));
        GetDebugObj().DiagLine(text);
    }
    closeCommChannel();
    return bResult;
}

// ---------------------------------------------------------------- Orra630 live values

BOOL COrra630ParmSrc::rdDeviceParmValues(CDWordArray& values)
{
    if (!m_pComm)
        return FALSE;
    if (GetAppProfile().m_bDiagnosticMode)
        return m_pComm->RdDODiagValues(values, DeviceAddress());
    return m_pComm->RdDOReadings(values, DeviceAddress(), 0, FALSE);
}

BOOL COrra630ParmSrc::AcquireRTData(CTime time, int /*nArg*/)
{
    // The live read gives probe 1's temperature, % saturation and mg/L, in
    // this order; they go to the parameters of those NIDs and the others
    // keep their values.
    constexpr DWORD kLiveNIDs[] = {0x30000, 0x90000, 0xA0000};
    constexpr int kLiveValues = 3;
    if (GetParmDataCount() == 0)
        return TRUE;
    if (ParmListsDiffer()) {
        GetDebugObj().DiagLine("AcquireRTData() - Parm list not initialized.");
        return FALSE;
    }
    if (!isCommChannelOpen()) {
        GetDebugObj().DiagLine("AcquireRTData() - communication channel not opened.");
        return FALSE;
    }
    CDWordArray values;
    if (!rdDeviceParmValues(values) || values.GetSize() != kLiveValues) {
        GetDebugObj().DiagLine("AcquireRTData() -  Error parsing data.");
        return FALSE;
    }
    for (int i = 0; i < m_DevNIDs.GetSize(); ++i) {
        for (int k = 0; k < kLiveValues; ++k) {
            if (m_DevNIDs.GetAt(i) != kLiveNIDs[k] || !HasUnitID(i))
                continue;
            CTimeStampData sample(0, time, ConvertUnit(i, FloatOfBits(values.GetAt(k))));
            if (CParmData* pData = GetParmData(i))
                pData->AddSample(sample);
        }
    }
    return TRUE;
}

// ---------------------------------------------------------------- Orra630 calibration

namespace {

constexpr COrra630ParmSrc::CCalTarget kCalTargets[] = {
    {9, true, 0},    {183, true, 1},  {184, true, 2},  {185, true, 3},
    {10, false, 0},  {186, false, 1}, {187, false, 2}, {188, false, 3},
};

// What the value dialog accepts.
constexpr double kMinPressureMmHg = 352.0;
constexpr double kMaxPressureMmHg = 1000.0;
constexpr double kMinConcentration = 2.0;
constexpr double kMaxConcentration = 50.0;

} // namespace

BOOL COrra630ParmSrc::Calibrate(CCalDevContext* pContext)
{
    if (pContext == nullptr)
        return FALSE;
    if (GetParmDataCount() == 0) {
        GetDebugObj().DiagLine("COrra630ParmSrc::Calibrate() - numparm=0");
        return TRUE;
    }
    if (ParmListsDiffer()) {
        Report("Calibrate", "Parm list not initialized.");
        return FALSE;
    }
    const int nParm = pContext->m_nParmIndex;
    const CDataSrcLogView* pView = GetDataSrcLogView();
    DWORD dwNID = pView != nullptr ? pView->GetParmDataNID(pContext->m_pDataSrc, nParm) : 0;
    if (dwNID == 0 && nParm >= 0 && nParm < m_ParmRefs.GetSize())
        dwNID = static_cast<DWORD>(m_ParmRefs.GetAt(nParm)->GetNID());
    const CCalTarget* pTarget = nullptr;
    for (const CCalTarget& target : kCalTargets) {
        if (target.nGroup == GetNIDGroupIndex(dwNID))
            pTarget = &target;
    }
    if (pTarget == nullptr) {
        ShowWarningBox("Unsupported parameter.");
        return FALSE;
    }

    const CPersistProfile& persist = GetPersistProfile();
    CValueRequest request;
    request.caption = "Calibrate DO";
    if (pTarget->bSaturation) {
        request.prompt.Format("Enter barometric pressure (mmHg) for probe %d", pTarget->nProbe + 1);
        request.dInitial = persist.m_fBarommHg;
        request.dMin = kMinPressureMmHg;
        request.dMax = kMaxPressureMmHg;
    } else {
        request.prompt.Format("Enter DO (mg/L) for probe %d", pTarget->nProbe + 1);
        request.dInitial = persist.m_fDOmgpL;
        request.dMin = kMinConcentration;
        request.dMax = kMaxConcentration;
    }
    double dValue = 0.0;
    if (!AskValue(request, dValue))
        return FALSE;
    pContext->m_dValue = dValue;
    return RunProbeCalibration(*pContext, *pTarget, dValue);
}

BOOL COrra630ParmSrc::RunProbeCalibration(CCalDevContext& context, const CCalTarget& target, double dValue)
{
    if (!m_pComm)
        return FALSE;
    CStatusWndScope scope(*this, context.m_pStatusWnd);
    scope.ShowWindow();
    if (CProgressDisplay* pWnd = GetStatusWnd()) {
        pWnd->SetMsg(0, "Calibrate DO");
        pWnd->SetMsg(2, "Calibrating please wait...");
        pWnd->SetMsg(1, "");
    }
    if (!OpenChannelWithRetry(kUploadOpenRetryMs, TRUE)) {
        GetLogFile().Log("COrra630armSrc::Calibrate() - Fail to open communication channel.");
        return FALSE;
    }
    BOOL bResult = FALSE;
    if (!m_pComm->IsUserCancelled()) {
        const int nAddress = DeviceAddress();
        CPersistProfile& persist = GetPersistProfile();
        if (target.bSaturation) {
            bResult = m_pComm->CalDOBaro(dValue, nAddress, target.nProbe);
            if (bResult)
                persist.m_fBarommHg = static_cast<float>(dValue);
        } else {
            bResult = m_pComm->CalDOmgL(dValue, nAddress, target.nProbe);
            if (bResult)
                persist.m_fDOmgpL = static_cast<float>(dValue);
        }
        bResult = bResult && !m_pComm->IsUserCancelled() ? TRUE : FALSE;
    }
    closeCommChannel();
    return bResult;
}
