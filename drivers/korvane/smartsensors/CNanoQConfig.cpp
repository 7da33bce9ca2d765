#include "drivers/korvane/smartsensors/CNanoQConfig.h"

#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

IMPLEMENT_SERIAL(CNanoQConfig, CBaseDevConfig, 1)

namespace {

// Record versions and what they brought.
constexpr int kFirstWithMission = 2;
constexpr int kFirstWithStatusReadTime = 3;
constexpr int kFirstWithRolledOver = 4;
constexpr int kFirstWithStatus = 5;

} // namespace

CNanoQConfig::CNanoQConfig()
{
    // A nano-Q is never attached to a logger.
    m_bLoggerAttached = 0;
    if (!HasSettingsServices())
        return;
    const CAppProfile& profile = GetAppProfile();
    m_nLogInterval = static_cast<int>(profile.m_lDefLogIntvSec);
    m_bRollover = profile.m_bDefRollover;
    m_bHighResolution = profile.m_bDefHires;
    m_bSyncClock = profile.m_bDefSyncClock;
    if (profile.m_nDefBegLogOption)
        m_BeginLogTime = CTime(profile.m_nDefBegLogTime);
}

void CNanoQConfig::CopyFrom(const CNanoQConfig& other)
{
    m_nLogInterval = other.m_nLogInterval;
    m_nMissionSampleCount = other.m_nMissionSampleCount;
    m_MissionStartTime = other.m_MissionStartTime;
    m_DeviceClockTime = other.m_DeviceClockTime;
    m_bRollover = other.m_bRollover;
    m_bRolledOver = other.m_bRolledOver;
    m_BeginLogTime = other.m_BeginLogTime;
    m_bLoggerAttached = other.m_bLoggerAttached;
    m_bDeployOnDetect = other.m_bDeployOnDetect;
    m_bSyncClock = other.m_bSyncClock;
    m_bMissionRunning = other.m_bMissionRunning;
    m_nStatusValue = other.m_nStatusValue;
    m_nModel = other.m_nModel;
    m_bHighResolution = other.m_bHighResolution;
    m_RomID = other.m_RomID;
    m_StatusReadTime = other.m_StatusReadTime;
    m_nSampleCapacity = other.m_nSampleCapacity;
}

void CNanoQConfig::Serialize(CArchive& ar)
{
    if (!ar.IsStoring()) {
        Load(ar);
        return;
    }
    ar << kRecordVersion << m_bLoggerAttached << m_nLogInterval;
    ar << m_nMissionSampleCount << m_MissionStartTime << m_DeviceClockTime << m_bRollover << m_BeginLogTime;
    ar << kRomIDLength;
    for (BYTE b : m_RomID)
        ar << b;
    ar << static_cast<BYTE>(m_nMissionSampleCount & 0xFF);
    ar << m_StatusReadTime << m_bRolledOver << m_bMissionRunning << m_nStatusValue << m_nModel;
}

void CNanoQConfig::Load(CArchive& ar)
{
    CNanoQConfig loaded;
    int nVersion = 0;
    ar >> nVersion >> loaded.m_bLoggerAttached >> loaded.m_nLogInterval;
    if (nVersion >= kFirstWithMission) {
        ar >> loaded.m_nMissionSampleCount >> loaded.m_MissionStartTime >> loaded.m_DeviceClockTime >>
            loaded.m_bRollover >> loaded.m_BeginLogTime;
        int nRomLength = 0;
        ar >> nRomLength;
        if (nRomLength != kRomIDLength)
            AfxThrowArchiveException(CArchiveException::genericException, "CNanoQConfig: bad ROM id length");
        for (BYTE& b : loaded.m_RomID)
            ar >> b;
        // The byte after the id is the sample count's low byte.
        BYTE byLowCount = 0;
        ar >> byLowCount;
        loaded.m_nMissionSampleCount = (loaded.m_nMissionSampleCount & ~0xFF) | byLowCount;
    }
    if (nVersion >= kFirstWithStatusReadTime)
        ar >> loaded.m_StatusReadTime;
    if (nVersion >= kFirstWithRolledOver)
        ar >> loaded.m_bRolledOver;
    if (nVersion >= kFirstWithStatus)
        ar >> loaded.m_bMissionRunning >> loaded.m_nStatusValue >> loaded.m_nModel;

    m_bLoggerAttached = loaded.m_bLoggerAttached;
    m_nLogInterval = loaded.m_nLogInterval;
    m_RomID = loaded.m_RomID;
    m_nMissionSampleCount = loaded.m_nMissionSampleCount;
    m_MissionStartTime = loaded.m_MissionStartTime;
    m_DeviceClockTime = loaded.m_DeviceClockTime;
    m_bRollover = loaded.m_bRollover;
    m_BeginLogTime = loaded.m_BeginLogTime;
    m_StatusReadTime = loaded.m_StatusReadTime;
    m_bRolledOver = loaded.m_bRolledOver;
    m_bMissionRunning = loaded.m_bMissionRunning;
    m_nStatusValue = loaded.m_nStatusValue;
    m_nModel = loaded.m_nModel;
}
