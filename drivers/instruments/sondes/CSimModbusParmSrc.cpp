// The simulated Modbus device: readings drawn from the program's
// random-number generator; the link is never opened.

#include "drivers/instruments/sondes/CModbusParmSrc.h"

#include "drivers/instruments/base/ScheduledReadPoll.h"
#include "drivers/base/sampledb/CParmData.h"

#include "core/CAppRandom.h"
#include "core/RecordSerialize.h"
#include "model/CCreateDevContext.h"

IMPLEMENT_SERIAL(CSimModbusParmSrc, CModbusParmSrc, 1)

namespace {

BOOL ReadSimulatedModbus(CBaseParmSrc& source, CTime time)
{
    CAppRandom& random = GetAppRandom();
    for (int i = 0; i < source.GetParmDataCount(); ++i)
        source.GetParmData(i)->AppendValue(time, random.Draw(0, 1000) / 10.0, TRUE);
    return TRUE;
}

} // namespace

void CSimModbusParmSrc::Serialize(CArchive& ar)
{
    CModbusParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion);
}

BOOL CSimModbusParmSrc::rdDeviceParmLogData(CTime* pFrom, int /*nLogInterval*/, int /*nArg3*/,
                                            const ScheduledReadArg* /*pArg*/)
{
    return ReadSimulatedModbus(*this, pFrom != nullptr ? *pFrom : CTime::GetCurrentTime());
}

BOOL CSimModbusParmSrc::PollNLogDevData(CInterogateDevContext* pContext)
{
    const BOOL bLog = pContext != nullptr && pContext->IsPollNLog();
    return PollNLogScheduledRead(*this, pContext, bLog,
                                 [this](CTime time) { return ReadSimulatedModbus(*this, time); });
}

BOOL CSimModbusParmSrc::interrogateDevData(CInterogateDevContext* pContext)
{
    return PollNLogScheduledRead(*this, pContext, TRUE,
                                 [this](CTime time) { return ReadSimulatedModbus(*this, time); });
}
