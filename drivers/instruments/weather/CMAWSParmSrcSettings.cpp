// The station's settings: single settings written to it (each stored in our
// configuration once the station took it), the battery status read from it,
// and the update of an edited configuration.
#include "drivers/instruments/weather/CMAWSParmSrc.h"

#include <functional>

namespace {

// A put form between an open and a close of the channel.
BOOL OpenPutClose(CMAWSParmSrc& source, const std::function<BOOL()>& put)
{
    if (!source.openCommChannel())
        return FALSE;
    const BOOL bResult = put();
    source.closeCommChannel();
    return bResult;
}

// A shell step tried once more when it fails.
BOOL Twice(const std::function<BOOL()>& step)
{
    return step() || step();
}

} // namespace

BOOL CMAWSParmSrc::putAltitude(double dFeet)
{
    if (!GetLink()->SetAltitude(dFeet * CMAWSConfig::kMetresPerFoot))
        return FALSE;
    GetConfig().SetAltitude(dFeet);
    return TRUE;
}

BOOL CMAWSParmSrc::setAltitude(double dFeet)
{
    return OpenPutClose(*this, [&] { return putAltitude(dFeet); });
}

BOOL CMAWSParmSrc::putBatteryCapacity(double dAmpereHours)
{
    if (!GetLink()->SetBattery(dAmpereHours))
        return FALSE;
    GetConfig().SetBatteryCapacity(dAmpereHours);
    return TRUE;
}

BOOL CMAWSParmSrc::setBatteryCapacity(double dAmpereHours)
{
    return OpenPutClose(*this, [&] { return putBatteryCapacity(dAmpereHours); });
}

BOOL CMAWSParmSrc::putBarometerLevel(double dFeet)
{
    if (!GetLink()->SetPSLevel(dFeet * CMAWSConfig::kMetresPerFoot))
        return FALSE;
    GetConfig().SetBarometerLevel(dFeet);
    return TRUE;
}

BOOL CMAWSParmSrc::setBarometerLevel(double dFeet)
{
    return OpenPutClose(*this, [&] { return putBarometerLevel(dFeet); });
}

BOOL CMAWSParmSrc::putQMNSensitivity(double dSensitivity)
{
    if (!GetLink()->SetADCal1(SensitivityToGain(dSensitivity), 0))
        return FALSE;
    GetConfig().SetQMNSensitivity(dSensitivity);
    return TRUE;
}

BOOL CMAWSParmSrc::setQMNSensitivity(double dSensitivity)
{
    return OpenPutClose(*this, [&] { return putQMNSensitivity(dSensitivity); });
}

BOOL CMAWSParmSrc::putQMSSensitivity(double dSensitivity)
{
    if (!GetLink()->SetADCal6(SensitivityToGain(dSensitivity), 0))
        return FALSE;
    GetConfig().SetQMSSensitivity(dSensitivity);
    return TRUE;
}

BOOL CMAWSParmSrc::setQMSSensitivity(double dSensitivity)
{
    return OpenPutClose(*this, [&] { return putQMSSensitivity(dSensitivity); });
}

BOOL CMAWSParmSrc::putWindDirOffset(double dDegrees)
{
    if (!GetLink()->SetWindDirCal0(dDegrees))
        return FALSE;
    GetConfig().SetWindDirectionOffset(dDegrees);
    return TRUE;
}

BOOL CMAWSParmSrc::setWindDirOffset(double dDegrees)
{
    return OpenPutClose(*this, [&] { return putWindDirOffset(dDegrees); });
}

BOOL CMAWSParmSrc::putDevClock()
{
    return GetLink()->SetTime();
}

BOOL CMAWSParmSrc::eraseDataFlash()
{
    return GetLink()->EraseLogFlash();
}

BOOL CMAWSParmSrc::resetStation()
{
    return GetLink()->ResetMAWS();
}

BOOL CMAWSParmSrc::resetStationOpen()
{
    return OpenPutClose(*this, [&] { return resetStation(); });
}

BOOL CMAWSParmSrc::readBatteryStatus()
{
    CMAWSConfig& config = GetConfig();
    double dRemaining = config.m_dRemainingBattery;
    double dCapacity = config.m_dBatteryCapacity;
    double dExternalDC = config.m_dExternalDCVoltage;
    double dTemperature = config.m_dInternalTemperature;
    if (!GetLink()->RdBattery(dRemaining, dCapacity, dExternalDC, dTemperature))
        return FALSE;
    config.SetBatteryCapacity(dCapacity);
    config.SetBatteryStatus(dRemaining, dExternalDC, dTemperature);
    return TRUE;
}

int CMAWSParmSrc::updateDevConfig(const CMAWSConfig& edited)
{
    if (!openCommChannel())
        return 0;
    CCommMAWS& link = *GetLink();
    const BOOL bService = Twice([&link] { return link.OpenService(); });
    const CMAWSConfig& mine = GetConfig();
    struct Step {
        int nBit;
        bool bWanted;
        std::function<BOOL()> apply;
    };
    const Step steps[] = {
        {kUpdateAltitude, edited.m_dAltitudeFt != mine.m_dAltitudeFt,
         [&] { return putAltitude(edited.m_dAltitudeFt); }},
        {kUpdateBattery, edited.m_dBatteryCapacity != mine.m_dBatteryCapacity,
         [&] { return putBatteryCapacity(edited.m_dBatteryCapacity); }},
        {kUpdateBarometer, edited.m_dBarometerLevelFt != mine.m_dBarometerLevelFt,
         [&] { return putBarometerLevel(edited.m_dBarometerLevelFt); }},
        {kUpdateQMN, edited.m_dQMNSensitivity != mine.m_dQMNSensitivity,
         [&] { return putQMNSensitivity(edited.m_dQMNSensitivity); }},
        {kUpdateQMS, edited.m_dQMSSensitivity != mine.m_dQMSSensitivity,
         [&] { return putQMSSensitivity(edited.m_dQMSSensitivity); }},
        {kUpdateWindDir, edited.m_bWindDirectionSet != 0, [&] { return putWindDirOffset(edited.m_dWindDirectionOffset); }},
        {kUpdateClock, (edited.m_dwFlags & CMAWSConfig::kFlagSetClock) != 0, [&] { return putDevClock(); }},
        {kUpdateScript, (edited.m_dwFlags & CMAWSConfig::kFlagNewScript) != 0,
         [&] {
             const CString script = buildSetupScript(edited);
             if (script.IsEmpty() || !link.DeleteCfgFiles() || !link.ProgramSetup(script, FALSE))
                 return FALSE;
             GetConfig().SetLogInterval(edited.GetLogInterval());
             return TRUE;
         }},
        {kUpdateErase, (edited.m_dwFlags & CMAWSConfig::kFlagEraseFlash) != 0, [&] { return eraseDataFlash(); }},
    };
    int nResult = kUpdateAll;
    for (const Step& step : steps) {
        if (!step.bWanted)
            continue;
        // Without the service shell nothing is sent: every setting asked
        // for is reported as not applied.
        if (!bService || !step.apply())
            nResult &= ~step.nBit;
    }
    Twice([&link] { return link.CloseService(); });
    closeCommChannel();
    return nResult;
}
