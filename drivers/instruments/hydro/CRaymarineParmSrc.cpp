#include "drivers/instruments/hydro/CRaymarineParmSrc.h"

IMPLEMENT_SERIAL(CRaymarineConfig, CBaseDevConfig, 1)
IMPLEMENT_SERIAL(CRaymarineParmSrc, CBaseParmSrc, 1)
IMPLEMENT_SERIAL(CRayL760ParmSrc, CRaymarineParmSrc, 1)

namespace {

constexpr int kRaymarineFirstWithAttachFlag = 2;

} // namespace

void CRaymarineConfig::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordVersion << m_dIntakeDepthFt << m_dTransducerDepthFt << m_bLoggerAttached;
        return;
    }
    int nVersion = 0;
    ar >> nVersion >> m_dIntakeDepthFt >> m_dTransducerDepthFt;
    m_bLoggerAttached = 1;
    if (nVersion >= kRaymarineFirstWithAttachFlag)
        ar >> m_bLoggerAttached;
}

void CRaymarineParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion); // one layout so far
    GetConfig().Serialize(ar);
    m_Map.Serialize(ar);
}

void CRayL760ParmSrc::Serialize(CArchive& ar)
{
    CRaymarineParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion);
}
