#include "drivers/instruments/hydro/CSontekParmSrc.h"

IMPLEMENT_SERIAL(CSontekConfig, CBaseDevConfig, 1)
IMPLEMENT_SERIAL(CSontekParmSrc, CBaseParmSrc, 1)
IMPLEMENT_SERIAL(CSontekADVParmSrc, CSontekParmSrc, 1)
IMPLEMENT_SERIAL(CSontekSWParmSrc, CSontekParmSrc, 1)

namespace {

constexpr int kFirstWithOptions = 2;

} // namespace

void CSontekConfig::Serialize(CArchive& ar)
{
    const int nVersion = SerializeRecordVersion(ar, kRecordVersion);
    int* const intervals[] = {&m_nLogInterval, &m_nAvgInterval};
    int* const options[] = {&m_nSpare1,           &m_nSpare2, &m_bCTDInstalled,        &m_nSpare3,
                            &m_bCompassInstalled, &m_nSpare4, &m_bTempSensorInstalled, &m_bFlowEquation,
                            &m_nBeams};
    auto serialize = [&ar](int* pField) {
        if (ar.IsStoring())
            ar << *pField;
        else
            ar >> *pField;
    };
    for (int* pField : intervals)
        serialize(pField);
    if (ar.IsStoring() || nVersion >= kFirstWithOptions) {
        for (int* pField : options)
            serialize(pField);
    }
}

void CSontekParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion); // one layout so far
    m_Map.Serialize(ar);
    GetConfig().Serialize(ar);
    if (!ar.IsStoring())
        createLogQueues(GetParmDataCount(), kParmLogQueueCapacity);
}

void CSontekADVParmSrc::Serialize(CArchive& ar)
{
    CSontekParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion);
}

void CSontekSWParmSrc::Serialize(CArchive& ar)
{
    CSontekParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion);
}
