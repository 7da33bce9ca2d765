// Detection: the station's parameter list and settings. A station that
// answers but carries a setup we do not know is given our template, with the
// user's consent, as that erases its logged data.
#include "drivers/instruments/weather/CMAWSParmSrc.h"

#include "core/CDebugObj.h"
#include "core/CWaitCursor.h"
#include "core/FileOperations.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "model/CCreateDevContext.h"
#include "platform/win/WinUser.h"

#include <memory>

namespace {

constexpr LPCTSTR kUnknownSetupQuestion =
    "A MAWS station was found.  However, the current configuration is unknown.  Quorix need to load a known "
    "configuration to the MAWS station.  In the process, ALL DATA FILES IN THE MAWS WILL BE ERASED.  If these data "
    "files have not been transfered to your PC.  Please stop and do so before continue.\n\nWould you like to "
    "continue loading configuration and ERASE ALL DATA FILES in the MAWS station?";

constexpr LPCTSTR kSetupLoadFailure = "Fail loading a known configuration to the MAWS station.";

} // namespace

BOOL CMAWSParmSrc::detectDevicePresent()
{
    if (GetLink() == nullptr) {
        GetDebugObj().DebugMsgBoxText("CMAWSParmSrc::detectDevicePresent() - NULL PORT.");
        return FALSE;
    }
    BOOL bOpenedHere = FALSE;
    if (!OpenIfClosed(bOpenedHere))
        return FALSE;
    CCommMAWS& link = *GetLink();
    const BOOL bPresent = link.OpenService();
    if (bPresent)
        link.CloseService();
    if (bOpenedHere)
        closeCommChannel();
    return bPresent;
}

void CMAWSParmSrc::ReadStationSettings()
{
    CCommMAWS& link = *GetLink();
    CMAWSConfig& config = GetConfig();
    if (!link.SetTime())
        link.SetTime();
    double dMetres = 0.0;
    if (link.RdAltitude(dMetres))
        config.SetAltitudeMetres(dMetres);
    readBatteryStatus();
    long nOffset = 0;
    if (link.RdWindDirCal0(nOffset))
        config.SetWindDirectionOffset(static_cast<double>(nOffset));
    if (link.RdPSLevel(dMetres))
        config.SetBarometerLevelMetres(dMetres);
    long nGain = 0;
    long nChannelOffset = 0;
    if (link.RdADCal6(nGain, nChannelOffset))
        config.SetQMSSensitivity(GainToSensitivity(nGain));
    if (link.RdADCal1(nGain, nChannelOffset))
        config.SetQMNSensitivity(GainToSensitivity(nGain));
}

BOOL CMAWSParmSrc::detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    if (pContext != nullptr)
        pContext->m_ParmProps.RemoveAll();
    if (GetLink() == nullptr) {
        GetDebugObj().DebugMsgBoxText("CMAWSParmSrc::detectDeviceParmList() - NULL PORT.");
        return FALSE;
    }
    CWaitCursor wait;
    BOOL bOpenedHere = FALSE;
    if (!OpenIfClosed(bOpenedHere))
        return FALSE;
    CCommMAWS& link = *GetLink();
    CDWordArray stationNIDs;
    BOOL bRead = FALSE;
    // Another pass only follows a setup the user agreed to load.
    for (;;) {
        bRead = link.PollParmIDs(stationNIDs);
        if (bRead || !detectDevicePresent())
            break;
        if (GetShellServices().MessageBox(kUnknownSetupQuestion, MB_YESNO) != IDYES)
            break;
        if (!wrDevSetupScript()) {
            GetShellServices().MessageBox(kSetupLoadFailure, MB_OK);
            break;
        }
        wait.Restore();
    }
    if (bRead) {
        ReadStationSettings();
        nids.Copy(stationNIDs);
        if (pContext != nullptr) {
            for (int i = 0; i < stationNIDs.GetSize(); ++i) {
                auto pProp = std::make_unique<CParmProp>();
                pProp->m_dwNID = stationNIDs.GetAt(i);
                pProp->m_nFlag = 0;
                pProp->m_bSelected = 1;
                pContext->m_ParmProps.Add(pProp.release());
            }
        }
    }
    // A new device list: the pairings of the old one go.
    if (!bRead)
        stationNIDs.RemoveAll();
    m_Map.SetDeviceNIDs(stationNIDs);
    if (bOpenedHere)
        closeCommChannel();
    CMAWSConfig& config = GetConfig();
    if (bRead) {
        createLogQueues(stationNIDs.GetSize(), kLogQueueCapacity);
        config.m_dwFlags |= CMAWSConfig::kFlagValid;
    } else {
        config.m_dwFlags &= ~CMAWSConfig::kFlagValid;
    }
    return bRead;
}

BOOL CMAWSParmSrc::wrDevSetupScript()
{
    const CString templatePath = GetTemplatePath();
    if (!FileExists(templatePath)) {
        CString text;
        text.Format("Missing MAWS configuration file '%s'.", templatePath.GetString());
        GetShellServices().MessageBox(text, MB_OK);
        return FALSE;
    }
    const CString scriptPath = GetScriptPath();
    if (!CopyFileBlocks(scriptPath, templatePath, FALSE, TRUE))
        return FALSE;
    BOOL bOpenedHere = FALSE;
    if (!OpenIfClosed(bOpenedHere))
        return FALSE;
    CCommMAWS& link = *GetLink();
    BOOL bResult = FALSE;
    if (link.OpenService()) {
        bResult = link.DeleteCfgFiles() && link.ProgramSetup(scriptPath, TRUE);
        link.CloseService();
    }
    if (bOpenedHere)
        closeCommChannel();
    return bResult;
}
