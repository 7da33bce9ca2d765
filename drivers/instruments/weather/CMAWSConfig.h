#pragma once
// The settings and status of a Vaisala MAWS weather station as last read
// or written, with the change requests of an edited copy.
//
// Project record, version 2: version, altitude, battery capacity, barometer
// level, QMN and QMS sensitivities, wind direction offset (doubles), flags,
// then (from 2) the log interval and the remaining battery, external DC
// voltage and internal temperature (doubles). A version-1 record keeps the
// log interval of 600.

#include "model/CBaseDevConfig.h"

class CMAWSConfig : public CBaseDevConfig {
    DECLARE_SERIAL(CMAWSConfig)
public:
    static constexpr int kRecordVersion = 2;
    static constexpr DWORD kFlagValid = 1;
    // Requests an edited copy carries to the station's update.
    static constexpr DWORD kFlagSetClock = 4;
    static constexpr DWORD kFlagNewScript = 8;
    static constexpr DWORD kFlagEraseFlash = 16;

    BOOL IsConfigValid() const override { return (m_dwFlags & kFlagValid) != 0; }
    int GetLogInterval() const override { return m_nLogInterval; }
    void Serialize(CArchive& ar) override;
    // The six settings a version-2 source record carries in place of the
    // configuration.
    void SerializeSettings(CArchive& ar);

    // The station reports heights in metres; we keep feet.
    static constexpr double kMetresPerFoot = 0.3048;

    void SetAltitude(double dFeet) { m_dAltitudeFt = dFeet; }
    void SetAltitudeMetres(double dMetres) { m_dAltitudeFt = dMetres / kMetresPerFoot; }
    void SetBatteryCapacity(double dAmpereHours) { m_dBatteryCapacity = dAmpereHours; }
    void SetBarometerLevel(double dFeet) { m_dBarometerLevelFt = dFeet; }
    void SetBarometerLevelMetres(double dMetres) { m_dBarometerLevelFt = dMetres / kMetresPerFoot; }
    void SetQMNSensitivity(double dValue) { m_dQMNSensitivity = dValue; }
    void SetQMSSensitivity(double dValue) { m_dQMSSensitivity = dValue; }
    void SetWindDirectionOffset(double dDegrees) { m_dWindDirectionOffset = dDegrees; }
    void SetLogInterval(int nSeconds) { m_nLogInterval = nSeconds; }
    void SetBatteryStatus(double dRemaining, double dExternalDC, double dTemperature)
    {
        m_dRemainingBattery = dRemaining;
        m_dExternalDCVoltage = dExternalDC;
        m_dInternalTemperature = dTemperature;
    }

    DWORD m_dwFlags = 0;
    int m_bWindDirectionSet = 0;
    double m_dAltitudeFt = 0.0;
    double m_dBatteryCapacity = 0.0;
    double m_dBarometerLevelFt = 0.0;
    double m_dQMNSensitivity = 0.0;
    double m_dQMSSensitivity = 0.0;
    double m_dWindDirectionOffset = 0.0;
    int m_nLogInterval = 600;
    double m_dRemainingBattery = 0.0;
    double m_dExternalDCVoltage = 0.0;
    double m_dInternalTemperature = 0.0;
};
