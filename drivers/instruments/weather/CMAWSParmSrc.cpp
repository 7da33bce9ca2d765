#include "drivers/instruments/weather/CMAWSParmSrc.h"

#include "drivers/base/CAcqStatusServices.h"
#include "drivers/base/ParmSrcRecord.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ProgramPaths.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_SERIAL(CMAWSParmSrc, CBaseParmSrc, 1)
IMPLEMENT_SERIAL(CSimMAWSParmSrc, CMAWSParmSrc, 1)

namespace {

constexpr int kFirstWithSettings = 2;
constexpr int kMAWSFirstWithConfig = 3;
// The template when the setting names none.
constexpr LPCTSTR kDefaultTemplate = "_kv04.maw";
// The gain of an analogue channel for a sensitivity of 1.
constexpr double kGainScale = 1000000.0;

} // namespace

CMAWSParmSrc::CMAWSParmSrc()
{
    m_RainTotal.SetInvalid();
}

CMAWSParmSrc::~CMAWSParmSrc() = default;

void CMAWSParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    const int nVersion = SerializeRecordVersion(ar, kRecordVersion);
    m_Map.Serialize(ar);
    CMAWSConfig& config = GetConfig();
    if (ar.IsStoring() || nVersion >= kMAWSFirstWithConfig) {
        config.Serialize(ar);
    } else if (nVersion >= kFirstWithSettings) {
        config.SerializeSettings(ar);
        config.m_dwFlags |= CMAWSConfig::kFlagValid;
    }
    if (!ar.IsStoring())
        createLogQueues(GetParmDataCount(), kLogQueueCapacity);
}

void CSimMAWSParmSrc::Serialize(CArchive& ar)
{
    CMAWSParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion);
}

BOOL CMAWSParmSrc::initializeIODevice()
{
    return InitializeLink("CMAWSParmSrc::initializeIODevice() - NULL PORT.");
}

BOOL CMAWSParmSrc::OpenIfClosed(BOOL& bOpenedHere)
{
    bOpenedHere = FALSE;
    if (isCommChannelOpen())
        return TRUE;
    if (!openCommChannel())
        return FALSE;
    bOpenedHere = TRUE;
    return TRUE;
}

BOOL CMAWSParmSrc::setDevClock()
{
    openCommChannel();
    const BOOL bResult = GetLink()->SetTime();
    closeCommChannel();
    return bResult;
}

// ---- the guards of the reads

BOOL CMAWSParmSrc::checkParmList(BOOL& bResult) const
{
    bResult = TRUE;
    if (GetParmDataCount() == 0) {
        GetDebugObj().DiagLine("numparm=0");
        return FALSE;
    }
    if (m_Map.IsPairingComplete())
        return TRUE;
    GetDebugObj().DiagLine("Parm list not initialized.");
    GetLogFile().Log("Parm list not initialized.");
    bResult = FALSE;
    return FALSE;
}

BOOL CMAWSParmSrc::CheckReadStart(time_t start, time_t nLeadSec) const
{
    const time_t limit = CTime::GetCurrentTime().GetTime() + nLeadSec;
    if (start <= limit)
        return TRUE;
    const CString format = GetAppProfile().m_strDateTimeFmt;
    CString text;
    text.Format("CMAWSParmSrc::rdDeviceParmLogData() -  The last sample timestamp '%s' is larger than timestamp of "
                "the last data in the device logged memory '%s'.",
                CTime(start).Format(format).GetString(), CTime(limit).Format(format).GetString());
    GetDebugObj().DiagLine(text);
    GetLogFile().Log(text);
    SetAppAcqStatusCode(CAcqStatusServices::kNoMoreTimeStampData);
    return FALSE;
}

// ---- files

CString CMAWSParmSrc::GetStorageDownloadPath() const
{
    CString name;
    name.Format("~MAWSData%d.mwd", static_cast<int>(GetDeviceID() & 0xFFFF));
    return MakeTempFilePath(name);
}

CString CMAWSParmSrc::GetQueueDownloadPath()
{
    return MakeTempFilePath("~MAWData.mwd");
}

CString CMAWSParmSrc::GetTemplatePath()
{
    const CString name = GetAppProfile().m_strMAWSCfgFile;
    return MakeShippedProgramPath(name.IsEmpty() ? kDefaultTemplate : name.GetString(), PATH_SYSTEM);
}

CString CMAWSParmSrc::GetScriptPath()
{
    return MakeSysTempFilePath("_quorix.maw");
}

// ---- calibration of the analogue channels

long CMAWSParmSrc::SensitivityToGain(double dSensitivity)
{
    if (dSensitivity == 0.0 || !std::isfinite(dSensitivity))
        return 0;
    const double dGain = std::trunc(kGainScale / dSensitivity);
    return static_cast<long>(std::clamp(dGain, -2147483647.0, 2147483647.0));
}

double CMAWSParmSrc::GainToSensitivity(long nGain)
{
    return nGain == 0 ? 0.0 : kGainScale / static_cast<double>(nGain);
}
