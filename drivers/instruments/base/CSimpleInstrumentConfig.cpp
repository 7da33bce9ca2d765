#include "drivers/instruments/base/CSimpleInstrumentConfig.h"

#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CModbusConfig, CBaseDevConfig, 1)
IMPLEMENT_SERIAL(CHydrolabConfig, CBaseDevConfig, 1)

void CSimpleInstrumentConfig::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordVersion << m_nSetting << m_nLogInterval << m_bLoggerAttached;
        return;
    }
    int nVersion = 0;
    ar >> nVersion >> m_nSetting >> m_nLogInterval >> m_bLoggerAttached;
}

void CHydrolabConfig::Serialize(CArchive& ar)
{
    CSimpleInstrumentConfig::Serialize(ar);
    // Every record so far is of version 1, which the sondes read attached.
    if (!ar.IsStoring())
        m_bLoggerAttached = 1;
}
