#include "datasrc/SondeWarmup.h"

#include "datasrc/CBaseDataSrc.h"

#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "platform/afx/CArchive.h"

void CSondeWarmup::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_nWipe << m_nWarmupSeconds;
    else
        ar >> m_nWipe >> m_nWarmupSeconds;
}

void ApplySensorWarmup(CBaseDataSrc& dataSrc, int nSampleSeconds)
{
    const CAppProfile& profile = GetAppProfile();
    if (nSampleSeconds < profile.m_nDefSensorWarmupSec) {
        dataSrc.setWarmupTime(nSampleSeconds - 1);
        dataSrc.setWarmupMode(0);
        return;
    }
    dataSrc.setWarmupTime(profile.m_nDefSensorWarmupSec);
    dataSrc.setWarmupMode(profile.m_nDefYSITurbWipeSec);
}
