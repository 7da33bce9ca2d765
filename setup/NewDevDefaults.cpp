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
