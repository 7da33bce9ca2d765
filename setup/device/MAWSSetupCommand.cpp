#include "setup/device/MAWSSetupCommand.h"

#include "datasrc/CMAWSDataSrc.h"
#include "drivers/instruments/weather/CMAWSConfig.h"
#include "drivers/instruments/weather/CMAWSParmSrc.h"
#include "platform/ui/AfxMessageBox.h"
#include "setup/device/CKiv_DevSetup_MAWSPg.h"
#include "setup/device/CMAWSSetup.h"
#include "setup/device/CSheetHiddenProgress.h"

#include <cfloat>
#include <cstdlib>

namespace {

// The value as the dialog's edit field shows it and reads it back: a value
// the field cannot show exactly comes back a little different although the
// user did not touch it.
double MAWSSetupShown(double dValue)
{
    CString text;
    text.Format("%.*g", DBL_DIG, dValue);
    return std::strtod(text.GetString(), nullptr);
}

} // namespace

void BuildMAWSSetupRequest(const CMAWSSetup& dlg, const CMAWSConfig& current, CMAWSConfig& request, int& nRequested)
{
    nRequested = 0;
    // The station's own value for an item the user left alone, so that the
    // write sees no difference there.
    const auto take = [&nRequested](double dAsked, double dKnown, int nBit) {
        if (dAsked == MAWSSetupShown(dKnown))
            return dKnown;
        nRequested |= nBit;
        return dAsked;
    };
    request.m_dwFlags = CMAWSConfig::kFlagValid;
    request.SetAltitude(take(dlg.m_dAltitude, current.m_dAltitudeFt, CMAWSParmSrc::kUpdateAltitude));
    request.SetBatteryCapacity(take(dlg.m_dBatteryCapacity, current.m_dBatteryCapacity, CMAWSParmSrc::kUpdateBattery));
    request.SetBarometerLevel(take(dlg.m_dPSLevel, current.m_dBarometerLevelFt, CMAWSParmSrc::kUpdateBarometer));
    request.SetQMNSensitivity(take(dlg.m_dQMN, current.m_dQMNSensitivity, CMAWSParmSrc::kUpdateQMN));
    request.SetQMSSensitivity(take(dlg.m_dQMS, current.m_dQMSSensitivity, CMAWSParmSrc::kUpdateQMS));
    request.SetWindDirectionOffset(
        take(dlg.m_dWindDirection, current.m_dWindDirectionOffset, CMAWSParmSrc::kUpdateWindDir));
    request.SetLogInterval(current.m_nLogInterval);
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
