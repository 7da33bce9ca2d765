#include "model/CWXT510Config.h"

#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CWXT510Config, CBaseDevConfig, 1)

namespace {

// The int fields after the address, in record order.
constexpr int CWXT510Config::* kFieldsAfterAddress[] = {
    &CWXT510Config::m_nDirCorrection, &CWXT510Config::m_bDirMin,        &CWXT510Config::m_bDirAvg,
    &CWXT510Config::m_bDirMax,        &CWXT510Config::m_nAvgTime,       &CWXT510Config::m_bSpeedMin,
    &CWXT510Config::m_bSpeedAvg,      &CWXT510Config::m_bSpeedMax,      &CWXT510Config::m_bPressure,
    &CWXT510Config::m_bAirTemp,       &CWXT510Config::m_bIntTemp,       &CWXT510Config::m_bHumidity,
    &CWXT510Config::m_bLogTotalRain,  &CWXT510Config::m_bRainAmount,    &CWXT510Config::m_bRainDuration,
    &CWXT510Config::m_bRainIntensity, &CWXT510Config::m_bLogHailHits,   &CWXT510Config::m_bHailAmount,
    &CWXT510Config::m_bHailDuration,  &CWXT510Config::m_bHailIntensity, &CWXT510Config::m_bHeatingControl,
    &CWXT510Config::m_bHeatingTemp,   &CWXT510Config::m_bHeatingVoltage, &CWXT510Config::m_bSupplyVoltage,
    &CWXT510Config::m_bRefVoltage,
};

} // namespace

void CWXT510Config::Copy(const CWXT510Config& other)
{
    m_bLoggerAttached = other.m_bLoggerAttached;
    m_nLogInterval = other.m_nLogInterval;
    m_nUnitSystem = other.m_nUnitSystem;
    m_cAddress = other.m_cAddress;
    for (auto field : kFieldsAfterAddress)
        this->*field = other.*field;
}

BOOL CWXT510Config::IsEqual(const CWXT510Config& other) const
{
    if (m_bLoggerAttached != other.m_bLoggerAttached || m_nLogInterval != other.m_nLogInterval ||
        m_nUnitSystem != other.m_nUnitSystem || m_cAddress != other.m_cAddress)
        return FALSE;
    for (auto field : kFieldsAfterAddress) {
        if (this->*field != other.*field)
            return FALSE;
    }
    return TRUE;
}

void CWXT510Config::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << RecordVersion << m_bLoggerAttached << m_nLogInterval << m_nUnitSystem << m_cAddress;
        for (auto field : kFieldsAfterAddress)
            ar << this->*field;
        return;
    }
    int nVersion = 0;
    ar >> nVersion >> m_bLoggerAttached >> m_nLogInterval >> m_nUnitSystem >> m_cAddress;
    for (auto field : kFieldsAfterAddress)
        ar >> this->*field;
}
