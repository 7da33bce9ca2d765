#pragma once
// The settings of a WXT510 weather transmitter: which values its composite
// message carries, its units, averaging and heating. A device-library entry
// carries one so the setup pages can propose it for a new station.
//
// Archive form, version 2: the version, then every field below in order,
// ints as 4 bytes and the address as one byte. Loading reads the version
// and ignores it.

#include "model/CBaseDevConfig.h"
#include "platform/afx/AfxTypes.h"

class CArchive;

class CWXT510Config : public CBaseDevConfig {
    DECLARE_SERIAL(CWXT510Config)
public:
    static constexpr int RecordVersion = 2;

    CWXT510Config() = default;

    BOOL IsConfigValid() const override { return TRUE; }
    int GetLogInterval() const override { return m_nLogInterval; }

    void Copy(const CWXT510Config& other);
    BOOL IsEqual(const CWXT510Config& other) const;
    void Serialize(CArchive& ar) override;

    int GetLoggerAttachedFlag() const { return m_bLoggerAttached; }

    int m_nLogInterval = 600;
    int m_nUnitSystem = 0; // 0 Imperial, 1 SI
    char m_cAddress = '0';
    int m_nDirCorrection = 0;
    int m_bDirMin = 0;
    int m_bDirAvg = 1;
    int m_bDirMax = 0;
    int m_nAvgTime = 5;
    int m_bSpeedMin = 0;
    int m_bSpeedAvg = 1;
    int m_bSpeedMax = 0;
    int m_bPressure = 1;
    int m_bAirTemp = 1;
    int m_bIntTemp = 0;
    int m_bHumidity = 1;
    int m_bLogTotalRain = 0;
    int m_bRainAmount = 1;
    int m_bRainDuration = 0;
    int m_bRainIntensity = 1;
    int m_bLogHailHits = 0;
    int m_bHailAmount = 1;
    int m_bHailDuration = 0;
    int m_bHailIntensity = 1;
    int m_bHeatingControl = 1;
    int m_bHeatingTemp = 0;
    int m_bHeatingVoltage = 0;
    int m_bSupplyVoltage = 1;
    int m_bRefVoltage = 0;

};
