#include "setup/device/MAWSSetupCommand.h"

#include "datasrc/CMAWSDataSrc.h"
#include "drivers/instruments/weather/CMAWSConfig.h"
#include "drivers/instruments/weather/CMAWSParmSrc.h"
#include "platform/ui/AfxMessageBox.h"
#include "setup/device/CKiv_DevSetup_MAWSPg.h"
#include "setup/device/CMAWSSetup.h"
#include "setup/device/CSheetHiddenProgress.h"

void BuildMAWSSetupRequest(const CMAWSSetup& dlg, const CMAWSConfig& current, CMAWSConfig& request, int& nRequested)
{
    request.m_dwFlags = CMAWSConfig::kFlagValid;
    request.SetAltitude(dlg.m_dAltitude);
    request.SetBatteryCapacity(dlg.m_dBatteryCapacity);
    request.SetBarometerLevel(dlg.m_dPSLevel);
    request.SetQMNSensitivity(dlg.m_dQMN);
    request.SetQMSSensitivity(dlg.m_dQMS);
    request.SetWindDirectionOffset(dlg.m_dWindDirection);
    request.SetLogInterval(current.m_nLogInterval);
    const struct {
        double dAsked;
        double dKnown;
        int nBit;
    } items[] = {
        {dlg.m_dAltitude, current.m_dAltitudeFt, CMAWSParmSrc::kUpdateAltitude},
        {dlg.m_dBatteryCapacity, current.m_dBatteryCapacity, CMAWSParmSrc::kUpdateBattery},
        {dlg.m_dPSLevel, current.m_dBarometerLevelFt, CMAWSParmSrc::kUpdateBarometer},
        {dlg.m_dQMN, current.m_dQMNSensitivity, CMAWSParmSrc::kUpdateQMN},
        {dlg.m_dQMS, current.m_dQMSSensitivity, CMAWSParmSrc::kUpdateQMS},
        {dlg.m_dWindDirection, current.m_dWindDirectionOffset, CMAWSParmSrc::kUpdateWindDir},
    };
    nRequested = 0;
    for (const auto& item : items)
        if (item.dAsked != item.dKnown)
            nRequested |= item.nBit;
    request.m_bWindDirectionSet = (nRequested & CMAWSParmSrc::kUpdateWindDir) != 0 ? 1 : 0;
    if (dlg.m_bSyncClock) {
        request.m_dwFlags |= CMAWSConfig::kFlagSetClock;
        nRequested |= CMAWSParmSrc::kUpdateClock;
    }
}

INT_PTR RunMAWSSetupCommand(CWnd* pParent, CBaseDataSrc& station)
{
    auto* pMAWS = dynamic_cast<CMAWSDataSrc*>(&station);
    const auto* pConfig = dynamic_cast<const CMAWSConfig*>(station.GetDevConfig());
    if (pMAWS == nullptr || pConfig == nullptr)
        return IDCANCEL;
    CMAWSSetup dlg(pParent);
    dlg.m_dAltitude = pConfig->m_dAltitudeFt;
    dlg.m_dBatteryCapacity = pConfig->m_dBatteryCapacity;
    dlg.m_dPSLevel = pConfig->m_dBarometerLevelFt;
    dlg.m_dQMN = pConfig->m_dQMNSensitivity;
    dlg.m_dQMS = pConfig->m_dQMSSensitivity;
    dlg.m_dWindDirection = pConfig->m_dWindDirectionOffset;
    if (dlg.DoModal() != IDOK)
        return IDCANCEL;
    CMAWSConfig request;
    int nRequested = 0;
    BuildMAWSSetupRequest(dlg, *pConfig, request, nRequested);
    if (nRequested == 0)
        return IDOK;
    int nMask = 0;
    {
        CSheetHiddenProgress progress(nullptr, "Setting Device", "Updating MAWS configuration.");
        nMask = pMAWS->WriteConfig(request);
    }
    // A station that could not be reached clears every bit; only what was
    // asked for can have failed.
    const CString failure = CKiv_DevSetup_MAWSPg::FailureText(nMask | ~nRequested);
    if (!failure.IsEmpty())
        AfxMessageBox(failure, MB_OK | MB_ICONEXCLAMATION);
    return IDOK;
}
