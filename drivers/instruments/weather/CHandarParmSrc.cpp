#include "drivers/instruments/weather/CHandarParmSrc.h"

IMPLEMENT_SERIAL(CHandar3PConfig, CBaseDevConfig, 1)
IMPLEMENT_SERIAL(CHandar3PParmSrc, CBaseParmSrc, 1)
IMPLEMENT_SERIAL(CHandar555ParmSrc, CBaseParmSrc, 1)

namespace {

constexpr int kFirstWithGMT = 2;

} // namespace

void CHandar3PConfig::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordVersion << m_strPassword << m_strRepeatPrompt << m_bGMTTime;
        return;
    }
    int nVersion = 0;
    ar >> nVersion >> m_strPassword >> m_strRepeatPrompt;
    if (nVersion >= kFirstWithGMT)
        ar >> m_bGMTTime;
}

void CHandar3PParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion); // one layout so far
    GetConfig().Serialize(ar);
    m_Map.Serialize(ar);
    if (!ar.IsStoring())
        createLogQueues(GetParmDataCount(), kParmLogQueueCapacity);
}

void CHandar555ParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion); // one layout so far
    m_Map.Serialize(ar);
    if (!ar.IsStoring())
        createLogQueues(GetParmDataCount(), kParmLogQueueCapacity);
}
