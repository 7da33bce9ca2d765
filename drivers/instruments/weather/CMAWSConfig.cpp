#include "drivers/instruments/weather/CMAWSConfig.h"

#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CMAWSConfig, CBaseDevConfig, 1)

namespace {

constexpr int kFirstWithStatus = 2;

} // namespace

void CMAWSConfig::SerializeSettings(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_dAltitudeFt << m_dBatteryCapacity << m_dBarometerLevelFt << m_dQMNSensitivity << m_dQMSSensitivity
           << m_dWindDirectionOffset;
    else
        ar >> m_dAltitudeFt >> m_dBatteryCapacity >> m_dBarometerLevelFt >> m_dQMNSensitivity >> m_dQMSSensitivity >>
            m_dWindDirectionOffset;
}

void CMAWSConfig::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordVersion;
        SerializeSettings(ar);
        ar << m_dwFlags << m_nLogInterval << m_dRemainingBattery << m_dExternalDCVoltage << m_dInternalTemperature;
        return;
    }
    int nVersion = 0;
    ar >> nVersion;
    SerializeSettings(ar);
    ar >> m_dwFlags;
    if (nVersion >= kFirstWithStatus)
        ar >> m_nLogInterval >> m_dRemainingBattery >> m_dExternalDCVoltage >> m_dInternalTemperature;
}
