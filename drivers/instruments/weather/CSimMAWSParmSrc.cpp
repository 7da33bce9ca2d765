// The simulated MAWS station: the station's parameters with readings drawn
// from the program's random-number generator; nothing is sent anywhere.

#include "drivers/instruments/weather/CMAWSParmSrc.h"

#include "drivers/instruments/base/ScheduledReadPoll.h"
#include "drivers/instruments/base/SimulatedReadings.h"
#include "drivers/base/ParmSrcRecord.h"

#include "core/CDebugObj.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "model/CCreateDevContext.h"
#include "platform/win/WinUser.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <array>

namespace {

// Temperature, humidity, dew point, rain, wind speed, wind direction and
// pressure, in the station's order.
constexpr std::array<DWORD, 7> kSimMAWSNIDs{0x00260000, 0x00280000, 0x00290000, 0x002E0000,
                                            0x002F0000, 0x00300000, 0x00370000};

constexpr LPCTSTR kSimMAWSNotInitialized = "CSimMAWSParmSrc::RdDeviceParmData() -  Parm list not initialized.";
constexpr LPCTSTR kMissingMAWSScriptText = "Missing MAWS configuration file '%s'.";

} // namespace

BOOL CSimMAWSParmSrc::buildDeviceParmList(const CDWordArray& nids, int nRingCapacity)
{
    const BOOL bBuilt = GetParmMap().buildDeviceParmList(nids, nRingCapacity, m_ParmData);
    createLogQueues(GetParmDataCount(), kParmLogQueueCapacity);
    return bBuilt;
}

BOOL CSimMAWSParmSrc::detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    nids.RemoveAll();
    for (DWORD dwNID : kSimMAWSNIDs)
        nids.Add(dwNID);
    GetParmMap().SetDeviceNIDs(nids);
    if (pContext != nullptr)
        buildParmPropList(pContext->m_ParmProps, nids);
    createLogQueues(GetParmDataCount(), kParmLogQueueCapacity);
    return TRUE;
}

BOOL CSimMAWSParmSrc::rdDeviceParmLogData(CTime* pFrom, int /*nLogInterval*/, int /*nArg3*/,
                                          const ScheduledReadArg* /*pArg*/)
{
    // The data source hands the last stored time stamp in place of the
    // storage; a simulated station has nothing logged to skip.
    return ReadSimulatedMap(*this, GetParmMap(), kSimMAWSNotInitialized,
                            pFrom != nullptr ? *pFrom : CTime::GetCurrentTime());
}

BOOL CSimMAWSParmSrc::PollNLogDevData(CInterogateDevContext* pContext)
{
    const BOOL bLog = pContext != nullptr && pContext->IsPollNLog();
    return PollNLogScheduledRead(*this, pContext, bLog, [this](CTime time) {
        return ReadSimulatedMap(*this, GetParmMap(), kSimMAWSNotInitialized, time);
    });
}

BOOL CSimMAWSParmSrc::interrogateDevData(CInterogateDevContext* pContext)
{
    return PollNLogScheduledRead(*this, pContext, TRUE, [this](CTime time) {
        return ReadSimulatedMap(*this, GetParmMap(), kSimMAWSNotInitialized, time);
    });
}

BOOL CSimMAWSParmSrc::wrDevSetupScript()
{
    const CString path = MakeProgramPath(GetAppProfile().m_strMAWSCfgFile, PATH_SYSTEM);
    // An empty setting names the System folder itself, which is no template.
    if (FileExists(path) && !FolderExists(path))
        return TRUE;
    CString text;
    text.Format(kMissingMAWSScriptText, static_cast<LPCTSTR>(path));
    GetShellServices().MessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}
