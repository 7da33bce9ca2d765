#pragma once
// The configuration of a nano-Q miniature temperature logger: its mission
// settings and what its status page last said. New configurations take the
// mission settings from the application's nano-Q defaults.
//
// Project record, version 5 (4-byte integers and times): version, the
// logger-attached flag, the log interval; from version 2 the mission sample
// count, mission start time, device clock time, roll-over and begin-log
// time, then the ROM id's length (8), its 8 bytes and the low byte of the
// mission sample count once more; from 3 the status read time; from 4 the
// rolled-over flag; from 5 the mission-running flag, the status value and
// the model. A stored ROM id length other than 8 is refused: reading it
// would run past the id.

#include "model/CBaseDevConfig.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CTime.h"

#include <array>

class CNanoQConfig : public CBaseDevConfig {
    DECLARE_SERIAL(CNanoQConfig)
public:
    static constexpr int kRecordVersion = 5;
    static constexpr int kRomIDLength = 8;
    // The model that also logs relative humidity.
    static constexpr int kHumidityModel = 4;

    CNanoQConfig();

    int GetLogInterval() const override { return m_nLogInterval; }
    // The logger's 1-Wire ROM id, family code first.
    const BYTE* GetRomID() const { return m_RomID.data(); }
    // Family code 0x41: the model with long log intervals and high resolution.
    static constexpr BYTE kExtendedFamily = 0x41;
    BOOL IsExtendedModel() const { return m_RomID[0] == kExtendedFamily ? TRUE : FALSE; }
    // The next mission's begin-log time; 0 begins at the next log interval.
    void SetBeginLogTime(__time64_t seconds) { m_BeginLogTime = CTime(seconds); }
    void Serialize(CArchive& ar) override;
    // Takes the other's mission settings, status and ROM id; the first
    // sample times stay.
    void CopyFrom(const CNanoQConfig& other);

    int m_nLogInterval = 3600;
    std::array<BYTE, kRomIDLength> m_RomID{};
    int m_nMissionSampleCount = 0;
    CTime m_MissionStartTime;
    CTime m_DeviceClockTime;
    int m_bRollover = 0;
    int m_bRolledOver = 0;
    CTime m_BeginLogTime;
    int m_bMissionRunning = 1;
    int m_nStatusValue = 0;
    int m_nModel = 0;
    // Not saved: the deploy dialog's choices and the last download.
    int m_bHighResolution = 1;
    int m_bDeployOnDetect = 0;
    int m_bSyncClock = 1;
    CTime m_FirstTempTime;
    CTime m_FirstHumidityTime;
    CTime m_StatusReadTime;
    // Samples the logger's memory holds per channel in its mission.
    int m_nSampleCapacity = 0;

private:
    void Load(CArchive& ar);
};
