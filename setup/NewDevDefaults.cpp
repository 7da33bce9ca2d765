#include "setup/NewDevDefaults.h"

#include "drivers/instruments/hydro/CRaymarineParmSrc.h"
#include "drivers/instruments/hydro/CSontekParmSrc.h"
#include "drivers/instruments/lab/CLabResultConfig.h"
#include "drivers/instruments/sondes/CInsituParmSrc.h"
#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/C420maConfigPtrArray.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/smartsensors/CNanoQConfig.h"
#include "model/CNonPNPConfig.h"
#include "model/CPCLogSetting.h"

namespace {

struct CreationType {
    DWORD dwWizardType;
    DWORD dwCreationType;
};

constexpr CreationType kCreationTypes[] = {
    {0x10084, 0x100001}, // Pelk logger
    {0x10180, 0x120000}, // OTT Orphimedes
    {0x10181, 0x120001}, // OTT Thalimedes
    {0x10182, 0x120002}, // OTT Nimbus
    {0x10200, 0x130003}, // Vaisala MAWS
    {0x10280, 0x140000}, // YSI 6-series sonde
    {0x10680, 0x1c0000}, // Panametrics DF868
};

} // namespace

DWORD NewDevCreationType(DWORD dwWizardType)
{
    for (const CreationType& entry : kCreationTypes)
        if (entry.dwWizardType == dwWizardType)
            return entry.dwCreationType;
    return dwWizardType;
}

void AddKalestoLevelChannel(C420maConfigPtrArray& channels)
{
    auto pChannel = std::make_unique<C420maConfig>();
    pChannel->SetParmNID(kKalestoLevelNID);
    pChannel->m_nType = kKalestoChannelType;
    // Distance readings count down from the mounting position.
    pChannel->m_Scaling.dOutLow = -1.0;
    pChannel->m_Scaling.dOutHigh = 0.0;
    channels.Add(pChannel.release());
}

std::unique_ptr<CObject> MakeNewDevDefaultConfig(NewDevConfigKind kind)
{
    switch (kind) {
    case NewDevConfigKind::kKorvane:
        return std::make_unique<CKorvaneConfig>();
    case NewDevConfigKind::kOrra630: {
        auto pConfig = std::make_unique<CKorvaneConfig>();
        pConfig->m_dwProbeCount = kOrra630DefaultProbes;
        return pConfig;
    }
    case NewDevConfigKind::kPCLog:
        return std::make_unique<CPCLogSetting>();
    case NewDevConfigKind::kKalesto: {
        auto pChannels = std::make_unique<C420maConfigPtrArray>();
        AddKalestoLevelChannel(*pChannels);
        return pChannels;
    }
    case NewDevConfigKind::kSontek:
        return std::make_unique<CSontekConfig>();
    case NewDevConfigKind::kRaymarine:
        return std::make_unique<CRaymarineConfig>();
    case NewDevConfigKind::kSentex: {
        auto pConfig = std::make_unique<CSentexConfig>();
        pConfig->m_strURL = kSentexDefaultURL;
        return pConfig;
    }
    case NewDevConfigKind::kInsitu:
        return std::make_unique<CInsituConfig>();
    case NewDevConfigKind::kNanoQ:
        return std::make_unique<CNanoQConfig>();
    case NewDevConfigKind::kManParm:
        return std::make_unique<CNonPNPConfig>();
    case NewDevConfigKind::kNone:
        break;
    }
    return nullptr;
}
