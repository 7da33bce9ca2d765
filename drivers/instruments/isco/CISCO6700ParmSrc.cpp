#include "drivers/instruments/isco/CISCO6700ParmSrc.h"

IMPLEMENT_SERIAL(CISCO6700ParmSrc, CBaseParmSrc, 1)
IMPLEMENT_SERIAL(CSimISCO6700ParmSrc, CISCO6700ParmSrc, 1)

namespace {

constexpr int kFirstWithBottle = 2;
constexpr int kISCO6700FirstWithConfig = 3;
constexpr int kFirstWithSpareDouble = 4;
constexpr int kFirstWithLastValid = 5;

} // namespace

void CISCO6700ParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    const int nVersion = SerializeRecordVersion(ar, kRecordVersion);
    m_Map.Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_dLastBottle;
        GetConfig().Serialize(ar);
        for (int nIndex : m_FlowIndexes)
            ar << nIndex;
        ar << 0.0;
        for (double dValue : m_LastValidValues)
            ar << dValue;
        return;
    }
    if (nVersion >= kFirstWithBottle)
        ar >> m_dLastBottle;
    if (nVersion >= kISCO6700FirstWithConfig) {
        GetConfig().Serialize(ar);
        for (int& nIndex : m_FlowIndexes)
            ar >> nIndex;
    }
    if (nVersion >= kFirstWithSpareDouble) {
        double dSpare = 0.0;
        ar >> dSpare;
    }
    if (nVersion >= kFirstWithLastValid) {
        for (double& dValue : m_LastValidValues)
            ar >> dValue;
    }
    createLogQueues(GetParmDataCount(), kParmLogQueueCapacity);
}

void CSimISCO6700ParmSrc::Serialize(CArchive& ar)
{
    CISCO6700ParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion);
}
