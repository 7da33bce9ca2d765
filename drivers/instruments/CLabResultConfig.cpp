#include "drivers/instruments/CLabResultConfig.h"

#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CInficonConfig, CBaseDevConfig, 1)
IMPLEMENT_SERIAL(CSentexConfig, CBaseDevConfig, 1)

namespace {

constexpr int kFirstWithPosting = 2;

} // namespace

void CLabResultConfig::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordVersion << m_nSetting << m_nLogInterval << m_bLoggerAttached << m_bWebPosting << m_strURL
           << m_strReserved << m_strLoginName << m_strPassword << m_bRunLocal;
        return;
    }
    int nVersion = 0;
    ar >> nVersion >> m_nSetting >> m_nLogInterval >> m_bLoggerAttached;
    if (nVersion <= 1)
        m_bLoggerAttached = 0;
    if (nVersion >= kFirstWithPosting)
        ar >> m_bWebPosting >> m_strURL >> m_strReserved >> m_strLoginName >> m_strPassword >> m_bRunLocal;
}
