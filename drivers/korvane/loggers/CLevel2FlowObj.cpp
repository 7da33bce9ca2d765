#include "drivers/korvane/loggers/CLevel2FlowObj.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

#include <cmath>

IMPLEMENT_SERIAL(CLevel2FlowObj, CObject, 1)

namespace {
// The value every reading path uses for "no reading".
constexpr double kLevel2FlowObjNoReading = -9999999.0;
} // namespace

void CLevel2FlowObj::CopyFrom(const CLevel2FlowObj& other)
{
    m_nKind = other.m_nKind;
    m_dK = other.m_dK;
    m_dL = other.m_dL;
    m_dThird = other.m_dThird;
}

BOOL CLevel2FlowObj::IsEqual(const CLevel2FlowObj& other) const
{
    return m_nKind == other.m_nKind && m_dK == other.m_dK && m_dL == other.m_dL && m_dThird == other.m_dThird;
}

double CLevel2FlowObj::ComputeFlow(double dHead) const
{
    if (m_nKind < KindContractedWeir || m_nKind > KindTrapezoidalWeir)
        return dHead;
    // A missing reading stays missing rather than becoming a flow.
    if (dHead == kLevel2FlowObjNoReading || std::isnan(dHead))
        return dHead;
    if (dHead <= 0.0)
        return 0.0;
    switch (m_nKind) {
    case KindContractedWeir:
        // Each of the two end contractions shortens the effective crest by
        // a tenth of the head.
        return m_dK * (m_dL - 0.2 * dHead) * std::pow(dHead, 1.5);
    case KindTriangularWeir:
        return m_dK * std::pow(dHead, 2.5);
    default:
        // Suppressed and trapezoidal weirs: the trapezoid's sloped sides
        // make up for its end contractions.
        return m_dK * m_dL * std::pow(dHead, 1.5);
    }
}

void CLevel2FlowObj::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << RecordVersion << m_nKind << m_dK << m_dL << m_dThird;
        return;
    }
    int nVersion = 0;
    ar >> nVersion;
    if (nVersion < 1 || nVersion > RecordVersion)
        AfxThrowArchiveException(CArchiveException::badSchema, "CLevel2FlowObj: unknown version of the flow record");
    CLevel2FlowObj read;
    ar >> read.m_nKind >> read.m_dK >> read.m_dL >> read.m_dThird;
    CopyFrom(read);
}
