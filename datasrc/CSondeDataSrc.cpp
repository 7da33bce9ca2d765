#include "datasrc/CSondeDataSrc.h"

#include "model/CBaseDevConfig.h"

#include <algorithm>

namespace {
// The most time slots the sonde's driver reads.
constexpr int kMaxSondeTimes = 32;
} // namespace

IMPLEMENT_SERIAL(CSondeDataSrc, CBaseDataSrc, 1)
IMPLEMENT_SERIAL(CSimSondeDataSrc, CSondeDataSrc, 1)

CSondeDataSrc::~CSondeDataSrc()
{
    DeleteParmSrc();
}

void CSondeDataSrc::createParmSrc()
{
    MakeParmSrc<CSondeParmSrc>();
}

void CSondeDataSrc::Serialize(CArchive& ar)
{
    CBaseDataSrc::Serialize(ar);
    SerializeClassVersion(ar);
    m_Warmup.Serialize(ar);
}

BOOL CSondeDataSrc::acquireLogData(CTime* pFrom, int nLogInterval, BOOL bForce, int nArg3, CDataStorage* pStorage)
{
    // The sonde configuration keeps its mode in the base's word, which
    // IsNotLoggerAttached reads as 0.
    const CBaseDevConfig* pConfig = GetDevConfig();
    if (pConfig == nullptr || pConfig->IsNotLoggerAttached())
        return CBaseDataSrc::acquireLogData(pFrom, nLogInterval, bForce, nArg3, pStorage);
    SampleReadPlan plan;
    plan.nTimes = std::min(GetParmObjCount(), kMaxSondeTimes);
    plan.nAttempts = 3;
    plan.nPauseMs = 1970;
    return AcquireOnSampleSchedule(plan, nLogInterval, bForce, nArg3, pStorage);
}
