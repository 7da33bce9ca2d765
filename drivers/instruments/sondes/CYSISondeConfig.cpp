#include "drivers/instruments/sondes/CYSISondeConfig.h"

#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CYSISondeConfig, CBaseDevConfig, 1)

namespace {

constexpr int kFirstWithMode = 3;
constexpr int kFirstWithTimeOffset = 4;

} // namespace

CYSISondeConfig::CYSISondeConfig() : m_SondeClock(CTime::GetCurrentTime())
{
    m_bLoggerAttached = kModeUnattended;
}

void CYSISondeConfig::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordVersion << m_bLogging << m_nLogInterval << m_nSpare << m_SondeClock << m_bLoggerAttached
           << m_nTimeOffset;
        return;
    }
    int nVersion = 0;
    ar >> nVersion >> m_bLogging >> m_nLogInterval >> m_nSpare >> m_SondeClock;
    if (nVersion >= kFirstWithMode)
        ar >> m_bLoggerAttached;
    if (nVersion >= kFirstWithTimeOffset)
        ar >> m_nTimeOffset;
}
